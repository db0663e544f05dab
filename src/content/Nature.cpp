// Trees, stones, bushes, flowers and grass: a few shared variants per kind, each placed with a
// seeded turn and size.
#include "content/GameLayers.h"
#include "content/PropKit.h"
#include "content/PropLibrary.h"
#include "content/PropPalette.h"
#include "content/WorldProps.h"

#include "platform/physics/Collider.h"
#include "platform/procedural/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace verdant::WorldProps {

using namespace PropPalette;
using PropKit::Dice;

namespace {

constexpr int kTreeVariants = 3;
constexpr int kStoneVariants = 3;
constexpr int kBushVariants = 3;
constexpr int kTuftVariants = 3;

// A lumpy faceted blob painted from a darker underside to a lighter top, added at c scaled by stretch.
void Lump(MeshBuilder& b, Vec3 c, float radius, uint32_t seed, Color bottom, Color top, Vec3 stretch = Vec3::one,
          float lumpiness = 0.22f) {
    MeshPtr blob = Shapes::Blob(radius, seed, lumpiness, 1, true);
    Meshes::PaintGradient(*blob, bottom, top);
    b.Add(*blob, c, Quat::identity, stretch);
}

// One round lump of a tree's crown, in the tree's own space: drawn as a blob, and the shape that
// keeps the camera out of the crown.
struct CrownLump {
    Vec3 centre;
    float radius;
    Vec3 stretch = Vec3::one;
    uint32_t seed = 1;
    Color bottom, top;
};

struct OakShape {
    float trunkHeight;
    std::vector<CrownLump> crown;
};

OakShape OakLayout(int variant) {
    Dice dice(101 + static_cast<uint32_t>(variant));
    OakShape shape;
    shape.trunkHeight = 2.0f + 0.3f * static_cast<float>(variant);
    float top = shape.trunkHeight + 0.9f;
    shape.crown.push_back({Vec3(0, top, 0), 1.45f, Vec3(1.0f, 0.9f, 1.0f), 11u + static_cast<uint32_t>(variant), kLeaf,
                           kLeafLight});
    for (int i = 0; i < 3; ++i) {
        float a = (static_cast<float>(i) * 120.0f + dice.Range(0.0f, 60.0f)) * kDeg2Rad;
        float r = dice.Range(0.8f, 1.0f);
        // The size is rolled before the height, as the crowns have always been drawn.
        const float size = dice.Range(0.8f, 1.05f);
        Vec3 c(r * std::cos(a), top + dice.Range(-0.6f, 0.1f), r * std::sin(a));
        shape.crown.push_back({c, size, Vec3::one, static_cast<uint32_t>(23 + variant * 7 + i),
                               PropKit::Shade(kLeaf, 0.85f), kLeaf});
    }
    return shape;
}

// The crown colours shade toward the bottom so the round shapes read in flat sunlight.
MeshPtr OakMesh(int variant) {
    const OakShape shape = OakLayout(variant);
    MeshBuilder b;
    float trunkHeight = shape.trunkHeight;
    PropKit::Cylinder(b, Vec3(0, trunkHeight * 0.5f, 0), 0.24f, trunkHeight, 6, kTrunk);
    // A branch stub toward the side for a less lollipop-like silhouette.
    PropKit::Cylinder(b, Vec3(0.3f, trunkHeight * 0.8f, 0), 0.09f, 0.9f, 5, kTrunk, Euler(0, 0, -45.0f));
    for (const CrownLump& lump : shape.crown) Lump(b, lump.centre, lump.radius, lump.seed, lump.bottom, lump.top, lump.stretch);
    return PropKit::Finish(b, "Oak", 0.05f, 5 + variant);
}

// One cone of a pine's tiers: its base radius, height, the height of its base and its turn.
struct PineTier {
    float radius, height, base, yaw;
};

struct PineShape {
    float trunkHeight;
    std::vector<PineTier> tiers;
};

PineShape PineLayout(int variant) {
    Dice dice(201 + static_cast<uint32_t>(variant));
    PineShape shape;
    shape.trunkHeight = 1.3f;
    int tiers = 3 + (variant == 2 ? 1 : 0);
    float y = shape.trunkHeight - 0.2f;
    float radius = 1.7f + 0.15f * static_cast<float>(variant);
    for (int i = 0; i < tiers; ++i) {
        float h = 1.9f - 0.15f * static_cast<float>(i);
        shape.tiers.push_back({radius, h, y, dice.Range(0.0f, 45.0f)});
        y += h * 0.55f;
        radius *= 0.74f;
    }
    return shape;
}

MeshPtr PineMesh(int variant) {
    const PineShape shape = PineLayout(variant);
    MeshBuilder b;
    PropKit::Cylinder(b, Vec3(0, shape.trunkHeight * 0.5f, 0), 0.22f, shape.trunkHeight, 6, kTrunk);
    for (const PineTier& tier : shape.tiers) {
        MeshPtr cone = Meshes::Flat(*Meshes::Cone(tier.radius, tier.height, 8));
        Meshes::PaintGradient(*cone, PropKit::Shade(kPine, 0.85f), kPineLight);
        b.Add(*cone, Vec3(0, tier.base + tier.height * 0.5f, 0), Euler(0, tier.yaw, 0));
    }
    return PropKit::Finish(b, "Pine", 0.05f, 9 + variant);
}

struct BlossomShape {
    float trunkHeight;
    std::vector<CrownLump> crown;
};

// The dice go on to place the apples: the caller keeps rolling the same dice after the crown.
BlossomShape BlossomLayout(int variant, Dice& dice) {
    BlossomShape shape;
    shape.trunkHeight = 1.8f + 0.2f * static_cast<float>(variant);
    float top = shape.trunkHeight + 0.8f;
    shape.crown.push_back({Vec3(0, top, 0), 1.3f, Vec3(1.15f, 0.85f, 1.1f), 41u + static_cast<uint32_t>(variant),
                           kBlossom, kBlossomLight});
    // z before x, as the crowns have always been drawn.
    const float z = dice.Range(-0.4f, 0.4f);
    const float x = dice.Range(-0.5f, 0.5f);
    shape.crown.push_back({Vec3(x, top + 0.55f, z), 0.85f, Vec3::one, 47u + static_cast<uint32_t>(variant), kBlossom,
                           kBlossomLight});
    return shape;
}

MeshPtr BlossomMesh(int variant) {
    Dice dice(301 + static_cast<uint32_t>(variant));
    MeshBuilder b;
    const BlossomShape shape = BlossomLayout(variant, dice);
    float trunkHeight = shape.trunkHeight;
    PropKit::Cylinder(b, Vec3(0.05f, trunkHeight * 0.5f, 0), 0.21f, trunkHeight, 6, kTrunk, Euler(0, 0, -4.0f));
    float top = trunkHeight + 0.8f;
    for (const CrownLump& lump : shape.crown) Lump(b, lump.centre, lump.radius, lump.seed, lump.bottom, lump.top, lump.stretch);
    // Apples on the crown's surface, mostly on the sides where they are seen.
    for (int i = 0; i < 7; ++i) {
        float a = dice.Range(0.0f, 2.0f * kPi);
        float up = dice.Range(-0.35f, 0.45f);
        // On the stretched crown's surface and a little proud of its lumps.
        Vec3 dir = Vec3(std::cos(a), up, std::sin(a)).Normalized();
        Vec3 onCrown = glm::vec3(dir) * glm::vec3(1.15f, 0.85f, 1.1f) * (1.3f * 1.12f);
        PropKit::Ball(b, glm::vec3(0, top, 0) + glm::vec3(onCrown), 0.16f, kApple);
    }
    return PropKit::Finish(b, "Blossom", 0.04f, 13 + variant);
}

// The balls that keep the camera out of a crown, in the tree's own space. A round lump is its own
// ball (as wide as the lump, no lower than it hangs); a pine's cone gets the ball in its lower part,
// where it is widest.
struct CrownBall {
    Vec3 centre;
    float radius;
};

std::vector<CrownBall> CrownBalls(TreeKind kind, int variant) {
    std::vector<CrownBall> balls;
    auto fromLumps = [&balls](const std::vector<CrownLump>& lumps) {
        for (const CrownLump& lump : lumps) {
            const float r = lump.radius * 0.5f * (lump.stretch.x + lump.stretch.z);
            // Flattened lumps: the ball sits higher so that it hangs no lower than the leaves.
            const float lift = std::max(0.0f, r - lump.radius * lump.stretch.y);
            balls.push_back({Vec3(glm::vec3(lump.centre) + glm::vec3(0.0f, lift, 0.0f)), r});
        }
    };
    switch (kind) {
        case TreeKind::Oak:
            fromLumps(OakLayout(variant).crown);
            break;
        case TreeKind::Blossom: {
            Dice dice(301 + static_cast<uint32_t>(variant));
            fromLumps(BlossomLayout(variant, dice).crown);
            break;
        }
        case TreeKind::Pine:
            for (const PineTier& tier : PineLayout(variant).tiers) {
                // As wide as the cone where the ball's middle is, and hanging hardly below its rim.
                const float r = tier.radius * 0.55f;
                balls.push_back({Vec3(0.0f, tier.base + r * 0.9f, 0.0f), r});
            }
            break;
    }
    return balls;
}

// The crown as triggers on the camera's own layer: walked under, never tapped, only the camera's
// check sees them. The navigation surface is made of its own markers, so it does not change.
void AddCrown(GameObject& tree, TreeKind kind, int variant) {
    GameObject& crown = GameObject::Create("Crown", &tree.transform());
    crown.SetLayer(GameLayers::kCameraOnly);
    for (const CrownBall& ball : CrownBalls(kind, variant)) {
        SphereCollider& shape = crown.AddComponent<SphereCollider>();
        shape.SetCenter(ball.centre);
        shape.SetRadius(ball.radius);
        shape.SetTrigger(true);
    }
}

MeshPtr StoneMesh(StoneSize size, int variant) {
    Dice dice(401 + static_cast<uint32_t>(variant) + (size == StoneSize::Big ? 50u : 0u));
    MeshBuilder b;
    if (size == StoneSize::Small) {
        Lump(b, Vec3(0, 0.2f, 0), 0.45f, 61 + variant, kStoneDark, kStone, Vec3(1.0f, 0.62f, 0.85f), 0.3f);
        Lump(b, Vec3(0.45f, 0.08f, 0.2f), 0.16f, 67 + variant, kStoneDark, kRockLight, Vec3(1.0f, 0.7f, 1.0f), 0.3f);
    } else {
        Lump(b, Vec3(0, 0.85f, 0), 1.3f, 71 + variant, kStoneDark, kStone, Vec3(1.15f, 0.78f, 1.0f), 0.28f);
        Lump(b, Vec3(dice.Range(0.9f, 1.2f), 0.35f, dice.Range(-0.5f, 0.5f)), 0.6f, 79 + variant, kStoneDark, kRockLight,
             Vec3(1.0f, 0.75f, 1.0f), 0.3f);
    }
    return PropKit::Finish(b, size == StoneSize::Small ? "SmallStone" : "BigStone", 0.07f, 17 + variant);
}

MeshPtr BushMesh(int variant) {
    Dice dice(501 + static_cast<uint32_t>(variant));
    MeshBuilder b;
    Lump(b, Vec3(0, 0.5f, 0), 0.72f, 81 + variant, kBushDark, kBush, Vec3(1.0f, 0.85f, 1.0f));
    for (int i = 0; i < 2; ++i) {
        float a = dice.Range(0.0f, 2.0f * kPi);
        Lump(b, Vec3(0.55f * std::cos(a), 0.38f, 0.55f * std::sin(a)), dice.Range(0.45f, 0.55f), 87 + variant * 3 + i,
             kBushDark, kBush);
    }
    // A few little blooms so bushes are not just green lumps.
    Color bloom = kFlowers[variant % 6];
    for (int i = 0; i < 5; ++i) {
        float a = dice.Range(0.0f, 2.0f * kPi);
        Vec3 dir = Vec3(std::cos(a), dice.Range(0.1f, 0.8f), std::sin(a)).Normalized();
        PropKit::Ball(b, glm::vec3(0, 0.5f, 0) + glm::vec3(dir) * 0.72f, 0.08f, bloom);
    }
    return PropKit::Finish(b, "Bush", 0.05f, 21 + variant);
}

MeshPtr FlowerPatchMesh(int colour) {
    Dice dice(601 + static_cast<uint32_t>(colour));
    MeshBuilder b;
    Color petals = kFlowers[colour];
    MeshPtr leaf = Shapes::Blade(0.28f, 0.09f, 25.0f, 2);
    for (int i = 0; i < 7; ++i) {
        float a = dice.Range(0.0f, 2.0f * kPi), r = dice.Range(0.0f, 0.55f);
        Vec3 at(r * std::cos(a), 0.0f, r * std::sin(a));
        float h = dice.Range(0.3f, 0.5f);
        PropKit::Box(b, glm::vec3(at) + glm::vec3(0, h * 0.5f, 0), Vec3(0.035f, h, 0.035f), kStem);
        b.Add(*leaf, at, Euler(0, dice.Range(0.0f, 360.0f), 0), Vec3::one, kStem);
        Quat tilt = Euler(dice.Range(-15.0f, 15.0f), dice.Range(0.0f, 360.0f), 0);
        PropKit::Cylinder(b, glm::vec3(at) + glm::vec3(0, h, 0), 0.12f, 0.04f, 5, petals, tilt);
        PropKit::Box(b, glm::vec3(at) + glm::vec3(0, h + 0.03f, 0), Vec3(0.07f, 0.04f, 0.07f), kFlowerCentre, tilt);
    }
    return PropKit::Finish(b, "FlowerPatch", 0.05f, 25 + colour);
}

MeshPtr TuftMesh(int variant) {
    Dice dice(701 + static_cast<uint32_t>(variant));
    MeshBuilder b;
    int blades = 5 + variant;
    for (int i = 0; i < blades; ++i) {
        float a = dice.Range(0.0f, 2.0f * kPi), r = dice.Range(0.0f, 0.12f);
        MeshPtr blade = Shapes::Blade(dice.Range(0.35f, 0.6f), 0.09f, dice.Range(10.0f, 35.0f), 3);
        Meshes::PaintGradient(*blade, kGrassDark, PropKit::Shade(kGrassLight, 1.12f));
        b.Add(*blade, Vec3(r * std::cos(a), 0.0f, r * std::sin(a)), Euler(dice.Range(-12.0f, 12.0f), dice.Range(0.0f, 360.0f), 0));
    }
    return PropKit::Finish(b, "GrassTuft", 0.0f);
}

// A root at position turned and sized by the seed, drawing mesh.
GameObject& Placed(std::string_view name, Vec3 position, Transform* parent, Dice& dice, MeshPtr mesh, float minScale,
                   float maxScale) {
    GameObject& go = PropKit::MakeObject(name, parent, position, dice.Range(0.0f, 360.0f));
    float s = dice.Range(minScale, maxScale);
    go.transform().SetLocalScale(Vec3(s, s, s));
    PropKit::Draw(go, std::move(mesh));
    return go;
}

}  // namespace

