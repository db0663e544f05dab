// The decorations the player places in the garden: each is one template used both for placing it
// and for restoring it from the garden save (so both look the same), with a box collider around it
// and the free space it keeps from seeds and plants; and a small copy of it held in the hand.
#include "content/ContentArt.h"
#include "content/ContentSet.h"
#include "garden/Decor.h"
#include "garden/PlantZone.h"
#include "platform/physics/Physics.h"
#include "platform/procedural/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace verdant {

namespace {

using namespace ContentArt::Palette;

// Used for the flower pot's gradient and for its icon tile, so a change here recolours both.
constexpr Color kTerracotta{0.85f, 0.45f, 0.28f};

/// One decoration's art: its model (a painted part and an optional glowing part) and its footprint.
struct DecorKind {
    // Must be unique in the list: it names the placed template, the icon and the Decor item, names
    // the held template with "Held " in front, and forms the keys of the cached meshes. Changing
    // it changes all of these at once.
    const char* id;
    Color iconColor;
    float zoneRadius;                    ///< free space kept from seeds, fruits and plants
    std::function<MeshPtr()> model;      ///< the painted part, standing on the origin
    std::function<MeshPtr()> glowPart;   ///< a part drawn glowing, or empty
    // Read only when glowPart is set, so kinds without a glowing part leave the default.
    Color glowColor = Color::white;
};

// Last step of the painted models: builds the mesh and varies its colours a little. Each model
// passes its own seed, 1 to 10. The glowing parts build their meshes without this step.
MeshPtr Finish(MeshBuilder& b, uint32_t seed) {
    MeshPtr mesh = b.Build();
    Shapes::VaryColors(*mesh, 0.07f, seed);
    return mesh;
}

// The posts are 0.8 tall and centred at 0.4, so they stand on the ground. The outer posts reach x
// = 0.55 + 0.05 = 0.6, exactly where the 1.2 wide rails end. The rails sink 0.015 into the front
// of the posts, which leaves no gap between them.
MeshPtr FenceModel() {
    MeshBuilder b;
    MeshPtr post = Meshes::Flat(*Shapes::RoundedBox(Vec3(0.1f, 0.8f, 0.1f), 0.02f, 1));
    for (float x : {-0.55f, 0.0f, 0.55f}) b.Add(*post, Vec3(x, 0.4f, 0), Quat::identity, Vec3::one, kWood);
    MeshPtr rail = Meshes::Box(Vec3(1.2f, 0.08f, 0.05f));
    b.Add(*rail, Vec3(0, 0.55f, -0.06f), Quat::identity, Vec3::one, kWoodDark);
    b.Add(*rail, Vec3(0, 0.25f, -0.06f), Quat::identity, Vec3::one, kWoodDark);
    return Finish(b, 1);
}

MeshPtr FlowerPotModel() {
    MeshBuilder b;
    // Points are radius and height: up the outer wall, over the rim at 0.32, then down the inside
    // to a floor at 0.06. The soil disc at 0.29 has a radius of 0.16, just under the inner wall's
    // 0.17 or so at that height.
    MeshPtr pot = Shapes::Lathe({{0.13f, 0.0f}, {0.18f, 0.26f}, {0.2f, 0.28f}, {0.2f, 0.32f}, {0.17f, 0.32f},
                                 {0.15f, 0.06f}, {0.0f, 0.06f}},
                                10);
    b.Add(*ContentArt::FacetedGradient(*pot, Color(0.7f, 0.35f, 0.2f), kTerracotta, 0.0f));
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.16f, 0.02f, 10)), Vec3(0, 0.29f, 0), Quat::identity, Vec3::one, kSoil);
    const Color petals[] = {kPink, kYellow, kPurple, kRed, kWhite};
    MeshPtr flower = Meshes::Flat(*Meshes::Icosphere(0.06f, 0));
    MeshPtr stalk = Meshes::Flat(*Shapes::Blade(0.3f, 0.05f, 10.0f, 3));
    for (int i = 0; i < 5; ++i) {
        // 1.256 radians is about 72 degrees, a fifth of a turn, and must agree with the 72 degrees
        // in the stalk's rotation. Another number of flowers needs both angles and the petals
        // array changed.
        const float a = 1.256f * static_cast<float>(i);
        const Vec3 base(std::sin(a) * 0.08f, 0.3f, std::cos(a) * 0.08f);
        b.Add(*stalk, base, Euler(12.0f, 72.0f * static_cast<float>(i), 0.0f), Vec3::one, kLeaf);
        // A 0.3 stalk leaning 12 degrees carries its tip about 0.06 outward and 0.29 up, so this
        // offset puts the flower on the tip. Change the lean or the length and the offset must
        // follow.
        b.Add(*flower, base + Vec3(std::sin(a) * 0.06f, 0.28f, std::cos(a) * 0.06f), Quat::identity, Vec3::one,
              petals[i]);
    }
    return Finish(b, 2);
}

