// src/tutorial/FindGreenButtonManager.h
// Lets scene events steer the guide line outside the tutorial's steps: point it at a control, turn
// it green (go there) or yellow (look here), and show or hide it. A stored "line_activation" of 1
// keeps it hidden.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Color.h"

#include <string_view>

namespace verdant {

class LineDrawer;

/// Scene-event controls of the guide line.
class FindGreenButtonManager : public Component {
public:
    /// The scene's instance.
    static inline Ref<FindGreenButtonManager> Instance;
    /// Settings-store int: 1 keeps the line hidden.
    static constexpr std::string_view kLineActivationKey = "line_activation";

    Ref<LineDrawer> lineRenderer;                            ///< the guide line
    Color greenColor = Color(0.0f, 1.0f, 0.0f, 1.0f);        ///< "go there"
    Color yellowColor = Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);  ///< "look here"

    /// Points the line at target.
    void SetButton(Transform* target);
    /// Colours the line green or yellow.
    void ChangeColorLine(bool isGreen);
    /// Hides the line, or shows it unless stored "line_activation" is 1.
    void SetActiveLine(bool value);

    void Awake() override { Instance = this; }
};

}  // namespace verdant
