#include "app/GameRenderer.h"

#include "content/ItemContent.h"
#include "content/WardrobeContent.h"
#include "items/ItemIcons.h"
#include "platform/core/Template.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/IconRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/runtime/QualitySetting.h"
#include "platform/runtime/Settings.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace verdant {

namespace {

constexpr int kIconPixels = 128;

class GameGlRenderer : public GlRenderer {
public:
    GameGlRenderer() : GlRenderer(GameOptions()) {
        SetSpriteLookup([this](std::string_view name) { return Lookup(name); });
    }
    ~GameGlRenderer() override { SetSpriteLookup(nullptr); }

    void DrawFrame(World& world, int drawableWidth, int drawableHeight) override {
        FollowQualitySetting();
        DrawWaitingIcons();
        GlRenderer::DrawFrame(world, drawableWidth, drawableHeight);
    }

private:
    static GlRendererOptions GameOptions() {
        GlRendererOptions o;
        o.automaticQuality = true;
        // For measuring: each pass is waited for, so `print stats` shows what each costs the driver.
        const char* finish = std::getenv("VERDANT_FINISH_PASSES");
        o.finishPasses = finish && *finish && *finish != '0';
        return o;
    }

    // The player's choice in the settings store wins over the renderer's own; a change of the key
    // (from the settings window or a script) takes effect on this frame.
    void FollowQualitySetting() {
        std::string text = settings.GetString(kQualityKey);
        if (followed && text == *followed) return;
        followed = text;
        std::optional<QualityLevel> stored = StoredQuality();
        if (stored) {
            SetQuality(*stored);
            return;
        }
        if (settings.HasKey(kQualityKey)) {
            Log::Warning("[GameRenderer] The stored quality \"" + text +
                         "\" is not low, medium or high; the renderer chooses by itself.");
        }
        SetAutomaticQuality();
    }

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
    std::optional<std::string> followed;  // the stored text last applied
};

}  // namespace

std::unique_ptr<FrameRenderer> MakeGameRenderer() { return std::make_unique<GameGlRenderer>(); }

}  // namespace verdant
