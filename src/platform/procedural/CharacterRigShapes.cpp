// The clothes shapes of the character rig: hair cuts, hats, skirts and robes, the accent details,
// and the sleeves and legwear that move limbs between the skin, shirt and trousers materials.
#include "platform/procedural/CharacterRig.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/procedural/Shapes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace verdant {

namespace {

// Builds the wearable meshes at one standard height, keeps them scaled in a cache, and moves an
// outfit onto a rig and back. ApplyShapes picks a mesh name from a table by enum value, has Scaled
// build or reuse the mesh through the matching Fill function, and hangs hats, legwear and details
// on joints through SetExtra. ReadShapes goes the other way: it recovers the outfit from mesh
// names, from which renderers are enabled and from which parts share a material. The name tables
// and the sharing of material pointers are therefore data that both directions depend on.
constexpr float kStandardHeight = 1.8f;

/// A dome over the top of the head, open at its rim; from rimDegrees below the equator to the crown.
MeshPtr Dome(float radius, float rise, float rimDegrees) {
    // The profile runs from the rim up to the crown, because Lathe turns each step clockwise to
    // get its outward normal; the reverse order would face the dome inwards. A negative rimDegrees
    // starts below the equator, a positive one above it. With -30 the angles are -30, 0, 30, 60
    // and 90.
    std::vector<Vec2> profile;
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps; ++i) {
        float a = (rimDegrees + (90.0f - rimDegrees) * static_cast<float>(i) / kSteps) * kDeg2Rad;
        // The crown's radius is set to exactly 0, since the cosine of a rounded 90 degrees can
        // come out slightly negative and Lathe would then warn about points left of the axis.
        profile.emplace_back(i == kSteps ? 0.0f : radius * std::cos(a), rise * std::sin(a));
    }
    return Shapes::Lathe(profile, 12, false);
}

/// The hair cap every cut starts from (the rig's own short hair).
void HairCap(MeshBuilder& b, float rimDegrees = -30.0f) {
    b.Add(*Dome(0.235f, 0.25f, rimDegrees), Vec3(0.0f, 0.25f, -0.01f), Euler(-15.0f, 0.0f, 0.0f));
}

/// Meshes made at the rig's standard height and scaled for k, once per name and scale for the run.
MeshPtr Scaled(const std::string& name, float k, const std::function<void(MeshBuilder&)>& fill) {
    // The cache shares one mesh among all rigs that ask for the same name and scale, so changing a
    // returned mesh in place changes every character wearing it.
    static std::map<std::string, MeshPtr> cache;
    // The scale is keyed in thousandths: a factor of 1 gives "@1000" and 1.2 / 1.8 gives "@667".
    // Factors that round to the same number get the mesh made for whichever came first.
    const std::string key = name + "@" + std::to_string(static_cast<int>(std::lround(k * 1000.0f)));
    MeshPtr& slot = cache[key];
    if (slot) return slot;
    MeshBuilder b;
    fill(b);
    MeshPtr unscaled = b.Build();
    // Scaling is about the origin, which is the pivot the part hangs from, so offsets shrink or
    // grow along with sizes. The mesh gets the plain name without the scale, because FromMeshName
    // compares it with the tables.
    slot = MeshBuilder().Add(*unscaled, Vec3::zero, Quat::identity, Vec3(k, k, k)).Build(name);
    return slot;
}

// In this and the next three tables an entry's position is the value of its enum. ApplyShapes
// indexes by that value and FromMeshName casts the position back, so an enum and its table must be
// reordered together.
const char* const kHairNames[] = {"CharacterHair",        "CharacterHairLong",   "CharacterHairPonytail",
                                  "CharacterHairBun",     "CharacterHairSpiky",  "CharacterHairMohawk",
                                  "CharacterHairAfro",    "CharacterHairPigtails", "CharacterHairBob"};
const char* const kHatNames[] = {"", "", "", "HatBeanie", "HatTop", "HatStraw", "HatCrown", "HatWizard", "HatHelmet",
                                 "HatBandana", "HatChef", "HatCowboy", "HatEars", "HatHorns"};