MeshPtr HayBaleModel() {
    MeshBuilder b;
    b.Add(*Meshes::Flat(*Shapes::RoundedBox(Vec3(0.9f, 0.5f, 0.5f), 0.08f, 1)), Vec3(0, 0.25f, 0), Quat::identity,
          Vec3::one, kStraw);
    // The straps are 0.52 high and deep around a 0.5 bale, so they stand out by 0.01 on each side
    // instead of sharing its faces. They also reach 0.01 below the ground, which the bounds
    // include.
    for (float x : {-0.22f, 0.22f}) {
        b.Add(*Meshes::Box(Vec3(0.04f, 0.52f, 0.52f)), Vec3(x, 0.25f, 0), Quat::identity, Vec3::one,
              Color(0.75f, 0.55f, 0.25f));
    }
    return Finish(b, 3);
}

MeshPtr BenchModel() {
    MeshBuilder b;
    MeshPtr plank = Meshes::Flat(*Shapes::RoundedBox(Vec3(1.4f, 0.05f, 0.14f), 0.015f, 1));
    // Three planks 0.14 deep, 0.15 apart, leave gaps of 0.01. Only the middle one (i = 1) takes
    // kWood.
    for (int i = 0; i < 3; ++i) {
        b.Add(*plank, Vec3(0, 0.45f, -0.15f + 0.15f * static_cast<float>(i)), Quat::identity, Vec3::one,
              i % 2 ? kWood : Color(0.68f, 0.47f, 0.27f));
    }
    // The back planks share the -12 degree tilt and the z of the uprights below, so they stay in
    // line with them; change all of them together.
    for (int i = 0; i < 2; ++i) {
        b.Add(*plank, Vec3(0, 0.62f + 0.17f * static_cast<float>(i), 0.24f), Euler(-12.0f, 0, 0), Vec3::one, kWood);
    }
    MeshPtr leg = Meshes::Box(Vec3(0.07f, 0.45f, 0.07f));
    for (float x : {-0.6f, 0.6f}) {
        for (float z : {-0.17f, 0.17f}) b.Add(*leg, Vec3(x, 0.22f, z), Quat::identity, Vec3::one, kWoodDark);
        b.Add(*Meshes::Box(Vec3(0.07f, 0.5f, 0.07f)), Vec3(x, 0.68f, 0.24f), Euler(-12.0f, 0, 0), Vec3::one,
              kWoodDark);
    }
    return Finish(b, 4);
}

// The pole ends at 1.3 and the cap begins at 1.55. LanternLight fills the space between, so moving
// any of these heights means adjusting the other function too.
MeshPtr LanternModel() {
    MeshBuilder b;
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.04f, 1.3f, 6)), Vec3(0, 0.65f, 0), Quat::identity, Vec3::one,
          Color(0.25f, 0.25f, 0.3f));
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.14f, 0.06f, 6)), Vec3(0, 0.03f, 0), Quat::identity, Vec3::one,
          Color(0.25f, 0.25f, 0.3f));
    b.Add(*Meshes::Flat(*Meshes::Cone(0.2f, 0.14f, 6)), Vec3(0, 1.62f, 0), Quat::identity, Vec3::one,
          Color(0.2f, 0.2f, 0.26f));
    return Finish(b, 5);
}

// Kept apart from LanternModel because it is drawn with a glow material. It uses the same origin
// and spans y 1.29 to 1.55, from just inside the pole to the underside of the cap.
MeshPtr LanternLight() {
    MeshBuilder b;
    b.Add(*Meshes::Flat(*Shapes::RoundedBox(Vec3(0.2f, 0.26f, 0.2f), 0.03f, 1)), Vec3(0, 1.42f, 0), Quat::identity,
          Vec3::one, Color(1.0f, 0.9f, 0.55f));
    return b.Build();
}

