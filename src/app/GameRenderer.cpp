#include "app/GameRenderer.h"

#include "content/ItemContent.h"
#include "content/WardrobeContent.h"
#include "items/ItemIcons.h"
#include "platform/core/Template.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/IconRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <map>
#include <set>
#include <string>

namespace verdant {

namespace {

constexpr int kIconPixels = 128;

class GameGlRenderer : public GlRenderer {
public:
    GameGlRenderer() {
        SetSpriteLookup([this](std::string_view name) { return Lookup(name); });
    }
    ~GameGlRenderer() override { SetSpriteLookup(nullptr); }

    void DrawFrame(World& world, int drawableWidth, int drawableHeight) override {
        DrawWaitingIcons();
        GlRenderer::DrawFrame(world, drawableWidth, drawableHeight);
    }

private:
    std::shared_ptr<Sprite> Lookup(std::string_view name) {
        if (auto it = drawn.find(name); it != drawn.end()) return it->second;
        if (IconModel(name) && !failed.contains(std::string(name))) waiting.emplace(name);
        if (std::shared_ptr<Sprite> placeholder = ItemIcons::Resolve(name)) return placeholder;
        // A wardrobe card shows an empty picture for the frame before its icon is drawn.
        return WardrobeContent::IconTemplate(name) ? Blank() : nullptr;
    }

    static std::shared_ptr<Sprite> Blank() {
        static const std::shared_ptr<Sprite> blank = Sprite::Create(std::make_shared<Texture>(1, 1, Color32(0, 0, 0, 0)));
        return blank;
    }

    static const Template* IconModel(std::string_view name) {
        const Template* model = ItemContent::IconTemplate(name);
        return model ? model : WardrobeContent::IconTemplate(name);
    }

    void DrawWaitingIcons() {
        for (const std::string& name : waiting) {
            const Template* model = IconModel(name);
            std::shared_ptr<Sprite> icon = model ? icons.Render(*model, kIconPixels) : nullptr;
            if (!icon) {
                failed.insert(name);  // logged by the icon renderer; the placeholder stays
                continue;
            }
            // Images ask by the catalogue's sprite name, which differs from the template's.
            icon->name = name;
            drawn.emplace(name, std::move(icon));
        }
        waiting.clear();
    }

    IconRenderer icons;  // freed before the base renderer, while the context is still current
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> drawn;
    std::set<std::string, std::less<>> waiting;
    std::set<std::string, std::less<>> failed;
};

}  // namespace

std::unique_ptr<FrameRenderer> MakeGameRenderer() { return std::make_unique<GameGlRenderer>(); }

}  // namespace verdant
