// src/world/DoorScript.h
// A door that opens when the player comes into its trigger and closes when the player leaves,
// with a sound each way. Every entry and exit of a player collider counts.
#pragma once

#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace verdant {

/// Opens and closes for the player.
class DoorScript : public Component {
public:
    Ref<Animator> animator;      ///< reacts to the triggers "open" and "close"
    Ref<AudioSource> audioSource;  ///< plays the door's sounds
    AudioClipPtr openClip;       ///< played once on opening
    AudioClipPtr closeClip;      ///< played once on closing

    /// Sets trigger "open" and plays openClip.
    void Open();
    /// Sets trigger "close" and plays closeClip.
    void Close();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// Swings a door leaf by its hinge toward an open or closed angle; the door's animator plays it.
/// (A stand-in for an authored clip: "open" and "close" set where the leaf turns to.)
class DoorSwing : public Component {
public:
    Ref<Animator> animator;      ///< whose triggers are read (and consumed) each frame
    Ref<Transform> leaf;         ///< the hinge object that turns about y
    Ref<Transform> mirrorLeaf;   ///< a second leaf of a double door, turned the other way (may be unset)
    float openAngle = 100.0f;    ///< degrees when open
    float speed = 240.0f;        ///< degrees per second
    float angle = 0.0f;          ///< current angle

    void Update() override;

private:
    float target = 0.0f;
};

}  // namespace verdant
