// src/core/CreativeModeManager.h
// The developer's creator mode: debug keys to hide the interface (V), reload the scene (R), show
// the key help (I), grant or take coins (F6, F7, F8) and run time four times as fast (F9), plus the
// frame-rate label. It exists for developers only: nothing of it acts unless the game was started
// with the creator switch (`--creator`), so a player's build never grants coins or items and never
// touches the stored balance. ClearData wipes the profile and starts over as on a first run.
#pragma once

#include "core/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"

#include <vector>

namespace verdant {

class GameManager;
class MoneyManager;

/// Debug keys and the data wipe of creator mode.
class CreativeModeManager : public Component {
public:
    /// Set by the launcher when the developer asked for creator mode; off for players.
    static inline bool switchedOn = false;

    GameEvent<> creativeModeEvent;          ///< raised when creator mode starts
    std::vector<Ref<GameObject>> canvases;  ///< the interface layers V hides and shows
    Ref<GameObject> instructionPanel;       ///< the key help I toggles
    Ref<GameObject> fpsLabel;               ///< the frame-rate label, shown in creator mode
    bool isActiveCanvas = true;             ///< the interface layers are shown
    Ref<MoneyManager> moneyManager;         ///< taken when started
    Ref<GameManager> gm;                    ///< taken when started

    /// True when creator mode acts in this run: switched on, and on a desktop.
    bool active() const { return on; }
    /// Deletes every stored key, empties the inventory and the garden in memory too (so they are not
    /// written back), gives the start items again and reloads the scene.
    void ClearData();

    void Start() override;
    void Update() override;

private:
    bool on = false;
};

/// Creator mode's item keys: F1 to F5 each add a random item of one catalogue list.
class InventoryTest : public Component {
public:
    KeyCode keyCode1 = KeyCode::F1;  ///< a seed
    KeyCode keyCode2 = KeyCode::F2;  ///< a fruit
    KeyCode keyCode3 = KeyCode::F3;  ///< a decoration
    KeyCode keyCode4 = KeyCode::F4;  ///< a pet
    KeyCode keyCode5 = KeyCode::F5;  ///< a tool
    KeyCode keyCode6 = KeyCode::F6;  ///< no action of its own (creator mode's coin key)

    void Update() override;
};

}  // namespace verdant
