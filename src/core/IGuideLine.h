// src/core/IGuideLine.h
// The tutorial's guide line as the game manager drives it: a component that draws a line from the
// player to a target while its object is active. The tutorial's line drawer implements it.
#pragma once

namespace verdant {

class Transform;

/// A guide line from the player to a target.
class IGuideLine {
public:
    virtual ~IGuideLine() = default;
    /// Points the line at target (null: at nothing).
    virtual void SetPointButton(Transform* target) = 0;
};

}  // namespace verdant
