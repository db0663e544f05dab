/*
 * Keeps objects turned by a timer or every frame. LookAtCamera::GO runs on a repeating call and
 * sets the yaw outright, while LookAtPlayerY and Rotate move a step per frame scaled by deltaTime,
 * so their speed doesn't hang on the frame rate. Start looks up the references that the later
 * calls use, and those calls return early while one is null. RainbowColorLerp advances its own
 * clock in the same way, and ReplacerObj acts only when Toggle is called.
 */
#include "world/LookAtCamera.h"

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"

#include <cmath>

namespace verdant {

void LookAtCamera::Start() {
    gm = GameManager::Instance.Get();
    if (!rotateObj) rotateObj = &transform();
    InvokeRepeating([this] { GO(); }, 0.0f, 0.05f);
}

void LookAtCamera::GO() {
    GameManager* manager = gm.Get();
    Transform* turned = rotateObj.Get();
    if (!manager || !manager->playerCamera || !turned) return;
    if (isCanVisibilityRadius) {
        const GameObject* player = manager->player.Get();
        const bool near = player && Distance(player->transform().position(), turned->position()) <= visibilityRadius;
        if (!near) {
            if (turned->gameObject().activeSelf()) turned->gameObject().SetActive(false);
            return;
        }
        if (!turned->gameObject().activeSelf()) turned->gameObject().SetActive(true);
    }
    const Vec3 toCamera = manager->playerCamera->transform().position() - turned->position();
    // With x first and z second, the angle is measured from +z: a camera at offset (0, 0, 5) gives
    // 0 degrees, one at (5, 0, 0) gives 90.
    const float yaw = std::atan2(toCamera.x, toCamera.z) * kRad2Deg;
    turned->SetEulerAngles(Vec3(0.0f, isReverse ? yaw + 180.0f : yaw, 0.0f));
}

void LookAtPlayerY::Start() {
    startRotation = transform().rotation();
    if (!target) {
        if (GameManager* manager = GameManager::Instance.Get(); manager && manager->player) {
            target = &manager->player->transform();
        }
    }
}

void LookAtPlayerY::Update() {
    const Transform* player = target.Get();
    if (!player) return;
    // Capped at 1 so a long frame lands on the goal instead of passing it: at speed 5, a 0.02 s
    // frame turns a tenth of the remaining angle.
    const float t = std::min(1.0f, Time::deltaTime() * rotationSpeed);
    Vec3 flat = Vec3(player->position() - transform().position());
    // Height still counts in this distance; y is dropped only afterwards, for the direction.
    if (flat.Magnitude() <= returnDistance) {
        flat.y = 0.0f;
        // A player almost straight above or below leaves no horizontal direction to look along, so
        // the rotation is kept.
        if (flat.SqrMagnitude() > 0.001f) transform().SetRotation(Slerp(transform().rotation(), LookRotation(flat), t));
    } else {
        transform().SetRotation(Slerp(transform().rotation(), startRotation, t));
    }
}

void Rotate::Update() { transform().Rotate(vector * (rotationSpeed * Time::deltaTime())); }

Color RainbowColorLerp::CurrentColor() const {
    // A triangle wave with period 2: colorTime 0.5 gives hue 0.5, 1 gives 1, and 1.5 gives 0.5
    // again.
    const float hue = 1.0f - std::abs(std::fmod(colorTime, 2.0f) - 1.0f);
    Color c = Color::HSVToRGB(hue, 1.0f, 1.0f);
    c.a = 1.0f;
    return c;
}

void RainbowColorLerp::Update() {
    colorTime += Time::deltaTime() * speed;
    const Color c = CurrentColor();
    if (Graphic* image = targetImage.Get()) image->color = c;
    if (Renderer* renderer = targetRenderer.Get()) renderer->material().color = c;
}

void ReplacerObj::Toggle() {
    for (GameObject* go : {obj1.Get(), obj2.Get()}) {
        if (go) go->SetActive(!go->activeInHierarchy());
    }
}

}  // namespace verdant
