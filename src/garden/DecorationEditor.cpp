/*
 * Edits one selected decoration and decides when the garden is written. Select and Deselect
 * bracket an edit, and scaleChanged carries an unsaved size between them, while moves and turns
 * save straight away. The panel's controls hold no state of their own: each finds the live editor
 * when used and calls one of its methods.
 */
#include "garden/DecorationEditor.h"

#include "garden/Decor.h"
#include "garden/GardenSaveHook.h"
#include "items/InventoryManager.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace verdant {

namespace {

// How far above a decoration's foot a ground check starts, and how far below it the ground may be.
constexpr float kGroundProbeUp = 2.0f;
constexpr float kGroundProbeDown = 0.5f;

}  // namespace

void DecorationEditor::Awake() {
    Instance = this;
    if (GameObject* panel = editorPanel) panel->SetActive(false);
}

void DecorationEditor::OnDestroy() {
    // An editor that has since registered itself keeps its place when an older one is destroyed.
    if (Instance.Get() == this) Instance = nullptr;
}

void DecorationEditor::Select(Decor* decor) {
    // This has to run before selectedDecor is overwritten, while the flag still refers to the
    // previous decoration.
    if (selectedDecor && selectedDecor.Get() != decor && scaleChanged) GardenSaveHook::Save();
    scaleChanged = false;
    selectedDecor = decor;
    if (!decor) {
        Deselect();
        return;
    }
    const float current = decor->transform().localScale().x;
    // A stored scale may lie outside the limits: 3.0 becomes 2.5, and a non-finite one becomes 1.
    // Either correction sets scaleChanged below, so closing the editor saves it.
    const float scale = std::isfinite(current) ? std::clamp(current, kMinScale, kMaxScale) : 1.0f;
    decor->transform().SetLocalScale(Vec3(scale, scale, scale));
    scaleChanged = scale != current;
    // Setting the value silently keeps the slider from calling back into SetScale.
    if (Slider* slider = scaleSlider) slider->SetValueWithoutNotify(scale);
    if (GameObject* panel = editorPanel) panel->SetActive(true);
}

void DecorationEditor::Deselect() {
    if (selectedDecor && scaleChanged) GardenSaveHook::Save();
    scaleChanged = false;
    selectedDecor = nullptr;
    if (GameObject* panel = editorPanel) panel->SetActive(false);
}

void DecorationEditor::SetScale(float scale) {
    Decor* decor = selectedDecor;
    if (!decor || !std::isfinite(scale)) return;
    const float s = std::clamp(scale, kMinScale, kMaxScale);
    // Repeating the current size must not set the flag, or closing would save for nothing.
    if (decor->transform().localScale() == Vec3(s, s, s)) return;
    decor->transform().SetLocalScale(Vec3(s, s, s));
    scaleChanged = true;
}

void DecorationEditor::RotateY() {
    if (Decor* decor = selectedDecor) {
        Transform& t = decor->transform();
        // Multiplying on the right turns about the decoration's own up axis, and eight presses
        // make a full circle.
        t.SetRotation(t.rotation() * AngleAxis(45.0f, Vec3::up));
    }
    GardenSaveHook::Save();
}

void DecorationEditor::Move(Vec3 offset) {
    if (Decor* decor = selectedDecor) {
        Transform& t = decor->transform();
        const Vec3 to = t.position() + offset;
        if (OnGround(to)) t.SetPosition(to);
    }
    GardenSaveHook::Save();
}

void DecorationEditor::PutBack() {
    Decor* decor = selectedDecor;
    if (!decor) return;
    InventoryManager* store = InventoryManager::Instance;
    // Checked before anything is destroyed: with no store or an unknown id the decoration stays in
    // the garden.
    if (!store || !store->GetItemDefinition(decor->ItemId)) return;  // it would be lost
    store->AddItem(decor->ItemId, 1.0f, 1);
    ::verdant::Destroy(decor->gameObject());
    scaleChanged = false;
    selectedDecor = nullptr;
    if (GameObject* panel = editorPanel) panel->SetActive(false);
    GardenSaveHook::Save();
}

bool DecorationEditor::OnGround(Vec3 position) const {
    if (groundLayers == LayerMask()) return true;
    const Vec3 from = position + Vec3(0.0f, kGroundProbeUp, 0.0f);
    // The length is measured from the raised start. For a foot at height 1.0 the ray runs from 3.0
    // down to 0.5, so slightly higher or lower ground still counts.
    return Physics::Raycast(from, Vec3::down, kGroundProbeUp + kGroundProbeDown, groundLayers);
}

void DecorationEditorUI::Start() {
    const auto bind = [](Button* button, std::function<void(DecorationEditor&)> act) {
        if (!button) return;
        // The action is captured by value because it outlives this call, and the editor is looked
        // up at each click, so a replaced one is still reached.
        button->onClick.AddListener([act] {
            if (DecorationEditor* editor = DecorationEditor::Instance) act(*editor);
        });
    };
    // Copied once here, so changing plusPos after Start has no effect on the buttons.
    const float step = plusPos;
    if (Slider* slider = scaleSlider) {
        slider->onValueChanged.AddListener([](float value) {
            if (DecorationEditor* editor = DecorationEditor::Instance) editor->SetScale(value);
        });
    }
    bind(rotateButton, [](DecorationEditor& e) { e.RotateY(); });
    bind(moveUp, [step](DecorationEditor& e) { e.Move(Vec3(0, 0, 1) * step); });
    bind(moveDown, [step](DecorationEditor& e) { e.Move(Vec3(0, 0, -1) * step); });
    bind(moveLeft, [step](DecorationEditor& e) { e.Move(Vec3(-1, 0, 0) * step); });
    bind(moveRight, [step](DecorationEditor& e) { e.Move(Vec3(1, 0, 0) * step); });
    bind(putBackButton, [](DecorationEditor& e) { e.PutBack(); });
    bind(closeButton, [](DecorationEditor& e) { e.Deselect(); });
}

}  // namespace verdant
