#include "player/CameraController.h"

#include "core/GameManager.h"
#include "customisation/PlayerCustomManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/TouchDrag.h"

#include <algorithm>

namespace verdant {

namespace {

constexpr float kWallProbeRadius = 0.2f;
constexpr float kWallMinDistance = 1.0f;
constexpr float kNoWallStepAbovePitch = 40.0f;
constexpr float kWheelStep = 0.1f;  // one wheel step is a tenth of zoomSpeed
constexpr float kCrownClearance = 0.05f;  // how far the camera keeps from a crown it had to step out of
constexpr float kCrownStep = 0.25f;       // metres per step in toward the player
constexpr int kMaxCrownSteps = 80;        // 20 m: more than any zoom
constexpr float kCrownMinDistance = 3.0f;  // closer than this under a crown, the view comes down
constexpr float kCrownPitchStep = 5.0f;    // degrees per try on the way down
constexpr float kHideModelDistance = 0.9f; // a camera this close to the look point is in the player's head

// Pitch from Euler angles in [0, 360) to (-180, 180], so that a player tipped a hair backwards
// does not read as a pitch of 359 degrees.
float SignedAngle(float degrees) { return DeltaAngle(0.0f, degrees); }

}  // namespace

void CameraController::Awake() { Instance = this; }

void CameraController::Start() {
    gm = GameManager::Instance.Get();
    if (GameManager* manager = gm.Get()) player = manager->player;
    playerBody = PlayerCustomManager::Instance.Get();
    sensitivity = settings.GetFloat(kSensitivityKey, sensitivity);
    Init();
    const Image* image = touchAreaImage.Get();
    touchAreaRect = TouchDrag::ScreenRectOf(image ? image->GetComponent<RectTransform>() : nullptr);
}

void CameraController::Init() {
    currentZoom = offset.Magnitude();
    wantedZoom = currentZoom;
    transform().SetRotation(startRotationOffset);
}

void CameraController::ChangeStateJoystick(bool value) { isJoystick = value; }

Vec3 CameraController::PlayerPosition() const {
    const GameObject* p = player.Get();
    return p ? p->transform().position() : Vec3::zero;
}

void CameraController::LateUpdate() {
    if (!player) return;
    float closer = 0.0f;
    const bool pinching = ZoomInput(closer);
    if (closer != 0.0f) Zoom(closer);

    MouseTurn();
    if (isFirstPerson) {
        if (Input::touchCount() > 0) TouchTurn(pinching);
        PlaceFirstPerson();
    } else {
        TouchTurn(pinching);
        PlaceThirdPerson();
        WallStep();
        HideModelWhenClose();
    }
}

void CameraController::MouseTurn() {
    const GameManager* manager = gm.Get();
    if (!Input::GetMouseButton(1) || !manager || !manager->isPC) return;
    // The axes are this frame's whole mouse movement already: scaling them by the frame time again
    // made a slow frame swing the view from one pitch limit to the other.
    const float perUnit = rotationSpeed * kTurnFrameSeconds;
    rotationX += Input::GetAxis("Mouse X") * perUnit;
    rotationY = Clamp(rotationY - Input::GetAxis("Mouse Y") * perUnit, minXRotation, maxXRotation);
}

void CameraController::TouchTurn(bool pinching) {
    Vec2 movement;
    // The drag keeps its bookkeeping during a pinch, but two fingers zooming do not also turn.
    if (!TouchDrag::Step(touchAreaRect, !touchAreaImage, activeTouchId, isDragging, movement) || pinching) return;
    const float perPixel = sensitivity * kTouchTurnScale;
    rotationX += movement.x * perPixel;
    rotationY = Clamp(rotationY - movement.y * perPixel, minXRotation, maxXRotation);
}

bool CameraController::ZoomInput(float& closer) {
    const EventSystem* events = EventSystem::current();
    if (!events || !events->IsPointerOverGameObject()) closer += Input::mouseScrollDelta().y * kWheelStep * zoomSpeed;

    if (Input::touchCount() != 2) return false;
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // Only two fingers on the turning area pinch: a thumb on the joystick and one dragging the view do not.
    const bool skipUI = !touchAreaImage;
    if (!TouchDrag::Counts(touchAreaRect, a, skipUI) || !TouchDrag::Counts(touchAreaRect, b, skipUI)) return false;
    float now = Vec2(a.position - b.position).Magnitude();
    float before = Vec2((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Magnitude();
    float quarterScreen = std::max(1.0f, static_cast<float>(Screen::height()) * 0.25f);
    closer += (now - before) / quarterScreen * zoomSpeed;
    return true;
}

void CameraController::Zoom(float closer) {
    if (isFirstPerson) {
        if (closer < 0.0f) {
            SwitchToFirstPerson();
            currentZoom = wantedZoom = minZoom;
        }
        return;
    }
    if (closer < 0.0f) wantedZoom = std::max(wantedZoom, minZoom);  // zooming out starts from the camera's distance
    const bool wasAboveMin = wantedZoom > minZoom;
    wantedZoom = std::min(wantedZoom - closer, maxZoom);
    // One fast flick stops at minZoom; only zooming on from there goes first person.
    if (wasAboveMin && wantedZoom < minZoom) wantedZoom = minZoom;
    if (wantedZoom < firstPersonThreshold) {
        SwitchToFirstPerson();
        return;
    }
    currentZoom = std::max(wantedZoom, minZoom);
}

void CameraController::PlaceThirdPerson() {
    Vec3 p = PlayerPosition();
    Quat q = Euler(rotationY, rotationX, 0.0f);
    transform().SetPosition(p - (q * Vec3::forward) * currentZoom);
    transform().LookAt(p + Vec3(0.0f, cameraYOffset, 0.0f));
}

float CameraController::ClearDistance(Vec3 o, float pitch, Vec3& d, bool& crownNear) const {
    // The direction the orbit places the camera in at this pitch, seen from the look point.
    const Vec3 p = PlayerPosition();
    const Vec3 placed = p - (Euler(pitch, rotationX, 0.0f) * Vec3::forward) * currentZoom;
    const Vec3 toCamera = placed - o;
    d = toCamera.Magnitude() <= 0.00001f ? Vec3::zero : toCamera.Normalized();
    crownNear = false;
    float distance = currentZoom;
    if (d.SqrMagnitude() == 0.0f) return distance;
    auto blockedAt = [&](const RaycastHit& hit) {
        // The probe's centre where it touches the blocker: the 1 m minimum holds only where the
        // camera stays in front of the blocker, so a wall right behind the player is not passed.
        const float wanted = std::max(Distance(hit.point, o), kWallMinDistance) - kWallProbeRadius;
        distance = std::min(distance, std::min(wanted, hit.distance));
    };
    RaycastHit hit;
    const LayerMask mask(collisionLayers.value & ~ignoreCollisionLayers.value);
    if (pitch <= kNoWallStepAbovePitch && Physics::SphereCast(o, kWallProbeRadius, d, hit, currentZoom, mask)) {
        blockedAt(hit);
    }
    if (triggerCollisionLayers.value == 0) return distance;
    const float solidDistance = distance;
    if (Physics::SphereCast(o, kWallProbeRadius, d, hit, currentZoom, triggerCollisionLayers,
                            QueryTriggerInteraction::Collide)) {
        blockedAt(hit);
    }
    // A cast that starts touching a crown does not see that crown, and may stop inside it on the
    // next: step in toward the player until the camera is out of the leaves.
    auto inCrown = [&](float along) {
        return Physics::CheckSphere(o + d * along, kCrownClearance, triggerCollisionLayers, QueryTriggerInteraction::Collide);
    };
    for (int step = 0; step < kMaxCrownSteps && distance > 0.0f && inCrown(distance); ++step) {
        distance = std::max(distance - kCrownStep, 0.0f);
    }
    crownNear = distance < solidDistance && distance < kCrownMinDistance;
    return distance;
}

void CameraController::WallStep() {
    const Vec3 o = PlayerPosition() + Vec3(0.0f, cameraYOffset, 0.0f);
    Vec3 d;
    bool crownNear = false;
    float distance = ClearDistance(o, rotationY, d, crownNear);
    bool lowered = false;
    // Under a tree's crown a steep view would bring the camera down onto the player's head: the view
    // comes down toward level instead, under the leaves, until it keeps a comfortable distance. The
    // pitch the player chose stays, so the view goes back up once the player walks out.
    for (float pitch = rotationY - kCrownPitchStep; crownNear && pitch >= minXRotation - 0.01f; pitch -= kCrownPitchStep) {
        Vec3 lowerD;
        bool lowerNear = false;
        const float lower = ClearDistance(o, pitch, lowerD, lowerNear);
        if (lower > distance) {
            distance = lower;
            d = lowerD;
            lowered = true;
        }
        crownNear = lowerNear;
    }
    // Steeply down with nothing in the way, the orbit's own place stands (measured from the player's feet).
    if (rotationY > kNoWallStepAbovePitch && distance >= currentZoom && !lowered) return;
    transform().SetPosition(o + d * distance);
    transform().LookAt(o);
}

void CameraController::HideModelWhenClose() {
    // A wall right behind the player brings the camera into the model's head: then it is not drawn,
    // as in first person, and comes back as soon as the camera has room again.
    PlayerCustomManager* body = playerBody.Get();
    if (!body) return;
    const Vec3 o = PlayerPosition() + Vec3(0.0f, cameraYOffset, 0.0f);
    const bool close = Distance(transform().position(), o) < kHideModelDistance;
    if (close && body->IsSkinShown()) {
        body->SetSkin(false);
        modelHiddenClose = true;
    } else if (!close && modelHiddenClose) {
        body->SetSkin(true);
        modelHiddenClose = false;
    }
}

void CameraController::PlaceFirstPerson() {
    transform().SetRotation(Euler(rotationY, rotationX, 0.0f));
    transform().SetPosition(PlayerPosition() + Vec3(0.0f, cameraYOffset + cameraYOffsetFirst, 0.0f));
}

void CameraController::SwitchToFirstPerson() {
    isFirstPerson = !isFirstPerson;
    if (isFirstPerson) {
        orbitPitch = rotationY;
        currentZoom = 0.0f;
    }
    if (const GameObject* p = player.Get()) {
        Vec3 e = p->transform().eulerAngles();
        rotationX = e.y;
        rotationY = SignedAngle(e.x);
    }
    transform().SetPosition(PlayerPosition() + Vec3(0.0f, cameraYOffset, 0.0f));
    transform().SetRotation(Euler(rotationY, rotationX, 0.0f));
    PlayerCustomManager* body = playerBody.Get();
    modelHiddenClose = false;  // the view switch shows or hides the model itself
    if (isFirstPerson) {
        if (body) body->SetSkin(false);
    } else {
        if (body) body->SetSkin(true);
        Init();
        // Back to the orbit the player left, looking down on the garden, not level with the posts.
        rotationY = Clamp(orbitPitch, minXRotation, maxXRotation);
    }
}

}  // namespace verdant
