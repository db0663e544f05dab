#include "player/PlayerController.h"

#include "core/EventInfo.h"
#include "core/GameManager.h"
#include "customisation/PlayerCustomManager.h"
#include "items/HeldItemDisplay.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

const int kIdle = Animator::StringToHash("Idle");
const int kRun = Animator::StringToHash("Run");
const int kJump = Animator::StringToHash("Jump");
[[maybe_unused]] const int kClimb = Animator::StringToHash("Climb");  // declared by the controller, never set
const int kDance = Animator::StringToHash("Dance");
constexpr const char* kDanceState = "DanceState";
constexpr const char* kRespawnTag = "Respawn";
constexpr float kDefaultDanceLength = 5.0f;
// The walking sweep (see Unblocked).
constexpr int kProbeCount = 3;
constexpr float kProbeShrink = 0.9f;
constexpr float kStepHeight = 0.2f;
// Negative: the move ends a few millimetres into a wall, so that the contact is real and reported
// (a solid hazard still sends the player back, a wall still restores the jumps); the solver takes
// the overlap out again.
constexpr float kSkin = -0.005f;

Vec3 FlatNormalized(Vec3 v) {
    v.y = 0.0f;
    return v.Magnitude() <= 0.00001f ? Vec3::zero : v.Normalized();
}

}  // namespace

void PlayerController::Awake() {
    Instance = this;
    rb = GetComponent<Rigidbody>();
    if (!joystick) joystick = world().FindObjectOfType<Joystick>();
}

void PlayerController::Start() {
    // The interface may have been built after the player.
    if (!joystick) joystick = world().FindObjectOfType<Joystick>();
    gm = GameManager::Instance.Get();
    playerCustomManager = PlayerCustomManager::Instance.Get();
    if (GameManager* manager = gm.Get()) {
        mainCamera = manager->playerCamera;
        player = manager->player;
    }
}

Transform& PlayerController::PlayerTransform() const {
    GameObject* p = player.Get();
    return p ? p->transform() : transform();
}

bool PlayerController::InFloor() const {
    Vec3 center = rb ? rb->position() : transform().position();
    // Trigger zones (the shop's approach area) are not something to stand on.
    return Physics::CheckSphere(center, groundShere, groundLayer, QueryTriggerInteraction::Ignore);
}

Vec3 PlayerController::WalkDirection() const {
    Vec3 d = Vec3(horizontalInput, 0.0f, verticalInput);
    d = d.Magnitude() <= 0.00001f ? Vec3::zero : d.Normalized();
    Camera* camera = mainCamera.Get();
    Vec3 w = camera ? camera->transform().TransformDirection(d) : d;
    return FlatNormalized(w);
}

void PlayerController::Update() {
    const float dt = Time::deltaTime();
    Animator* anim = animator.Get();
    if (!canPerformInput) {
        ForcedTurn(dt);
        return;
    }

    // Input.
    const GameManager* manager = gm.Get();
    if (!manager || manager->isPC) {
        verticalInput = Input::GetAxis("Vertical");
        horizontalInput = Input::GetAxis("Horizontal");
        if (Input::GetButtonDown("Jump")) OnClickJump();
    } else if (const Joystick* stick = joystick.Get()) {
        verticalInput = stick->Vertical();
        horizontalInput = stick->Horizontal();
    } else {
        verticalInput = horizontalInput = 0.0f;
    }
    const bool anyInput = horizontalInput != 0.0f || verticalInput != 0.0f;
    const bool holding = heldItemDisplay && heldItemDisplay->isHasItem;

    // Dance interruption.
    if ((isDancing || isWaitingBetweenDances) && (anyInput || holding)) {
        isDancing = false;
        isWaitingBetweenDances = false;
        if (anim) {
            anim->SetInteger(kDanceState, 0);
            anim->ResetTrigger(kDance);
        }
    } else if (anim) {
        anim->ResetTrigger(kIdle);
    }

    const bool onFloor = InFloor();
    if (anim && !onFloor) {
        anim->ResetTrigger(kRun);
        anim->SetTrigger(kJump);
    }

    // Speed and animation.
    if (!anyInput) {
        speed = 0.0f;
        StopWalkSound();
        if (anim && onFloor && !isDancing && !isWaitingBetweenDances) {
            anim->ResetTrigger(kJump);
            anim->ResetTrigger(kRun);
            anim->SetTrigger(kIdle);
        }
    } else {
        speed = runSpeed * SpeedScale;
        if (onFloor) {
            if (AudioSource* walk = walkAudioSourse.Get(); walk && !walk->isPlaying()) walk->Play();
            if (anim) {
                anim->ResetTrigger(kJump);
                anim->SetTrigger(kRun);
            }
        } else {
            StopWalkSound();
        }
    }

    // Turning toward the walking direction.
    if (speed > 0.0f) {
        Vec3 d = Vec3(horizontalInput, 0.0f, verticalInput);
        if (d.Magnitude() > 0.00001f) {  // normalised, so any input at all clears the 0.1 test
            Vec3 f = WalkDirection();
            targetForward = f;
            Transform& t = PlayerTransform();
            t.SetRotation(Slerp(t.rotation(), LookRotation(f), turnSpeed * dt));
        }
    }

    // Landing ends the jump, so the idle dance can follow it.
    if (jumping && onFloor && (!rb || rb->velocity().y <= 0.0f)) jumping = false;

    UpdateIdleTimer(dt);
    UpdateDanceLoop(dt);
}

