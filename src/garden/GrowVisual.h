// src/garden/GrowVisual.h
// The growth display shared by growing seeds and growing fruits. Given a progress between 0 and 1
// it either scales its object between two world-space sizes, shows one of several stage objects,
// or reveals a growing number of segment objects. It sits on the growing thing's own object or
// below it; the growing thing finds it there, sets the two sizes, and feeds it progress.
//
// Sizes are meant in world space: the local scale is divided by the parent's world scale, and a
// parent squashed flat on an axis counts as 0.0001 there rather than making the display infinite.
//
// A growing thing feeds its progress every frame through ShowProgress, which touches the objects only
// when what they show would change: a new stage or segment, or (scaling) a step of 1/64 of the
// growth, about a pixel of a fruit seen close up. A big garden then moves a few
// hundred transforms a frame instead of thousands, and each growing fruit's collider follows at those
// steps. SetProgress always shows the exact progress.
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

    /// Steps of the growth a scaling display shows: its size changes by 1/kScaleSteps of the growth at a time.
    static constexpr int kScaleSteps = 64;

    /// Shows a progress, clamped to 0..1 (a value that is not a number counts as 0).
    void SetProgress(float progress);
    /// Shows a progress as SetProgress does, but only when that changes what is seen (see the top of the file).
    void ShowProgress(float progress);
    /// What the display shows at a progress: the stage, the segment count, or the scale step.
    int VisibleStep(float progress) const;
    /// The progress at which what is shown next changes after progress, or a value above 1 when it
    /// no longer changes (the growing thing may then skip ShowProgress until it gets there).
    float NextStepProgress(float progress) const;
    /// Sets the sizes at progress 0 and 1.
    void ApplyScaleFromDefinition(Vec3 start, Vec3 end);

    /// The parent's world scale (1, 1, 1 without a parent) with every zero axis replaced by 0.0001.
    Vec3 SafeParentScale() const;

private:
    int shownStep = -1;  // VisibleStep of the progress last shown; -1 before the first and after enabling
};

}  // namespace verdant
