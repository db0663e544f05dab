#include "player/CameraRotation.h"

#include "platform/input/Input.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "player/TouchDrag.h"

namespace verdant {

void CameraRotation::Start() {
    sensitivity = settings.GetFloat(kSensitivityKey, 0.1f);
    if (Slider* slider = sentivitySlider.Get()) slider->SetValueWithoutNotify(sensitivity);
    const Image* image = touchAreaImage.Get();
    touchAreaRect = TouchDrag::ScreenRectOf(image ? image->GetComponent<RectTransform>() : nullptr);
    // Start from where the object looks, so the first drag does not snap it.
    Vec3 e = transform().eulerAngles();
    rotationX = DeltaAngle(0.0f, e.x);
    rotationY = e.y;
}

void CameraRotation::OnChangeValueSentivity(float value) {
    settings.SetFloat(kSensitivityKey, value);
    sensitivity = value;
}

void CameraRotation::Update() {
    if (Input::touchCount() == 0) return;
    Vec2 movement;
    if (!TouchDrag::Step(touchAreaRect, !touchAreaImage, activeTouchId, isDragging, movement)) return;
    // Pixels, not pixels per second: this drag is not scaled by the frame time.
    rotationX = Clamp(rotationX - movement.y * sensitivity, minRotationX, maxRotationX);
    rotationY += movement.x * sensitivity;
    transform().SetRotation(Euler(rotationX, rotationY, 0.0f));
}

}  // namespace verdant
