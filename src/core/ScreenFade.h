// src/core/ScreenFade.h
// A short fade from black over the whole screen, so that a jump of the player to another place (a
// fall off the island) reads as a cut rather than a glitch. It sits on the topmost canvas and never
// catches the pointer; without one in the scene, Flash does nothing.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class Image;

/// The full-screen fade (see the top of this file).
class ScreenFade : public Component {
public:
    /// The scene's fade.
    static inline Ref<ScreenFade> Instance;

    Ref<Image> cover;            ///< the black rectangle over the screen
    float holdSeconds = 0.15f;   ///< fully black for this long
    float fadeSeconds = 0.5f;    ///< then clears over this long

    /// Starts the fade on the current scene's fade, from black.
    static void Flash();
    /// Builds the fade on its own canvas over everything else, under parent (null: the scene root).
    static ScreenFade& Build(Transform* parent);

    /// Cover opacity now, 0 when clear.
    float Opacity() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Begin(bool run);
    float elapsed = 0.0f;
    bool running = false;
};

}  // namespace verdant