const char* const kLegwearNames[] = {"", "", "LegwearSkirt", "LegwearRobe"};
const char* const kDetailNames[] = {"", "DetailBelt", "DetailTie", "DetailScarf", "DetailApron", "DetailBeard",
                                    "DetailGrin"};

// Few segments on purpose: every bot wears these in both passes of every frame. Thin flaps and
// tails are plain boxes, their rounding was under a pixel at the camera's distance.
void FillHair(HairStyle style, MeshBuilder& b) {
    switch (style) {
        case HairStyle::Short: HairCap(b); break;
        case HairStyle::Long:
            HairCap(b);
            b.Add(*Shapes::RoundedBox(Vec3(0.44f, 0.42f, 0.12f), 0.05f, 1), Vec3(0.0f, 0.14f, -0.15f));
            break;
        case HairStyle::Ponytail:
            HairCap(b);
            b.Add(*Shapes::Ellipsoid(Vec3(0.075f, 0.18f, 0.075f), 8, 5), Vec3(0.0f, 0.18f, -0.27f),
                  Euler(25.0f, 0.0f, 0.0f));
            break;
        case HairStyle::Bun:
            HairCap(b);
            b.Add(*Meshes::Sphere(0.11f, 8, 6), Vec3(0.0f, 0.52f, -0.08f));
            break;
        case HairStyle::Spiky:
            HairCap(b);
            for (int i = 0; i < 7; ++i) {
                const float a = static_cast<float>(i) / 7.0f * 360.0f;
                // Each cone stands on a ring and leans 35 degrees away from its centre. At i = 0
                // it sits at z = 0.13 - 0.03 = 0.10 and tilts only about x, towards the front; a
                // quarter turn on, the tilt would be only about z.
                b.Add(*Meshes::Cone(0.07f, 0.18f, 6), Vec3(0.13f * std::sin(a * kDeg2Rad), 0.47f, 0.13f * std::cos(a * kDeg2Rad) - 0.03f),
                      Euler(35.0f * std::cos(a * kDeg2Rad), 0.0f, -35.0f * std::sin(a * kDeg2Rad)));
            }
            b.Add(*Meshes::Cone(0.07f, 0.2f, 6), Vec3(0.0f, 0.55f, -0.02f));
            break;
        case HairStyle::Mohawk:
            // There is no HairCap here, so the head stays bare on both sides of the crest.
            b.Add(*Shapes::RoundedBox(Vec3(0.07f, 0.2f, 0.42f), 0.03f, 1), Vec3(0.0f, 0.47f, -0.04f));
            break;
        case HairStyle::Afro: b.Add(*Shapes::Ellipsoid(Vec3(0.32f, 0.27f, 0.28f), 12, 8), Vec3(0.0f, 0.37f, -0.08f)); break;
        case HairStyle::Pigtails:
            HairCap(b);
            for (float side : {-1.0f, 1.0f}) {
                // Multiplying both the offset and the tilt by side mirrors the pair; the lower
                // ends swing outwards.
                b.Add(*Shapes::Ellipsoid(Vec3(0.07f, 0.15f, 0.07f), 8, 5), Vec3(0.27f * side, 0.2f, -0.04f),
                      Euler(0.0f, 0.0f, 20.0f * side));
            }
            break;
        case HairStyle::Bob:
            // The lower rim makes the bob longer: before the tilt it ends 0.25 * sin(55) = 0.205
            // below the dome's centre, against 0.125 for the usual -30.
            HairCap(b, -55.0f);
            break;
    }
}

