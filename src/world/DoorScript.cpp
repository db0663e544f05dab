/*
 * DoorScript turns a player's entry or exit into an animator trigger and a one-shot sound, and
 * DoorSwing polls those triggers each frame to turn the leaves. The animator is their only link,
 * so both must refer to the same one.
 */
#include "world/DoorScript.h"

#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

bool IsPlayer(const Collider& other) { return other.GetComponent<PlayerController>() != nullptr; }

}  // namespace

void DoorScript::Open() {
    if (Animator* a = animator.Get()) a->SetTrigger("open");
    if (AudioSource* source = audioSource.Get(); source && openClip) source->PlayOneShot(openClip);
}

void DoorScript::Close() {
    if (Animator* a = animator.Get()) a->SetTrigger("close");
    if (AudioSource* source = audioSource.Get(); source && closeClip) source->PlayOneShot(closeClip);
}

void DoorScript::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) Open();
}

void DoorScript::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) Close();
}

void DoorSwing::Update() {
    if (Animator* a = animator.Get()) {
        if (a->GetBool("open")) {
            target = openAngle;
            a->ResetTrigger("open");
        }
        // Read after "open", so closing wins when both are set in one frame.
        if (a->GetBool("close")) {
            target = 0.0f;
            a->ResetTrigger("close");
        }
    }
    const float step = speed * Time::deltaTime();
    // Within one step the angle snaps to the target instead of overshooting: at 240 degrees per
    // second a 0.02 s frame moves 4.8, so 98 goes straight to 100.
    angle = std::abs(target - angle) <= step ? target : angle + (target > angle ? step : -step);
    if (Transform* hinge = leaf.Get()) hinge->SetLocalEulerAngles(Vec3(0.0f, angle, 0.0f));
    if (Transform* hinge = mirrorLeaf.Get()) hinge->SetLocalEulerAngles(Vec3(0.0f, -angle, 0.0f));
}

}  // namespace verdant
