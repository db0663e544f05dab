// src/platform/ui/CanvasSystem.h
// The canvases of a world and the upkeep their trees need before they are hit-tested or drawn.
// Canvases register here themselves (world.GetOrAddService<CanvasSystem>()); the service has no
// frame-loop calls of its own. Its two passes are run by their users:
//   UpdateLayout()     world-space labels follow their points, content size fitters and layout
//                      groups place children (parents before children), then selectables refresh
//                      their tints and scroll views clamp their content. The EventSystem runs it at
//                      the start of each frame before hit-testing; the renderer runs it again before
//                      drawing the UI, so that what game code changed this frame is laid out.
//   CollectElements()  every drawn graphic in draw order (bottom first) with its screen rectangle,
//                      clip rectangle and combined canvas-group values; the event system hit-tests
//                      it from the top, the renderer draws it from the bottom.
#pragma once

#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UITypes.h"

#include <vector>

namespace verdant {

class World;
class GameObject;
class Canvas;
class Graphic;
class Camera;

/// A drawn graphic as this frame's UI pass sees it.
struct UIElement {
    GameObject* object = nullptr;   ///< the element's object
    Graphic* graphic = nullptr;     ///< what it draws
    Canvas* canvas = nullptr;       ///< its root canvas
    RectPlacement placement;        ///< its frame on the screen
    Rect screenRect;                ///< its rectangle in screen pixels
    bool clipped = false;           ///< a RectMask2D above limits it to clipRect
    Rect clipRect;                  ///< visible (and hittable) part of the screen when clipped
    float alpha = 1.0f;             ///< combined canvas-group alpha
    bool interactable = true;       ///< combined canvas-group interactable
    bool blocksRaycasts = true;     ///< combined canvas-group blocksRaycasts
};

/// A component that needs a call in the UI pass (see the top of this file).
class CanvasUpkeep {
public:
    virtual ~CanvasUpkeep() = default;
    /// Before layout: follow world points.
    virtual void BeforeLayout() {}
    /// After layout: refresh tints, clamp scrolling.
    virtual void AfterLayout() {}
};

/// Registry of a world's canvases and the UI layout pass.
class CanvasSystem : public EngineService {
public:
    /// The system of world (made by world.GetOrAddService<CanvasSystem>()).
    explicit CanvasSystem(World& world);

    /// Called by Canvas::OnEnable.
    void Register(Canvas& canvas);
    /// Called by Canvas::OnDisable.
    void Unregister(Canvas& canvas);
    /// Called by components that need UI-pass calls, in OnEnable.
    void AddUpkeep(CanvasUpkeep& item);
    /// The matching call in OnDisable.
    void RemoveUpkeep(CanvasUpkeep& item);

    /// Root canvases in draw order: increasing sort order, then hierarchy order.
    std::vector<Canvas*> RootCanvases() const;
    /// Runs the layout pass (see the top of this file).
    void UpdateLayout();
    /// Fills out with every drawn graphic in draw order.
    void CollectElements(std::vector<UIElement>& out) const;

    /// This world's main camera (looked up once per layout pass).
    Camera* MainCamera();

    /// The measurer text layout uses (the headless one unless another was installed).
    const TextMeasurer& textMeasurer() const { return measurer ? *measurer : HeadlessMeasurer(); }
    /// Installs the renderer's measurer (the caller keeps it alive); null restores the headless one.
    void SetTextMeasurer(const TextMeasurer* m) { measurer = m; }
    /// The shared headless measurer.
    static const TextMeasurer& HeadlessMeasurer();

private:
    struct WalkState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;
    };
    void LayoutNode(GameObject& go, const RectPlacement& parent, bool canvasRoot);
    void CollectNode(GameObject& go, const RectPlacement& parent, WalkState state, Canvas* canvas, bool canvasRoot,
                     std::vector<UIElement>& out) const;
    template <class T> static void Compact(std::vector<T*>& list);

    World& home;
    std::vector<Canvas*> canvases;
    std::vector<CanvasUpkeep*> upkeep;
    int iterating = 0;  // inside an upkeep pass: removals leave holes, compacted afterwards
    const TextMeasurer* measurer = nullptr;
    Ref<Camera> passCamera;
    bool passCameraFound = false;
};

}  // namespace verdant
