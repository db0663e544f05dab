// src/core/PlantTimeLeft.h
// The line of the plant information panel that says how long the shown seed or fruit still needs
// ("00:08 left", or "Ripe!"), kept current while the panel is up, so a tap answers "when can I pick
// it?" and not only "how far is it?".
#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace verdant {

class Text;

/// Keeps the panel's time-left line current (see the top of this file).
class PlantTimeLeft : public Component {
public:
    Ref<Text> label;  ///< the line it writes

    /// "MM:SS left" for the seconds still to grow (rounded up), "Ripe!" when none are left.
    static std::string TimeLeftText(float timer, float growDuration);

    void LateUpdate() override;
};

}  // namespace verdant
