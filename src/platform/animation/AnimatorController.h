// src/platform/animation/AnimatorController.h
// The state machine of a character's animations, built in code once and shared by every animator
// that uses it (all bots share one). It declares the parameters game code sets (triggers, integers,
// floats, bools), the states (each a clip played at a speed) and the transitions between them.
//
// A transition fires when all its conditions hold and, if it has an exit time, once the state's
// normalized time (seconds in the state / clip length; 1 = one full play) reaches that exit time;
// a looping state with an exit time below 1 can leave at that point of every cycle. Transitions
// from "any state" are checked before the current state's own, each list in the order added, and
// at most one transition fires per frame. Triggers a firing transition tests are consumed; a
// trigger that no transition tests stays set until it is reset or a later transition uses it.
// With a duration, the old and the new state cross-fade over that many seconds.
//
//   auto bot = std::make_shared<AnimatorController>("Bot");
//   bot->AddParameter("Dance", AnimatorControllerParameterType::Trigger);
//   bot->AddParameter("DanceState", AnimatorControllerParameterType::Int);
//   AnimatorState& idle = bot->AddState("Idle", idleClip);
//   AnimatorState& dance = bot->AddState("Dance 1", danceClip);
//   bot->AddAnyStateTransition(dance).AddCondition(AnimatorConditionMode::If, 0, "Dance")
//       .AddCondition(AnimatorConditionMode::Equals, 1, "DanceState").SetDuration(0.2f);
//   dance.AddTransition(idle).SetExitTime(1.0f);
#pragma once

#include "platform/animation/AnimationClip.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace verdant {

class AnimatorController;
class AnimatorState;

/// The kind of an animator parameter.
enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

/// What a condition asks of its parameter.
enum class AnimatorConditionMode {
    If,         ///< a bool or trigger is set
    IfNot,      ///< a bool is clear
    Greater,    ///< an int or float is above the threshold
    Less,       ///< an int or float is below the threshold
    Equals,     ///< an int equals the threshold
    NotEquals,  ///< an int differs from the threshold
};

/// Hash of a parameter or state name, as used by the hash overloads (computed once per name).
int AnimatorHash(std::string_view name);

/// One declared parameter and its starting value.
struct AnimatorControllerParameter {
    std::string name;                      ///< as game code spells it
    int nameHash = 0;                      ///< AnimatorHash(name)
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;             ///< starting value of a float
    int defaultInt = 0;                    ///< starting value of an int
    bool defaultBool = false;              ///< starting value of a bool (triggers start clear)
};

/// One test of a parameter.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;                ///< compared with ints as an integer
    int parameterIndex = -1;               ///< index into the controller's parameters; -1 never holds
};

/// A way out of a state (or out of any state).
class AnimatorStateTransition {
public:
    /// The state this transition enters.
    AnimatorState& destinationState() const { return *destination; }
    /// Adds a condition on a declared parameter; an unknown parameter or a mode that does not suit
    /// its type is logged, and that condition then never holds.
    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string_view parameter);
    /// Lets the transition fire only once the state's normalized time reaches exitTime.
    AnimatorStateTransition& SetExitTime(float normalizedTime);
    /// Cross-fade length in seconds (0: switch at once).
    AnimatorStateTransition& SetDuration(float seconds);
    /// For "any state" transitions: whether it may restart the state it enters.
    AnimatorStateTransition& SetCanTransitionToSelf(bool value);

    /// The conditions, all of which must hold.
    const std::vector<AnimatorCondition>& conditions() const { return conditionList; }
    /// Whether the transition waits for an exit time.
    bool hasExitTime() const { return exitTimeSet; }
    /// The exit time in normalized state time.
    float exitTime() const { return exitAt; }
    /// Cross-fade length in seconds.
    float duration() const { return fadeSeconds; }
    /// Whether an "any state" transition may restart its own destination.
    bool canTransitionToSelf() const { return toSelf; }

