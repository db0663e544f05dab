// src/platform/audio/AudioListener.h
// The ears of the scene, usually on the camera: spatial sounds are placed relative to the first
// enabled listener. Without one, the listener stays where it was last (the origin at start).
#pragma once

#include "platform/core/Component.h"

namespace verdant {

class AudioSystem;

/// Marks the object that hears the scene.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* system = nullptr;
};

}  // namespace verdant