GameObject& BuildTree(TreeKind kind, Vec3 position, uint32_t seed, Transform* parent) {
    Dice dice(seed);
    int variant = dice.Index(kTreeVariants);
    PropLibrary& library = PropLibrary::Get();
    MeshPtr mesh;
    const char* name = "Tree";
    switch (kind) {
        case TreeKind::Oak:
            mesh = library.GetMesh("Oak " + std::to_string(variant), [variant] { return OakMesh(variant); });
            name = "Oak";
            break;
        case TreeKind::Pine:
            mesh = library.GetMesh("Pine " + std::to_string(variant), [variant] { return PineMesh(variant); });
            name = "Pine";
            break;
        case TreeKind::Blossom:
            mesh = library.GetMesh("Blossom " + std::to_string(variant), [variant] { return BlossomMesh(variant); });
            name = "Blossom";
            break;
    }
    GameObject& tree = Placed(std::string(name) + " " + std::to_string(seed), position, parent, dice, mesh, 1.2f, 1.5f);
    // Only the trunk stops the player; the crown is up where it is walked under.
    float trunkTop = kind == TreeKind::Pine ? 2.2f : 2.4f;
    PropKit::Solid(tree, Vec3(0.0f, trunkTop * 0.5f, 0.0f), Vec3(0.5f, trunkTop, 0.5f));
    AddCrown(tree, kind, variant);
    return tree;
}

