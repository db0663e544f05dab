/*
 * Claims a press on a decoration for the editor.
 */
#include "garden/Decor.h"

#include "garden/DecorationEditor.h"
#include "garden/GardenMarkers.h"
#include "platform/ui/EventSystem.h"

namespace verdant {

void Decor::OnMouseDown() {
    if (EventSystem* events = EventSystem::current(); events && events->IsPrimaryPointerOverGameObject()) return;
    // Noted even without an editor, so BuildDecor still skips this press.
    GardenTapRecord::NoteTaken();
    if (DecorationEditor* editor = DecorationEditor::Instance) editor->Select(this);
}

}  // namespace verdant
