// The outfit list: sixty looks for the player, from the everyday gardener to the rarer costumes.
#include "content/WardrobeContent.h"

namespace verdant::WardrobeContent {

namespace {

// Splits a 0xRRGGBB number into its three bytes and scales them to the range 0 to 1. Dividing by
// 255, not 256, makes 0xff come out as exactly 1. For 0x7bd05a the bytes are 123, 208 and 90,
// which gives about 0.48, 0.82 and 0.35. Bits above the lowest 24 are masked away, so an alpha
// byte written in front would be ignored. Being constexpr, it can also set the skin tone constants
// below at compile time.
constexpr Color Rgb(unsigned hex) {
    return Color(static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
                 static_cast<float>(hex & 0xff) / 255.0f);
}

// Skin tones.
constexpr Color kFair = Rgb(0xf5c7a0), kPeach = Rgb(0xf9d9c0), kTan = Rgb(0xdda37a), kBrown = Rgb(0xb37a52),
                kDeep = Rgb(0x7d5238);

// A short form of Outfit for writing a look on one line. The rows fill it by position, so the
// order of the members is part of how the table is read: moving one, or inserting one before the
// end, changes what the existing rows mean. New members belong at the end, with a default. A row
// may stop early and take the defaults for the rest, but it cannot skip a member in between.
struct Look {
    // These five have no default and open each row in this order. As they share one type, the
    // compiler does not notice when two are swapped; shoes and hair exchanged would simply be
    // drawn that way. The four enum values that follow have different types, so mixing those up
    // fails to compile.
    Color skin, shirt, trousers, shoes, hair;
    Headwear headwear = Headwear::Hair;
    HairStyle cut = HairStyle::Short;
    Sleeves sleeves = Sleeves::Short;
    Legwear legwear = Legwear::Trousers;
    // From here on rows often rely on the defaults. "Footballer" ends after its legwear and takes
    // all three, while "Princess" sets the hat colour and leaves accent and detail. "Office
    // Worker" has no hat, yet it has to write a hat colour, here the default red again, in order
    // to reach the accent and the tie behind it.
    Color hat = Rgb(0xd93a33);
    Color accent = Rgb(0xf7f2e6);
    // Being last, it can only be given together with a hat colour and an accent. A row that stops
    // sooner gets no detail: "Tennis Star" ends with its green hat colour, so its accent is the
    // cream default and its detail is None.
    OutfitDetail detail = OutfitDetail::None;
};

// Copies the short form into the Outfit that the rig builds from, member by member. The names
// match except for cut, which becomes hairStyle. A member added to Look has no effect until it is
// copied here as well, and nothing warns about the omission. Anything Outfit has beyond these
// members keeps its own default.
Outfit Make(const Look& l) {
    Outfit o;
    o.skin = l.skin;
    o.shirt = l.shirt;
    o.trousers = l.trousers;
    o.shoes = l.shoes;
    o.hair = l.hair;
    o.headwear = l.headwear;
    o.hairStyle = l.cut;
    o.sleeves = l.sleeves;
    o.legwear = l.legwear;
    o.hat = l.hat;
    o.accent = l.accent;
    o.detail = l.detail;
    return o;
}

using H = Headwear;
using C = HairStyle;
using S = Sleeves;
using L = Legwear;
using D = OutfitDetail;

// Builds the table in the order that gives the outfits their numbers. Index i is used for the
// template, for the catalogue position and, plus one, for the icon name, so "Farmer Joe" at index
// 2 is "Outfit Icon 3". kStartOutfit is an index too, and must go on pointing at "Gardener" in row
// 1. Adding outfits at the end keeps the existing numbers; inserting, sorting or removing rows
// changes which outfit a number means, including one that was stored earlier.
std::vector<OutfitEntry> MakeOutfits() {
    // Left entirely at Outfit's own defaults, without passing through Look. A change to those
    // defaults therefore changes the "Gardener" row, and also any Outfit member that Make does not
    // set.
    const Outfit today;  // the look every player starts in
    // A row is name, price, VIP flag and look. Price and flag are independent: "Sunday Best" costs
    // 0 without being VIP, while "Dragon Tamer" is VIP and still carries a price of 2800, which
    // OutfitCatalogue passes on unchanged.
    std::vector<OutfitEntry> list = {
        {"Sprout", 0, false, Make({kPeach, Rgb(0x7bd05a), Rgb(0x3f6d3a), Rgb(0x6b4a2a), Rgb(0xe0b050), H::Hair, C::Spiky, S::Short, L::Shorts})},
        {"Gardener", 0, false, today},
        {"Farmer Joe", 150, false, Make({kTan, Rgb(0xd8453b), Rgb(0x3b5ba8), Rgb(0x5a3a22), Rgb(0x4a2e18), H::StrawHat, C::Short, S::Long, L::Trousers, Rgb(0xe9c46a), Rgb(0x3b5ba8), D::Belt})},
        {"Beekeeper", 300, false, Make({kFair, Rgb(0xf7f2e6), Rgb(0xf7f2e6), Rgb(0x2b2b2b), Rgb(0x8a5a2b), H::Helmet, C::Short, S::Long, L::Trousers, Rgb(0xf2c230), Rgb(0xf2c230), D::Belt})},
        {"Sailor", 450, false, Make({kPeach, Rgb(0xf4f7fb), Rgb(0x1d3a7a), Rgb(0x1a1a1a), Rgb(0x2a1a10), H::Cap, C::Short, S::Short, L::Trousers, Rgb(0xd93a33), Rgb(0xd93a33), D::Scarf})},
        {"Chef", 600, false, Make({kTan, Rgb(0xfafafa), Rgb(0x2d2d2d), Rgb(0x1c1c1c), Rgb(0x3a2616), H::ChefHat, C::Short, S::Long, L::Trousers, Rgb(0xfafafa), Rgb(0xd93a33), D::Scarf})},
        {"Pirate", 800, false, Make({kBrown, Rgb(0xf1e4c8), Rgb(0x2b2b3b), Rgb(0x3b2414), Rgb(0x111111), H::Bandana, C::Long, S::Long, L::Shorts, Rgb(0xc0262d), Rgb(0x6b3f1f), D::Beard})},
        {"Astronaut", 2500, false, Make({kFair, Rgb(0xe9edf2), Rgb(0xe9edf2), Rgb(0x9aa3ad), Rgb(0x5a3a20), H::Helmet, C::Short, S::Long, L::Trousers, Rgb(0xf2f4f7), Rgb(0xf08a24), D::Belt})},
        {"Knight", 2000, false, Make({kPeach, Rgb(0xa7aeb8), Rgb(0x7d848e), Rgb(0x4a4f57), Rgb(0x9a6a3a), H::Helmet, C::Short, S::Long, L::Trousers, Rgb(0xb9c0c9), Rgb(0xc9a227), D::Belt})},
        {"Wizard", 1800, false, Make({kFair, Rgb(0x4a2e8c), Rgb(0x4a2e8c), Rgb(0x2a1d4a), Rgb(0xe6e6e6), H::WizardHat, C::Long, S::Long, L::Robe, Rgb(0x3a237a), Rgb(0xeeeeee), D::Beard})},
        {"Cowboy", 900, false, Make({kTan, Rgb(0xc46a3a), Rgb(0x3a4f7a), Rgb(0x6b3f1f), Rgb(0x5a3a20), H::CowboyHat, C::Short, S::Long, L::Trousers, Rgb(0x8a5a2b), Rgb(0xd9a441), D::Belt})},
        {"Ninja", 1200, false, Make({kPeach, Rgb(0x1f1f24), Rgb(0x1f1f24), Rgb(0x111114), Rgb(0x111111), H::Bandana, C::Short, S::Long, L::Trousers, Rgb(0x1f1f24), Rgb(0xc0262d), D::Belt})},
        {"Princess", 1500, false, Make({kPeach, Rgb(0xf59ac2), Rgb(0xf59ac2), Rgb(0xf7d0e2), Rgb(0xf2cf6a), H::Crown, C::Long, S::None, L::Robe, Rgb(0xf5c542)})},
        {"King", 3000, false, Make({kTan, Rgb(0xb3262d), Rgb(0xb3262d), Rgb(0x3b2414), Rgb(0x8a8a8a), H::Crown, C::Short, S::Long, L::Robe, Rgb(0xf5c542), Rgb(0xf7f2e6), D::Beard})},
        {"Queen", 3000, false, Make({kBrown, Rgb(0x5a2a8a), Rgb(0x5a2a8a), Rgb(0x2a1a3a), Rgb(0x1a1010), H::Crown, C::Bun, S::Long, L::Robe, Rgb(0xf5c542), Rgb(0xf5c542), D::Scarf})},
        {"Robot", 2200, false, Make({Rgb(0xb8c4cc), Rgb(0x8fa3b0), Rgb(0x6f7f8a), Rgb(0x4a555c), Rgb(0x4a555c), H::None, C::Short, S::Long, L::Trousers, Rgb(0xd93a33), Rgb(0x39d0e6), D::Belt})},
        {"Pumpkin", 700, false, Make({kFair, Rgb(0xf07f1f), Rgb(0x2f5a2a), Rgb(0x2a3a20), Rgb(0x3c8c2e), H::Beanie, C::Short, S::None, L::Shorts, Rgb(0x3c8c2e), Rgb(0x3c8c2e)})},
        {"Strawberry", 700, false, Make({kPeach, Rgb(0xe8323c), Rgb(0xe8323c), Rgb(0x2f8c3a), Rgb(0x4a2a18), H::Beanie, C::Pigtails, S::None, L::Skirt, Rgb(0x39a845), Rgb(0xf9e27a)})},
        {"Punk", 1100, false, Make({kFair, Rgb(0x222222), Rgb(0x3a3a9a), Rgb(0x111111), Rgb(0x31d65a), H::Hair, C::Mohawk, S::None, L::Trousers, Rgb(0xd93a33), Rgb(0xb0b0b0), D::Belt})},
        {"Disco", 1300, false, Make({kBrown, Rgb(0xf2c230), Rgb(0xf7f2e6), Rgb(0xf7f2e6), Rgb(0x2a1a10), H::Hair, C::Afro, S::Long, L::Trousers, Rgb(0xd93a33), Rgb(0xd93a33), D::Tie})},
        {"Labubu", 4000, false, Make({Rgb(0xd9b48c), Rgb(0x8a5a3a), Rgb(0x8a5a3a), Rgb(0x6b4428), Rgb(0x8a5a3a), H::Ears, C::Short, S::Long, L::Trousers, Rgb(0x8a5a3a), Rgb(0xfbfbf5), D::Grin})},
        {"Bunny", 1000, false, Make({kPeach, Rgb(0xf4f0f2), Rgb(0xf4f0f2), Rgb(0xf6b6cb), Rgb(0xf4f0f2), H::Ears, C::Short, S::Long, L::Shorts, Rgb(0xf7f2f4), Rgb(0xf6b6cb)})},
        {"Little Devil", 1400, false, Make({kFair, Rgb(0xb3161f), Rgb(0x2a0a0c), Rgb(0x1a0506), Rgb(0x1a0a0a), H::Horns, C::Spiky, S::None, L::Trousers, Rgb(0xe6332a), Rgb(0xe6332a), D::Belt})},
        {"Viking", 1600, false, Make({kFair, Rgb(0x6b4a2a), Rgb(0x4a3a2a), Rgb(0x3a2616), Rgb(0xd9822b), H::Horns, C::Long, S::Long, L::Trousers, Rgb(0xe9e2cf), Rgb(0xd9822b), D::Beard})},
        {"Detective", 950, false, Make({kTan, Rgb(0xa8895c), Rgb(0x5a4a3a), Rgb(0x2a1a10), Rgb(0x2a1a10), H::CowboyHat, C::Short, S::Long, L::Trousers, Rgb(0x5a4a3a), Rgb(0x7a1f24), D::Tie})},
        {"Office Worker", 400, false, Make({kPeach, Rgb(0xdde6f2), Rgb(0x2d3340), Rgb(0x1a1a1a), Rgb(0x3a2616), H::Hair, C::Short, S::Long, L::Trousers, Rgb(0xd93a33), Rgb(0x1d4fa8), D::Tie})},
        {"Tennis Star", 500, false, Make({kBrown, Rgb(0xfafafa), Rgb(0xfafafa), Rgb(0xfafafa), Rgb(0x1a1010), H::Bandana, C::Ponytail, S::None, L::Skirt, Rgb(0x2fb35a)})},
        {"Footballer", 500, false, Make({kDeep, Rgb(0x1f6fd1), Rgb(0xfafafa), Rgb(0x111111), Rgb(0x111111), H::Hair, C::Short, S::Short, L::Shorts})},
        {"Surfer", 550, false, Make({kTan, Rgb(0x2fc4c9), Rgb(0xf08a24), Rgb(0xf2d7a0), Rgb(0xf2d27a), H::Hair, C::Long, S::None, L::Shorts})},
        {"Ski Racer", 850, false, Make({kFair, Rgb(0xe6332a), Rgb(0x1f1f24), Rgb(0xe6332a), Rgb(0x6b4428), H::Beanie, C::Short, S::Long, L::Trousers, Rgb(0xfafafa), Rgb(0xfafafa), D::Scarf})},
        {"Firefighter", 1700, false, Make({kTan, Rgb(0x2a2a2a), Rgb(0x2a2a2a), Rgb(0x111111), Rgb(0x3a2616), H::Helmet, C::Short, S::Long, L::Trousers, Rgb(0xd9261f), Rgb(0xf2e02a), D::Belt})},
        {"Doctor", 1000, false, Make({kPeach, Rgb(0xf6f8fa), Rgb(0x2f8c8c), Rgb(0xf6f8fa), Rgb(0x1a1010), H::Hair, C::Bob, S::Long, L::Trousers, Rgb(0xd93a33), Rgb(0x2f8c8c), D::Scarf})},
        {"Painter", 650, false, Make({kFair, Rgb(0xf2e8d8), Rgb(0x3a5a8a), Rgb(0x6b4428), Rgb(0xc0502a), H::Hair, C::Bun, S::Long, L::Trousers, Rgb(0x1a1a1a), Rgb(0xe84a8a), D::Apron})},
        {"Baker", 600, false, Make({kTan, Rgb(0xf2d9b0), Rgb(0x6b4428), Rgb(0x3a2616), Rgb(0xe6e6e6), H::ChefHat, C::Short, S::Short, L::Trousers, Rgb(0xf2eadc), Rgb(0xf7f2e6), D::Apron})},
        {"Scout", 350, false, Make({kPeach, Rgb(0x5a7a3a), Rgb(0xb09060), Rgb(0x4a3a2a), Rgb(0xc0502a), H::Cap, C::Short, S::Short, L::Shorts, Rgb(0x5a7a3a), Rgb(0xf2c230), D::Scarf})},
        {"Mechanic", 750, false, Make({kBrown, Rgb(0x3a5a8a), Rgb(0x3a5a8a), Rgb(0x1a1a1a), Rgb(0x1a1010), H::Cap, C::Short, S::Long, L::Trousers, Rgb(0xd93a33), Rgb(0xd93a33), D::Belt})},
        {"Rock Star", 2400, false, Make({kFair, Rgb(0x1a1a1a), Rgb(0x1a1a1a), Rgb(0x8a1a1a), Rgb(0x111111), H::Hair, C::Long, S::None, L::Trousers, Rgb(0xd93a33), Rgb(0xd9d9d9), D::Belt})},
        {"Ballerina", 1200, false, Make({kPeach, Rgb(0xf7c6d9), Rgb(0xf7c6d9), Rgb(0xf7c6d9), Rgb(0x6b4428), H::Hair, C::Bun, S::None, L::Skirt})},
        {"Magician", 1900, false, Make({kTan, Rgb(0x1a1a1a), Rgb(0x1a1a1a), Rgb(0x111111), Rgb(0x1a1010), H::TopHat, C::Short, S::Long, L::Trousers, Rgb(0x1a1a1a), Rgb(0xb3161f), D::Tie})},
        {"Gentleman", 1600, false, Make({kFair, Rgb(0x3a3a4a), Rgb(0x3a3a4a), Rgb(0x1a1a1a), Rgb(0x8a8a8a), H::TopHat, C::Short, S::Long, L::Trousers, Rgb(0x2a2a2a), Rgb(0xf2f2f2), D::Beard})},
        {"Snowman", 800, false, Make({Rgb(0xf6f9fc), Rgb(0xf6f9fc), Rgb(0xf6f9fc), Rgb(0x1a1a1a), Rgb(0xf6f9fc), H::TopHat, C::Short, S::Long, L::Robe, Rgb(0x1a1a1a), Rgb(0xe6332a), D::Scarf})},
        {"Elf", 900, false, Make({kPeach, Rgb(0x2f9a3a), Rgb(0xe6332a), Rgb(0x2f9a3a), Rgb(0xe0b050), H::WizardHat, C::Bob, S::Long, L::Shorts, Rgb(0x2f9a3a), Rgb(0xf2c230), D::Belt})},
        {"Santa", 2500, false, Make({kFair, Rgb(0xd9261f), Rgb(0xd9261f), Rgb(0x1a1a1a), Rgb(0xf4f4f4), H::Beanie, C::Short, S::Long, L::Trousers, Rgb(0xd9261f), Rgb(0xf4f4f4), D::Beard})},
        {"Hiker", 450, false, Make({kTan, Rgb(0xd9822b), Rgb(0x5a5a3a), Rgb(0x5a3a20), Rgb(0x6b4428), H::Cap, C::Ponytail, S::Long, L::Shorts, Rgb(0x2f6a8a)})},
        {"Fisher", 400, false, Make({kDeep, Rgb(0xf2d22a), Rgb(0x2f4a6a), Rgb(0x2a2a2a), Rgb(0x1a1010), H::Beanie, C::Short, S::Long, L::Trousers, Rgb(0xf2d22a), Rgb(0x2f4a6a), D::Beard})},
        {"Lifeguard", 500, false, Make({kTan, Rgb(0xe6332a), Rgb(0xe6332a), Rgb(0xf2d7a0), Rgb(0xf2d27a), H::Cap, C::Short, S::None, L::Shorts, Rgb(0xfafafa)})},
        {"Cheerleader", 700, false, Make({kBrown, Rgb(0x1f6fd1), Rgb(0xf2c230), Rgb(0xfafafa), Rgb(0x2a1a10), H::Hair, C::Ponytail, S::None, L::Skirt})},
        {"Monk", 600, false, Make({kTan, Rgb(0xd9822b), Rgb(0xd9822b), Rgb(0x6b4428), Rgb(0x2a1a10), H::None, C::Short, S::Long, L::Robe, Rgb(0xd93a33), Rgb(0x8a4a1a), D::Belt})},
        {"Explorer", 1100, false, Make({kFair, Rgb(0xc9b07a), Rgb(0xa08a5a), Rgb(0x5a3a20), Rgb(0xc0502a), H::Helmet, C::Short, S::Short, L::Shorts, Rgb(0xe9dcb0), Rgb(0x6b4428), D::Belt})},
        {"Jester", 1300, false, Make({kPeach, Rgb(0x8a2ad9), Rgb(0x2fb35a), Rgb(0xf2c230), Rgb(0xd9822b), H::Horns, C::Short, S::Long, L::Trousers, Rgb(0xf2c230), Rgb(0xe6332a), D::Scarf})},
        {"Dragon Tamer", 2800, true, Make({kBrown, Rgb(0x2f9a6a), Rgb(0x1a4a3a), Rgb(0x3a2616), Rgb(0xe6332a), H::Horns, C::Spiky, S::Long, L::Trousers, Rgb(0xf2c230), Rgb(0xf2c230), D::Belt})},
        {"Star Pilot", 2600, true, Make({kPeach, Rgb(0x1a2a5a), Rgb(0x1a2a5a), Rgb(0xfafafa), Rgb(0xf2d27a), H::Helmet, C::Ponytail, S::Long, L::Trousers, Rgb(0xf2c230), Rgb(0x39d0e6), D::Scarf})},
        {"Golden Idol", 5000, true, Make({Rgb(0xf2c230), Rgb(0xf5c542), Rgb(0xd9a441), Rgb(0xb9862a), Rgb(0xf5c542), H::Crown, C::Short, S::None, L::Robe, Rgb(0xfff1a8), Rgb(0xfff1a8), D::Belt})},
        {"Candy Fairy", 2000, true, Make({kPeach, Rgb(0xf59ac2), Rgb(0x8fd9f2), Rgb(0xfafafa), Rgb(0xc58af2), H::Hair, C::Pigtails, S::None, L::Skirt, Rgb(0xf59ac2), Rgb(0xfafafa), D::Scarf})},
        {"Ice Queen", 2400, true, Make({kPeach, Rgb(0x9ad9f2), Rgb(0x9ad9f2), Rgb(0xe6f4fa), Rgb(0xf4f4f4), H::Crown, C::Long, S::Long, L::Robe, Rgb(0xbfe9ff), Rgb(0xffffff), D::Scarf})},
        {"Zombie", 1000, false, Make({Rgb(0x8fbf7a), Rgb(0x6a5a4a), Rgb(0x3a3a5a), Rgb(0x2a2a2a), Rgb(0x2a3a20), H::Hair, C::Spiky, S::Short, L::Shorts, Rgb(0xd93a33), Rgb(0xe8e0c8), D::Grin})},
        {"Vampire", 1500, false, Make({Rgb(0xeae6f0), Rgb(0x1a1a1a), Rgb(0x1a1a1a), Rgb(0x111111), Rgb(0x111111), H::Hair, C::Short, S::Long, L::Robe, Rgb(0xd93a33), Rgb(0xb3161f), D::Scarf})},
        {"Sunday Best", 0, false, Make({kDeep, Rgb(0xf2f2f2), Rgb(0x2a3a5a), Rgb(0x1a1a1a), Rgb(0x111111), H::Hair, C::Afro, S::Long, L::Trousers, Rgb(0xd93a33), Rgb(0xd93a33), D::Tie})},
        {"Flower Child", 650, false, Make({kFair, Rgb(0xf2d22a), Rgb(0x5a8ad9), Rgb(0xc9a27a), Rgb(0xa0602a), H::Bandana, C::Long, S::Short, L::Trousers, Rgb(0xe84a8a), Rgb(0xe84a8a), D::Belt})},
        {"Skater", 550, false, Make({kBrown, Rgb(0x8a8a8a), Rgb(0x2a4a7a), Rgb(0xe6332a), Rgb(0x1a1010), H::Beanie, C::Short, S::Long, L::Shorts, Rgb(0x2fb35a)})},
    };
    return list;
}

}  // namespace

// The table is made on the first call and then kept, so callers can hold references to its
// entries, as BuildOutfit does while it assembles a model. Having it inside the function also
// settles the order of start-up: code in another source file, such as the Templates constructor,
// gets a finished list whenever it asks, which a global variable would not guarantee.
const std::vector<OutfitEntry>& Outfits() {
    static const std::vector<OutfitEntry> outfits = MakeOutfits();
    return outfits;
}

}  // namespace verdant::WardrobeContent
