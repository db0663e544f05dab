#include "UIFixture.h"

namespace verdant::test {
namespace {

TEST_F(UITest, TopMostElementTakesTheClick) {
    Journal j;
    Canvas& canvas = MakeCanvas();
    AddProbe<ClickProbe>(MakeImage(canvas, "Back", Rect(100, 100, 200, 200)), j, "Back");
    AddProbe<ClickProbe>(MakeImage(canvas, "Front", Rect(200, 200, 200, 200)), j, "Front");  // later sibling: on top
    ClickAt({250, 250});
    ClickAt({150, 150});
    ClickAt({350, 350});
    ClickAt({50, 50});  // on nothing
    EXPECT_EQ(j, (Journal{"Front.Click", "Back.Click", "Front.Click"}));

    // A canvas with a higher sort order is on top even when it comes first in the hierarchy.
    j.clear();
    Canvas& popup = MakeCanvas("Popup", 5);
    popup.transform().SetSiblingIndex(0);
    AddProbe<ClickProbe>(MakeImage(popup, "Dialog", Rect(0, 0, 300, 300)), j, "Dialog");
    ClickAt({250, 250});
    popup.sortOrder = -1;
    ClickAt({250, 250});
    EXPECT_EQ(j, (Journal{"Dialog.Click", "Front.Click"}));
}

TEST_F(UITest, ClickBubblesToTheNearestHandler) {
    Journal j;
    Canvas& canvas = MakeCanvas();
    GameObject& shop = MakeImage(canvas, "ShopRow", Rect(0, 0, 400, 100));
    AddProbe<ClickProbe>(shop, j, "ShopRow");
    GameObject& icon = MakeImage(*shop.GetComponent<RectTransform>(), "Icon", Rect(10, 10, 80, 80));
    GameObject& price = MakeImage(*shop.GetComponent<RectTransform>(), "Price", Rect(100, 10, 80, 80));
    GameObject& coin = MakeImage(*price.GetComponent<RectTransform>(), "Coin", Rect(0, 0, 20, 20));
    AddProbe<ClickProbe>(price, j, "Price");
    icon.GetComponent<Image>()->raycastTarget = true;
    ClickAt({50, 50});    // the icon has no handler: its row gets it
    ClickAt({105, 15});   // the coin has none: the nearest, the price, gets it (not the row too)
    ClickAt({300, 50});   // the row itself
    EXPECT_EQ(j, (Journal{"ShopRow.Click", "Price.Click", "ShopRow.Click"}));

    // A graphic that does not catch the pointer lets it through to what is below.
    j.clear();
    coin.GetComponent<Image>()->raycastTarget = false;
    price.GetComponent<Image>()->raycastTarget = false;
    ClickAt({105, 15});
    EXPECT_EQ(j, (Journal{"ShopRow.Click"}));
    (void)coin;
}

TEST_F(UITest, CanvasGroupsLetThroughOrSwallowThePointer) {
    Journal j;
    Canvas& canvas = MakeCanvas();
    AddProbe<ClickProbe>(MakeImage(canvas, "PlantButton", Rect(0, 0, 200, 200)), j, "Plant");
    GameObject& overlay = MakeImage(canvas, "FadingPanel", Rect(0, 0, 300, 300));
    AddProbe<ClickProbe>(overlay, j, "Panel");
    AddProbe<PressProbe>(overlay, j, "Panel");
    GameObject& child = MakeImage(*overlay.GetComponent<RectTransform>(), "PanelText", Rect(0, 0, 100, 100));
    CanvasGroup& group = overlay.AddComponent<CanvasGroup>();

    group.blocksRaycasts = false;  // the panel and its children are transparent to the pointer
    ClickAt({50, 50});
    EXPECT_EQ(j, (Journal{"Plant.Click"}));
    EXPECT_TRUE(events.IsPointerOverGameObject());  // over the button below
    ClickAt({250, 250});
    EXPECT_FALSE(events.IsPointerOverGameObject());

    j.clear();
    group.blocksRaycasts = true;
    group.interactable = false;  // catches the pointer, clicks nothing
    ClickAt({50, 50});
    ClickAt({250, 250});
    EXPECT_TRUE(j.empty());  // not even a press
    EXPECT_TRUE(events.IsPointerOverGameObject());

    // Alpha multiplies and the flags AND down the hierarchy.
    group.alpha = 0.5f;
    CanvasGroup& inner = child.AddComponent<CanvasGroup>();
    inner.alpha = 0.5f;
    inner.interactable = true;
    CanvasGroupState s = CanvasGroup::EffectiveAt(child);
    EXPECT_FLOAT_EQ(s.alpha, 0.25f);
    EXPECT_FALSE(s.interactable);
    inner.ignoreParentGroups = true;
    s = CanvasGroup::EffectiveAt(child);
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    EXPECT_TRUE(s.interactable);
}

class DragTest : public UITest {
protected:
    DragTest() {
        Canvas& canvas = MakeCanvas();
        item = &MakeImage(canvas, "Seed", Rect(100, 100, 50, 50));
        AddProbe<DragProbe>(*item, j, "Seed");
        AddProbe<ClickProbe>(*item, j, "Seed");
        slot = &AddProbe<DropProbe>(MakeImage(canvas, "Slot", Rect(400, 100, 50, 50)), j, "Slot");
    }
    Journal j;
    GameObject* item = nullptr;
    DropProbe* slot = nullptr;
};

TEST_F(DragTest, DragStartsPastTheThresholdAndDropComesBeforeEndDrag) {
    input.MoveMouse({110, 110});
    input.PressMouse();
    Frame();
    input.MoveMouse({119, 110});  // 9 px: still a press
    Frame();
    EXPECT_TRUE(j.empty());
    input.MoveMouse({121, 110});  // 11 px: the drag begins
    Frame();
    EXPECT_EQ(j, (Journal{"Seed.BeginDrag", "Seed.Drag"}));
    input.MoveMouse({420, 120});
    Frame();
    input.ReleaseMouse();
    Frame();
    EXPECT_EQ(j, (Journal{"Seed.BeginDrag", "Seed.Drag", "Seed.Drag", "Slot.Drop", "Seed.EndDrag"}));
    EXPECT_EQ(slot->dropped, item);  // no click either: a drag is not a click
}

TEST_F(DragTest, DraggedAndReleasedOverItselfIsNoClick) {
    input.MoveMouse({110, 110});
    input.PressMouse();
    Frame();
    input.MoveMouse({130, 110});
    Frame();
    input.MoveMouse({112, 110});
    Frame();
    input.ReleaseMouse();
    Frame();
    EXPECT_EQ(j, (Journal{"Seed.BeginDrag", "Seed.Drag", "Seed.Drag", "Seed.EndDrag"}));
}

TEST_F(DragTest, ReleaseBelowTheThresholdClicksAndDropsNothing) {
    input.MoveMouse({110, 110});
    input.PressMouse();
    Frame();
    input.MoveMouse({118, 114});
    input.ReleaseMouse();
    Frame();
    Frame();
    EXPECT_EQ(j, (Journal{"Seed.Click"}));

    // On a dense phone screen the threshold grows with the dpi: 10 px at 96 dpi is 40 px at 384.
    j.clear();
    Screen::SetDpi(384.0f);
    EXPECT_FLOAT_EQ(events.DragThreshold(), 40.0f);
    input.TouchBegin(1, {110, 110});
    Frame();
    input.TouchMove(1, {145, 110});
    Frame();
    EXPECT_TRUE(j.empty());
    input.TouchMove(1, {151, 110});
    Frame();
    EXPECT_EQ(j, (Journal{"Seed.BeginDrag", "Seed.Drag"}));
}

TEST_F(UITest, DraggingAListCancelsThePressOfTheButtonUnderIt) {
    Journal j;
    Canvas& canvas = MakeCanvas();
    GameObject& list = MakeImage(canvas, "List", Rect(0, 0, 300, 300));
    AddProbe<DragProbe>(list, j, "List");
    GameObject& row = MakeImage(*list.GetComponent<RectTransform>(), "Row", Rect(0, 0, 300, 50));
    AddProbe<PressProbe>(row, j, "Row");
    AddProbe<ClickProbe>(row, j, "Row");
    input.TouchBegin(0, {10, 10});
    Frame();
    input.TouchMove(0, {10, 60});
    Frame();
    input.TouchEnd(0, {10, 60});
    Frame();
    EXPECT_EQ(j, (Journal{"Row.Down", "List.BeginDrag", "Row.Up", "List.Drag", "List.EndDrag"}));
}

TEST_F(UITest, PointerOverUiForMouseAndTouch) {
    Canvas& canvas = MakeCanvas();
    MakeImage(canvas, "Hotbar", Rect(0, 0, 400, 100));
    EXPECT_FALSE(events.IsPointerOverGameObject());  // no mouse has reported yet
    input.MoveMouse({200, 50});
    Frame();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    EXPECT_TRUE(events.IsPointerOverGameObject(-1));
    input.MoveMouse({200, 500});
    Frame();
    EXPECT_FALSE(events.IsPointerOverGameObject());

    input.TouchBegin(3, {100, 50});  // on the hotbar
    input.TouchBegin(4, {600, 400}); // on the garden
    Frame();
    EXPECT_TRUE(events.IsPointerOverGameObject(3));
    EXPECT_FALSE(events.IsPointerOverGameObject(4));
    EXPECT_FALSE(events.IsPointerOverGameObject(9));  // no such finger
    EXPECT_EQ(Input::primaryPointerId(), 3);
    EXPECT_TRUE(events.IsPrimaryPointerOverGameObject());  // this tap is for the UI, not for planting
    EXPECT_TRUE(Input::PrimaryPointerOverUI());            // the same, for code without the UI
    EXPECT_FALSE(Input::IsPointerOverUI(4));

    // A finger lifting over the UI still counts in that frame, and is gone the next.
    input.TouchEnd(3, {100, 50});
    Frame();
    EXPECT_TRUE(events.IsPointerOverGameObject(3));
    Frame();
    EXPECT_FALSE(events.IsPointerOverGameObject(3));
    EXPECT_EQ(events.RaycastTopmost({100, 50})->name(), "Hotbar");
    EXPECT_EQ(events.RaycastTopmost({700, 50}), nullptr);
}

TEST_F(UITest, OneTapClicksOnceEvenWithSynthesizedMouseEvents) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = MakeImage(canvas, "Harvest", Rect(0, 0, 100, 100));
    Button& button = go.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    input.synthesizeMouseFromTouches = true;
    input.TouchBegin(0, {50, 50});
    input.TouchEnd(0, {50, 50});
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, HandlersMayRemoveObjectsMidRoute) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = MakeImage(canvas, "Close", Rect(0, 0, 100, 100));
    Button& close = go.AddComponent<Button>();
    close.onClick.AddListener([&] { Destroy(go); });
    ClickAt({50, 50});
    Frame();
    EXPECT_FALSE(events.IsPointerOverGameObject());
    EXPECT_EQ(events.RaycastTopmost({50, 50}), nullptr);
}

}  // namespace
}  // namespace verdant::test
