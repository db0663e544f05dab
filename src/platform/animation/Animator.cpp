/*
 * Runs a controller's state machine for one game object and poses its joints. Evaluate, called
 * each frame by the animation system, advances the current state and the one fading in, looks for
 * a transition, then has WritePose blend the samples onto the rest pose. Setters only store
 * parameter values, which act when a later Evaluate tests conditions. Two tables tie controller
 * and object together: params, in the controller's parameter order, and bindings, which clipJoints
 * indexes per clip. Bind rebuilds the bindings lazily, once the bound flag has been cleared.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

using ParamType = AnimatorControllerParameterType;

const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Float: return "float";
        case ParamType::Int: return "int";
        case ParamType::Bool: return "bool";
        case ParamType::Trigger: return "trigger";
    }
    return "?";
}

// Counts cycles without wrapping: 3 s into a 2 s state gives 1.5, halfway through the second pass
// if it loops.
float Normalized(const AnimatorState& s, float time) { return time / s.length(); }

// True when the exit time e was reached while normalized time went from before to after. A
// looping state with e below 1 can leave at e of every cycle; otherwise e is reached once and
// stays reached, so a transition that also waits for a parameter fires as soon as it is set.
bool ExitReached(const AnimatorState& s, float e, float before, float after) {
    bool looping = s.motion && s.motion->isLooping();
    if (!looping || e >= 1.0f) return after >= e;
    // Some whole k >= 0 with before < e + k <= after.
    float k = std::max(0.0f, std::floor(after - e));
    // With e = 0.25, a step from 1.1 to 1.3 gives k = 1 and fires at 1.25. A step from 1.3 to 1.5
    // also gives k = 1, but 1.25 already lies behind it, so it does not fire.
    return e + k <= after && e + k > before;
}

}  // namespace

// ---- parameters -------------------------------------------------------------------------------

void Animator::Warn(int id, std::string_view name, const std::string& what) const {
    // Bots set their triggers every frame: one line per parameter is enough.
    if (std::find(warned.begin(), warned.end(), id) != warned.end()) return;
    // Missing and mistyped parameters share this list, so the first problem with an id silences
    // later ones until SetController takes a different controller.
    warned.push_back(id);
    std::string label = name.empty() ? "#" + std::to_string(id) : "'" + std::string(name) + "'";
    Log::Warning("[Animator] '" + gameObject().name() + "': parameter " + label + " " + what);
}

void Animator::SyncParameters() const {
    // Parameters declared after this animator took the controller start from their defaults.
    for (size_t i = params.size(); i < machine->parameters().size(); ++i) {
        const AnimatorControllerParameter& d = machine->parameters()[i];
        // Appending in the controller's order keeps index i here equal to index i there, and
        // values already set are left alone. A trigger starts unset whatever its default says.
        params.push_back(ParamValue{d.type, d.defaultFloat, d.defaultInt, d.type == ParamType::Bool && d.defaultBool});
    }
}

// Shared lookup of the getters and setters: finds the parameter by id, brings params up to date
// and checks the type, returning null after a warning on failure. The pointer aims into params,
// which may grow on a later call, so it must be used at once.
Animator::ParamValue* Animator::Param(int id, std::string_view name, ParamType type, bool triggerAsBool) const {
    if (!machine) {
        Warn(id, name, "set or read without a controller");
        return nullptr;
    }
    int index = machine->FindParameter(id);
    if (index < 0) {
        Warn(id, name, "does not exist in controller '" + machine->name() + "'");
        return nullptr;
    }
    SyncParameters();
    ParamValue& p = params[static_cast<size_t>(index)];
    if (p.type != type && !(triggerAsBool && type == ParamType::Bool && p.type == ParamType::Trigger)) {
        Warn(id, name, std::string("is a ") + TypeName(p.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &p;
}

// A trigger stays set until Take consumes it, ResetTrigger clears it or the machine is reset, so
// one set during a fade still counts when the fade is over.
void Animator::SetTrigger(std::string_view name) {
    if (ParamValue* p = Param(AnimatorHash(name), name, ParamType::Trigger, false)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (ParamValue* p = Param(id, {}, ParamType::Trigger, false)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParamValue* p = Param(AnimatorHash(name), name, ParamType::Trigger, false)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (ParamValue* p = Param(id, {}, ParamType::Trigger, false)) p->b = false;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (ParamValue* p = Param(AnimatorHash(name), name, ParamType::Int, false)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (ParamValue* p = Param(id, {}, ParamType::Int, false)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const ParamValue* p = Param(AnimatorHash(name), name, ParamType::Int, false);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const ParamValue* p = Param(id, {}, ParamType::Int, false);
    return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (ParamValue* p = Param(AnimatorHash(name), name, ParamType::Float, false)) p->f = value;
}
void Animator::SetFloat(int id, float value) {
    if (ParamValue* p = Param(id, {}, ParamType::Float, false)) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const ParamValue* p = Param(AnimatorHash(name), name, ParamType::Float, false);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const ParamValue* p = Param(id, {}, ParamType::Float, false);
    return p ? p->f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (ParamValue* p = Param(AnimatorHash(name), name, ParamType::Bool, false)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (ParamValue* p = Param(id, {}, ParamType::Bool, false)) p->b = value;
}
// Accepts a trigger as well, telling whether it is still pending; reading does not consume it.
bool Animator::GetBool(std::string_view name) const {
    const ParamValue* p = Param(AnimatorHash(name), name, ParamType::Bool, true);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const ParamValue* p = Param(id, {}, ParamType::Bool, true);
    return p && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
    return machine && machine->FindParameter(AnimatorHash(name)) >= 0;
}

// ---- controller and states --------------------------------------------------------------------

void Animator::SetController(AnimatorControllerPtr controller) {
    // Handing over the same controller again keeps the playing state, the fade and the parameter
    // values.
    if (controller == machine) return;
    machine = std::move(controller);
    warned.clear();
    ResetMachine();
    // Binding waits for the next Evaluate. The old bindings stay until then, because Bind takes
    // known rest poses from them.
    bound = false;
}

// Drops the parameter values and playback so far, then starts in the default state. If there is
// none yet, current stays empty and Evaluate enters it later.
void Animator::ResetMachine() {
    params.clear();
    current = Playing{};
    next = Playing{};
    fadeElapsed = fadeDuration = 0.0f;
    justEntered = true;
    if (!machine) return;
    SyncParameters();
    if (const AnimatorState* s = machine->DefaultState()) Enter(*s, 0.0f);
}

// Switches at once and drops any fade. Only the state's address is kept, so the state must stay in
// place while it plays.
void Animator::Enter(const AnimatorState& state, float time) {
    current.state = &state;
    current.time = time;
    next = Playing{};
    fadeElapsed = fadeDuration = 0.0f;
    justEntered = true;
}

// For any other layer the queries return an empty result and Play does nothing. The warning comes
// once per animator, even across a change of controller.
bool Animator::LayerOk(int layer) const {
    if (layer == 0) return true;
    if (!layerWarned) {
        layerWarned = true;
        Log::Warning("[Animator] '" + gameObject().name() + "': layer " + std::to_string(layer) +
                     " asked for; only layer 0 exists");
    }
    return false;
}

AnimatorStateInfo Animator::Info(const Playing& p) {
    AnimatorStateInfo info;
    if (!p.state) return info;
    info.shortNameHash = p.state->nameHash();
    info.normalizedTime = Normalized(*p.state, p.time);
    info.length = p.state->length();
    info.speed = p.state->speed;
    info.loop = p.state->motion && p.state->motion->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return LayerOk(layer) ? Info(current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return LayerOk(layer) ? Info(next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return LayerOk(layer) && next.state != nullptr; }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!LayerOk(layer) || !current.state || !current.state->motion) return out;
    // While fading, the current clip has the share the next one has not taken yet: 0.05 s into a
    // 0.2 s fade it weighs 0.75.
    float weight = next.state ? 1.0f - Clamp01(fadeElapsed / fadeDuration) : 1.0f;
    out.push_back(AnimatorClipInfo{current.state->motion, weight});
    return out;
}

float Animator::GetCurrentAnimatorClipLength(int layer) const {
    if (!LayerOk(layer) || !current.state || !current.state->motion) return 0.0f;
    return current.state->motion->length();
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!LayerOk(layer)) return;
    const AnimatorState* s = machine ? machine->FindState(AnimatorHash(stateName)) : nullptr;
    if (!s) {
        Log::Warning("[Animator] '" + gameObject().name() + "': no state '" + std::string(stateName) + "' to play");
        return;
    }
    float t = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    // Turns cycles into seconds: 0.5 in a 2 s state starts at 1 s. Asking for the state already
    // playing restarts it.
    Enter(*s, t * s->length());
}

// ---- the machine ------------------------------------------------------------------------------

bool Animator::Holds(const AnimatorCondition& c) const {
    // An index without a value counts as not met, which holds the transition back. Take relies on
    // this check when it indexes params.
    if (c.parameterIndex < 0 || static_cast<size_t>(c.parameterIndex) >= params.size()) return false;
    const ParamValue& p = params[static_cast<size_t>(c.parameterIndex)];
    float value = p.type == ParamType::Int ? static_cast<float>(p.i) : p.f;
    switch (c.mode) {
        case AnimatorConditionMode::If: return p.b;
        case AnimatorConditionMode::IfNot: return !p.b;
        case AnimatorConditionMode::Greater: return value > c.threshold;
        case AnimatorConditionMode::Less: return value < c.threshold;
        // The threshold is rounded to the nearest whole number, so 1.6 compares as 2.
        case AnimatorConditionMode::Equals: return p.i == static_cast<int>(std::lround(c.threshold));
        case AnimatorConditionMode::NotEquals: return p.i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// The exit time, if there is one, and all conditions must hold together; alternatives need
// separate transitions. Needs current.state to be set.
bool Animator::Fires(const AnimatorStateTransition& t, float before, float after) const {
    // A transition with neither conditions nor an exit time would fire every frame: never take it.
    if (t.conditions().empty() && !t.hasExitTime()) return false;
    if (t.hasExitTime() && !ExitReached(*current.state, t.exitTime(), before, after)) return false;
    for (const AnimatorCondition& c : t.conditions()) {
        if (!Holds(c)) return false;
    }
    return true;
}

// Consumes the triggers among the conditions, so one SetTrigger does not fire the transition again
// and again. Call it only after Fires returned true, which has checked the parameter indexes used
// here.
void Animator::Take(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions()) {
        ParamValue& p = params[static_cast<size_t>(c.parameterIndex)];
        if (p.type == ParamType::Trigger) p.b = false;
    }
    const AnimatorState& dest = t.destinationState();
    // Switching directly here also means that fadeDuration is above zero whenever next is set,
    // which the divisions by it need.
    if (t.duration() <= 0.0f) {
        Enter(dest, 0.0f);
        return;
    }
    next.state = &dest;
    next.time = 0.0f;
    fadeElapsed = 0.0f;
    fadeDuration = t.duration();
}

// Time advances before transitions are tested, so an exit time reached in this step fires in this
// step. At most one transition is taken per call.
void Animator::Evaluate(float deltaTime) {
    if (!machine) return;
    if (!current.state) {
        // The controller got its states after it was handed to this animator.
        if (!machine->DefaultState()) return;
        Enter(*machine->DefaultState(), 0.0f);
    }
    SyncParameters();
    if (!bound) Bind();

    // A step that is not finite counts as zero: the pose is still written, and no NaN gets into
    // the state times, where it would stay.
    float step = std::isfinite(deltaTime) && std::isfinite(speed) ? deltaTime * speed : 0.0f;
    // before/after: the current state's normalized time over this step, for exit times. A state
    // just entered starts below 0 so that an exit time of 0 is reached on its first step.
    float before = justEntered ? -1.0f : Normalized(*current.state, current.time);
    justEntered = false;
    current.time += step * current.state->speed;
    if (next.state) {
        float nextBefore = Normalized(*next.state, next.time);
        next.time += step * next.state->speed;
        // The absolute value lets a fade finish even when a negative speed plays the states
        // backwards.
        fadeElapsed += std::abs(step);
        // The incoming state takes over with the time it has already played. With steps of 0.1 s
        // and a fade of 0.25 s, the third step ends the fade, and a state of speed 1 carries on
        // from 0.3 s, not from 0.
        if (fadeElapsed >= fadeDuration) {
            current = next;
            next = Playing{};
            fadeElapsed = fadeDuration = 0.0f;
            // before must describe the same state as after, which is now the one that was fading
            // in.
            before = nextBefore;
        }
    }
    float after = Normalized(*current.state, current.time);

    // Nothing is tested during a fade, so fades do not nest. On the step that ends one, the new
    // state's transitions are tested right away.
    if (!next.state) {
        bool taken = false;
        // These go before the state's own transitions, and the first match wins, so the order in
        // the controller is the priority.
        for (const AnimatorStateTransition& t : machine->anyStateTransitions()) {
            // Without this, a condition that stays true, such as a bool, would restart the state
            // over and over.
            if (!t.canTransitionToSelf() && &t.destinationState() == current.state) continue;
            if (Fires(t, before, after)) {
                Take(t);
                taken = true;
                break;
            }
        }
        if (!taken) {
            for (const AnimatorStateTransition& t : current.state->transitions()) {
                if (Fires(t, before, after)) {
                    Take(t);
                    break;
                }
            }
        }
    }
    WritePose();
}

// ---- joints and poses -------------------------------------------------------------------------

Transform* Animator::FindJoint(std::string_view path) const {
    // The path is tried as given first; one with a slash is not searched for deeper down.
    if (Transform* t = transform().Find(path)) return t;
    if (path.find('/') != std::string_view::npos) return nullptr;
    // A plain name may sit anywhere below the character: depth first, parent before children.
    std::vector<Transform*> stack(transform().Children().rbegin(), transform().Children().rend());
    // Children are pushed in reverse so that the first child is popped first: with Body (holding
    // ArmL) and Head, the visit order is Body, ArmL, Head. If names repeat, the first match wins.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Skipping a destroyed object skips everything below it too.
        if (t->gameObject().IsDestroyed()) continue;
        if (t->gameObject().name() == path) return t;
        stack.insert(stack.end(), t->Children().rbegin(), t->Children().rend());
    }
    return nullptr;
}

// Makes the next Evaluate look the joints up again; a joint that is still the same transform keeps
// its recorded rest pose.
void Animator::Rebind() { bound = false; }

// Builds one binding per joint path, shared by all clips, and for each clip a list from its joint
// order to binding indexes. If one clip uses Body and ArmL and the next ArmL and Head, the
// bindings are Body, ArmL, Head and the lists {0, 1} and {1, 2}. A joint bound for the first time
// gives its present pose as the rest pose, so it has to stand in that pose by then.
void Animator::Bind() {
    // Keep the rest pose of joints bound before: they may already show an animated pose.
    std::vector<Binding> old;
    old.swap(bindings);
    clipJoints.clear();
    bound = true;
    if (!machine) return;

    for (const AnimatorState& s : machine->states()) {
        if (!s.motion || clipJoints.count(s.motion.get())) continue;
        std::vector<int>& map = clipJoints[s.motion.get()];
        for (const JointCurves& j : s.motion->joints()) {
            auto it = std::find_if(bindings.begin(), bindings.end(), [&](const Binding& b) { return b.path == j.joint; });
            if (it == bindings.end()) {
                Binding b;
                b.path = j.joint;
                Transform* t = FindJoint(j.joint);
                if (!t) {
                    Log::Warning("[Animator] '" + gameObject().name() + "': joint '" + j.joint + "' of clip '" +
                                 s.motion->name() + "' not found");
                }
                // Reading the transform again would take an animated pose for the rest pose, and
                // offsets would add up with each rebind.
                auto prior = std::find_if(old.begin(), old.end(), [&](const Binding& o) { return t && o.target.Get() == t; });
                if (prior != old.end()) {
                    b.restPosition = prior->restPosition;
                    b.restRotation = prior->restRotation;
                    b.restScale = prior->restScale;
                } else if (t) {
                    b.restPosition = t->localPosition();
                    b.restRotation = t->localRotation();
                    b.restScale = t->localScale();
                }
                // A joint that was not found stays in the table with a null target, so the clip's
                // list keeps one entry per joint; WritePose passes over it.
                b.target = t;
                bindings.push_back(std::move(b));
                it = bindings.end() - 1;
            }
            // The flags gather over all clips. A channel that one clip moves is therefore written
            // in every state, and a state whose clip leaves it alone brings it back to rest
            // instead of freezing the last pose.
            it->rotation = it->rotation || j.AnimatesRotation();
            it->position = it->position || j.AnimatesPosition();
            it->scale = it->scale || j.AnimatesScale();
            map.push_back(static_cast<int>(it - bindings.begin()));
        }
    }
}

const std::vector<int>* Animator::JointMap(const AnimatorState& state) {
    if (!state.motion) return nullptr;
    auto it = clipJoints.find(state.motion.get());
    if (it == clipJoints.end() || it->second.size() != state.motion->joints().size()) {
        Bind();  // a clip or joint added to the controller after binding
        // Bind has cleared and refilled the table, so the earlier iterator can no longer be used.
        it = clipJoints.find(state.motion.get());
        if (it == clipJoints.end()) return nullptr;
    }
    return &it->second;
}

void Animator::SamplePose(const Playing& p, std::vector<JointSample>& out) {
    const std::vector<int>* map = JointMap(*p.state);  // may rebind: size the pose after it
    // Joints this clip does not animate keep the default sample, which stands for the rest pose.
    out.assign(bindings.size(), JointSample{});
    if (!map) return;
    const AnimationClip& clip = *p.state->motion;
    float t = clip.ClipTime(p.time);
    const std::vector<JointCurves>& joints = clip.joints();
    for (size_t i = 0; i < joints.size() && i < map->size(); ++i) {
        out[static_cast<size_t>((*map)[i])] = clip.Sample(joints[i], t);
    }
}

void Animator::WritePose() {
    SamplePose(current, poseA);
    float w = 0.0f;
    if (next.state) {
        SamplePose(next, poseB);
        w = Clamp01(fadeElapsed / fadeDuration);
    }
    if (poseA.size() != bindings.size()) return;  // rebound while sampling the second state
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        Transform* t = b.target.Get();
        if (!t) continue;
        const JointSample& a = poseA[i];
        // A channel that no clip animates is not written, which leaves it to other code.
        if (b.rotation) {
            Quat q = b.restRotation * Euler(a.eulerDegrees);
            // Slerp turns along the arc between the two complete rotations, which mixing Euler
            // angles axis by axis would not do in general.
            if (next.state) q = Slerp(q, b.restRotation * Euler(poseB[i].eulerDegrees), w);
            t->SetLocalRotation(q);
        }
        if (b.position) {
            // Both sides share the rest position, so blending the offsets is enough: 0.2 and 0.6
            // at w = 0.25 give 0.3, which is then added to the rest position.
            Vec3 offset = next.state ? Lerp(a.offset, poseB[i].offset, w) : a.offset;
            t->SetLocalPosition(glm::vec3(b.restPosition) + glm::vec3(offset));
        }
        if (b.scale) {
            Vec3 factor = next.state ? Lerp(a.scale, poseB[i].scale, w) : a.scale;
            t->SetLocalScale(Scale(b.restScale, factor));
        }
    }
}

// ---- life cycle -------------------------------------------------------------------------------

void Animator::OnEnable() {
    system = &world().GetOrAddService<AnimationSystem>();
    system->Add(*this);
}

// The system keeps a plain pointer, so the animator must leave its list before it is destroyed.
// State, times and parameters are untouched here, so enabling it again carries on from them.
void Animator::OnDisable() {
    if (system) system->Remove(*this);
    system = nullptr;
}

}  // namespace verdant
