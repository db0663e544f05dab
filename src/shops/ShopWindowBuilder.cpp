/*
 * Assembles the shop windows, the seed row and the approach zones from UiBuilder parts and hands
 * the finished pieces to the components that run them. The public builders for the counter, the
 * seed shop and the zone work between BeginBuild and EndBuild, and fill in the component's fields
 * there, because those fields have to be set before the component starts. The manager components
 * sit on the canvas root rather than on the window, so hiding the window does not deactivate the
 * object that has to open it again.
 */
#include "shops/ShopWindowBuilder.h"

#include "core/UiBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UI.h"
#include "shops/SeedItemUI.h"
#include "shops/SeedShopManager.h"
#include "shops/ShopManager.h"
#include "shops/ShopTrigger.h"

#include <string>

namespace verdant::ShopWindowBuilder {

namespace {

using namespace UiBuilder;

const Color kWindowColor(0.12f, 0.16f, 0.12f, 0.94f);
const Color kRowColor(1.0f, 1.0f, 1.0f, 0.12f);
const Color kCloseColor(0.70f, 0.22f, 0.20f, 1.0f);

// The window is anchored and pivoted at its centre, so it stays in the middle of the canvas at any
// screen size.
GameObject& Window(Transform& root, const std::string& name, Vec2 size) {
    GameObject& window = Placed(root, name, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(), size);
    Panel(window, kWindowColor, true);
    return window;
}

// Fills an empty object with one seed row. The left-hand parts are placed from the left edge and
// the price and buttons from the right edge, so a wider list only widens the gap between them. The
// texts stay empty here; SeedItemUI receives pointers to them.
void BuildSeedRow(GameObject& root) {
    // The row stretches across its parent's width and has a fixed height. The same height goes
    // into the LayoutElement below, so the list's layout and the row's own rectangle agree.
    Element(root, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(), Vec2(0, kRowHeight));
    Panel(root, kRowColor, false);
    root.AddComponent<LayoutElement>().preferredHeight = kRowHeight;
    SeedItemUI& row = root.AddComponent<SeedItemUI>();
    Transform& t = root.transform();

    Image& icon = Placed(t, "Icon", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(12, 0), Vec2(72, 72)).AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    Text& name = PlacedLabel(t, "Name", "", 24.0f, TextAnchor::MiddleLeft, Vec2(0, 1), Vec2(0, 1), Vec2(96, -8),
                             Vec2(260, 36));
    Text& kind = PlacedLabel(t, "Kind", "", 20.0f, TextAnchor::MiddleLeft, Vec2(0, 1), Vec2(0, 1), Vec2(360, -10),
                             Vec2(130, 32));
    kind.color = Color(0.80f, 0.92f, 0.78f);
    GameObject& rarity = Placed(t, "Rarity", Vec2(0, 0), Vec2(0, 0), Vec2(96, 10), Vec2(140, 32));
    Image& rarityBackground = Panel(rarity, Color::white, false);
    // The rarity text is a child stretched over its background, so it follows the background's
    // size, and the row can reach the two separately.
    GameObject& rarityLabel = GameObject::Create("Text", &rarity.transform());
    rarityLabel.AddComponent<RectTransform>().Stretch();
    Text& rarityText = Label(rarityLabel, "", 20.0f, TextAnchor::MiddleCenter);
    Text& count = PlacedLabel(t, "Count", "", 20.0f, TextAnchor::MiddleLeft, Vec2(0, 0), Vec2(0, 0), Vec2(250, 10),
                              Vec2(140, 32));
    Text& price = PlacedLabel(t, "Price", "", 24.0f, TextAnchor::MiddleRight, Vec2(1, 0.5f), Vec2(1, 0.5f),
                              Vec2(-300, 0), Vec2(180, 40));
    // Offsets here are measured from the right edge: "Buy all" covers 12 to 142, "Buy" 156 to 286,
    // and the price ends at 300, which leaves gaps of 14 units. Widening a button means moving
    // what stands to its left.
    Button& buyOne = MakeButton(t, "BuyOne", "Buy", kButtonColor, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-156, 0),
                                Vec2(130, 56));
    Button& buyAll = MakeButton(t, "BuyAll", "Buy all", kButtonColor, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-12, 0),
                                Vec2(130, 56));

    row.icon = &icon;
    row.nameText = &name;
    row.rarityBackground = &rarityBackground;
    row.rarityText = &rarityText;
    row.kindText = &kind;
    row.countText = &count;
    row.priceText = &price;
    row.buyOneButton = &buyOne;
    row.buyAllButton = &buyAll;
}

}  // namespace

const Template& SeedRowTemplate() {
    // Built on the first call and kept until the program ends, so the pointer that BuildSeedShop
    // stores in the shop stays valid.
    static const Template row("SeedShopRow", BuildSeedRow);
    return row;
}

