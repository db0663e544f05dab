// src/tutorial/LineDrawer.h
// The guide line: a ribbon from the player character to a target whose striped texture scrolls
// along it, so the eye follows it to where the player should go. It draws nothing until it has a
// target and stays put while its object is inactive. The tutorial points it at each step's target;
// the game manager points it at targets of its own.
#pragma once

#include "core/IGuideLine.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace verdant {

class LineRenderer;

/// Draws the scrolling guide line from the player to pointButton.
class LineDrawer : public Component, public IGuideLine {
public:
    Ref<Transform> pointButton;         ///< the target; none: the line is not updated
    float lineWidth = 0.5f;             ///< length of line one repetition of the texture covers
    float startWidth = 0.5f;            ///< width at the player's end
    float endWidth = 0.5f;              ///< width at the target's end
    float textureScrollSpeed = 0.5f;    ///< texture offset units per second
    Ref<LineRenderer> lineRenderer;     ///< the ribbon (the one on this object when unset)
    Ref<Transform> player;              ///< where the line starts (the player's when unset)

    /// Points the line at value.
    void SetPosition(Transform* value) { pointButton = value; }
    void SetPointButton(Transform* target) override { SetPosition(target); }

    /// How far the texture has scrolled.
    float textureOffset() const { return offset; }

    void Start() override;
    void Update() override;

private:
    float offset = 0.0f;
};

}  // namespace verdant