private:
    friend class AnimatorController;
    friend class AnimatorState;
    AnimatorStateTransition(AnimatorController* owner, AnimatorState* destination)
        : owner(owner), destination(destination) {}

    AnimatorController* owner;
    AnimatorState* destination;
    std::vector<AnimatorCondition> conditionList;
    float exitAt = 1.0f;
    float fadeSeconds = 0.0f;
    bool exitTimeSet = false;
    // A trigger set every frame (the bots set "Idle" while they stand) must not restart the state.
    bool toSelf = false;
};

/// One state of the machine: a clip played at a speed.
class AnimatorState {
public:
    /// The state's name.
    const std::string& name() const { return stateName; }
    /// AnimatorHash(name()).
    int nameHash() const { return hash; }
    /// The clip shown in this state (may be null: the rest pose, timed as a 1 s clip).
    AnimationClipPtr motion;
    /// Playback speed of the clip in this state.
    float speed = 1.0f;

    /// Adds a transition from this state to destination.
    AnimatorStateTransition& AddTransition(AnimatorState& destination);
    /// The transitions out of this state, in the order they are checked.
    const std::deque<AnimatorStateTransition>& transitions() const { return transitionList; }
    /// Seconds one play of the state lasts at speed 1: the clip's length, or 1 without a clip.
    float length() const { return motion ? motion->length() : 1.0f; }

private:
    friend class AnimatorController;
    AnimatorState(AnimatorController* owner, std::string name);

    AnimatorController* owner;
    std::string stateName;
    int hash;
    std::deque<AnimatorStateTransition> transitionList;  // a deque keeps returned references valid
};

/// A state machine asset shared by many animators.
class AnimatorController {
public:
    /// An empty controller named name.
    explicit AnimatorController(std::string name);
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    /// The controller's name.
    const std::string& name() const { return controllerName; }

    /// Declares a parameter; a second declaration of a name is logged and ignored.
    void AddParameter(std::string_view name, AnimatorControllerParameterType type);
    /// Declares a float parameter with a starting value.
    void AddFloat(std::string_view name, float defaultValue);
    /// Declares an int parameter with a starting value.
    void AddInt(std::string_view name, int defaultValue);
    /// Declares a bool parameter with a starting value.
    void AddBool(std::string_view name, bool defaultValue);
    /// The declared parameters.
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameterList; }
    /// Index of the parameter with this hash, or -1.
    int FindParameter(int nameHash) const;

    /// Adds a state; the first state added is the default. A second state of the same name is
    /// logged and the existing one returned.
    AnimatorState& AddState(std::string_view name, AnimationClipPtr clip = nullptr, float speed = 1.0f);
    /// Adds a transition that can fire from whatever state is current.
    AnimatorStateTransition& AddAnyStateTransition(AnimatorState& destination);
    /// Makes state the one every animator starts in.
    void SetDefaultState(AnimatorState& state) { defaultState = &state; }
    /// The starting state, or null when the controller has no states.
    const AnimatorState* DefaultState() const { return defaultState; }
    /// The state with this name hash, or null.
    const AnimatorState* FindState(int nameHash) const;
    /// Every state in the order added.
    const std::deque<AnimatorState>& states() const { return stateList; }
    /// The "any state" transitions in the order they are checked.
    const std::deque<AnimatorStateTransition>& anyStateTransitions() const { return anyTransitions; }

private:
    friend class AnimatorStateTransition;
    friend class AnimatorState;
    bool Owns(const AnimatorState& state) const;
    AnimatorStateTransition& Rejected(AnimatorState& destination);
    void AddParameter(AnimatorControllerParameter p);

    std::string controllerName;
    std::vector<AnimatorControllerParameter> parameterList;
    std::unordered_map<int, int> parameterIndex;
    std::deque<AnimatorState> stateList;
    std::deque<AnimatorStateTransition> anyTransitions;
    std::deque<AnimatorStateTransition> rejectedTransitions;
    AnimatorState* defaultState = nullptr;
};

/// Controllers are shared by every animator that uses them.
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace verdant
