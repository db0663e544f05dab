// src/platform/animation/AnimationSystem.h
// The animation phase of the frame: advances every enabled Animator of a world by the frame's game
// time (so a time scale speeds characters up and a pause holds them) and writes their poses, after
// the updates and routines and before the late updates, so the camera follows the posed body.
// Animators find it themselves (world.GetOrAddService<AnimationSystem>()) when they are enabled.
#pragma once

#include "platform/core/EngineService.h"

#include <vector>

namespace verdant {

class Animator;
class World;

/// Runs the animators of one world.
class AnimationSystem : public EngineService {
public:
    /// The system of world (made by World::GetOrAddService).
    explicit AnimationSystem(World& world);

    /// Starts advancing an animator every frame (its OnEnable calls this).
    void Add(Animator& animator);
    /// Stops advancing an animator (its OnDisable calls this).
    void Remove(Animator& animator);
    /// Number of animators being advanced.
    int animatorCount() const { return static_cast<int>(animators.size()); }

    void OnAnimate(float deltaTime) override;

private:
    std::vector<Animator*> animators;  // in the order they were enabled
};

}  // namespace verdant
