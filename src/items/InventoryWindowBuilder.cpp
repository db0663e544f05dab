/*
 * Assembles the inventory canvas in code and hands its pieces to one InventoryUI. Build works
 * between BeginBuild and EndBuild: it makes the hotbar, name line, backpack and bag button, hooks
 * up opening and closing, and fills the window's fields. It makes no slots itself; the window
 * receives SlotTemplate, whose builder lays out one slot and points its SlotItem at the parts and
 * at PlaceholderTemplate. Sizes derive from the shared slot constants, so the hotbar and the
 * backpack grid stay in step.
 */
#include "items/InventoryWindowBuilder.h"

#include "core/UiBuilder.h"
#include "items/InventoryUI.h"
#include "items/SlotItem.h"
#include "platform/ui/UI.h"

#include <string>

namespace verdant::InventoryWindowBuilder {

namespace {

using namespace UiBuilder;

constexpr int kBackpackColumns = 9;
// Room for nine cells, eight gaps and both paddings: 9 * 80 + 8 * 6 + 2 * 8 = 784 canvas units.
// The hotbar uses this width too, so InventoryUI::kHotbarSize and kBackpackColumns must stay equal
// for its slots to fill the bar exactly.
constexpr float kRowWidth = kBackpackColumns * kSlotSize + (kBackpackColumns - 1) * kSlotSpacing + 2 * kPadding;

void BuildSlot(GameObject& root) {
    Element(root, Vec2(0, 1), Vec2(0, 1), Vec2(0.5f, 0.5f), Vec2(), Vec2(kSlotSize, kSlotSize));
    Panel(root, Color(1.0f, 1.0f, 1.0f, 0.85f), true);  // the part that catches taps and drops
    root.AddComponent<CanvasGroup>();
    SlotItem& slot = root.AddComponent<SlotItem>();

    // Reaches 4 units past the slot on each side, which still fits in the 6 unit gap to the
    // neighbour.
    GameObject& outline = Stretched(root.transform(), "Outline", {-4, -4, -4, -4});
    Panel(outline, Color(1.0f, 0.85f, 0.1f, 1.0f), false);
    outline.SetActive(false);

    // Room along the bottom for the count or the weight, so the label never sits on the picture.
    GameObject& icon = Stretched(root.transform(), "Icon", {10, 10, 6, 24});
    Image& plainIcon = icon.AddComponent<Image>();
    plainIcon.preserveAspect = true;
    // The picture must not catch taps and drops meant for the root panel behind it.
    plainIcon.raycastTarget = false;

    GameObject& packet = Stretched(root.transform(), "SeedPanel", {6, 6, 6, 6});
    Panel(packet, Color(0.86f, 0.74f, 0.52f, 1.0f), false);
    // A child of the packet, so it hides with the packet, and its insets count from the packet's
    // edges, already 6 units inside the slot.
    GameObject& packetIconObject = Stretched(packet.transform(), "PacketIcon", {12, 12, 10, 20});
    Image& packetIcon = packetIconObject.AddComponent<Image>();
    packetIcon.preserveAspect = true;
    packetIcon.raycastTarget = false;
    packet.SetActive(false);

    GameObject& quantity = GameObject::Create("Quantity", &root.transform());
    // 72 units wide and 4 in from the right edge, which leaves the same 4 unit margin on the left.
    Element(quantity, Vec2(1, 0), Vec2(1, 0), Vec2(1, 0), Vec2(-4, 2), Vec2(kSlotSize - 8, 24));
    Text& quantityText = Label(quantity, "", 20.0f, TextAnchor::LowerRight);
    // "1.50 kg" shrinks to one line under the picture rather than wrapping over it.
    quantityText.bestFit = true;
    quantityText.minFontSize = 12.0f;
    quantityText.maxFontSize = 20.0f;
    quantityText.wrap = false;

    // A fruit stack's count in the top corner, clear of the weight along the bottom.
    GameObject& count = GameObject::Create("Count", &root.transform());
    Element(count, Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), Vec2(-4, -2), Vec2(kSlotSize / 2, 22));
    Text& countText = Label(count, "", 18.0f, TextAnchor::UpperRight);
    countText.wrap = false;

