// The accessories, the outfit model templates with every accessory on them, and the icons.
#include "content/WardrobeContent.h"

#include "content/ContentArt.h"
#include "content/PlayerAnimations.h"
#include "customisation/PlayerInfo.h"
#include "items/HoldPoint.h"
#include "platform/animation/Animator.h"
#include "platform/core/Template.h"
#include "platform/procedural/CharacterAnimations.h"
#include "platform/procedural/Shapes.h"
#include "platform/render/Render.h"

#include <memory>
#include <string>

namespace verdant::WardrobeContent {

namespace {

using namespace ContentArt;
using Slot = AccessorySlot;

// A row's position is the accessory's number: AccessoryMesh switches on it, BuildOutfit files the
// worn object under it in PlayerInfo, and the icon name carries it plus one. Row 4, the top hat,
// is therefore case 4, itemObjs[4] and "Accessory Icon 5". A new row needs its own case in
// AccessoryMesh, and inserting one in the middle renumbers those after it. Row 0 stands for
// wearing nothing and has no case.
const std::vector<AccessoryEntry>& AccessoryList() {
    static const std::vector<AccessoryEntry> list = {
        {"No Accessory", 0, false, Slot::Head, false},
        {"Sunglasses", 120, false, Slot::Face, false},
        {"Round Glasses", 150, false, Slot::Face, false},
        {"Party Hat", 200, false, Slot::Head, true},
        {"Top Hat", 450, false, Slot::Head, true},
        {"Flower Crown", 300, false, Slot::Head, true},
        {"Headphones", 350, false, Slot::Head, false},
        {"Bee Antennae", 250, false, Slot::Head, false},
        {"Bow Tie", 180, false, Slot::Neck, false},
        {"Backpack", 400, false, Slot::Back, false},
        {"Cape", 800, false, Slot::Back, false},
        {"Angel Wings", 1500, false, Slot::Back, false},
        {"Butterfly Wings", 1200, false, Slot::Back, false},
        {"Halo", 2000, true, Slot::Head, false},
    };
    return list;
}

/// The accessory's mesh, vertex painted, modelled around the joint it hangs from (Head: pivot at
/// the neck, head centre 0.25 above it, face toward +z; Torso: pivot at the waist).
MeshPtr AccessoryMesh(int index) {
    return Cached("Accessory" + std::to_string(index), [index]() -> MeshPtr {
        MeshBuilder b;
        const Color dark(0.08f, 0.08f, 0.1f), gold = Palette::kGold, white = Palette::kWhite;
        switch (index) {
            case 1:  // sunglasses
                for (float s : {-1.0f, 1.0f}) {
                    b.Add(*Shapes::RoundedBox(Vec3(0.12f, 0.07f, 0.02f), 0.009f, 1), Vec3(0.075f * s, 0.27f, 0.215f),
                          Quat::identity, Vec3::one, dark);
                }
                b.Add(*Meshes::Box(Vec3(0.05f, 0.015f, 0.015f)), Vec3(0.0f, 0.285f, 0.22f), Quat::identity, Vec3::one, dark);
                break;
            case 2:  // round glasses
                for (float s : {-1.0f, 1.0f}) {
                    b.Add(*Shapes::Torus(0.045f, 0.01f, 16, 6), Vec3(0.075f * s, 0.27f, 0.215f), Euler(90, 0, 0),
                          Vec3::one, gold);
                }
                break;
            case 3:  // party hat
                b.Add(*Meshes::Cone(0.16f, 0.36f, 16), Vec3(0.0f, 0.62f, 0.0f), Quat::identity, Vec3::one,
                      Palette::kPink);
                b.Add(*Meshes::Sphere(0.05f, 10, 6), Vec3(0.0f, 0.81f, 0.0f), Quat::identity, Vec3::one, Palette::kYellow);
                break;
            case 4:  // top hat
                b.Add(*Meshes::Cylinder(0.17f, 0.30f, 16), Vec3(0.0f, 0.62f, 0.0f), Quat::identity, Vec3::one, dark);
                b.Add(*Meshes::Cylinder(0.30f, 0.025f, 20), Vec3(0.0f, 0.46f, 0.0f), Quat::identity, Vec3::one, dark);
                // The band's radius is 0.005 more than the black cylinder's 0.17, which keeps it
                // on the outside; with equal radii the two surfaces would coincide and flicker.
                b.Add(*Meshes::Cylinder(0.175f, 0.05f, 16), Vec3(0.0f, 0.50f, 0.0f), Quat::identity, Vec3::one, Palette::kRed);
                break;
            case 5:  // flower crown
                b.Add(*Shapes::Torus(0.21f, 0.025f, 20, 6), Vec3(0.0f, 0.44f, 0.0f), Quat::identity, Vec3::one,
                      Palette::kLeaf);
                // Eight balls stand on the ring's own radius, 45 degrees apart: i = 2 gives a
                // quarter turn and lands at x = 0.21, z = 0. Colours repeat pink, yellow, white,
                // so ball 7 is yellow beside the pink ball 0. Seven balls would end pink next to
                // pink.
                for (int i = 0; i < 8; ++i) {
                    const float a = static_cast<float>(i) / 8.0f * 6.2831853f;
                    const Color c = i % 3 == 0 ? Palette::kPink : (i % 3 == 1 ? Palette::kYellow : white);
                    b.Add(*Meshes::Sphere(0.045f, 8, 6), Vec3(0.21f * std::sin(a), 0.46f, 0.21f * std::cos(a)),
                          Quat::identity, Vec3::one, c);
                }
                break;
            case 6:  // headphones
                b.Add(*Shapes::Torus(0.25f, 0.02f, 20, 6), Vec3(0.0f, 0.3f, 0.0f), Euler(0, 0, 90), Vec3(1, 1, 0.5f),
                      dark);
                for (float s : {-1.0f, 1.0f}) {
                    b.Add(*Meshes::Cylinder(0.07f, 0.05f, 14), Vec3(0.235f * s, 0.24f, 0.0f), Euler(0, 0, 90), Vec3::one,
                          Palette::kRed);
                }
                break;
            case 7:  // bee antennae
                for (float s : {-1.0f, 1.0f}) {
                    // The turn of -20 * s leans both stalks outward. Half the length, 0.11,
                    // reaches 0.038 sideways and 0.103 up, so for s = 1 the tip is near (0.108,
                    // 0.663), and the ball is placed at (0.11, 0.67) to cap it. Change length or
                    // angle and the ball must move too.
                    b.Add(*Meshes::Cylinder(0.012f, 0.22f, 6), Vec3(0.07f * s, 0.56f, 0.05f), Euler(0, 0, -20 * s),
                          Vec3::one, dark);
                    b.Add(*Meshes::Sphere(0.035f, 8, 6), Vec3(0.11f * s, 0.67f, 0.05f), Quat::identity, Vec3::one,
                          Palette::kYellow);
                }
                break;
            case 8:  // bow tie
                for (float s : {-1.0f, 1.0f}) {
                    b.Add(*Meshes::Cone(0.05f, 0.09f, 8), Vec3(0.045f * s, 0.43f, 0.145f), Euler(0, 0, 90 * s), Vec3::one,
                          Palette::kRed);
                }
                b.Add(*Meshes::Sphere(0.025f, 8, 6), Vec3(0.0f, 0.43f, 0.15f), Quat::identity, Vec3::one, Palette::kRed);
                break;
            case 9:  // backpack
                b.Add(*Shapes::RoundedBox(Vec3(0.32f, 0.38f, 0.16f), 0.06f, 2), Vec3(0.0f, 0.24f, -0.2f), Quat::identity,
                      Vec3::one, Palette::kOrange);
                b.Add(*Shapes::RoundedBox(Vec3(0.24f, 0.14f, 0.06f), 0.03f, 1), Vec3(0.0f, 0.14f, -0.29f),
                      Quat::identity, Vec3::one, Palette::kYellow);
                break;
            case 10:  // cape
                b.Add(*Shapes::RoundedBox(Vec3(0.44f, 0.9f, 0.03f), 0.012f, 1), Vec3(0.0f, 0.02f, -0.17f),
                      Euler(-6, 0, 0), Vec3::one, Palette::kRed);
                break;
            case 11:  // angel wings
            case 12:  // butterfly wings
                // Both pairs of wings share these shapes and differ in colour alone, so a change
                // of form here alters accessories 11 and 12 together. Mirroring across x = 0
                // reverses turns about y and z, which is why those angles are multiplied by s
                // along with x.
                for (float s : {-1.0f, 1.0f}) {
                    const Color c = index == 11 ? white : Palette::kPurple;
                    const Color c2 = index == 11 ? Palette::kPaper : Palette::kPink;
                    b.Add(*Shapes::Ellipsoid(Vec3(0.26f, 0.2f, 0.025f), 12, 8), Vec3(0.24f * s, 0.36f, -0.2f),
                          Euler(0, 20 * s, -25 * s), Vec3::one, c);
                    b.Add(*Shapes::Ellipsoid(Vec3(0.17f, 0.13f, 0.025f), 12, 8), Vec3(0.18f * s, 0.14f, -0.19f),
                          Euler(0, 20 * s, 30 * s), Vec3::one, c2);
                }
                break;
            case 13:  // halo
                b.Add(*Shapes::Torus(0.17f, 0.022f, 24, 6), Vec3(0.0f, 0.62f, 0.0f), Quat::identity, Vec3::one, gold);
                break;
            default: break;
        }
        return b.Build();
    });
}

// Face pieces hang from the head as well. The slot and the mesh coordinates have to agree, because
// heights are measured from the joint: the bow tie's 0.43 is at the neck when counted from the
// waist, but would be up on the head when counted from the neck.
const char* JointOf(Slot slot) {
    return slot == Slot::Back || slot == Slot::Neck ? RigJoints::kTorso : RigJoints::kHead;
}

struct Rigging {
    CharacterRig rig;
    CharacterClips clips = CharacterAnimations::MakeClips();
    // Members are initialised in the order they are declared, so clips must stay above controller,
    // whose initialiser reads them. Rig() keeps one instance, and the outfits share its
    // controller.
    AnimatorControllerPtr controller = PlayerAnimations::MakeController(clips);
};
Rigging& Rig() {
    static Rigging rigging;
    return rigging;
}

/// Builds the outfit model under root: the character, its hand's hold point and every accessory.
void BuildOutfit(GameObject& root, int index) {
    // There is no range check here; the index must be a valid position in Outfits(). Templates
    // passes 0 to size - 1.
    const OutfitEntry& entry = Outfits()[static_cast<size_t>(index)];
    GameObject& model = Rig().rig.Build("Model", entry.look, Rig().controller, &root.transform());
    if (Transform* hand = CharacterRig::FindHoldPoint(model, Hand::Right)) {
        hand->gameObject().AddComponent<HoldPoint>().t = hand;
    }
    PlayerInfo& holder = root.AddComponent<PlayerInfo>();
    const auto& accessories = AccessoryList();
    // Both arrays get the accessory list's full length so that one index serves list and holder
    // alike. The loop below starts at 1, which leaves entry 0, the bare look, without an object.
    holder.itemObjs.resize(accessories.size());
    holder.coversHead.resize(accessories.size());
    for (size_t i = 1; i < accessories.size(); ++i) {
        Transform* joint = CharacterRig::FindPart(model, JointOf(accessories[i].slot));
        // A rig without this joint goes without the accessory. Its entry stays empty instead of
        // being dropped, so later accessories keep their numbers.
        if (!joint) continue;
        GameObject& item = AddModel(joint->gameObject(), accessories[i].name, AccessoryMesh(static_cast<int>(i)), Painted());
        item.SetActive(false);
        holder.itemObjs[i] = &item;
        holder.coversHead[i] = accessories[i].coversHead;
    }
    // A hat accessory takes the place of the outfit's own hat (or peaked cap).
    if (Transform* hat = CharacterRig::FindPart(model, RigJoints::kHat)) holder.headwear.emplace_back(hat->gameObject());
    // A peaked cap is found under the hair part and not the hat part, hence the second lookup. It
    // depends on the outfit's headwear because on other looks that part is no cap, and listing it
    // would make a hat accessory hide the hair.
    if (entry.look.headwear == Headwear::Cap) {
        if (Transform* cap = CharacterRig::FindPart(model, RigJoints::kHair)) holder.headwear.emplace_back(cap->gameObject());
    }
}

// Holds one template per outfit and one per accessory icon, in list order, so the list index finds
// them. The builders capture their index by value and therefore keep their own number after the
// loop has moved on. The templates are owned here through unique_ptr: callers get plain pointers
// that they must not delete.
struct Templates {
    std::vector<std::unique_ptr<Template>> outfits;
    std::vector<std::unique_ptr<Template>> accessoryIcons;
    Templates() {
        for (size_t i = 0; i < Outfits().size(); ++i) {
            const int index = static_cast<int>(i);
            outfits.push_back(std::make_unique<Template>("Outfit" + std::to_string(i + 1),
                                                         [index](GameObject& root) { BuildOutfit(root, index); }));
        }
        for (size_t i = 0; i < AccessoryList().size(); ++i) {
            const int index = static_cast<int>(i);
            accessoryIcons.push_back(std::make_unique<Template>("AccessoryIcon" + std::to_string(i + 1), [index](GameObject& root) {
                if (index == 0) return;  // the bare look has an empty icon
                AddModel(root, "Model", AccessoryMesh(index), Painted());
            }));
        }
    }
};
const Templates& TheTemplates() {
    static const Templates templates;
    return templates;
}

// The sprite name functions and IconTemplate share these prefixes, so writing and parsing cannot
// drift apart. The trailing space is part of the prefix, and the number follows it directly.
constexpr std::string_view kOutfitIcon = "Outfit Icon ";
constexpr std::string_view kAccessoryIcon = "Accessory Icon ";

}  // namespace

const std::vector<AccessoryEntry>& Accessories() { return AccessoryList(); }

const Template* OutfitTemplate(int index) {
    const auto& list = TheTemplates().outfits;
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

std::string OutfitSprite(int index) { return std::string(kOutfitIcon) + std::to_string(index + 1); }
std::string AccessorySprite(int index) { return std::string(kAccessoryIcon) + std::to_string(index + 1); }

// Turns a sprite name back into a template by undoing the plus one: "Outfit Icon 3" gives index 2.
// "Outfit Icon 0" gives -1, fails both tests and ends in null, and "Accessory Icon 15" gives 14,
// one past the last of the 14 accessories, so it is null too.
const Template* IconTemplate(std::string_view spriteName) {
    auto number = [&](std::string_view prefix) -> int {
        if (!spriteName.starts_with(prefix)) return -1;
        const std::string digits(spriteName.substr(prefix.size()));
        // These checks come before stoi, which throws on text without a number or on a value too
        // big for int. At most four digits means at most 9999. Signs and spaces are refused, while
        // leading zeros pass.
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(digits) - 1;
    };
    if (int i = number(kOutfitIcon); i >= 0) return OutfitTemplate(i);
    if (int i = number(kAccessoryIcon); i >= 0) {
        const auto& list = TheTemplates().accessoryIcons;
        return static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
    }
    return nullptr;
}

// The catalogue is a set of parallel lists in which position i describes outfit i throughout, so a
// pass of the loop must append to all five. Skipping one for some outfit would shift that list
// against the others.
PlayerCustomItemInfo OutfitCatalogue() {
    PlayerCustomItemInfo info;
    const auto& outfits = Outfits();
    for (size_t i = 0; i < outfits.size(); ++i) {
        info.costMoney.push_back(outfits[i].price);
        info.names.push_back(outfits[i].name);
        info.isVip.push_back(outfits[i].vip);
        info.isShow.push_back(true);
        info.sprites.push_back(OutfitSprite(static_cast<int>(i)));
    }
    return info;
}

SmileItemCustomItemInfo AccessoryCatalogue() {
    SmileItemCustomItemInfo info;
    const auto& list = Accessories();
    for (size_t i = 0; i < list.size(); ++i) {
        info.costMoney.push_back(list[i].price);
        info.names.push_back(list[i].name);
        info.isVip.push_back(list[i].vip);
        info.isShow.push_back(true);
        info.sprites.push_back(AccessorySprite(static_cast<int>(i)));
    }
    return info;
}

}  // namespace verdant::WardrobeContent
