/*
 * Converts decorations between live garden objects and save records. Restore sets aside the
 * records it cannot match to a template, and Collect appends that list to the next save, so the
 * caller must carry the same kept list from one to the other.
 */
#include "persistence/DecorRecords.h"

#include "garden/Decor.h"
#include "items/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <cmath>

namespace verdant::DecorRecords {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

Quat Normalised(Quat q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The negated test also sends a NaN length to identity. Otherwise each part is divided by the
    // length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (!(length > 1e-6f)) return Quat::identity;
    return Quat(glm::quat(q.w / length, q.x / length, q.y / length, q.z / length));
}

}  // namespace

std::vector<DecorSaveData> Collect(const Transform* container, const std::vector<DecorSaveData>& kept) {
    std::vector<DecorSaveData> out;
    if (container) {
        for (const Decor* decor : container->gameObject().GetComponentsInChildren<Decor>(false)) {
            DecorSaveData& record = out.emplace_back();
            record.itemId = decor->ItemId;
            record.position = decor->transform().position();
            record.rotation = decor->transform().rotation();
            // One axis stands for all three, since Restore applies this number uniformly.
            record.scale = decor->transform().localScale().x;
        }
    }
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
}

void Restore(const std::vector<DecorSaveData>& records, Transform* container, const InventoryManager* catalogue,
             std::vector<DecorSaveData>& kept) {
    // Emptied before records is read, so the two must not be the same vector.
    kept.clear();
    if (!container || !catalogue) {
        if (!records.empty()) Log::Error("[SaveSystem] No decoration container: the decorations are kept unbuilt.");
        kept = records;
        return;
    }
    for (const DecorSaveData& record : records) {
        // Tested before the catalogue look-up, so a record with a bad position is dropped even
        // when its item is unknown.
        if (!Finite(record.position) || !Finite(record.rotation)) {
            Log::Warning("[SaveSystem] Decoration '" + record.itemId +
                         "' has no usable position or rotation; dropped.");
            continue;
        }
        const Item* item = catalogue->GetItemDefinition(record.itemId);
        const Template* shape = item ? (item->def.decorPref ? item->def.decorPref : item->def.seed) : nullptr;
        if (!shape) {
            Log::Warning("[SaveSystem] Decoration '" + record.itemId + "' is not in the catalogue; kept for later.");
            kept.push_back(record);
            continue;
        }
        GameObject* go = Instantiate(*shape, record.position, Normalised(record.rotation), container);
        if (!go) continue;
        // A scale of 0 leaves the size Instantiate gave.
        if (std::isfinite(record.scale) && record.scale > 0.0f) {
            go->transform().SetLocalScale(Vec3(record.scale, record.scale, record.scale));
        }
        // Collect reads ItemId back, so without this the next save would lose the link to the
        // catalogue.
        if (Decor* decor = go->GetComponent<Decor>()) decor->ItemId = record.itemId;
    }
}

}  // namespace verdant::DecorRecords
