// src/persistence/SaveSystem.h
// The garden save: the whole garden (growing seeds, loose fruits, grown plants with the state of
// every fruit slot) as one JSON text under "GAME_SAVE", written whole whenever garden code asks
// (through GardenSaveHook, see below) and read back once, when the save system is first started.
//
// Growth goes on while the game is closed: every save carries the UTC moment it was written, and the
// loader adds the wall-clock seconds since then to every restored growth timer and slot countdown.
// The same credit is given when the game comes back from the background after more than a few
// seconds, since the frame loop did not run meanwhile.
//
// Safety of the stored garden:
//  - a save asked for while loading, or before the garden was loaded, is made once, after loading, so
//    the text never holds a half-restored garden and never replaces a garden not yet read;
//  - a stored text that cannot be read is kept under "GAME_SAVE_unreadable" (error logged) before
//    any save can replace it, and the garden starts as the scene has it;
//  - plants beyond the stored slot records keep a fresh ID and start with fresh slots;
//  - without a garden root or an inventory store the stored text is kept aside in the same way (it
//    could not be rebuilt), and without a garden root nothing is saved.
//  - records of items the catalogue does not know are logged once and written back as they were read,
//    so a later catalogue brings them back; numbers out of bounds (not finite, absurdly large or
//    negative positions, weights, timers) are brought within StoredValues' bounds with a warning;
//  - a clock set back since the save counts as no time away.
//
// When it is written: garden code asks through GardenSaveHook, and every ask of one frame becomes
// one save at the end of that frame, just before the settings store's commit, so the garden lands
// on disk in the same transaction as the coins and inventory the same action changed. Pausing (going
// to the background) and quitting save at once.
//
// Decorations live under `decor` and are written and rebuilt by DecorRecords.h; a stored decoration
// whose item has left the catalogue is kept as it was and written again at every save.
//
// One save system lives for the whole run: it survives scene loads and a second copy removes itself.
// The garden root and the decoration container must live as long as it (for instance as its children).
#pragma once

#include "items/InventoryManager.h"
#include "persistence/SaveData.h"
#include "platform/core/Engine.h"

#include <chrono>
#include <set>
#include <string>
#include <string_view>

namespace verdant {

/// Writes and rebuilds the garden.
class SaveSystem : public Component {
public:
    /// Settings-store key of the stored garden.
    static constexpr std::string_view SAVE_KEY = "GAME_SAVE";
    /// Where a stored garden that could not be read is kept.
    static constexpr std::string_view UNREADABLE_KEY = "GAME_SAVE_unreadable";
    /// A return from the background shorter than this many seconds is not credited to the garden.
    static constexpr double kMinSecondsAwayCredited = 5.0;

    /// The live save system.
    static inline Ref<SaveSystem> Instance;

    Ref<Transform> root;                         ///< parent of every seed, plant and loose fruit
    Ref<Transform> decor;                        ///< parent of every placed decoration
    Ref<InventoryManager> inventoryManager;      ///< catalogue look-ups while loading (the live store when empty)

    /// Writes the whole garden now (after loading, when asked while or before loading).
    void Save();
    /// Writes the whole garden at the end of this frame, once however often asked (at once outside a frame).
    void RequestSave();
    /// Rebuilds the garden from the stored text; made once, when first started.
    void Load();
    /// The garden as it would be saved now, stamped with the given moment.
    SaveData Collect(std::chrono::system_clock::time_point moment) const;
    /// The garden's stored text as it would be saved now (the text of Collect), written into out.
    void WriteText(std::chrono::system_clock::time_point moment, std::string& out) const;
    /// Adds seconds of growth to every seed, loose fruit, slot fruit and empty slot countdown.
    void CreditTimeAway(float seconds);
    /// True once Load has run.
    bool IsLoaded() const { return loaded; }
    /// Seconds of growth the last Load credited for the time the game was closed (0 without a save).
    float SecondsAwayAtLoad() const { return secondsAwayAtLoad; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    const InventoryManager* Catalogue() const;
    const Item* LookUp(const std::string& id) const;
    bool Known(const Item* item, const std::string& id, std::set<std::string>& logged) const;
    void KeepAside(const std::string& stored, const std::string& why);
    void Restore();
    void WriteNow();

    std::vector<DecorSaveData> keptDecors;  // stored decorations that could not be rebuilt, written back as read
    std::string text;            // reused buffer of the stored form
    SaveData kept;               // stored records of items the catalogue does not know, written back as read
    bool saveQueued = false;     // a save is due at the end of this frame
    bool loaded = false;         // Load has run
    float secondsAwayAtLoad = 0.0f;  // what the last Load credited
    bool loading = false;        // Load is running
    bool savePending = false;    // a save was asked for while it could not be made
    bool isDuplicate = false;    // a second save system that removed itself
};

}  // namespace verdant