void FillHat(Headwear hat, MeshBuilder& b) {
    switch (hat) {
        case Headwear::Beanie:
            b.Add(*Dome(0.245f, 0.27f, -5.0f), Vec3(0.0f, 0.25f, 0.0f));
            b.Add(*Meshes::Sphere(0.06f, 6, 4), Vec3(0.0f, 0.53f, 0.0f));
            break;
        case Headwear::TopHat:
            b.Add(*Meshes::Cylinder(0.17f, 0.32f, 12), Vec3(0.0f, 0.62f, 0.0f));
            b.Add(*Meshes::Cylinder(0.30f, 0.025f, 14), Vec3(0.0f, 0.46f, 0.0f));
            break;
        case Headwear::StrawHat:
            b.Add(*Meshes::Cylinder(0.42f, 0.02f, 16), Vec3(0.0f, 0.42f, 0.0f));
            b.Add(*Dome(0.21f, 0.16f, 0.0f), Vec3(0.0f, 0.42f, 0.0f));
            break;
        case Headwear::Crown:
            b.Add(*Meshes::Cylinder(0.19f, 0.08f, 12), Vec3(0.0f, 0.47f, 0.0f));
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) / 6.0f * 6.2831853f;
                b.Add(*Meshes::Cone(0.05f, 0.12f, 6), Vec3(0.17f * std::sin(a), 0.56f, 0.17f * std::cos(a)));
            }
            break;
        case Headwear::WizardHat:
            b.Add(*Meshes::Cone(0.25f, 0.62f, 12), Vec3(0.0f, 0.74f, -0.03f), Euler(-8.0f, 0.0f, 0.0f));
            b.Add(*Meshes::Cylinder(0.38f, 0.02f, 16), Vec3(0.0f, 0.44f, 0.0f));
            break;
        case Headwear::Helmet:
            b.Add(*Dome(0.26f, 0.29f, -20.0f), Vec3(0.0f, 0.25f, -0.01f));
            b.Add(*Shapes::RoundedBox(Vec3(0.06f, 0.1f, 0.44f), 0.02f, 1), Vec3(0.0f, 0.52f, -0.02f));
            break;
        case Headwear::Bandana:
            // Slightly larger than the hair cap's 0.235 and 0.25, so the cloth lies over the hair,
            // which stays visible under a hat.
            b.Add(*Dome(0.238f, 0.252f, 10.0f), Vec3(0.0f, 0.25f, -0.005f), Euler(-10.0f, 0.0f, 0.0f));
            b.Add(*Meshes::Sphere(0.05f, 6, 4), Vec3(0.0f, 0.3f, -0.24f));
            b.Add(*Meshes::Box(Vec3(0.08f, 0.14f, 0.02f)), Vec3(0.04f, 0.2f, -0.26f), Euler(0, 0, 20));
            break;
        case Headwear::ChefHat:
            b.Add(*Meshes::Cylinder(0.19f, 0.16f, 12), Vec3(0.0f, 0.52f, 0.0f));
            b.Add(*Shapes::Ellipsoid(Vec3(0.24f, 0.14f, 0.24f), 12, 6), Vec3(0.0f, 0.66f, 0.0f));
            break;
        case Headwear::CowboyHat:
            b.Add(*Shapes::Ellipsoid(Vec3(0.42f, 0.03f, 0.36f), 14, 4), Vec3(0.0f, 0.44f, 0.0f));
            b.Add(*Shapes::RoundedBox(Vec3(0.28f, 0.18f, 0.26f), 0.08f, 1), Vec3(0.0f, 0.54f, 0.0f));
            break;
        case Headwear::Ears:
            for (float side : {-1.0f, 1.0f}) {
                b.Add(*Shapes::Ellipsoid(Vec3(0.065f, 0.2f, 0.04f), 8, 5), Vec3(0.12f * side, 0.62f, -0.02f),
                      Euler(0.0f, 0.0f, -14.0f * side));
            }
            break;
        case Headwear::Horns:
            for (float side : {-1.0f, 1.0f}) {
                b.Add(*Meshes::Cone(0.05f, 0.22f, 6), Vec3(0.15f * side, 0.5f, 0.02f), Euler(0.0f, 0.0f, -30.0f * side));
            }
            break;
        case Headwear::Hair:
        case Headwear::Cap:
        case Headwear::None: break;
    }
}

