// Decorations: placed from the hotbar with a tap on plantable ground, selected with a tap, moved,
// turned, sized and put back with the editor, and found where they were, at their size, after a
// restart.
#include "GardenToolsFixture.h"

#include "platform/json/Json.h"

#include <cmath>
#include <limits>

namespace verdant::test {
namespace {

// Each test starts with two gnomes in the inventory and the gnome selected in the hotbar, so
// placing one leaves 1 and putting it back makes 2 again.
class DecorationTest : public GardenToolsTest {
protected:
    DecorationTest() {
        StartRuntime();
        BuildToolsScene();
        Step(2);
        store->AddItem("Gnome", 1.0f, 1);
        store->AddItem("Gnome", 1.0f, 1);
        Select("Gnome");
    }
    std::vector<Decor*> Placed() { return saveSystem->decor->gameObject().GetComponentsInChildren<Decor>(); }
    // Adds up quantities instead of counting entries, so the result is the same whether the gnomes
    // share a stack or not.
    int Gnomes() const {
        int n = 0;
        for (const InventoryItemPtr& e : store->items) n += e->GetID() == "Gnome" ? e->quantity : 0;
        return n;
    }
    // Reads the saved JSON from the settings store and not the scene, so it shows whether a save
    // was made. Text that cannot be read fails the test.
    size_t StoredDecorations() {
        SaveData data;
        EXPECT_TRUE(Json::Read(settings.GetString(SaveSystem::SAVE_KEY), data));
        return data.decors.size();
    }
    /// Places the selected gnome with a tap and selects it with a second tap.
    Decor& PlaceAndSelect(Vec3 at) {
        Tap(at);
        EXPECT_EQ(Placed().size(), 1u);
        Decor& decor = *Placed().front();
        // Brings the physics colliders up to date with the new object; otherwise the second tap
        // could miss it and reach the ground.
        Physics::SyncTransforms();
        // Aimed 0.3 above the decoration's origin, so that the tap meets its body and not the
        // ground at its foot.
        Tap(decor.transform().position() + Vec3(0.0f, 0.3f, 0.0f));
        return decor;
    }
};

TEST_F(DecorationTest, ATapPlacesTheSelectedDecorationUnturnedUsesOneUpAndSaves) {
    Tap(Vec3(1.0f, 0.0f, 1.0f));
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Placed()[0]->ItemId, "Gnome");
    EXPECT_NEAR(Placed()[0]->transform().position().x, 1.0f, 0.05f);
    EXPECT_EQ(Placed()[0]->transform().rotation(), Quat::identity);
    EXPECT_EQ(Gnomes(), 1);
    EXPECT_EQ(StoredDecorations(), 1u);

    // Not next to a growing seed, and a seed in hand plants rather than places.
    Instantiate(*seed, Vec3(-3.0f, 0.0f, -3.0f), Quat::identity, saveSystem->root.Get());
    Physics::SyncTransforms();
    // Only 0.2 away from the seed. The refused tap must leave both counts alone: nothing placed
    // and no gnome used up.
    Tap(Vec3(-3.2f, 0.0f, -3.0f));
    EXPECT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Gnomes(), 1);
    store->AddItem("Tomato Seed", 1.0f, 1);
    Select("Tomato Seed");
    Tap(Vec3(4.0f, 0.0f, -2.0f));
    EXPECT_EQ(Placed().size(), 1u);
}

TEST_F(DecorationTest, TheEditorMovesTurnsAndSizesTheSelectedDecorationWithinSensibleBounds) {
    Decor& decor = PlaceAndSelect(Vec3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(editor->selectedDecor.Get(), &decor) << "a tap on a placed decoration selects it";
    EXPECT_EQ(Placed().size(), 1u) << "and places no second one";
    EXPECT_TRUE(editor->editorPanel->activeSelf());
    EXPECT_EQ(editor->scaleSlider->value(), 1.0f) << "the slider shows its size";

    const Vec3 start = decor.transform().position();
    for (int i = 0; i < 10; ++i) editor->Move(Vec3(0.0f, 0.0f, 0.1f));
    EXPECT_NEAR(decor.transform().position().z, start.z + 1.0f, 1e-4f);
    // A push of 100 units has to end near the edge of the ground. The upper bound catches a
    // decoration that leaves it, the lower one a decoration that is stopped too early.
    for (int i = 0; i < 100; ++i) editor->Move(Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_LE(decor.transform().position().x, 10.5f) << "moves stay on the ground";
    EXPECT_GE(decor.transform().position().x, 9.0f);

    const Quat before = decor.transform().rotation();
    editor->RotateY();
    EXPECT_NE(decor.transform().rotation(), before);
    // With the call above this makes eight turns, which have to lead back to the starting
    // direction.
    for (int i = 0; i < 7; ++i) editor->RotateY();
    // A quaternion and its negative stand for the same rotation, so the test asks for a dot
    // product near 1 in size instead of equal components.
    EXPECT_GT(std::abs(glm::dot(glm::quat(decor.transform().rotation()), glm::quat(before))), 0.9999f);

    editor->SetScale(2.0f);
    EXPECT_EQ(decor.transform().localScale(), Vec3(2.0f, 2.0f, 2.0f));
    editor->SetScale(50.0f);
    EXPECT_EQ(decor.transform().localScale().x, DecorationEditor::kMaxScale);
    editor->SetScale(-1.0f);
    EXPECT_EQ(decor.transform().localScale().x, DecorationEditor::kMinScale);
    // NaN fails every ordered comparison, so a plain clamp could let it through; the size has to
    // stay a real number.
    editor->SetScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(decor.transform().localScale().x, DecorationEditor::kMinScale);
}

TEST_F(DecorationTest, AnEditedDecorationComesBackWhereItWasAtItsSizeAfterARestart) {
    Decor& decor = PlaceAndSelect(Vec3(2.0f, 0.0f, 2.0f));
    editor->Move(Vec3(0.0f, 0.0f, 0.5f));
    editor->RotateY();
    editor->SetScale(1.6f);
    editor->Deselect();  // the close button: saves the new size
    EXPECT_FALSE(editor->editorPanel->activeSelf());
    // Position and turn are copied out because the restart replaces the scene, after which the
    // reference decor must not be used.
    const Vec3 at = decor.transform().position();
    const Quat turn = decor.transform().rotation();

    Restart();
    ASSERT_EQ(Placed().size(), 1u);
    const Decor& back = *Placed()[0];
    EXPECT_EQ(back.transform().position(), at);
    EXPECT_GT(std::abs(glm::dot(glm::quat(back.transform().rotation()), glm::quat(turn))), 0.99999f);
    EXPECT_EQ(back.transform().localScale(), Vec3(1.6f, 1.6f, 1.6f));
    // Loading the garden must neither use up another gnome nor hand the placed one back.
    EXPECT_EQ(Gnomes(), 1);
}

TEST_F(DecorationTest, PuttingADecorationBackReturnsItToTheInventory) {
    PlaceAndSelect(Vec3(2.0f, 0.0f, 2.0f));
    ASSERT_EQ(Gnomes(), 1);
    editor->PutBack();
    // One frame passes so that the removed object is gone from the scene before the decorations
    // are counted.
    Step();
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(Gnomes(), 2);
    EXPECT_FALSE(editor->editorPanel->activeSelf());
    // The save has to lose the decoration too; otherwise a restart would bring it back while the
    // gnome is also in the inventory.
    EXPECT_EQ(StoredDecorations(), 0u);
}

}  // namespace
}  // namespace verdant::test
