/*
 * Builds the tool and decoration shop windows and their rows in code. BuildShop makes a canvas,
 * puts the shop component on its root, has ShopWindowBuilder make the frame beneath it, and hands
 * the frame's window, list and timer to the shop's fields. Rows come from templates around
 * BuildRow, which creates the icon, labels and button and stores pointers to them in the row
 * component. Both shops share these two function templates and differ in the row and shop types
 * and the names passed in.
 */
#include "shops/GoodsShopBuilder.h"

#include "core/UiBuilder.h"
#include "platform/ui/UI.h"
#include "shops/GoodsItemUI.h"
#include "shops/GoodsShop.h"
#include "shops/ShopWindowBuilder.h"

#include <string>

namespace verdant::GoodsShopBuilder {

namespace {

using namespace UiBuilder;

const Color kRowColor(1.0f, 1.0f, 1.0f, 0.12f);
const Color kLoreColor(0.85f, 0.88f, 0.80f, 1.0f);

template <class Row>
Row& BuildRow(GameObject& root) {
    Element(root, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(), Vec2(0, kRowHeight));
    Panel(root, kRowColor, false);
    root.AddComponent<LayoutElement>().preferredHeight = kRowHeight;
    Row& row = root.AddComponent<Row>();
    Transform& t = root.transform();

    Image& icon = Placed(t, "Icon", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(12, 0), Vec2(76, 76)).AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    Text& name = PlacedLabel(t, "Name", "", 24.0f, TextAnchor::MiddleLeft, Vec2(0, 1), Vec2(0, 1), Vec2(100, -6),
                             Vec2(240, 34));
    GameObject& rarity = Placed(t, "Rarity", Vec2(0, 0), Vec2(0, 0), Vec2(100, 10), Vec2(140, 30));
    Image& rarityBackground = Panel(rarity, Color::white, false);
    GameObject& rarityLabel = GameObject::Create("Text", &rarity.transform());
    rarityLabel.AddComponent<RectTransform>().Stretch();
    Text& rarityText = Label(rarityLabel, "", 20.0f, TextAnchor::MiddleCenter);
    Text& count = PlacedLabel(t, "Count", "", 20.0f, TextAnchor::MiddleLeft, Vec2(0, 0), Vec2(0, 0), Vec2(250, 10),
                              Vec2(120, 30));
    // The button covers 12 to 162 units from the right edge and the price ends at 176, which
    // leaves 14 units between them.
    Text& price = PlacedLabel(t, "Price", "", 24.0f, TextAnchor::MiddleRight, Vec2(1, 0.5f), Vec2(1, 0.5f),
                              Vec2(-176, 0), Vec2(150, 40));
    Button& buyOne = MakeButton(t, "BuyOne", "", kButtonColor, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-12, 0),
                                Vec2(150, 64));
    // The caption is used unchecked, so MakeButton has to create its Text child even for an empty
    // string; the search includes inactive children.
    Text* caption = buyOne.GetComponentInChildren<Text>(true);
    caption->fontSize = 22.0f;

    row.icon = &icon;
    row.nameText = &name;
    row.rarityBackground = &rarityBackground;
    row.rarityText = &rarityText;
    row.countText = &count;
    row.priceText = &price;
    row.buyOneButton = &buyOne;
    row.priceOnButtonText = caption;
    // The test runs at compile time on the row type, so a row without a lorText member gets no
    // description label.
    if constexpr (requires { row.lorText; }) {  // tool rows tell what the tool does
        Text& lore = PlacedLabel(t, "About", "", 18.0f, TextAnchor::UpperLeft, Vec2(0, 1), Vec2(0, 1),
                                 Vec2(344, -10), Vec2(300, 80));
        lore.color = kLoreColor;
        lore.bestFit = true;
        lore.minFontSize = 14.0f;
        lore.maxFontSize = 18.0f;
        row.lorText = &lore;
    }
    return row;
}

template <class Shop>
Shop* BuildShop(Transform* parent, const std::string& name, const std::string& title, const Template& rowTemplate) {
    World& world = parent ? parent->gameObject().world() : World::Current();
    world.BeginBuild();

    GameObject& root = CanvasRoot(name + "Canvas", parent, 20);
    // The shop sits on the canvas root while closing hides just the window below it, so Update and
    // the countdown go on.
    Shop& shop = root.AddComponent<Shop>();
    const ShopWindowBuilder::ShopFrame frame = ShopWindowBuilder::BuildShopFrame(root.transform(), name, title, 72.0f);

    const Ref<Shop> shopRef(shop);
    frame.close->onClick.AddListener([shopRef] {
        if (Shop* s = shopRef) s->CloseShop();
    });

    shop.shopPanel = frame.window;
    // The shop keeps a bare pointer, so the template must outlive it; the row templates here are
    // function-local statics.
    shop.seedItemUIPrefab = &rowTemplate;
    shop.contentParent = frame.list.content;
    shop.timerText = frame.timer;

    // Held as a Ref across EndBuild, so a shop destroyed during that call comes back as null, not
    // as a dangling pointer.
    Ref<Shop> made(shop);
    world.EndBuild();
    return made.Get();
}

}  // namespace

const Template& ToolRowTemplate() {
    static const Template row("ToolShopRow", [](GameObject& root) { BuildRow<ToolItemUI>(root); });
    return row;
}

const Template& DecorRowTemplate() {
    static const Template row("DecorShopRow", [](GameObject& root) { BuildRow<DecorItemUI>(root); });
    return row;
}

ToolShopManager* BuildToolShop(Transform* parent) {
    return BuildShop<ToolShopManager>(parent, "ToolShop", "Tools", ToolRowTemplate());
}

DecorShopManager* BuildDecorShop(Transform* parent) {
    return BuildShop<DecorShopManager>(parent, "DecorShop", "Decorations", DecorRowTemplate());
}

}  // namespace verdant::GoodsShopBuilder