void FillLegwear(Legwear legwear, MeshBuilder& b) {
    // A flared lathe from the waist (the Hips pivot at 0.80 m) down to the knees or the ankles.
    const float hem = legwear == Legwear::Robe ? -0.74f : -0.34f;
    // Measured from the 0.80 m pivot, the robe's hem ends 0.06 m above the ground and the skirt's
    // 0.46 m.
    const float flare = legwear == Legwear::Robe ? 0.36f : 0.33f;
    // The profile starts and ends on the axis, so its first and last steps already form the bottom
    // and top discs and Lathe needs no caps.
    b.Add(*Shapes::Lathe({{0.0f, hem}, {flare, hem}, {0.21f, 0.08f}, {0.0f, 0.08f}}, 14, false));
}

void FillDetail(OutfitDetail detail, MeshBuilder& b) {
    switch (detail) {
        case OutfitDetail::Belt:
            // The radius is exactly half the 0.06 height, the most RoundedBox accepts before it
            // warns and reduces it.
            b.Add(*Shapes::RoundedBox(Vec3(0.385f, 0.06f, 0.265f), 0.03f, 1), Vec3(0.0f, 0.06f, 0.0f));
            // The belt's front face is at 0.265 / 2 = 0.1325, and the buckle reaches 0.135 + 0.01
            // = 0.145, so it stands out instead of sharing the surface.
            b.Add(*Meshes::Box(Vec3(0.08f, 0.07f, 0.02f)), Vec3(0.0f, 0.06f, 0.135f));
            break;
        case OutfitDetail::Tie:
            b.Add(*Meshes::Box(Vec3(0.06f, 0.28f, 0.02f)), Vec3(0.0f, 0.26f, 0.135f));
            break;
        case OutfitDetail::Scarf:
            b.Add(*Shapes::Torus(0.13f, 0.05f, 12, 5), Vec3(0.0f, 0.46f, 0.0f));
            b.Add(*Meshes::Box(Vec3(0.08f, 0.22f, 0.04f)), Vec3(0.08f, 0.33f, 0.14f));
            break;
        case OutfitDetail::Apron:
            b.Add(*Meshes::Box(Vec3(0.34f, 0.56f, 0.03f)), Vec3(0.0f, 0.08f, 0.14f));
            break;
        case OutfitDetail::Beard:
            b.Add(*Shapes::Ellipsoid(Vec3(0.16f, 0.12f, 0.08f), 10, 6), Vec3(0.0f, 0.12f, 0.16f));
            break;
        case OutfitDetail::Grin:
            b.Add(*Meshes::Box(Vec3(0.15f, 0.04f, 0.02f)), Vec3(0.0f, 0.15f, 0.2f));
            break;
        case OutfitDetail::None: break;
    }
}

/// The joint a detail hangs from.
const char* DetailJoint(OutfitDetail detail) {
    switch (detail) {
        case OutfitDetail::Belt: return RigJoints::kHips;
        case OutfitDetail::Beard:
        case OutfitDetail::Grin: return RigJoints::kHead;
        // None lands here too, so taking off a torso detail merely hides it, while one on the hips
        // or head counts as moving joint and is destroyed by SetExtra.
        default: return RigJoints::kTorso;
    }
}

MeshRenderer* RendererOf(const GameObject& root, const char* part) {
    Transform* t = CharacterRig::FindPart(root, part);
    return t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
}

MaterialPtr MaterialOf(const GameObject& root, const char* part) {
    MeshRenderer* r = RendererOf(root, part);
    return r ? r->sharedMaterial() : nullptr;
}

