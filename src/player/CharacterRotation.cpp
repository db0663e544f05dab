/*
 * Spins a preview model by mouse or finger drag, then lets it coast and finally return to its
 * start yaw. While a drag is active, Update turns the model and records the speed; once it ends,
 * the same method spends that speed and counts idle time.
 */
#include "player/CharacterRotation.h"

#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace verdant {

namespace {
constexpr float kDesktopRotationSpeed = 5000.0f;
constexpr float kCoastFloor = 0.01f;
}  // namespace

void CharacterRotation::Start() {
    startRotation = Euler(0.0f, startRotationY, 0.0f);
    if (Transform* model = character.Get()) model->SetLocalRotation(startRotation);
    const GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->isPC) rotationSpeed = kDesktopRotationSpeed;
}

bool CharacterRotation::PointerOverArea() const {
    const RectTransform* area = rotationArea.Get();
    // Without an area no drag can start.
    if (!area) return false;
    Vec2 local = area->ScreenToLocalPoint(Input::mousePosition());
    Rect r = area->rect();
    return r.Contains(local);
}

void CharacterRotation::Turn(float degrees) {
    if (Transform* model = character.Get()) model->Rotate(Vec3(0.0f, degrees, 0.0f));
}

void CharacterRotation::Update() {
    const float dt = Time::deltaTime();
    if (PointerOverArea()) {
        if (Input::touchCount() == 0) {
            if (Input::GetMouseButtonDown(0)) {
                isRotating = true;
                idleTimer = 0.0f;
                currentRotationSpeed = 0.0f;
            }
            // The release frame does not turn, so the last recorded speed is what the model coasts
            // with.
            if (Input::GetMouseButtonUp(0)) {
                isRotating = false;
            } else if (isRotating) {
                float d = Input::GetAxis("Mouse X");
                Turn(-d * rotationSpeed * dt);
                // At speed 5000 an axis value of 0.1 gives -500 degrees per second, 10 degrees in
                // a 0.02 s frame.
                currentRotationSpeed = rotationSpeed * -d;
                idleTimer = 0.0f;
            }
        } else {
            Touch touch = Input::GetTouch(0);
            if (touch.phase == TouchPhase::Began) {
                isRotating = true;
                idleTimer = 0.0f;
                currentRotationSpeed = 0.0f;
            }
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                isRotating = false;
            } else if (isRotating && touch.phase == TouchPhase::Moved) {
                Turn(-touch.deltaPosition.x * rotationSpeed * dt);
                // Degrees per second, as for the mouse, so that a flick coasts at the speed it was given.
                currentRotationSpeed = rotationSpeed * -touch.deltaPosition.x;
                idleTimer = 0.0f;
            }
        }
    } else if (Input::GetMouseButtonUp(0) || Input::touchCount() == 0) {
        // With a mouse the touch count is 0, so leaving the area ends the drag at once; a finger
        // sliding out can keep it until released.
        isRotating = false;
    }

    if (isRotating) return;
    idleTimer += dt;
    if (std::fabs(currentRotationSpeed) > kCoastFloor) {
        Turn(currentRotationSpeed * dt);
        // Damping 5 over 0.02 s removes a tenth: 200 becomes 180. The clamp keeps a long frame
        // from reversing the spin.
        currentRotationSpeed = Lerp(currentRotationSpeed, 0.0f, Clamp01(inertiaDamping * dt));
    }
    if (idleTimer >= idleTime) {
        if (Transform* model = character.Get()) {
            // Each frame covers a share of the angle left, so the swing slows as it nears the
            // start.
            model->SetLocalRotation(Slerp(model->localRotation(), startRotation, returnSpeed * dt));
        }
        // Leftover coasting would work against the return.
        currentRotationSpeed = 0.0f;
    }
}

}  // namespace verdant
