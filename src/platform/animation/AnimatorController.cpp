/*
 * Builds the state machine that animators later read: parameters, states and the transitions
 * between them. Names are turned into hashes on the way in, and every lookup and duplicate check
 * compares those hashes. AddCondition resolves its parameter to an index at the moment of the
 * call, so a parameter must be declared before a condition names it. Misuse is logged rather than
 * thrown, and the chaining calls still return a usable reference, so a long setup chain runs to
 * its end.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/log/Log.h"

#include <cmath>

namespace verdant {

int AnimatorHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and platforms, so hashes can be computed once per class.
    uint32_t h = 2166136261u;
    // Each byte is read as unsigned char so that 0xC3 is mixed in as 195. A negative plain char
    // would sign-extend and also flip the upper 24 bits, making the hash depend on the platform's
    // char signedness.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Decides whether a condition can mean anything for a parameter's type. Equals on a Float gives
// false, for instance, and AddCondition then stores index -1, so that condition never holds.
bool ModeSuits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case M::If: return type == T::Bool || type == T::Trigger;
        case M::IfNot: return type == T::Bool;
        case M::Greater:
        case M::Less: return type == T::Int || type == T::Float;
        case M::Equals:
        case M::NotEquals: return type == T::Int;
    }
    return false;
}

}  // namespace

// ---- transitions ------------------------------------------------------------------------------

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string_view parameter) {
    AnimatorCondition c;
    c.mode = mode;
    c.threshold = threshold;
    // The index stays correct as more parameters are declared, because the list is only ever
    // appended to.
    int index = owner->FindParameter(AnimatorHash(parameter));
    if (index < 0) {
        Log::Warning("[AnimatorController] '" + owner->name() + "': condition on undeclared parameter '" +
                     std::string(parameter) + "' never holds");
    } else if (!ModeSuits(mode, owner->parameters()[static_cast<size_t>(index)].type)) {
        Log::Warning("[AnimatorController] '" + owner->name() + "': condition mode does not suit " +
                     TypeName(owner->parameters()[static_cast<size_t>(index)].type) + " parameter '" +
                     std::string(parameter) + "'; it never holds");
        index = -1;
    }
    c.parameterIndex = index;
    // A bad condition is kept with index -1 instead of being dropped. Without it the transition
    // would have one test fewer and could fire on the remaining ones alone.
    conditionList.push_back(c);
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::SetExitTime(float normalizedTime) {
    exitTimeSet = true;
    // NaN, infinite, zero and negative times all become 0, yet hasExitTime() still answers true.
    exitAt = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::SetDuration(float seconds) {
    fadeSeconds = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::SetCanTransitionToSelf(bool value) {
    toSelf = value;
    return *this;
}

// ---- states -----------------------------------------------------------------------------------

AnimatorState::AnimatorState(AnimatorController* owner, std::string name)
    : owner(owner), stateName(std::move(name)), hash(AnimatorHash(stateName)) {}

AnimatorStateTransition& AnimatorState::AddTransition(AnimatorState& destination) {
    // The transition stores a bare pointer to its destination. A state lives inside its own
    // controller, so a pointer into another one could outlive it.
    if (!owner->Owns(destination)) {
        Log::Error("[AnimatorController] '" + owner->name() + "': transition from '" + stateName +
                   "' to a state of another controller ignored");
        return owner->Rejected(destination);
    }
    // The temporary is built here because the constructor is private to friends; emplace_back
    // would construct it inside the library, which has no access.
    transitionList.push_back(AnimatorStateTransition(owner, &destination));
    return transitionList.back();
}

// ---- controller -------------------------------------------------------------------------------

AnimatorController::AnimatorController(std::string name) : controllerName(std::move(name)) {}

// The public overloads all end here, so the checks for empty and repeated names live in one place.
// On a repeat the first declaration keeps its type and default.
void AnimatorController::AddParameter(AnimatorControllerParameter p) {
    if (p.name.empty()) {
        Log::Warning("[AnimatorController] '" + controllerName + "': parameter without a name ignored");
        return;
    }
    p.nameHash = AnimatorHash(p.name);
    if (int existing = FindParameter(p.nameHash); existing >= 0) {
        Log::Warning("[AnimatorController] '" + controllerName + "': parameter '" + p.name +
                     "' declared twice (or its hash collides with '" +
                     parameterList[static_cast<size_t>(existing)].name + "'); ignored");
        return;
    }
    // The size is read before the push, so it equals the position the new entry will take: the
    // third parameter gets index 2. Swapping the two lines would put every index one too high.
    parameterIndex.emplace(p.nameHash, static_cast<int>(parameterList.size()));
    parameterList.push_back(std::move(p));
}

void AnimatorController::AddParameter(std::string_view name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::string(name);
    p.type = type;
    AddParameter(std::move(p));
}

void AnimatorController::AddFloat(std::string_view name, float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::string(name);
    p.type = AnimatorControllerParameterType::Float;
    p.defaultFloat = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddInt(std::string_view name, int defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::string(name);
    p.type = AnimatorControllerParameterType::Int;
    p.defaultInt = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddBool(std::string_view name, bool defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::string(name);
    p.type = AnimatorControllerParameterType::Bool;
    p.defaultBool = defaultValue;
    AddParameter(std::move(p));
}

int AnimatorController::FindParameter(int nameHash) const {
    auto it = parameterIndex.find(nameHash);
    return it == parameterIndex.end() ? -1 : it->second;
}

// Scans by hash first; when the name exists, the clip and speed passed in are discarded and the
// earlier state keeps its own.
AnimatorState& AnimatorController::AddState(std::string_view name, AnimationClipPtr clip, float speed) {
    int hash = AnimatorHash(name);
    for (AnimatorState& s : stateList) {
        if (s.nameHash() == hash) {
            Log::Warning("[AnimatorController] '" + controllerName + "': state '" + std::string(name) +
                         "' added twice; keeping the first");
            return s;
        }
    }
    stateList.push_back(AnimatorState(this, std::string(name)));
    AnimatorState& s = stateList.back();
    s.motion = std::move(clip);
    // Only NaN and infinity are replaced by 1; zero and negative speeds are stored as given.
    s.speed = std::isfinite(speed) ? speed : 1.0f;
    // Keeping this address is sound because appending to a deque does not move its existing
    // elements.
    if (!defaultState) defaultState = &s;
    return s;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(AnimatorState& destination) {
    if (!Owns(destination)) {
        Log::Error("[AnimatorController] '" + controllerName +
                   "': any-state transition to a state of another controller ignored");
        return Rejected(destination);
    }
    anyTransitions.push_back(AnimatorStateTransition(this, &destination));
    return anyTransitions.back();
}

const AnimatorState* AnimatorController::FindState(int nameHash) const {
    for (const AnimatorState& s : stateList) {
        if (s.nameHash() == nameHash) return &s;
    }
    return nullptr;
}

bool AnimatorController::Owns(const AnimatorState& state) const { return state.owner == this; }

// Stores the refused transition in a list that neither transitions() nor anyStateTransitions()
// exposes. Its owner is this controller, so chained conditions are still resolved against, and
// logged for, this controller's parameters.
AnimatorStateTransition& AnimatorController::Rejected(AnimatorState& destination) {
    // Kept so that the caller's chained calls have something to configure; never checked.
    rejectedTransitions.push_back(AnimatorStateTransition(this, &destination));
    return rejectedTransitions.back();
}

}  // namespace verdant