ShopManager* BuildSellCounter(Transform* parent) {
    // A parent decides the world to build in; without one the current world is used.
    World& world = parent ? parent->gameObject().world() : World::Current();
    world.BeginBuild();

    GameObject& root = CanvasRoot("SellShopCanvas", parent, 20);
    ShopManager& counter = root.AddComponent<ShopManager>();
    GameObject& window = Window(root.transform(), "SellShop", Vec2(560, 400));
    Transform& w = window.transform();
    PlacedLabel(w, "Title", "Sell", 32.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -12),
                Vec2(400, 44));
    Text& total = PlacedLabel(w, "Total", "", 26.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1),
                              Vec2(0, -68), Vec2(500, 40));
    // Both buttons hang from the window's centre, one by its right edge at -8 and the other by its
    // left edge at 8, so the pair stays centred with a gap of 16.
    Button& sellAll = MakeButton(w, "SellAll", "Sell all", kButtonColor, Vec2(0.5f, 0.5f), Vec2(1, 0.5f),
                                 Vec2(-8, 20), Vec2(220, 60));
    Button& sellSelected = MakeButton(w, "SellSelected", "Sell selected", kButtonColor, Vec2(0.5f, 0.5f),
                                      Vec2(0, 0.5f), Vec2(8, 20), Vec2(220, 60));
    Button& checkPrice = MakeButton(w, "CheckPrice", "Check price", kButtonColor, Vec2(0.5f, 0), Vec2(0.5f, 0),
                                    Vec2(0, 70), Vec2(220, 52));
    Text& priceAnswer = PlacedLabel(w, "SelectedPrice", "", 22.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0),
                                    Vec2(0.5f, 0), Vec2(0, 20), Vec2(500, 40));
    Button& cancel = MakeButton(w, "Cancel", "X", kCloseColor, Vec2(1, 1), Vec2(1, 1), Vec2(-8, -8), Vec2(48, 48));

    window.SetActive(false);  // closed from the first frame, not only once the counter starts
    // No click handlers are added in this builder; the counter gets its buttons through these
    // fields.
    counter.sellShopPanel = &window;
    counter.sellInfoText = &total;
    counter.sellAllButton = &sellAll;
    counter.sellSelectedButton = &sellSelected;
    counter.cancelSellButton = &cancel;
    counter.checkPriceButton = &checkPrice;
    counter.selectedItemPriceText = &priceAnswer;

    Ref<ShopManager> made(counter);
    world.EndBuild();
    return made.Get();
}

// Returns plain pointers into the new window, which are good for as long as the window exists. The
// window is left active and the close button without a handler, so both are up to the caller.
ShopFrame BuildShopFrame(Transform& root, const std::string& name, const std::string& title, float listTop) {
    ShopFrame frame;
    GameObject& window = Window(root, name, kShopWindowSize);
    Transform& w = window.transform();
    PlacedLabel(w, "Title", title, 32.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -12),
                Vec2(400, 44));
    frame.window = &window;
    frame.timer = &PlacedLabel(w, "Timer", "", 22.0f, TextAnchor::MiddleLeft, Vec2(0, 1), Vec2(0, 1), Vec2(16, -16),
                               Vec2(300, 36));
    frame.close = &MakeButton(w, "Close", "X", kCloseColor, Vec2(1, 1), Vec2(1, 1), Vec2(-8, -8), Vec2(48, 48));
    // listTop is the top inset and has to clear whatever the caller puts in the header. The seed
    // shop passes 104: its notice starts 60 below the top edge and is 36 high, so it ends at 96, 8
    // units above the list.
    frame.list = MakeScrollList(w, {.insets = {12, 12, listTop, 12}, .rowSpacing = 8.0f});
    return frame;
}

SeedShopManager* BuildSeedShop(Transform* parent) {
    World& world = parent ? parent->gameObject().world() : World::Current();
    world.BeginBuild();

    GameObject& root = CanvasRoot("SeedShopCanvas", parent, 20);
    SeedShopManager& shop = root.AddComponent<SeedShopManager>();
    const ShopFrame frame = BuildShopFrame(root.transform(), "SeedShop", "Seeds", 104.0f);
    GameObject& window = *frame.window;
    GameObject& notice = Placed(window.transform(), "RefreshNotice", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -60),
                                Vec2(420, 36));
    Label(notice, "The seeds have been restocked!", 22.0f, TextAnchor::MiddleCenter);

    const Ref<SeedShopManager> shopRef(shop);
    // The handler holds a Ref and tests it on the press, so a click that comes after the shop is
    // gone does nothing.
    frame.close->onClick.AddListener([shopRef] {
        if (SeedShopManager* s = shopRef) s->CloseShop();
    });

    window.SetActive(false);  // closed from the first frame, not only once the shop starts
    shop.shopPanel = &window;
    shop.seedItemUIPrefab = &SeedRowTemplate();
    shop.contentParent = frame.list.content;
    shop.timerText = frame.timer;
    shop.refreshText = &notice;

    Ref<SeedShopManager> made(shop);
    world.EndBuild();
    return made.Get();
}

ShopTrigger* BuildApproachZone(std::string_view name, Vec3 position, Vec3 size, GameObject* shopPanel,
                               std::function<void()> onOpen, const std::string& caption) {
    World& world = World::Current();
    world.BeginBuild();

    GameObject& zone = GameObject::Create(name);
    zone.transform().SetPosition(position);
    BoxCollider& box = zone.AddComponent<BoxCollider>();
    box.SetSize(size);
    // The zone reacts through the trigger callbacks, which need this box to be a trigger rather
    // than a solid collider.
    box.SetTrigger(true);
    ShopTrigger& trigger = zone.AddComponent<ShopTrigger>();

    GameObject& canvas = CanvasRoot(std::string(name) + "Canvas", nullptr, 15);
    Button& open = MakeButton(canvas.transform(), "OpenButton", caption, kButtonColor, Vec2(0.5f, 0), Vec2(0.5f, 0),
                              Vec2(0, 168), Vec2(200, 64));
    // Added during the build, while ShopTrigger adds its own handler in Start. That order is what
    // lets onOpen refresh the window before it is shown.
    if (onOpen) open.onClick.AddListener(std::move(onOpen));

    trigger.buttonUI = &open.gameObject();
    trigger.shopPanel = shopPanel;

    Ref<ShopTrigger> made(trigger);
    world.EndBuild();
    return made.Get();
}

}  // namespace verdant::ShopWindowBuilder