MeshPtr BirdbathModel() {
    MeshBuilder b;
    MeshPtr stand = Shapes::Lathe({{0.22f, 0.0f}, {0.22f, 0.06f}, {0.08f, 0.15f}, {0.07f, 0.6f}, {0.12f, 0.7f},
                                   {0.38f, 0.78f}, {0.4f, 0.86f}, {0.34f, 0.86f}, {0.3f, 0.8f}, {0.0f, 0.8f}},
                                  10);
    b.Add(*ContentArt::FacetedGradient(*stand, kStoneDark, kStone, 0.0f));
    // The bowl's inner wall runs from radius 0.3 at height 0.8 to 0.34 at 0.86, so at 0.83 it is
    // 0.32 wide: exactly the water's radius.
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.32f, 0.02f, 10)), Vec3(0, 0.83f, 0), Quat::identity, Vec3::one, kWater);
    return Finish(b, 6);
}

MeshPtr GnomeModel() {
    MeshBuilder b;
    b.Add(*Meshes::Flat(*Shapes::Lathe({{0.16f, 0.0f}, {0.15f, 0.2f}, {0.1f, 0.32f}, {0.0f, 0.34f}}, 8)), Vec3::zero,
          Quat::identity, Vec3::one, kBlue);
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.09f, 1)), Vec3(0, 0.38f, 0), Quat::identity, Vec3::one,
          Color(1.0f, 0.8f, 0.68f));
    // The gnome faces -z: the tilt lays the beard's cone forward and slightly down, below the nose
    // at z = -0.09.
    b.Add(*Meshes::Flat(*Meshes::Cone(0.1f, 0.2f, 7)), Vec3(0, 0.3f, -0.06f), Euler(-100.0f, 0, 0), Vec3::one, kWhite);
    b.Add(*Meshes::Flat(*Meshes::Cone(0.11f, 0.26f, 7)), Vec3(0, 0.54f, 0.01f), Euler(10.0f, 0, 0), Vec3::one, kRed);
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.025f, 0)), Vec3(0, 0.38f, -0.09f), Quat::identity, Vec3::one,
          Color(0.95f, 0.55f, 0.5f));
    // Half a metre of cheer: the whole gnome drawn at 1.6 times the parts' sizes.
    MeshPtr mesh = Finish(b, 7);
    for (Vec3& p : mesh->positions) p = p * 1.6f;
    // The collider and the held copy's scale are both taken from these bounds, so they must be
    // recomputed after the points move. Scaling about the origin keeps the feet on the ground.
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr ScarecrowModel() {
    MeshBuilder b;
    b.Add(*Meshes::Box(Vec3(0.08f, 1.7f, 0.08f)), Vec3(0, 0.85f, 0), Quat::identity, Vec3::one, kWoodDark);
    b.Add(*Meshes::Box(Vec3(1.1f, 0.07f, 0.07f)), Vec3(0, 1.25f, 0), Quat::identity, Vec3::one, kWoodDark);
    b.Add(*Meshes::Flat(*Shapes::RoundedBox(Vec3(0.45f, 0.55f, 0.22f), 0.05f, 1)), Vec3(0, 1.05f, 0), Quat::identity,
          Vec3::one, Color(0.3f, 0.5f, 0.85f));
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.16f, 1)), Vec3(0, 1.5f, 0), Quat::identity, Vec3::one, kStraw);
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.26f, 0.03f, 8)), Vec3(0, 1.62f, 0), Quat::identity, Vec3::one, kWood);
    b.Add(*Meshes::Flat(*Meshes::Cone(0.15f, 0.2f, 8)), Vec3(0, 1.72f, 0), Quat::identity, Vec3::one, kWood);
    MeshPtr tuft = Meshes::Flat(*Shapes::Blade(0.16f, 0.05f, 0.0f, 2));
    for (float side : {-1.0f, 1.0f}) {
        // The crossbar is 1.1 wide, so the tufts sit at its ends. Turning by -100 degrees at +x
        // and by +100 at -x points each one outward and a little down.
        b.Add(*tuft, Vec3(side * 0.55f, 1.25f, 0), Euler(0, 0, side * -100.0f), Vec3::one, kStraw);
    }
    return Finish(b, 8);
}

