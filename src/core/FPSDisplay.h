// src/core/FPSDisplay.h
// The frame-rate label: "FPS: 60" from the real length of the last frame. Shown in creator mode.
#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace verdant {

class Text;

/// Writes the frame rate into its label every frame.
class FPSDisplay : public Component {
public:
    Ref<Text> fpsText;  ///< the label

    /// The label's text for a frame that lasted seconds of real time (ties round to even).
    static std::string FpsText(float seconds);

    void Update() override;
};

}  // namespace verdant
