// src/garden/GardenSaveHook.h
// How the garden reaches the garden save without depending on it: the save system installs its
// callables when it wakes (and clears them when it goes). Planting, maturing seeds and harvests ask
// for a save through Save(); new seeds, plants and loose fruits go under GardenRoot(), placed
// decorations under DecorRoot().
//
// The save system should install callables that check its own liveness (capture a Ref to itself),
// because at world shutdown objects are freed without OnDestroy calls.
#pragma once

#include <functional>

namespace verdant {

class Transform;

/// The garden's link to the garden save system.
struct GardenSaveHook {
    /// Asks for the whole garden to be written (once at the end of the frame); empty while there is no save system.
    static inline std::function<void()> save;
    /// The garden root (parent of seeds, plants and loose fruits); empty or null: the top of the scene.
    static inline std::function<Transform*()> gardenRoot;
    /// The decoration container (parent of placed decorations); empty or null: the top of the scene.
    static inline std::function<Transform*()> decorRoot;

    /// Asks the save system, when there is one, to write the garden at the end of this frame.
    static void Save() {
        if (save) save();
    }
    /// The garden root, or null when there is no save system (objects then go to the top of the scene).
    static Transform* GardenRoot() { return gardenRoot ? gardenRoot() : nullptr; }
    /// The decoration container, or null when there is no save system.
    static Transform* DecorRoot() { return decorRoot ? decorRoot() : nullptr; }
    /// Forgets both callables (the save system going away; tests).
    static void Clear() {
        save = nullptr;
        gardenRoot = nullptr;
        decorRoot = nullptr;
    }
};

}  // namespace verdant
