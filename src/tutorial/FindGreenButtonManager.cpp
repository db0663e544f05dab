/*
 * Scene events reach the guide line through these controls, each of which does nothing while the
 * line reference is unset.
 */
#include "tutorial/FindGreenButtonManager.h"

#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/runtime/Settings.h"
#include "tutorial/LineDrawer.h"

namespace verdant {

void FindGreenButtonManager::SetButton(Transform* target) {
    if (LineDrawer* line = lineRenderer) line->SetPosition(target);
}

void FindGreenButtonManager::ChangeColorLine(bool isGreen) {
    LineDrawer* line = lineRenderer;
    LineRenderer* renderer = line ? line->GetComponent<LineRenderer>() : nullptr;
    if (renderer) renderer->material().color = isGreen ? greenColor : yellowColor;
}

void FindGreenButtonManager::SetActiveLine(bool value) {
    LineDrawer* line = lineRenderer;
    if (!line) return;
    // The stored value is read at each request to show, so a change to it counts from the next
    // call; hiding ignores it.
    line->gameObject().SetActive(value && settings.GetInt(kLineActivationKey, 0) != 1);
}

}  // namespace verdant
