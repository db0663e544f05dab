/*
 * Turns a growth progress into what is seen: a size, one stage object out of several, or a run of
 * segment objects. VisibleStep reduces the progress to a whole number and shownStep keeps the
 * number last drawn, so ShowProgress can return early while it stays the same. SetProgress draws
 * and records the step, and OnEnable goes back to the starting look and forgets it.
 */
#include "garden/GrowVisual.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdant {

namespace {

constexpr float kFlatAxisScale = 0.0001f;

float SafeAxis(float value) {
    // Only an axis that is zero for all purposes is replaced; a small but real scale is kept.
    const float zero = 8.0f * std::numeric_limits<float>::denorm_min();
    // Negative axes pass through with their sign; a zero axis would make the divisions by the
    // parent's scale infinite.
    return std::fabs(value) < zero ? kFlatAxisScale : value;
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& r : objects) {
        if (GameObject* go = r.Get()) go->SetActive(active);
    }
}

}  // namespace

Vec3 GrowVisual::SafeParentScale() const {
    Transform* parent = transform().parent();
    Vec3 s = parent ? parent->lossyScale() : Vec3::one;
    return Vec3(SafeAxis(s.x), SafeAxis(s.y), SafeAxis(s.z));
}

void GrowVisual::OnEnable() {
    Vec3 parent = SafeParentScale();
    transform().SetLocalScale(Vec3(startScale.x / parent.x, startScale.y / parent.y, startScale.z / parent.z));
    if (mode == GrowMode::SwitchStages) SetAllActive(stageObjects, false);
    if (mode == GrowMode::RevealSegments) SetAllActive(segments, false);
    shownStep = -1;  // the objects no longer show the last progress
}

namespace {

// NaN is caught first because std::clamp would hand it through, and converting it to int is
// undefined.
float ClampProgress(float progress) { return std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f); }

}  // namespace

int GrowVisual::VisibleStep(float progress) const {
    float p = ClampProgress(progress);
    switch (mode) {
        case GrowMode::Scale:
            return static_cast<int>(std::floor(p * static_cast<float>(kScaleSteps)));
        case GrowMode::SwitchStages: {
            int n = static_cast<int>(stageObjects.size());
            // With 4 stages, 0.5 gives stage 2, while 1.0 gives 4 and is cut to 3, the last index.
            return std::min(static_cast<int>(std::floor(static_cast<float>(n) * p)), n - 1);
        }
        case GrowMode::RevealSegments:
            // A count, not an index, so it needs no cut: of 4 segments, 0.2 shows none and 1.0
            // shows all 4.
            return static_cast<int>(std::floor(static_cast<float>(segments.size()) * p));
    }
    return 0;
}

// Takes the start of the step after the current one: with 4 stages, 0.3 is step 1, so the answer
// is 2 * 0.25 = 0.5. At 0.8 the last stage, 3, is already up and the answer is 2, which a progress
// ending at 1 does not reach.
float GrowVisual::NextStepProgress(float progress) const {
    constexpr float kNever = 2.0f;
    int step = VisibleStep(progress);
    int last = 0;  // the step shown at progress 1
    float perStep = 1.0f;
    switch (mode) {
        case GrowMode::Scale:
            last = kScaleSteps;
            perStep = 1.0f / static_cast<float>(kScaleSteps);
            break;
        case GrowMode::SwitchStages:
        case GrowMode::RevealSegments: {
            int n = static_cast<int>(mode == GrowMode::SwitchStages ? stageObjects.size() : segments.size());
            if (n <= 0) return kNever;
            last = mode == GrowMode::SwitchStages ? n - 1 : n;
            perStep = 1.0f / static_cast<float>(n);
            break;
        }
        default:
            return kNever;
    }
    if (step >= last) return kNever;
    return static_cast<float>(step + 1) * perStep;
}

void GrowVisual::ShowProgress(float progress) {
    if (VisibleStep(progress) == shownStep) return;
    SetProgress(progress);
}

void GrowVisual::SetProgress(float progress) {
    float p = ClampProgress(progress);
    shownStep = VisibleStep(p);
    switch (mode) {
        case GrowMode::Scale: {
            // Uses the exact progress, not the step: from 0.1 to 1.0 at 0.5 gives 0.55 in the
            // world, which is a local 0.275 under a parent scaled by 2.
            Vec3 world = startScale + (endScale - startScale) * p;
            Vec3 parent = SafeParentScale();
            transform().SetLocalScale(Vec3(world.x / parent.x, world.y / parent.y, world.z / parent.z));
            break;
        }
        case GrowMode::SwitchStages: {
            int n = static_cast<int>(stageObjects.size());
            // Progress 1 lands on the last stage, never one past it.
            int shown = std::min(static_cast<int>(std::floor(static_cast<float>(n) * p)), n - 1);
            for (int i = 0; i < n; ++i) {
                if (GameObject* go = stageObjects[i].Get()) go->SetActive(i == shown);
            }
            transform().SetLocalScale(endScale);
            break;
        }
        case GrowMode::RevealSegments: {
            int n = static_cast<int>(segments.size());
            int count = static_cast<int>(std::floor(static_cast<float>(n) * p));
            for (int i = 0; i < n; ++i) {
                if (GameObject* go = segments[i].Get()) go->SetActive(i < count);
            }
            transform().SetLocalScale(endScale);
            break;
        }
        default:
            break;  // a mode this build does not know shows nothing
    }
}

// Only stores the sizes; the transform takes them at the next OnEnable or SetProgress. shownStep
// is kept, so a ShowProgress within the same step does not redraw.
void GrowVisual::ApplyScaleFromDefinition(Vec3 start, Vec3 end) {
    startScale = start;
    endScale = end;
}

}  // namespace verdant
