/*
 * Registers the listener with its world's audio system while enabled; disabling unregisters
 * through the pointer kept from enabling, then clears it.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace verdant {

void AudioListener::OnEnable() {
    system = &world().GetOrAddService<AudioSystem>();
    system->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (system) system->RemoveListener(*this);
    system = nullptr;
}

}  // namespace verdant