/// The extra part name under joint: shown with mesh and its own material of color, or hidden
/// (kept for a later outfit) when mesh is null. Made only when first needed.
void SetExtra(GameObject& root, const char* joint, const char* name, MeshPtr mesh, Color color,
              MaterialPtr shared = nullptr) {
    Transform* existing = CharacterRig::FindPart(root, name);
    if (existing && existing->parent() && existing->parent()->gameObject().name() != joint) {
        existing->gameObject().world().Destroy(existing->gameObject());  // a detail moving to another joint
        existing = nullptr;
    }
    if (!mesh) {
        if (existing) {
            // Only the renderer is switched off and the old mesh stays on it, which is why the
            // reading code must test enabled() before trusting a mesh name.
            if (auto* r = existing->gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(false);
        }
        return;
    }
    if (!existing) {
        Transform* at = CharacterRig::FindPart(root, joint);
        if (!at) {
            Log::Warning("[CharacterRig] '" + root.name() + "' has no " + joint + " for its " + name + ".");
            return;
        }
        GameObject& go = at->gameObject().AddChild(name);
        go.SetLayer(at->gameObject().layer());
        go.AddComponent<MeshRenderer>();
        existing = &go.transform();
    }
    auto* r = existing->gameObject().GetComponent<MeshRenderer>();
    if (!r) r = &existing->gameObject().AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    // With a shared material the color argument is ignored; the extra then follows whatever color
    // that material has.
    if (shared) {
        r->SetSharedMaterial(std::move(shared));
    } else {
        // The color is written into the material below, so an extra still holding the hips'
        // material needs its own first, or the trousers would be recolored with it. Later calls
        // reuse that material and change just its color.
        if (!r->sharedMaterial() || r->sharedMaterial() == MaterialOf(root, RigJoints::kHips)) {
            auto m = std::make_shared<Material>();
            m->name = root.name() + " " + name;
            r->SetSharedMaterial(m);
        }
        r->sharedMaterial()->color = color;
    }
    r->SetEnabled(true);
}

void SetMaterial(const GameObject& root, const char* part, const MaterialPtr& material) {
    // A missing source material leaves the part with the one it has.
    if (!material) return;
    if (MeshRenderer* r = RendererOf(root, part)) r->SetSharedMaterial(material);
}

template <class E, size_t N>
E FromMeshName(const MeshRenderer* r, const char* const (&names)[N], E fallback) {
    // A disabled renderer counts as not worn, so a hidden extra gives the fallback whatever mesh
    // it still holds.
    if (!r || !r->enabled() || !r->mesh) return fallback;
    for (size_t i = 0; i < N; ++i) {
        // The first test keeps a mesh without a name from matching an entry without one.
        if (names[i][0] != '\0' && r->mesh->name == names[i]) return static_cast<E>(i);
    }
    return fallback;
}

}  // namespace

// The head, torso and hips must already carry their final materials, since the limbs copy them.
// Short hair leaves the hair mesh as found, so going back to it from another cut needs that mesh
// set beforehand.
void CharacterRig::ApplyShapes(GameObject& root, const Outfit& outfit) {
    const float k = rigHeight / kStandardHeight;

    // The cut: the rig's own hair mesh stays for the short cut, so today's characters are unchanged.
    if (outfit.headwear != Headwear::Cap && outfit.headwear != Headwear::None && outfit.hairStyle != HairStyle::Short) {
        if (MeshRenderer* hair = RendererOf(root, RigJoints::kHair)) {
            const HairStyle style = outfit.hairStyle;
            hair->mesh = Scaled(kHairNames[static_cast<int>(style)], k, [style](MeshBuilder& b) { FillHair(style, b); });
        }
    }

    const int hatIndex = static_cast<int>(outfit.headwear);
    // This relies on the enum's order: Beanie and all values after it have a hat mesh, and those
    // before it have none.
    const bool hat = hatIndex >= static_cast<int>(Headwear::Beanie);
    SetExtra(root, RigJoints::kHead, RigJoints::kHat,
             hat ? Scaled(kHatNames[hatIndex], k, [&](MeshBuilder& b) { FillHat(outfit.headwear, b); }) : nullptr,
             outfit.hat);

    const bool skirt = outfit.legwear == Legwear::Skirt || outfit.legwear == Legwear::Robe;
    const MaterialPtr skin = MaterialOf(root, RigJoints::kHead);
    const MaterialPtr shirt = MaterialOf(root, RigJoints::kTorso);
    const MaterialPtr trousers = MaterialOf(root, RigJoints::kHips);
    // Legwear is given the hips' own material, so both keep one color. If the hips have none,
    // SetExtra makes a material from outfit.trousers instead.
    SetExtra(root, RigJoints::kHips, RigJoints::kLegwear,
             skirt ? Scaled(kLegwearNames[static_cast<int>(outfit.legwear)], k,
                            [&](MeshBuilder& b) { FillLegwear(outfit.legwear, b); })
                   : nullptr,
             outfit.trousers, trousers);

    const OutfitDetail detail = outfit.detail;
    SetExtra(root, DetailJoint(detail), RigJoints::kDetail,
             detail == OutfitDetail::None
                 ? nullptr
                 : Scaled(kDetailNames[static_cast<int>(detail)], k, [detail](MeshBuilder& b) { FillDetail(detail, b); }),
             outfit.accent);

    // Limbs between the materials: each part takes the material of the clothes (or skin) over it.
    for (const char* part : {RigJoints::kUpperArmR, RigJoints::kUpperArmL}) {
        // None bares the whole arm and Long covers it; any other value gives a shirt upper arm and
        // a skin lower arm.
        SetMaterial(root, part, outfit.sleeves == Sleeves::None ? skin : shirt);
    }
    for (const char* part : {RigJoints::kLowerArmR, RigJoints::kLowerArmL}) {
        SetMaterial(root, part, outfit.sleeves == Sleeves::Long ? shirt : skin);
    }
    // Shorts bare the shins only and a skirt bares the thighs as well, while a robe keeps trousers
    // material on the whole leg.
    const bool bareShins = outfit.legwear == Legwear::Shorts || outfit.legwear == Legwear::Skirt;
    for (const char* part : {RigJoints::kUpperLegR, RigJoints::kUpperLegL}) {
        SetMaterial(root, part, outfit.legwear == Legwear::Skirt ? skin : trousers);
    }
    for (const char* part : {RigJoints::kLowerLegR, RigJoints::kLowerLegL}) {
        SetMaterial(root, part, bareShins ? skin : trousers);
    }
}