MeshPtr FountainModel() {
    MeshBuilder b;
    MeshPtr basin = Shapes::Lathe({{0.9f, 0.0f}, {0.95f, 0.35f}, {0.85f, 0.35f}, {0.8f, 0.1f}, {0.0f, 0.1f}}, 14);
    b.Add(*ContentArt::FacetedGradient(*basin, kStoneDark, kStone, 0.0f));
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.82f, 0.02f, 14)), Vec3(0, 0.28f, 0), Quat::identity, Vec3::one, kWater);
    // The profile starts at 0.1, the height of the basin's floor, so the column stands on that
    // floor and rises through the water.
    MeshPtr column = Shapes::Lathe({{0.14f, 0.1f}, {0.1f, 0.8f}, {0.42f, 0.9f}, {0.44f, 0.98f}, {0.38f, 0.98f},
                                    {0.0f, 0.94f}},
                                   10);
    b.Add(*ContentArt::FacetedGradient(*column, kStoneDark, kStone, 0.0f));
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.36f, 0.02f, 10)), Vec3(0, 0.96f, 0), Quat::identity, Vec3::one, kWater);
    b.Add(*Meshes::Flat(*Meshes::Cone(0.08f, 0.35f, 6)), Vec3(0, 1.14f, 0), Quat::identity, Vec3::one,
          Color(0.7f, 0.9f, 1.0f));
    return Finish(b, 9);
}

// The pillars are 0.3 tall and stand at x = -1 and 1, matching the radius of ArchRainbow's ring
// and the height it is lifted by. Change them together or the arch no longer meets its pillars.
MeshPtr ArchPillars() {
    MeshBuilder b;
    MeshPtr pillar = Meshes::Flat(*Shapes::RoundedBox(Vec3(0.2f, 0.3f, 0.3f), 0.04f, 1));
    for (float x : {-1.0f, 1.0f}) b.Add(*pillar, Vec3(x, 0.15f, 0), Quat::identity, Vec3::one, kWhite);
    return Finish(b, 10);
}

MeshPtr ArchRainbow() {
    MeshPtr ring = Meshes::Flat(*Shapes::Torus(1.0f, 0.12f, 20, 6));
    ContentArt::PaintRainbow(*ring, 0.8f, 1.0f);
    MeshBuilder b;
    // The ring stands upright in x-y on the pillars; only its upper half is kept: an arch.
    b.Add(*ring, Vec3(0, 0.3f, 0), Euler(90.0f, 0, 0));
    MeshPtr arch = b.Build();
    std::vector<uint32_t> kept;
    // Whole triangles are kept or dropped by the mean height of their corners; none is cut.
    // Corners at 0.3, 0.2 and 0.1 average 0.2 and go, while 0.32, 0.32 and 0.2 average 0.28 and
    // stay. The limit lies 0.05 under the ring's centre at 0.3, so rounding cannot drop triangles
    // that lie right at the centre height.
    for (size_t t = 0; t + 2 < arch->indices.size(); t += 3) {
        float y = 0.0f;
        for (int k = 0; k < 3; ++k) y += arch->positions[arch->indices[t + k]].y / 3.0f;
        if (y >= 0.25f) kept.insert(kept.end(), arch->indices.begin() + t, arch->indices.begin() + t + 3);
    }
    arch->indices = std::move(kept);
    return Meshes::Flat(*arch);  // drops the vertices of the cut half, so the bounds fit the arch
}

