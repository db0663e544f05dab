/*
 * Turns a collision with the player into one impulse pointing away from the obstacle; objects
 * without a PlayerController or a Rigidbody are ignored.
 */
#include "world/ObstacleKnockback.h"

#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"

namespace verdant {

Vec3 ObstacleKnockback::KnockbackImpulse(Vec3 obstaclePosition, Vec3 playerPosition) const {
    const Vec3 offset = playerPosition - obstaclePosition;
    Vec3 d = offset.Magnitude() <= 0.00001f ? Vec3::zero : offset.Normalized();
    // With offset direction (1, 0, 0) and upwardForce 2 this gives (1, 2, 0), which scales to
    // about (4.5, 8.9, 0) at force 10.
    d.y += upwardForce;
    if (d.Magnitude() < 1e-6f) return Vec3::zero;
    return d.Normalized() * knockbackForce;
}

void ObstacleKnockback::OnCollisionEnter(const Collision& collision) {
    GameObject& other = collision.gameObject();
    if (!other.GetComponent<PlayerController>()) return;
    Rigidbody* body = other.GetComponent<Rigidbody>();
    if (!body) return;
    // Cleared first, so the run-up speed doesn't weaken the push.
    body->SetVelocity(Vec3::zero);
    body->AddForce(KnockbackImpulse(transform().position(), other.transform().position()), ForceMode::Impulse);
}

}  // namespace verdant
