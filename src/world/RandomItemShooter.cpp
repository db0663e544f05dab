/*
 * Picks a template at random, spawns it at the shoot point, pushes it forward, then sets two
 * timers: one ends its knockback, the other removes it.
 */
#include "world/RandomItemShooter.h"

#include "platform/physics/Rigidbody.h"
#include "world/ObstacleKnockback.h"

namespace verdant {

GameObject* RandomItemShooter::ShootRandomItem() {
    Transform* from = shootPoint.Get();
    if (itemsToShoot.empty() || !from) return nullptr;
    // Passing size() as the upper bound relies on Range leaving that bound out.
    const Template* chosen = itemsToShoot[static_cast<size_t>(Random::Range(0, static_cast<int>(itemsToShoot.size())))];
    if (!chosen) return nullptr;
    GameObject* shot = Instantiate(*chosen, from->position(), from->rotation());
    if (!shot) return nullptr;
    Rigidbody& body = shot->AddComponent<Rigidbody>();
    body.AddForce(from->forward() * shootForce);
    // The delayed call holds a Ref and looks the object up again, since a short timeItem can
    // remove it before 2 s.
    Ref<GameObject> shotRef(shot);
    // The shooter keeps the timers, so they run whatever the shot object carries.
    Invoke(
        [shotRef] {
            if (GameObject* go = shotRef.Get()) {
                if (ObstacleKnockback* knock = go->GetComponent<ObstacleKnockback>()) Destroy(knock);
            }
        },
        2.0f);
    Destroy(shot, timeItem);
    return shot;
}

}  // namespace verdant
