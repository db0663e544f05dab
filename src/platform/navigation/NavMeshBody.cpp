#include "platform/navigation/NavMeshBody.h"

#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"

namespace verdant {

void NavMeshBody::OnEnable() {
    navigation = &world().GetOrAddService<NavigationWorld>();
    navigation->Add(*this);
    seen = false;
    seenVelocity = Vec3::zero;
}

void NavMeshBody::OnDisable() {
    if (navigation) navigation->Remove(*this);
    navigation = nullptr;
}

void NavMeshBody::Observe(float dt) {
    const Vec3 here = transform().position();
    // A jump of several metres in one frame is a teleport, not a walk toward anyone.
    const bool walked = seen && dt > 0.0f && Distance(here, lastPosition) < 2.0f;
    seenVelocity = walked ? Vec3((glm::vec3(here) - glm::vec3(lastPosition)) / dt) : Vec3::zero;
    lastPosition = here;
    seen = true;
}

}  // namespace verdant
