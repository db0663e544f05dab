#include "tutorial/LineDrawer.h"

#include "platform/render/LineRenderer.h"
#include "player/PlayerController.h"

namespace verdant {

void LineDrawer::Start() {
    if (!player && PlayerController::Instance) player = &PlayerController::Instance->transform();
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
    LineRenderer* line = lineRenderer;
    if (!line) {
        Log::Warning("[LineDrawer] No line renderer on " + gameObject().name());
        return;
    }
    line->startWidth = startWidth;
    line->endWidth = endWidth;
    line->SetPositionCount(2);
    line->material();  // an instance of its own, so scrolling never moves another line's texture
}

void LineDrawer::Update() {
    Transform* target = pointButton;
    Transform* from = player;
    LineRenderer* line = lineRenderer;
    if (!target || !from || !line) return;
    offset += textureScrollSpeed * Time::deltaTime();
    Material& material = line->material();
    material.mainTextureOffset = Vec2(offset, 0.0f);
    line->SetPosition(0, from->position() + Vec3(0.0f, 1.0f, 0.0f));
    line->SetPosition(1, target->position());
    // A line width of zero (or less) would repeat the texture endlessly: it then spans the line once.
    const float length = Distance(from->position(), target->position());
    material.mainTextureScale = Vec2(lineWidth > 1e-4f ? length / lineWidth : 1.0f, 1.0f);
}

}  // namespace verdant