void PlayerController::FixedUpdate() {
    if (!canPerformInput || speed <= 0.0f) return;
    Rigidbody* body = rb.Get();
    if (!body) return;
    // Full speed whatever the deflection, as far as nothing solid is in the way. From the object's
    // position, not the body's: they differ only right after a teleport (a respawn), which the
    // move must not undo.
    Vec3 from = PlayerTransform().position();
    body->MovePosition(from + Unblocked(from, WalkDirection() * speed * Time::deltaTime()));
}

Vec3 PlayerController::Unblocked(Vec3 from, Vec3 motion) const {
    // A moved body is placed, not pushed: contacts alone let it sink into a building and pass a thin
    // fence. So the move is swept first with spheres stacked along the capsule, a little slimmer
    // than it, above a low step that the capsule itself may ride over; a wall ends the move at the
    // wall and what is left of it slides along.
    const CapsuleCollider* capsule = GetComponent<CapsuleCollider>();
    if (!capsule || motion.SqrMagnitude() <= 0.0f) return motion;
    const Vec3 scale = transform().lossyScale();
    const float r = capsule->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float h = std::max(capsule->height() * std::fabs(scale.y), 2.0f * r);
    const float bottom = capsule->center().y * scale.y - h * 0.5f;
    const float probe = r * kProbeShrink;
    const float low = bottom + std::max(kStepHeight + probe, r);
    const float high = std::max(low, bottom + h - probe);
    const LayerMask solid(kDefaultRaycastLayers.value & ~LayerMask::Of(gameObject().layer()).value);

    Vec3 done;
    Vec3 left = motion;
    for (int pass = 0; pass < 2 && left.SqrMagnitude() > 1e-12f; ++pass) {
        const float length = left.Magnitude();
        const Vec3 dir = left.Normalized();
        float allowed = length;
        Vec3 wallNormal;
        for (int i = 0; i < kProbeCount; ++i) {
            float y = low + (high - low) * static_cast<float>(i) / static_cast<float>(kProbeCount - 1);
            RaycastHit hit;
            Vec3 origin = from + done + Vec3(0.0f, y, 0.0f);
            if (!Physics::SphereCast(origin, probe, dir, hit, length + (r - probe) + kSkin, solid)) continue;
            float reach = std::max(0.0f, hit.distance - (r - probe) - kSkin);
            if (reach < allowed) {
                allowed = reach;
                wallNormal = FlatNormalized(hit.normal);
            }
        }
        done = done + dir * allowed;
        if (allowed >= length) break;
        Vec3 rest = dir * (length - allowed);
        left = rest - wallNormal * Dot(rest, wallNormal);
    }
    return done;
}

void PlayerController::UpdateIdleTimer(float dt) {
    if (std::fabs(horizontalInput) > 0.1f || std::fabs(verticalInput) > 0.1f || !InFloor() || jumping) {
        idleTimer = 0.0f;
        return;
    }
    idleTimer += dt;
    const bool holding = heldItemDisplay && heldItemDisplay->isHasItem;
    if (idleTimer >= idleThreshold && !isDancing && !isWaitingBetweenDances && !holding) StartDance();
}