// Fields the rig gives no answer for keep the value they came in with, so the caller should fill o
// with defaults first.
void CharacterRig::ReadShapes(const GameObject& root, Outfit& o) {
    const MeshRenderer* hair = RendererOf(root, RigJoints::kHair);
    // A cap replaces the hair mesh, so the cut can't be read from it and hairStyle is left alone.
    if (hair && hair->mesh && hair->mesh->name != "CharacterCap") {
        o.hairStyle = FromMeshName(hair, kHairNames, HairStyle::Short);
    }
    if (const MeshRenderer* hat = RendererOf(root, RigJoints::kHat); hat && hat->enabled()) {
        o.headwear = FromMeshName(hat, kHatNames, o.headwear);
        if (hat->sharedMaterial()) o.hat = hat->sharedMaterial()->color;
    }
    o.legwear = FromMeshName(RendererOf(root, RigJoints::kLegwear), kLegwearNames, Legwear::Trousers);
    if (const MeshRenderer* detail = RendererOf(root, RigJoints::kDetail); detail && detail->enabled()) {
        o.detail = FromMeshName(detail, kDetailNames, OutfitDetail::None);
        if (detail->sharedMaterial()) o.accent = detail->sharedMaterial()->color;
    }
    const MaterialPtr skin = MaterialOf(root, RigJoints::kHead);
    const MaterialPtr shirt = MaterialOf(root, RigJoints::kTorso);
    // Materials are compared by pointer, not by color, so equal colors don't confuse skin with
    // shirt. The right side is enough because ApplyShapes treats both sides alike. When neither
    // test matches, as with a shirt upper arm and a skin lower arm, sleeves stays as passed in.
    if (skin && MaterialOf(root, RigJoints::kUpperArmR) == skin) {
        o.sleeves = Sleeves::None;
    } else if (shirt && MaterialOf(root, RigJoints::kLowerArmR) == shirt) {
        o.sleeves = Sleeves::Long;
    }
    // Shorts have no mesh of their own and show only as skin on the shins. A skirt bares them too,
    // but its mesh name has already been recognised, hence the check for Trousers.
    if (o.legwear == Legwear::Trousers && skin && MaterialOf(root, RigJoints::kLowerLegR) == skin) {
        o.legwear = Legwear::Shorts;
    }
}

}  // namespace verdant