    slot.icons = {&plainIcon, &packetIcon};
    slot.quantityText = &quantityText;
    slot.countText = &countText;
    slot.outline = &outline;
    slot.seedPanel = &packet;
    slot.placeholderPrefab = &PlaceholderTemplate();
}

void BuildPlaceholder(GameObject& root) {
    Element(root, Vec2(0, 1), Vec2(0, 1), Vec2(0.5f, 0.5f), Vec2(), Vec2(kSlotSize, kSlotSize));
    Panel(root, Color(1.0f, 1.0f, 1.0f, 0.25f), false);
}

}  // namespace

const Template& SlotTemplate() {
    // Made on the first call and kept until the program ends, so the pointer Build stores in
    // slotPrefab stays valid for every later window.
    static const Template slot("InventorySlot", BuildSlot);
    return slot;
}

const Template& PlaceholderTemplate() {
    static const Template placeholder("InventorySlotPlaceholder", BuildPlaceholder);
    return placeholder;
}

InventoryUI* Build(Transform* parent) {
    // With a parent the window must join the parent's world, which need not be the current one.
    World& world = parent ? parent->gameObject().world() : World::Current();
    // Holds off waking until EndBuild: the InventoryUI is added early, but its fields are only
    // filled near the end.
    world.BeginBuild();

    GameObject& root = GameObject::Create("InventoryCanvas", parent);
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = 10;
    CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vec2(1280.0f, 720.0f);
    scaler.matchWidthOrHeight = 0.5f;
    InventoryUI& window = root.AddComponent<InventoryUI>();

    // Hotbar along the bottom edge: nine slots in a row.
    GameObject& hotbar = GameObject::Create("Hotbar", &root.transform());
    // 80 + 2 * 8 = 96 units; the name line and the bag button are placed and sized from it as
    // well.
    const float barHeight = kSlotSize + 2 * kPadding;
    Element(hotbar, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 12), Vec2(kRowWidth, barHeight));
    Panel(hotbar, Color(0.0f, 0.0f, 0.0f, 0.35f), true);
    HorizontalLayoutGroup& row = hotbar.AddComponent<HorizontalLayoutGroup>();
    row.spacing = kSlotSpacing;
    row.padding = {kPadding, kPadding, kPadding, kPadding};

    GameObject& name = GameObject::Create("InventoryName", &root.transform());
    // Its lower edge lies at 12 + 96 + 6 = 114, just above the hotbar's top at 108.
    Element(name, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 12 + barHeight + 6), Vec2(600, 32));
    Text& nameText = Label(name, "", 24.0f, TextAnchor::MiddleCenter);

    // The backpack: tabs along the top, a close button, and a grid of every slot of the view.
    GameObject& backpack = GameObject::Create("Backpack", &root.transform());
    Element(backpack, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 40), Vec2(kRowWidth, 480));
    Panel(backpack, Color(0.12f, 0.16f, 0.12f, 0.92f), true);

    GameObject& tabs = GameObject::Create("Tabs", &backpack.transform());
    // 784 - 80 = 704 units: enough for five tabs, 5 * 128 + 4 * 6 = 664, while the corner stays
    // free for the 48 unit close button.
    Element(tabs, Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(kPadding, -kPadding), Vec2(kRowWidth - 80, 48));
    HorizontalLayoutGroup& tabRow = tabs.AddComponent<HorizontalLayoutGroup>();
    tabRow.spacing = kSlotSpacing;
    const Vec2 tabSize(128, 48);
    // The layout group places the tabs, so they all pass the same zero position. They get no click
    // listener here; the window receives them through its fields.
    Button& allTab = MakeButton(tabs.transform(), "AllTab", "All", kButtonColor, Vec2(0, 1), Vec2(0, 1), Vec2(), tabSize);
    Button& seedTab = MakeButton(tabs.transform(), "SeedTab", "Seeds", kButtonColor, Vec2(0, 1), Vec2(0, 1), Vec2(), tabSize);
    Button& fruitTab = MakeButton(tabs.transform(), "FruitTab", "Fruits", kButtonColor, Vec2(0, 1), Vec2(0, 1), Vec2(), tabSize);
    Button& gearTab = MakeButton(tabs.transform(), "GearTab", "Decor", kButtonColor, Vec2(0, 1), Vec2(0, 1), Vec2(), tabSize);
    Button& petTab = MakeButton(tabs.transform(), "PetTab", "Pets", kButtonColor, Vec2(0, 1), Vec2(0, 1), Vec2(), tabSize);

    Button& close = MakeButton(backpack.transform(), "Close", "X", kButtonColor, Vec2(1, 1), Vec2(1, 1), Vec2(-kPadding, -kPadding),
                               Vec2(48, 48));
    // The top inset of 48 + 2 * 8 = 64 keeps the grid below the tab row, and the mask clips slots
    // that reach past this area.
    GameObject& slots = Stretched(backpack.transform(), "Slots", {0, 0, 48 + 2 * kPadding, 0});
    slots.AddComponent<RectMask2D>();
    GridLayoutGroup& grid = slots.AddComponent<GridLayoutGroup>();
    grid.cellSize = Vec2(kSlotSize, kSlotSize);
    grid.spacing = Vec2(kSlotSpacing, kSlotSpacing);
    grid.padding = {kPadding, kPadding, kPadding, kPadding};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kBackpackColumns;
    // Beside the grid, not in it: the grid would lay it out as one more cell.
    GameObject& empty = Stretched(backpack.transform(), "EmptyMessage", {0, 0, 48 + 2 * kPadding, 0});
    Text& emptyText = Label(empty, "Nothing in this tab yet", 26.0f, TextAnchor::MiddleCenter);
    emptyText.color = Color(1.0f, 1.0f, 1.0f, 0.75f);
    empty.SetActive(false);

    // Starts 784 / 2 + 6 = 398 units right of the centre, one slot gap beyond the bar's end at
    // 392.
    Button& bag = MakeButton(root.transform(), "BagButton", "Bag", kButtonColor, Vec2(0.5f, 0), Vec2(0, 0),
                             Vec2(kRowWidth / 2 + kSlotSpacing, 12), Vec2(barHeight, barHeight));

    // Opening and closing belong to the backpack's own controls.
    // Closing goes back to every item, so the next opening does not start on a forgotten tab.
    Ref<GameObject> backpackRef(backpack);
    Ref<InventoryUI> windowRef(window);
    // Shared by the bag and close buttons so both ways of closing also reset the view. It holds
    // Refs and tests them at click time, because the listener can outlast the objects.
    auto closeBackpack = [backpackRef, windowRef] {
        if (GameObject* b = backpackRef) b->SetActive(false);
        // Without a filter there is nothing to reset, and SetFilter would only cost a refresh.
        if (InventoryUI* ui = windowRef; ui && ui->currentFilter) ui->SetFilter(std::nullopt);
    };
    bag.onClick.AddListener([backpackRef, closeBackpack] {
        GameObject* b = backpackRef;
        // Asks the backpack itself instead of keeping a flag, so the toggle stays right after the
        // close button was used.
        if (b && b->activeSelf()) {
            closeBackpack();
        } else if (b) {
            b->SetActive(true);
        }
    });
    close.onClick.AddListener(closeBackpack);

    window.uiCanvas = &canvas;
    window.slotPrefab = &SlotTemplate();
    window.hotbarParent = &hotbar.transform();
    window.backpackParent = &slots.transform();
    backpack.SetActive(false);  // closed from the first frame, not only once the window starts
    window.backpackWindow = &backpack;
    window.inventoryNameText = &nameText;
    window.allTab = &allTab;
    window.seedTab = &seedTab;
    window.fruitTab = &fruitTab;
    window.gearTab = &gearTab;
    window.petTab = &petTab;
    window.emptyText = &emptyText;
    // The tabs were made in this colour, so it replaces the window's own default for tabs that are
    // not chosen.
    window.tabColor = kButtonColor;

    // Taken before EndBuild, because the new window may remove itself while waking; Get then gives
    // null where a plain pointer would dangle.
    Ref<InventoryUI> made(window);
    world.EndBuild();
    return made.Get();
}

}  // namespace verdant::InventoryWindowBuilder