// Made on the first call and kept until the program ends. The template builders hold pointers to
// its elements, so the list must stay static and unchanged.
const std::vector<DecorKind>& Decorations() {
    static const std::vector<DecorKind> kinds = {
        {"Wooden Fence", kWood, 0.45f, FenceModel, nullptr},
        {"Flower Pot", kTerracotta, 0.4f, FlowerPotModel, nullptr},
        {"Hay Bale", kStraw, 0.6f, HayBaleModel, nullptr},
        {"Bench", kWood, 0.8f, BenchModel, nullptr},
        {"Lantern", Color(1.0f, 0.85f, 0.4f), 0.35f, LanternModel, LanternLight, Color(1.0f, 0.85f, 0.45f)},
        {"Birdbath", kStone, 0.5f, BirdbathModel, nullptr},
        {"Garden Gnome", kRed, 0.3f, GnomeModel, nullptr},
        {"Scarecrow", kStraw, 0.6f, ScarecrowModel, nullptr},
        {"Fountain", kWater, 1.0f, FountainModel, nullptr},
        {"Rainbow Arch", kPink, 1.1f, ArchPillars, ArchRainbow, Color::white},
    };
    return kinds;
}

// The first mesh must exist; the second may be null. The glowing part has to count: the arch's
// pillars are only 0.3 tall, while its ring rises to about 1.4.
Bounds Around(const MeshPtr& a, const MeshPtr& b) {
    Bounds box = a->bounds;
    if (b) box.Encapsulate(b->bounds);
    return box;
}

void BuildDecoration(const DecorKind& kind, GameObject& root) {
    // The held copy uses the same cache key, so both templates ask for one shared mesh; do not
    // alter it for just one of them.
    MeshPtr main = ContentArt::Cached(std::string("Decor/") + kind.id, kind.model);
    MeshPtr glow = kind.glowPart ? ContentArt::Cached(std::string("Decor/") + kind.id + "/Glow", kind.glowPart) : nullptr;
    root.AddComponent<PlantZone>().radius = kind.zoneRadius;
    root.AddComponent<Decor>().ItemId = kind.id;
    const Bounds box = Around(main, glow);
    BoxCollider& collider = root.AddComponent<BoxCollider>();
    // Models stand on the origin, so the box has to be raised to their middle: the 0.8 tall fence
    // gets a centre at y = 0.4.
    collider.SetCenter(box.center);
    collider.SetSize(box.size());
    ContentArt::AddModel(root, "Model", main, ContentArt::Painted());
    if (glow) ContentArt::AddModel(root, "Glow", glow, ContentArt::Glow(kind.glowColor, 0.6f));
}

// Adds models only: no collider, PlantZone or Decor, so the copy in the hand takes up no garden
// space.
void BuildHeldDecoration(const DecorKind& kind, GameObject& root) {
    // A hand-sized copy (about 0.3 units across), held by its middle.
    MeshPtr main = ContentArt::Cached(std::string("Decor/") + kind.id, kind.model);
    MeshPtr glow = kind.glowPart ? ContentArt::Cached(std::string("Decor/") + kind.id + "/Glow", kind.glowPart) : nullptr;
    const Bounds box = Around(main, glow);
    const Vec3 size = box.size();
    // The longest side becomes 0.3: the fence, 1.2 wide, gets k = 0.25. The 0.01 entry keeps the
    // division from reaching zero if a mesh has no extent.
    const float k = 0.3f / std::max({size.x, size.y, size.z, 0.01f});
    // Scaling moves the box's centre to center * k, and this offset brings it back to the hand's
    // point. For the fence, 0.4 high at its middle, that is -0.1 in y.
    const Vec3 offset = box.center * -k;
    ContentArt::AddModel(root, "Model", main, ContentArt::Painted(), offset, Quat::identity, Vec3(k, k, k));
    if (glow) {
        // Needs the same offset and scale as the painted part, both taken from the combined box,
        // or the two would drift apart.
        ContentArt::AddModel(root, "Glow", glow, ContentArt::Glow(kind.glowColor, 0.6f), offset, Quat::identity,
                             Vec3(k, k, k));
    }
}

}  // namespace

void AddDecorTemplates(ContentSet& set) {
    for (const DecorKind& kind : Decorations()) {
        // A pointer to the list's own element, not to a copy, because the builders can run after
        // this loop has ended.
        const DecorKind* k = &kind;
        set.Add(kind.id, [k](GameObject& root) { BuildDecoration(*k, root); });
        set.Add(std::string("Held ") + kind.id, [k](GameObject& root) { BuildHeldDecoration(*k, root); });
        // The id appears twice: first as the item's id, then as the template to picture, which is
        // the full-size one and not the held copy.
        set.AddIcon(kind.id, kind.id, kind.iconColor, IconShape::Decoration);
    }
}

}  // namespace verdant
