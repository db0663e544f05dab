// src/core/Feedback.h
// The game's small answers to the player's actions, so that a harvest or a sale is felt and not only
// read off the coin counter: a burst of sparks and a rising "+N¢" where a fruit was picked (what it
// will sell for), and the sale's total rising from the coin counter. Everything it shows floats up,
// fades and removes itself. It lives on its own heads-up canvas; without one in the scene (fixtures,
// tools) the calls do nothing, so callers never need to check.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace verdant {

class RectTransform;
class Text;

/// Floating texts and bursts for harvests and sales (see the top of this file).
class Feedback : public Component {
public:
    /// The scene's feedback layer.
    static inline Ref<Feedback> Instance;

    Ref<RectTransform> coinAnchor;  ///< the coin counter sale totals rise from; empty: the top right
    float lifeSeconds = 1.3f;       ///< how long a floating text stays, seconds of game time
    float riseUnits = 90.0f;        ///< how far it rises in that time, canvas units
    float burstSeconds = 0.8f;      ///< how long a burst's object stays

    /// A fruit worth coins was picked at a world point: sparks there and a rising "+N¢".
    static void Harvested(Vec3 at, int64_t worth);
    /// Coins were paid for a sale: the total rises from the coin counter.
    static void Sold(int64_t coins);

    /// Builds the layer on its own canvas under parent (null: the scene root).
    static Feedback& Build(Transform* parent, RectTransform* coinCounter);

    /// Floating texts and bursts still up.
    int ShownCount() const { return static_cast<int>(shown.size()); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Shown {
        Ref<GameObject> object;
        Ref<Text> text;          // empty for a burst
        float age = 0.0f;
        float life = 1.0f;
        Vec2 start;              // canvas units: anchored position, or a world label's screen offset
        bool inWorld = false;
    };

    void ShowHarvest(Vec3 at, int64_t worth);
    void ShowSale(int64_t coins);
    Text& MakeText(const std::string& name, const std::string& text, Color color);

    std::vector<Shown> shown;
};

}  // namespace verdant