void PlayerController::UpdateDanceLoop(float dt) {
    Animator* anim = animator.Get();
    if (isDancing) {
        danceTimer += dt;
        if (danceTimer >= danceClipLength) {
            isDancing = false;
            if (danceRepeatCount < maxDanceRepeat) {
                StartDance();
            } else {
                waitTimer = 0.0f;
                isWaitingBetweenDances = true;
                if (anim) {
                    anim->ResetTrigger(kDance);
                    anim->SetInteger(kDanceState, 0);
                    anim->SetTrigger(kIdle);
                }
            }
        }
    }
    if (isWaitingBetweenDances) {
        waitTimer += dt;
        if (waitTimer >= betweenDanceDelay) {
            isWaitingBetweenDances = false;
            StartDance();
        }
    }
}

void PlayerController::StartDance() {
    isDancing = true;
    idleTimer = 0.0f;
    if (danceRepeatCount < maxDanceRepeat) {
        ++danceRepeatCount;
    } else {
        const int count = danceAnimationCount < 1 ? 1 : danceAnimationCount;
        int variant = Random::Range(1, count + 1);
        // With a single variant there is nothing else to draw: redrawing would never end.
        while (count > 1 && variant == currentDanceIndex) variant = Random::Range(1, count + 1);
        currentDanceIndex = variant;
        danceRepeatCount = 1;
    }
    Animator* anim = animator.Get();
    danceClipLength = kDefaultDanceLength;
    if (anim) {
        anim->SetInteger(kDanceState, currentDanceIndex);
        anim->SetTrigger(kDance);
        // What plays at this moment; the dance itself starts in this frame's animation phase.
        std::vector<AnimatorClipInfo> clips = anim->GetCurrentAnimatorClipInfo(0);
        if (!clips.empty()) danceClipLength = clips.front().clip->length();
    }
    danceTimer = 0.0f;
}

void PlayerController::ForcedTurn(float dt) {
    Transform& t = PlayerTransform();
    // No target yet: nothing to turn to (a zero forward has no direction).
    if (targetForward.SqrMagnitude() <= 0.00001f) return;
    if (Vec3(t.forward() - targetForward).SqrMagnitude() < 1e-10f) return;
    float k = Clamp01(turnLerp);
    t.SetForward(originForward + (targetForward - originForward) * k);
    turnLerp += dt * turnSpeed;
}

void PlayerController::OnClickJump() {
    if (!InFloor() && !isCanJump && !isCanSecondJump) return;
    if (!isCanJump || !InFloor()) isCanSecondJump = false;
    if (AudioSource* sound = jumpAudioSourse.Get()) sound->Play();
    jumping = true;
    isCanJump = false;
    if (Rigidbody* body = rb.Get()) {
        // Same height whatever the fall speed.
        body->SetVelocity(Vec3::zero);
        body->AddForce(Vec3::up * jumpForce * JumpScale, ForceMode::Impulse);
    }
    if (Animator* anim = animator.Get()) {
        anim->ResetTrigger(kRun);
        anim->SetTrigger(kJump);
    }
}

void PlayerController::EnableInput() { canPerformInput = true; }

void PlayerController::SetTargetForward(Vec3 newTargetForward) {
    turnLerp = 0.0f;
    originForward = PlayerTransform().forward();
    targetForward = newTargetForward;
}

void PlayerController::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(kRespawnTag)) RespawnWith(other.gameObject());
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
    GameObject& other = collision.gameObject();
    if (!other.CompareTag(kRespawnTag)) {
        isCanJump = true;
        isCanSecondJump = true;
    } else {
        RespawnWith(other);
    }
}

void PlayerController::RespawnWith(GameObject& hazard) {
    if (EventInfo* info = hazard.GetComponent<EventInfo>()) info->GO();
    if (GameManager* manager = gm.Get()) manager->Respawn();
    // The fall that brought the player here must not carry on from the start point.
    if (Rigidbody* body = rb.Get()) body->SetVelocity(Vec3::zero);
}

void PlayerController::StopWalkSound() {
    if (AudioSource* walk = walkAudioSourse.Get(); walk && walk->isPlaying()) walk->Stop();
}

}  // namespace verdant
