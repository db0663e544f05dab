// src/garden/SeedCollector.h
// The collect button, carried along with the player: every checkInterval seconds it looks for the
// nearest ripe fruit within collectRadius, outlines it, shows the collect button and the collect
// panel over it. A click harvests that fruit; holding the button harvests one fruit every holdDelay
// seconds, the first one holdDelay after the press.
//
// Unlike a tap, a harvest through the button reports no tutorial step and raises no OnHarvest: the
// fruit's slot sees its fruit gone and starts its countdown.
//
// When started, the collector binds its button: a click calls OnClickCollect, a press StartHold and
// a release StopHold.
#pragma once

#include "garden/FruitGrowth.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

#include <array>

namespace verdant {

class Collider;
class GameManager;

/// Harvests ripe fruits within reach through the on-screen collect button.
class SeedCollector : public Component {
public:
    /// Colliders looked at per search, at most.
    static constexpr int kOverlapBufferSize = 30;

    Ref<Button> collectButton;              ///< shown only while a ripe fruit is in reach
    float collectRadius = 2.0f;             ///< reach in world units around the collector
    float holdDelay = 0.5f;                 ///< seconds between two harvests while the button is held
    float checkInterval = 0.3f;             ///< seconds between two searches
    bool isHolding = false;                 ///< the button is held
    RoutineHandle holdRoutine;              ///< the running hold routine
    /// Scratch space of the searches, shared by all collectors (one search at a time on the main loop).
    static inline std::array<Collider*, kOverlapBufferSize> overlapBuffer{};
    Ref<FruitGrowth> currentHighlightedFruit;  ///< the fruit whose outline is on
    Ref<FruitGrowth> nearestFruit;             ///< the fruit the next harvest takes
    Ref<GameManager> gm;                       ///< shows and hides the collect panel

    /// The button went down: start harvesting one fruit per holdDelay.
    void StartHold();
    /// The button came up: stop the hold.
    void StopHold();
    /// The button was clicked: harvest the nearest ripe fruit now.
    void OnClickCollect();

    /// The nearest ripe fruit within reach (the first found among equal distances), or null; shows or hides the panel.
    FruitGrowth* GetNearestMaturedFruit();

    void Start() override;

private:
    void HandleOutlinable(FruitGrowth* newFruit);
    void CollectOnce();
    Routine CheckNearbyFruitsLoop();
    Routine CollectLoop();
    void ShowPanel(bool show, Transform* target);
};

/// Passes the press and release of a button on to its collector (added by SeedCollector::Start).
class CollectButtonRelay : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<SeedCollector> collector;  ///< who hears the press and release

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
};

}  // namespace verdant