GameObject& BuildStone(StoneSize size, Vec3 position, uint32_t seed, Transform* parent) {
    Dice dice(seed);
    int variant = dice.Index(kStoneVariants);
    std::string key = std::string(size == StoneSize::Small ? "SmallStone " : "BigStone ") + std::to_string(variant);
    MeshPtr mesh = PropLibrary::Get().GetMesh(key, [size, variant] { return StoneMesh(size, variant); });
    std::string name = std::string(size == StoneSize::Small ? "Stone " : "Boulder ") + std::to_string(seed);
    GameObject& stone = Placed(name, position, parent, dice, mesh, 0.9f, 1.1f);
    // The box inside the lumps' bounds: what sticks out past it is a few centimetres of rounded rock.
    Bounds b = mesh->bounds;
    Vec3 extent(b.size().x * 0.85f, b.max().y * 0.92f, b.size().z * 0.85f);
    PropKit::Solid(stone, Vec3(b.center.x, extent.y * 0.5f, b.center.z), extent);
    return stone;
}

GameObject& BuildBush(Vec3 position, uint32_t seed, Transform* parent) {
    Dice dice(seed);
    int variant = dice.Index(kBushVariants);
    MeshPtr mesh = PropLibrary::Get().GetMesh("Bush " + std::to_string(variant), [variant] { return BushMesh(variant); });
    return Placed("Bush", position, parent, dice, mesh, 0.85f, 1.2f);
}

GameObject& BuildFlowerPatch(Vec3 position, uint32_t seed, Transform* parent) {
    Dice dice(seed);
    int colour = dice.Index(static_cast<int>(std::size(kFlowers)));
    MeshPtr mesh =
        PropLibrary::Get().GetMesh("Flowers " + std::to_string(colour), [colour] { return FlowerPatchMesh(colour); });
    GameObject& patch = Placed("Flowers", position, parent, dice, mesh, 0.9f, 1.15f);
    patch.GetComponent<MeshRenderer>()->castShadows = false;
    return patch;
}

GameObject& BuildGrassTuft(Vec3 position, uint32_t seed, Transform* parent) {
    Dice dice(seed);
    int variant = dice.Index(kTuftVariants);
    MeshPtr mesh = PropLibrary::Get().GetMesh("Tuft " + std::to_string(variant), [variant] { return TuftMesh(variant); });
    GameObject& tuft = Placed("Grass", position, parent, dice, mesh, 0.8f, 1.3f);
    tuft.GetComponent<MeshRenderer>()->castShadows = false;
    return tuft;
}

}  // namespace verdant::WorldProps
