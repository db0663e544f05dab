#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"

#include <algorithm>

namespace verdant {

AnimationSystem::AnimationSystem(World& world) { (void)world; }

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end()) animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(animators.begin(), animators.end(), &animator);
    if (it != animators.end()) animators.erase(it);
}

void AnimationSystem::OnAnimate(float deltaTime) {
    // Evaluating runs no game code, so the list cannot change while it is walked.
    for (Animator* a : animators) a->Evaluate(deltaTime);
}

}  // namespace verdant
