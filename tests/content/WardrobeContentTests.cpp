// The wardrobe's shipped outfits and accessories: enough of them, no two alike, each outfit model
// wearing exactly its look with the player's clips, its hand and every accessory, and the icons
// found by the names the cards use.
#include "content/WardrobeContent.h"

#include "customisation/PlayerInfo.h"
#include "items/HoldPoint.h"
#include "platform/animation/Animator.h"
#include "platform/core/Template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace verdant::test {
namespace {

using namespace WardrobeContent;

/// What shows of a look: the hat and accent colours count only with a hat and a detail to wear them,
/// the cut only where a cap or a bald head does not hide it.
auto Key(const Outfit& o) {
    // Reduces a colour to a tuple of r, g and b, so the whole key gets the ordering std::set needs
    // and the equality EXPECT_EQ needs. Two colours that differ in anything else count as the
    // same.
    auto c = [](Color x) { return std::make_tuple(x.r, x.g, x.b); };
    // Relies on the order of Headwear: values from Beanie on count as hats with a colour of their
    // own. A new value without a hat placed after Beanie would let a colour nobody sees tell two
    // looks apart.
    const bool hat = static_cast<int>(o.headwear) >= static_cast<int>(Headwear::Beanie);
    const Color none(0, 0, 0);
    // A hidden cut is folded to Short, so two capped outfits that differ only in hairStyle get
    // equal keys and count as alike.
    const bool cut = o.headwear != Headwear::Cap && o.headwear != Headwear::None;
    return std::make_tuple(c(o.skin), c(o.shirt), c(o.trousers), c(o.shoes), c(o.hair), o.headwear, cut ? o.hairStyle : HairStyle::Short,
                           o.sleeves, o.legwear, c(hat ? o.hat : none), c(o.detail != OutfitDetail::None ? o.accent : none),
                           o.detail);
}

TEST(WardrobeContentTest, SixtyDistinctOutfitsAndADozenAccessories) {
    const auto& outfits = Outfits();
    ASSERT_GE(outfits.size(), 58u) << "outfit numbers 1, 2 and 58 are given to every player";
    std::set<std::string> names;
    // Key returns auto, so its tuple type can only be named through decltype; the call inside is
    // not evaluated.
    std::set<decltype(Key(Outfit{}))> looks;
    bool labubu = false;
    for (const OutfitEntry& e : outfits) {
        EXPECT_TRUE(names.insert(e.name).second) << "two outfits named " << e.name;
        EXPECT_TRUE(looks.insert(Key(e.look)).second) << e.name << " looks like another outfit";
        EXPECT_GE(e.price, 0) << e.name;
        labubu = labubu || e.name == "Labubu";
    }
    EXPECT_TRUE(labubu);
    // Compared through Key, so a default Outfit may still differ from the start outfit in fields
    // that do not show.
    EXPECT_EQ(Key(outfits[kStartOutfit].look), Key(Outfit{})) << "the start outfit is the look players know";

    const auto& accessories = Accessories();
    ASSERT_GE(accessories.size(), 13u) << "the bare look and at least twelve accessories";
    EXPECT_EQ(accessories[0].price, 0);
    std::set<std::string> accessoryNames;
    for (const AccessoryEntry& a : accessories) EXPECT_TRUE(accessoryNames.insert(a.name).second) << a.name;
}

TEST(WardrobeContentTest, EveryOutfitModelWearsItsLookWithThePlayersClipsHandAndAccessories) {
    for (size_t i = 0; i < Outfits().size(); ++i) {
        const Template* t = OutfitTemplate(static_cast<int>(i));
        ASSERT_NE(t, nullptr) << i;
        GameObject& model = t->Prototype();
        SCOPED_TRACE(Outfits()[i].name);
        Transform* body = model.transform().Find("Model");
        ASSERT_NE(body, nullptr);
        // The look is read back from the built body rather than from the table, so a part built
        // wrongly shows up here.
        EXPECT_EQ(Key(CharacterRig::ReadOutfit(body->gameObject())), Key(Outfits()[i].look));
        const Animator* animator = model.GetComponentInChildren<Animator>(true);
        ASSERT_NE(animator, nullptr);
        for (const char* p : {"Idle", "Run", "Jump", "Dance", "DanceState"}) EXPECT_TRUE(animator->HasParameter(p)) << p;
        const HoldPoint* hand = model.GetComponentInChildren<HoldPoint>(true);
        ASSERT_NE(hand, nullptr);
        // The hold point must hang directly under HandR to move with the hand when the clips play.
        EXPECT_EQ(hand->transform().parent()->gameObject().name(), "HandR");
        const PlayerInfo* holder = model.GetComponent<PlayerInfo>();
        ASSERT_NE(holder, nullptr);
        // itemObjs is indexed by accessory number, in step with Accessories(). The sizes are
        // asserted because the lines below index into it.
        ASSERT_EQ(holder->itemObjs.size(), Accessories().size());
        EXPECT_FALSE(holder->itemObjs[0]) << "the bare look has nothing to show";
        for (size_t k = 1; k < holder->itemObjs.size(); ++k) {
            ASSERT_TRUE(holder->itemObjs[k]) << k;
            EXPECT_FALSE(holder->itemObjs[k]->activeSelf()) << "accessories start hidden";
        }
    }
}

TEST(WardrobeContentTest, CardIconsAreFoundByTheirSpriteNames) {
    EXPECT_EQ(IconTemplate(OutfitSprite(0)), OutfitTemplate(0));
    EXPECT_EQ(IconTemplate(OutfitSprite(static_cast<int>(Outfits().size()) - 1)),
              OutfitTemplate(static_cast<int>(Outfits().size()) - 1));
    EXPECT_NE(IconTemplate(AccessorySprite(5)), nullptr);
    // Each name must give null rather than a wrong card: a number below the first, one past the
    // end, no digits, nothing after the prefix, an accessory out of range, and another item's
    // name. Index 0 resolves through OutfitSprite above, so its sprite name is not "Outfit Icon
    // 0".
    for (const std::string name : {"Outfit Icon 0", "Outfit Icon 999", "Outfit Icon x", "Outfit Icon ",
                                   "Accessory Icon 99", "Carrot Seed"}) {
        EXPECT_EQ(IconTemplate(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace verdant::test
