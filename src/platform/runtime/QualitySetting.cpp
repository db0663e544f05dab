/*
 * Answers quality questions from the running renderer when there is one and from the stored
 * setting otherwise, while the setters touch just the stored setting.
 */
#include "platform/runtime/QualitySetting.h"

#include "platform/core/World.h"
#include "platform/runtime/Settings.h"


namespace verdant {

namespace {

const RenderQuality* Reported() {
    if (!World::HasCurrent()) return nullptr;
    const RenderQuality* q = World::Current().FindService<RenderQuality>();
    // A RenderQuality service without a renderer counts as none, so callers fall back to the
    // stored choice.
    return q && q->hasRenderer() ? q : nullptr;
}

}  // namespace

std::optional<QualityLevel> StoredQuality() {
    if (!settings.HasKey(kQualityKey)) return std::nullopt;
    return ParseQuality(settings.GetString(kQualityKey));
}

QualityLevel Quality() {
    if (const RenderQuality* q = Reported()) return q->inUse();
    return StoredQuality().value_or(QualityLevel::High);
}

bool QualityIsAutomatic() {
    if (const RenderQuality* q = Reported()) return q->automaticallyChosen();
    return !StoredQuality().has_value();
}

void SetQuality(QualityLevel level) { settings.SetString(kQualityKey, QualityName(level)); }

void SetAutomaticQuality() { settings.DeleteKey(kQualityKey); }

}  // namespace verdant
