// src/platform/animation/Animator.h
// Plays an AnimatorController on a character: holds this character's parameter values and
// current state, and every frame, in the animation phase (after the updates and routines, before
// the late updates), advances the state machine and writes the pose of the current clip to the
// character's joints (its child objects named by the clips). Game code drives it by parameters:
//
//   static const int kDance = Animator::StringToHash("Dance");
//   animator->SetInteger("DanceState", 2);
//   animator->SetTrigger(kDance);                 // the dance starts in this frame's animation phase
//   float length = animator->GetCurrentAnimatorClipLength(0);   // read once it has started
//
// Transitions are taken only in the animation phase, so right after SetTrigger the state (and the
// clip length) read are still the old ones. During a cross-fade the current state is the one
// being left; GetNextAnimatorStateInfo reads the one being entered. Disabling the component
// freezes the character in its pose; enabling it again carries on from there. Only layer 0 exists.
#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace verdant {

class AnimationSystem;

/// What a state of the animator is doing.
struct AnimatorStateInfo {
    int shortNameHash = 0;        ///< AnimatorHash of the state's name; 0 when there is no state
    float normalizedTime = 0.0f;  ///< time in the state / length; counts on past 1 (whole plays)
    float length = 0.0f;          ///< seconds of one play of the state at speed 1
    float speed = 1.0f;           ///< the state's own speed
    bool loop = false;            ///< true when the state's clip loops
    /// True when the state is named name.
    bool IsName(std::string_view name) const { return shortNameHash != 0 && AnimatorHash(name) == shortNameHash; }
};

/// A clip playing in a state, with its share of the pose.
struct AnimatorClipInfo {
    AnimationClipPtr clip;  ///< never null in a returned info
    float weight = 1.0f;    ///< 1 unless cross-fading
};

/// Plays a shared state machine on one character.
class Animator : public Component {
public:
    /// Multiplier of every state's speed and of cross-fades (0 holds the pose, though transitions
    /// without an exit time still start).
    float speed = 1.0f;

    /// The hash the hash overloads take; compute it once per name.
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    /// Uses controller (null: none); parameters start from its defaults and the state from its default.
    void SetController(AnimatorControllerPtr controller);
    /// The controller in use, or null.
    const AnimatorControllerPtr& controller() const { return machine; }

    /// Sets a trigger: it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    /// Sets a trigger by hash.
    void SetTrigger(int id);
    /// Clears a trigger.
    void ResetTrigger(std::string_view name);
    /// Clears a trigger by hash.
    void ResetTrigger(int id);
    /// Sets an int parameter.
    void SetInteger(std::string_view name, int value);
    /// Sets an int parameter by hash.
    void SetInteger(int id, int value);
    /// An int parameter (0 when missing).
    int GetInteger(std::string_view name) const;
    /// An int parameter by hash.
    int GetInteger(int id) const;
    /// Sets a float parameter.
    void SetFloat(std::string_view name, float value);
    /// Sets a float parameter by hash.
    void SetFloat(int id, float value);
    /// A float parameter (0 when missing).
    float GetFloat(std::string_view name) const;
    /// A float parameter by hash.
    float GetFloat(int id) const;
    /// Sets a bool parameter.
    void SetBool(std::string_view name, bool value);
    /// Sets a bool parameter by hash.
    void SetBool(int id, bool value);
    /// A bool parameter, or whether a trigger is set (false when missing).
    bool GetBool(std::string_view name) const;
    /// A bool parameter or trigger by hash.
    bool GetBool(int id) const;
    /// True when the controller declares a parameter of this name.
    bool HasParameter(std::string_view name) const;

    /// The state playing on a layer (the one being left while cross-fading).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being entered while cross-fading; an empty info otherwise.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    /// True while cross-fading between two states.
    bool IsInTransition(int layer) const;
    /// The clips of the current state (none when it has no clip).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    /// Length in seconds of the current state's clip, 0 when it has none.
    float GetCurrentAnimatorClipLength(int layer) const;

    /// Jumps to a state by name at a normalized time, cancelling any cross-fade.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    /// Finds the joints again (after the character's children changed).
    void Rebind();
    /// Advances the machine by deltaTime seconds and writes the pose (the animation phase calls this).
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParamValue {
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        std::string path;
        Ref<Transform> target;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale = Vec3::one;
        bool rotation = false, position = false, scale = false;  // channels some clip animates
    };
    struct Playing {
        const AnimatorState* state = nullptr;
        float time = 0.0f;  // clip seconds since the state was entered
    };

    ParamValue* Param(int id, std::string_view name, AnimatorControllerParameterType type, bool triggerAsBool) const;
    void SyncParameters() const;
    void Warn(int id, std::string_view name, const std::string& what) const;
    void ResetMachine();
    void Enter(const AnimatorState& state, float time);
    bool LayerOk(int layer) const;
    bool Holds(const AnimatorCondition& c) const;
    bool Fires(const AnimatorStateTransition& t, float before, float after) const;
    void Take(const AnimatorStateTransition& t);
    void Bind();
    Transform* FindJoint(std::string_view path) const;
    const std::vector<int>* JointMap(const AnimatorState& state);
    void SamplePose(const Playing& p, std::vector<JointSample>& out);
    void WritePose();
    static AnimatorStateInfo Info(const Playing& p);

    AnimatorControllerPtr machine;
    mutable std::vector<ParamValue> params;
    Playing current;
    Playing next;                   // state being faded in, when next.state is set
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    bool justEntered = true;        // current state not yet checked for exit times
    bool bound = false;
    std::vector<Binding> bindings;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipJoints;  // clip joint -> binding
    std::vector<JointSample> poseA, poseB;
    mutable std::vector<int> warned;  // parameter hashes already warned about
    mutable bool layerWarned = false;
    AnimationSystem* system = nullptr;
};

}  // namespace verdant
