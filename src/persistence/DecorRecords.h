// src/persistence/DecorRecords.h
// The decorations' part of the garden save. A decoration is written with its item, world position,
// world rotation and uniform size ("scale"); it is rebuilt from its item's decorPref (the template
// placement uses), or its seed template when an older catalogue gave only that.
//
// Nothing the player placed is lost to a catalogue change or a damaged record:
//  - a record whose item is not in the catalogue (or has no template to build it from) is kept as
//    it was read and written again at every save, after the decorations in the garden, so the
//    decoration comes back when the item does;
//  - a record whose position or rotation is not a finite number is dropped with a warning (there is
//    nowhere to put it); a rotation is normalised, an all-zero one read as no rotation;
//  - a missing, non-finite or non-positive scale (older saves had none) means the template's size.
#pragma once

#include "persistence/SaveData.h"

#include <vector>

namespace verdant {

class InventoryManager;
class Transform;

namespace DecorRecords {

/// The records of the active decorations on and below container, in hierarchy order, then kept.
std::vector<DecorSaveData> Collect(const Transform* container, const std::vector<DecorSaveData>& kept);

/// Rebuilds the decorations of records under container; what cannot be rebuilt now but must not be
/// lost goes into kept (replacing what kept held). Without a container every record is kept.
void Restore(const std::vector<DecorSaveData>& records, Transform* container, const InventoryManager* catalogue,
             std::vector<DecorSaveData>& kept);

}  // namespace DecorRecords
}  // namespace verdant
