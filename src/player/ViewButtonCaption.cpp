/*
 * Writes the button's caption in LateUpdate, when the view differs from the last one noted.
 */
#include "player/ViewButtonCaption.h"

#include "platform/ui/UI.h"
#include "player/CameraController.h"

namespace verdant {

void ViewButtonCaption::Start() {
    if (!caption) caption = gameObject().GetComponentInChildren<Text>(true);
}

void ViewButtonCaption::LateUpdate() {
    const CameraController* camera = CameraController::Instance.Get();
    const int now = camera && camera->isFirstPerson ? 1 : 0;
    // shown starts at -1, so the first pass gets beyond this test.
    if (now == shown) return;
    shown = now;
    if (Text* text = caption.Get()) text->text = now ? "Third person" : "First person";
}

}  // namespace verdant
