/*
 * Builds UI objects in code by stacking small steps: a child object is created, given its
 * rectangle, then gets its image, label, button or scrolling parts. The composite helpers go
 * through the simple ones, so MakeButton is Placed plus Panel plus Label, and a change to Panel or
 * Label reaches every window built with them. Nothing is stored here; the returned references and
 * pointers refer to components on the new objects.
 */
#include "core/UiBuilder.h"

namespace verdant::UiBuilder {

RectTransform& Element(GameObject& go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

GameObject& Stretched(Transform& parent, const std::string& name, RectOffset insets) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<RectTransform>().Stretch(insets);
    return go;
}

GameObject& Placed(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    // Both anchors are the same point, so size is the actual width and height and does not follow
    // the parent's size.
    Element(go, anchor, anchor, pivot, position, size);
    return go;
}

Image& Panel(GameObject& go, Color color, bool catchesPointer) {
    Image& image = go.AddComponent<Image>();
    image.color = color;
    image.type = ImageType::Rounded;
    image.cornerRadius = 10.0f;
    image.raycastTarget = catchesPointer;
    return image;
}

Text& Label(GameObject& go, const std::string& text, float size, TextAnchor alignment) {
    Text& label = go.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    // The text must not take the tap, or a caption would cover the button below it.
    label.raycastTarget = false;
    label.color = Color::white;
    go.AddComponent<UIOutline>();
    return label;
}

Text& PlacedLabel(Transform& parent, const std::string& name, const std::string& text, float fontSize,
                  TextAnchor alignment, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    return Label(Placed(parent, name, anchor, pivot, position, size), text, fontSize, alignment);
}

Button& MakeButton(Transform& parent, const std::string& name, const std::string& caption, Color color, Vec2 anchor,
                   Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject& go = Placed(parent, name, anchor, pivot, position, size);
    Panel(go, color, true);
    Button& button = go.AddComponent<Button>();
    GameObject& text = GameObject::Create("Text", &go.transform());
    text.AddComponent<RectTransform>().Stretch();
    Label(text, caption, 20.0f, TextAnchor::MiddleCenter);
    return button;
}

ScrollList MakeScrollList(Transform& window, const ScrollListLayout& layout) {
    GameObject& viewport = Stretched(window, "Viewport", layout.insets);
    viewport.AddComponent<RectMask2D>();
    Image& catcher = viewport.AddComponent<Image>();  // a drag anywhere in the list scrolls it
    catcher.color = Color(0, 0, 0, 0);
    GameObject& content = GameObject::Create("Content", &viewport.transform());
    // Pinned to the viewport's top edge at full width, with the pivot on top, so the content grows
    // downward and the first entry stays at the top. The zero height is replaced by the fitter
    // below.
    RectTransform& contentRect = Element(content, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(), Vec2(0, 0));
    // Both cell sides must be above zero to get a grid; a cell size of 200 by 0 still gives rows.
    // The grid ignores rowSpacing, and the rows ignore cellSpacing and columns.
    if (layout.cellSize.x > 0.0f && layout.cellSize.y > 0.0f) {
        GridLayoutGroup& grid = content.AddComponent<GridLayoutGroup>();
        grid.cellSize = layout.cellSize;
        grid.spacing = layout.cellSpacing;
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = layout.columns;
        grid.padding = layout.padding;
        grid.childAlignment = TextAnchor::UpperCenter;
    } else {
        VerticalLayoutGroup& column = content.AddComponent<VerticalLayoutGroup>();
        column.spacing = layout.rowSpacing;
        column.padding = layout.padding;
        column.childControlWidth = true;
        column.childForceExpandWidth = true;
    }
    // Takes the height from the entries' layout, which gives the ScrollRect something to scroll
    // once it exceeds the viewport.
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ScrollRect& scroll = viewport.AddComponent<ScrollRect>();
    scroll.content = &contentRect;
    return {&viewport, &content.transform(), &scroll};
}

GameObject& CanvasRoot(const std::string& name, Transform* parent, int sortOrder) {
    GameObject& root = GameObject::Create(name, parent);
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vec2(1280.0f, 720.0f);
    // Weighs width and height equally; a 1920×1080 screen is 1.5 times the reference both ways, so
    // it scales by 1.5.
    scaler.matchWidthOrHeight = 0.5f;
    return root;
}

}  // namespace verdant::UiBuilder
