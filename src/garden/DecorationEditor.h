// src/garden/DecorationEditor.h
// The decoration editor: a press on a placed decoration selects it and shows the editor panel, whose
// buttons move it in fixed steps along the world axes, turn it by 45 degrees, put it back into the
// inventory or close the editor, and whose slider scales it (uniformly, within kMinScale..kMaxScale).
// Moves, turns and putting back save the garden at once; a changed size is saved when the editor
// closes or moves on to another decoration (a slider drag would otherwise write the garden dozens of
// times a second). A move that would take the decoration off plantable ground is not made, so a
// decoration cannot be pushed off its plot or into the ground.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class Button;
class Decor;
class Slider;

/// Selects and edits one placed decoration at a time (see the top of this file).
class DecorationEditor : public Component {
public:
    /// The smallest size the editor gives a decoration, relative to its template.
    static constexpr float kMinScale = 0.4f;
    /// The largest size the editor gives a decoration.
    static constexpr float kMaxScale = 2.5f;

    /// The live editor.
    static inline Ref<DecorationEditor> Instance;

    Ref<GameObject> editorPanel;       ///< the editor panel, shown while a decoration is selected
    Ref<Decor> selectedDecor;          ///< the decoration being edited
    Ref<Slider> scaleSlider;           ///< shows the selected decoration's size; may be absent
    LayerMask groundLayers;            ///< ground a decoration may stand on (empty: moves are not checked)

    /// Selects a decoration and shows the panel, its slider at the decoration's size.
    void Select(Decor* decor);
    /// Drops the selection and hides the panel, saving a changed size.
    void Deselect();
    /// Turns the selected decoration by 45 degrees about its own up axis, then saves.
    void RotateY();
    /// Gives the selected decoration a uniform scale, kept within kMinScale..kMaxScale.
    void SetScale(float scale);
    /// Moves the selected decoration by offset when it stays on the ground, then saves.
    void Move(Vec3 offset);
    /// Puts the selected decoration back into the inventory and closes the editor.
    void PutBack();

    void Awake() override;
    void OnDestroy() override;

private:
    bool OnGround(Vec3 position) const;

    bool scaleChanged = false;  // the selected decoration's size is not saved yet
};

/// Binds the editor panel's controls to the live editor.
class DecorationEditorUI : public Component {
public:
    float plusPos = 0.1f;          ///< the step of one move, world units
    Ref<Slider> scaleSlider;       ///< scales the selected decoration
    Ref<Button> rotateButton;      ///< turns it by 45 degrees
    Ref<Button> moveUp;            ///< moves it along world +z
    Ref<Button> moveDown;          ///< along world -z
    Ref<Button> moveLeft;          ///< along world -x
    Ref<Button> moveRight;         ///< along world +x
    Ref<Button> putBackButton;     ///< puts it back into the inventory; may be absent
    Ref<Button> closeButton;       ///< closes the editor; may be absent

    void Start() override;
};

}  // namespace verdant
