// src/player/ViewButtonCaption.h
// Keeps the view button's caption saying what a press does next: "First person" while the camera
// orbits, "Third person" while it looks through the player's eyes, however the view was changed
// (the button, or zooming all the way in and out again).
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class Text;

/// The first-person button's caption (see the top of this file).
class ViewButtonCaption : public Component {
public:
    Ref<Text> caption;  ///< the button's label; empty: the first Text below this object

    void Start() override;
    void LateUpdate() override;

private:
    int shown = -1;  // 1 first person, 0 third person, -1 not set yet
};

}  // namespace verdant
