// src/garden/GrowVisual.h
// The growth display shared by growing seeds and growing fruits. Given a progress between 0 and 1
// it either scales its object between two world-space sizes, shows one of several stage objects,
// or reveals a growing number of segment objects. It sits on the growing thing's own object or
// below it; the growing thing finds it there, sets the two sizes, and feeds it progress.
//
// Sizes are meant in world space: the local scale is divided by the parent's world scale, and a
// parent squashed flat on an axis counts as 0.0001 there rather than making the display infinite.
#pragma once

#include "platform/core/Engine.h"

#include <cstdint>
#include <vector>

namespace verdant {

/// How a growth display shows progress.
enum class GrowMode : int32_t {
    Scale = 0,           ///< scale from startScale to endScale
    SwitchStages = 1,    ///< show one stage object at a time
    RevealSegments = 2,  ///< show more segment objects as it grows
};

/// Shows a growth progress on the objects of a seed, plant or fruit.
class GrowVisual : public Component {
public:
    GrowMode mode = GrowMode::SwitchStages;      ///< how progress is shown
    Vec3 startScale{0.1f, 0.1f, 0.1f};           ///< world-space scale at progress 0; the scale taken when enabled
    Vec3 endScale{1.0f, 1.0f, 1.0f};             ///< world-space scale at progress 1 (Scale); the fixed local scale otherwise
    std::vector<Ref<GameObject>> stageObjects;   ///< one object per growth stage, first stage first (SwitchStages)
    std::vector<Ref<GameObject>> segments;       ///< objects revealed one after another (RevealSegments)

    void OnEnable() override;

    /// Shows a progress, clamped to 0..1 (a value that is not a number counts as 0).
    void SetProgress(float progress);
    /// Sets the sizes at progress 0 and 1.
    void ApplyScaleFromDefinition(Vec3 start, Vec3 end);

    /// The parent's world scale (1, 1, 1 without a parent) with every zero axis replaced by 0.0001.
    Vec3 SafeParentScale() const;
};

}  // namespace verdant
