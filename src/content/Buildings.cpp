// The market stalls: the seed shop, the sell counter, the tool shop and the decoration shop. One
// frame (deck, plank walls, counter, striped awning, sign board) in each shop's colour, dressed with
// that shop's goods, merged into one mesh per kind; the solid parts are invisible boxes of their own.
#include "content/PropKit.h"
#include "content/PropLibrary.h"
#include "content/PropPalette.h"
#include "content/WorldProps.h"

#include "platform/physics/Collider.h"
#include "platform/procedural/Shapes.h"

#include <cmath>
#include <string>

namespace verdant::WorldProps {

using namespace PropPalette;
using PropKit::Dice;

namespace {

constexpr float kWidth = 5.0f;          // along x
constexpr float kDepth = 3.0f;          // along z; the counter side is +z
constexpr float kCounterHeight = 1.05f;
constexpr float kCounterZ = kDepth * 0.5f - 0.45f;
constexpr float kSolidHeight = 2.6f;    // the solid boxes reach up to the awning: no jumping in over the counter
constexpr float kApproachDistance = 2.0f;

Color AwningColour(StallKind kind) {
    switch (kind) {
        case StallKind::Seeds: return kSeedsAwning;
        case StallKind::Sell: return kSellAwning;
        case StallKind::Tools: return kToolsAwning;
        case StallKind::Decor: return kDecorAwning;
    }
    return kSeedsAwning;
}

const char* StallName(StallKind kind) {
    switch (kind) {
        case StallKind::Seeds: return "SeedShop";
        case StallKind::Sell: return "SellCounter";
        case StallKind::Tools: return "ToolShop";
        case StallKind::Decor: return "DecorShop";
    }
    return "Stall";
}

void Frame(MeshBuilder& b, Color colour) {
    const float hw = kWidth * 0.5f, hd = kDepth * 0.5f;
    PropKit::Box(b, Vec3(0, 0.08f, 0), Vec3(kWidth + 0.2f, 0.16f, kDepth + 0.2f), kWoodDark);
    // Back wall of vertical planks in two shades, on a dark backing that fills the gaps.
    PropKit::Box(b, Vec3(0, 1.41f, -hd + 0.03f), Vec3(kWidth - 0.04f, 2.5f, 0.04f), kWoodDark);
    const int planks = 8;
    for (int i = 0; i < planks; ++i) {
        float w = kWidth / planks;
        PropKit::Box(b, Vec3(-hw + w * (static_cast<float>(i) + 0.5f), 1.41f, -hd + 0.08f), Vec3(w - 0.02f, 2.5f, 0.12f),
                     i % 2 ? kWood : kWoodLight);
    }
    // Side walls up to the counter, horizontal boards.
    for (float sx : {-1.0f, 1.0f}) {
        for (int i = 0; i < 3; ++i) {
            PropKit::Box(b, Vec3(sx * (hw - 0.06f), 0.33f + 0.31f * static_cast<float>(i), -0.1f),
                         Vec3(0.1f, 0.29f, kDepth - 0.3f), i % 2 ? kWood : kWoodLight);
        }
    }
    // Corner posts: the back ones taller, so the awning slopes toward the customer.
    for (float sx : {-1.0f, 1.0f}) {
        PropKit::Box(b, Vec3(sx * (hw - 0.08f), 1.38f, hd - 0.1f), Vec3(0.16f, 2.45f, 0.16f), kWoodDark);
        PropKit::Box(b, Vec3(sx * (hw - 0.08f), 1.58f, -hd + 0.1f), Vec3(0.16f, 2.85f, 0.16f), kWoodDark);
    }
    // The counter: a wooden body with a panel in the shop's colour and a light top.
    PropKit::Box(b, Vec3(0, 0.16f + (kCounterHeight - 0.16f) * 0.5f, kCounterZ), Vec3(kWidth - 0.3f, kCounterHeight - 0.16f, 0.7f),
                 kWood);
    PropKit::Box(b, Vec3(0, 0.6f, kCounterZ + 0.36f), Vec3(kWidth - 0.7f, 0.6f, 0.04f), kAwningStripe);
    PropKit::Box(b, Vec3(0, 0.6f, kCounterZ + 0.375f), Vec3(kWidth - 0.9f, 0.45f, 0.04f), colour);
    PropKit::Box(b, Vec3(0, kCounterHeight + 0.04f, kCounterZ + 0.02f), Vec3(kWidth - 0.1f, 0.08f, 0.9f), kWoodLight);

    // The awning: stripes from the back (3.0 m) down to past the counter (2.6 m).
    const float backY = 3.0f, frontY = 2.6f, backZ = -hd, frontZ = hd + 0.6f;
    const float run = frontZ - backZ, drop = backY - frontY;
    const float slope = std::atan2(drop, run) * kRad2Deg;
    const float length = std::sqrt(run * run + drop * drop);
    const int stripes = 8;
    const float awningWidth = kWidth + 0.4f, stripe = awningWidth / stripes;
    for (int i = 0; i < stripes; ++i) {
        float x = -awningWidth * 0.5f + stripe * (static_cast<float>(i) + 0.5f);
        PropKit::Box(b, Vec3(x, (backY + frontY) * 0.5f + 0.05f, (backZ + frontZ) * 0.5f), Vec3(stripe, 0.07f, length),
                     i % 2 ? kAwningStripe : colour, Euler(slope, 0, 0));
        // The valance: a band and a scallop hanging from the front edge.
        Color c = i % 2 ? kAwningStripe : colour;
        PropKit::Box(b, Vec3(x, frontY - 0.05f, frontZ + 0.02f), Vec3(stripe, 0.2f, 0.05f), c);
        b.Add(*Meshes::Flat(*Meshes::Cylinder(stripe * 0.5f, 0.05f, 8)), Vec3(x, frontY - 0.15f, frontZ + 0.02f),
              Euler(90.0f, 0, 0), Vec3(1.0f, 1.0f, 0.42f), c);
    }

    // The sign's two posts above the awning's back edge (the board is drawn on its own, see SignBoardMesh).
    // They stop under the text, which turns toward the camera and would pass behind a taller post.
    for (float sx : {-1.2f, 1.2f}) PropKit::Box(b, Vec3(sx, 3.13f, -hd + 0.1f), Vec3(0.12f, 0.36f, 0.12f), kWoodDark);
}

// The sign board, framed in the shop's colour, centred on its own origin.
MeshPtr SignBoardMesh(StallKind kind) {
    MeshBuilder b;
    PropKit::RoundBox(b, Vec3(0, 0, 0), Vec3(3.4f, 1.1f, 0.14f), 0.06f, AwningColour(kind));
    PropKit::RoundBox(b, Vec3(0, 0, 0.03f), Vec3(3.15f, 0.88f, 0.14f), 0.05f, kSignBoard);
    return PropKit::Finish(b, "StallSign", 0.0f);
}

// A small terracotta pot with a plant: its lathe profile and a few leaves or a bloom.
void Pot(MeshBuilder& b, Vec3 at, Color top, bool bloom) {
    MeshPtr pot = Shapes::Lathe({{0.0f, 0.0f}, {0.11f, 0.0f}, {0.14f, 0.2f}, {0.16f, 0.22f}, {0.16f, 0.25f}, {0.0f, 0.25f}}, 7);
    b.Add(*Meshes::Flat(*pot), at, Quat::identity, Vec3::one, kTerracotta);
    if (bloom) {
        PropKit::Box(b, glm::vec3(at) + glm::vec3(0, 0.35f, 0), Vec3(0.03f, 0.22f, 0.03f), kStem);
        PropKit::Ball(b, glm::vec3(at) + glm::vec3(0, 0.48f, 0), 0.11f, top);
        PropKit::Ball(b, glm::vec3(at) + glm::vec3(0, 0.5f, 0), 0.05f, kFlowerCentre);
    } else {
        for (int i = 0; i < 3; ++i) {
            PropKit::Ball(b, glm::vec3(at) + glm::vec3(0.06f * std::cos(i * 2.1f), 0.32f + 0.04f * i, 0.06f * std::sin(i * 2.1f)),
                          0.08f, i % 2 ? kLeaf : kLeafLight, 0, Vec3(1.0f, 0.6f, 1.0f));
        }
    }
}

void Crate(MeshBuilder& b, Vec3 at, Color produce, Dice& dice) {
    PropKit::Box(b, glm::vec3(at) + glm::vec3(0, 0.15f, 0), Vec3(0.6f, 0.3f, 0.42f), kCrate);
    PropKit::Box(b, glm::vec3(at) + glm::vec3(0, 0.2f, 0), Vec3(0.62f, 0.06f, 0.44f), kWoodDark);
    for (int i = 0; i < 6; ++i) {
        float x = -0.18f + 0.18f * static_cast<float>(i % 3), z = i < 3 ? -0.09f : 0.09f;
        PropKit::Ball(b, glm::vec3(at) + glm::vec3(x, 0.33f + dice.Range(0.0f, 0.03f), z), 0.1f, produce);
    }
}

void SeedGoods(MeshBuilder& b, Dice& dice) {
    const float y = kCounterHeight + 0.08f;
    for (int i = 0; i < 3; ++i) {
        Vec3 at(-1.6f + 0.55f * static_cast<float>(i), y, kCounterZ - 0.05f);
        MeshPtr sack = Shapes::Blob(0.26f, 90 + i, 0.12f, 1, true);
        Meshes::PaintGradient(*sack, PropKit::Shade(kSack, 0.85f), kSack);
        b.Add(*sack, glm::vec3(at) + glm::vec3(0, 0.22f, 0), Quat::identity, Vec3(1.0f, 1.15f, 0.9f));
        PropKit::Ball(b, glm::vec3(at) + glm::vec3(0, 0.46f, 0), 0.17f, kProduce[i + 1], 1, Vec3(1.0f, 0.35f, 1.0f));
    }
    for (int i = 0; i < 4; ++i) Pot(b, Vec3(0.5f + 0.45f * static_cast<float>(i), y, kCounterZ + 0.1f), kLeaf, false);
    // Sacks and a seedling tray on the deck behind the counter, seen above it.
    for (int i = 0; i < 2; ++i) {
        MeshPtr sack = Shapes::Blob(0.45f, 95 + i, 0.12f, 1, true);
        Meshes::PaintGradient(*sack, PropKit::Shade(kSack, 0.8f), kSack);
        b.Add(*sack, Vec3(-1.4f + 2.6f * static_cast<float>(i), 0.6f, -0.75f), Quat::identity, Vec3(1.0f, 1.3f, 0.9f));
    }
    (void)dice;
}

void SellGoods(MeshBuilder& b, Dice& dice) {
    const float y = kCounterHeight + 0.08f;
    // A balance scale: base, post, beam and two brass pans.
    Vec3 s(-1.3f, y, kCounterZ);
    PropKit::Box(b, glm::vec3(s) + glm::vec3(0, 0.04f, 0), Vec3(0.5f, 0.08f, 0.3f), kMetal);
    PropKit::Cylinder(b, glm::vec3(s) + glm::vec3(0, 0.35f, 0), 0.035f, 0.6f, 6, kMetal);
    PropKit::Box(b, glm::vec3(s) + glm::vec3(0, 0.66f, 0), Vec3(0.9f, 0.05f, 0.05f), kGold);
    for (float sx : {-0.42f, 0.42f}) {
        PropKit::Box(b, glm::vec3(s) + glm::vec3(sx, 0.52f, 0), Vec3(0.02f, 0.28f, 0.02f), kGold);
        PropKit::Cylinder(b, glm::vec3(s) + glm::vec3(sx, 0.37f, 0), 0.2f, 0.04f, 8, kGold);
    }
    PropKit::Ball(b, glm::vec3(s) + glm::vec3(0.42f, 0.45f, 0), 0.1f, kApple);
    Crate(b, Vec3(0.0f, y, kCounterZ - 0.05f), kProduce[1], dice);
    Crate(b, Vec3(0.8f, y, kCounterZ - 0.05f), kProduce[2], dice);
    Crate(b, Vec3(1.6f, y, kCounterZ - 0.05f), kProduce[0], dice);
    // Stacked crates behind.
    Crate(b, Vec3(-1.5f, 0.16f, -0.8f), kProduce[3], dice);
    Crate(b, Vec3(1.5f, 0.16f, -0.8f), kProduce[4], dice);
    Crate(b, Vec3(1.5f, 0.52f, -0.8f), kProduce[0], dice);
}

void ToolGoods(MeshBuilder& b, Dice& dice) {
    const float wallZ = -kDepth * 0.5f + 0.2f;
    const Color steel = Hex(0xA9B6C3);
    PropKit::Box(b, Vec3(0, 1.65f, wallZ - 0.03f), Vec3(3.4f, 0.95f, 0.05f), kWoodLight);
    // Shovel, rake and pickaxe hanging on the rack, low enough to be seen under the awning.
    PropKit::Box(b, Vec3(-1.1f, 1.78f, wallZ), Vec3(0.07f, 0.6f, 0.05f), kWoodDark);
    PropKit::RoundBox(b, Vec3(-1.1f, 1.36f, wallZ), Vec3(0.34f, 0.3f, 0.05f), 0.05f, steel);
    PropKit::Box(b, Vec3(0.0f, 1.62f, wallZ), Vec3(0.07f, 0.7f, 0.05f), kWoodDark);
    PropKit::Box(b, Vec3(0.0f, 1.99f, wallZ), Vec3(0.6f, 0.07f, 0.05f), steel);
    for (int i = 0; i < 6; ++i) PropKit::Box(b, Vec3(-0.25f + 0.1f * i, 1.92f, wallZ), Vec3(0.035f, 0.13f, 0.05f), steel);
    PropKit::Box(b, Vec3(1.1f, 1.62f, wallZ), Vec3(0.07f, 0.7f, 0.05f), kWoodDark);
    PropKit::Box(b, Vec3(0.9f, 1.95f, wallZ), Vec3(0.45f, 0.09f, 0.05f), steel, Euler(0, 0, 14.0f));
    PropKit::Box(b, Vec3(1.3f, 1.95f, wallZ), Vec3(0.45f, 0.09f, 0.05f), steel, Euler(0, 0, -14.0f));
    // A watering can and a tool box on the counter.
    const float y = kCounterHeight + 0.08f;
    Vec3 can(-1.2f, y, kCounterZ);
    PropKit::Cylinder(b, glm::vec3(can) + glm::vec3(0, 0.18f, 0), 0.17f, 0.36f, 8, kToolsAwning);
    PropKit::Cylinder(b, glm::vec3(can) + glm::vec3(0.27f, 0.28f, 0), 0.03f, 0.4f, 5, kToolsAwning, Euler(0, 0, -55.0f));
    b.Add(*Meshes::Flat(*Shapes::Torus(0.12f, 0.025f, 8, 4)), glm::vec3(can) + glm::vec3(-0.05f, 0.4f, 0),
          Euler(90.0f, 0, 0), Vec3::one, kMetal);
    // A big shovel leaning on the counter's front and a pickaxe on top: the shop reads from afar.
    Quat lean = Euler(-14.0f, 0, 8.0f);
    Vec3 foot(-2.0f, 0.0f, kCounterZ + 0.62f);
    PropKit::Box(b, glm::vec3(foot) + glm::vec3(lean * Vec3(0, 0.95f, 0)), Vec3(0.07f, 1.1f, 0.07f), kWoodLight, lean);
    PropKit::Box(b, glm::vec3(foot) + glm::vec3(lean * Vec3(0, 1.52f, 0)), Vec3(0.26f, 0.06f, 0.06f), kWoodDark, lean);
    PropKit::RoundBox(b, glm::vec3(foot) + glm::vec3(lean * Vec3(0, 0.22f, 0)), Vec3(0.36f, 0.44f, 0.05f), 0.06f,
                      Hex(0xA9B6C3), lean);
    PropKit::Box(b, Vec3(1.55f, y + 0.05f, kCounterZ), Vec3(0.9f, 0.07f, 0.07f), kWoodLight, Euler(0, 20.0f, 0));
    PropKit::Box(b, Vec3(1.97f, y + 0.06f, kCounterZ - 0.16f), Vec3(0.12f, 0.1f, 0.7f), Hex(0xA9B6C3), Euler(0, 20.0f, 0));
    PropKit::Box(b, Vec3(0.6f, y + 0.15f, kCounterZ), Vec3(0.8f, 0.3f, 0.35f), kApple);
    PropKit::Box(b, Vec3(0.6f, y + 0.33f, kCounterZ), Vec3(0.3f, 0.06f, 0.06f), kMetal);
    (void)dice;
}

void DecorGoods(MeshBuilder& b, Dice& dice) {
    const float y = kCounterHeight + 0.08f;
    for (int i = 0; i < 5; ++i) {
        Pot(b, Vec3(-1.9f + 0.42f * static_cast<float>(i), y, kCounterZ + 0.05f), kFlowers[(i + 1) % 6], true);
    }
    // A garden gnome: blue coat, cream beard, rosy face, red hat.
    const float k = 1.5f;
    auto at = [&](float x, float up, float z) { return Vec3(1.1f + x * k, y + up, kCounterZ + z * k); };
    PropKit::Cylinder(b, at(0, 0.15f * k, 0), 0.15f * k, 0.3f * k, 7, kToolsAwning);
    PropKit::Ball(b, at(0, 0.42f * k, 0), 0.12f * k, Hex(0xF6C9A0), 1);
    PropKit::Cone(b, at(0, 0.34f * k, 0.07f), 0.1f * k, 0.16f * k, 6, kAwningStripe, Euler(180.0f, 0, 0));
    PropKit::Ball(b, at(0, 0.43f * k, 0.11f), 0.035f * k, Hex(0xF08C8C));
    PropKit::Cone(b, at(0, 0.67f * k, 0), 0.14f * k, 0.34f * k, 7, kApple);
    // Little lanterns along the back wall.
    for (int i = 0; i < 4; ++i) {
        PropKit::Ball(b, Vec3(-1.5f + 1.0f * static_cast<float>(i), 1.8f, -kDepth * 0.5f + 0.25f), 0.14f,
                      kFlowers[(i + 2) % 6], 1);
    }
    (void)dice;
}

MeshPtr StallMesh(StallKind kind) {
    Dice dice(800 + static_cast<uint32_t>(kind));
    MeshBuilder b;
    Frame(b, AwningColour(kind));
    switch (kind) {
        case StallKind::Seeds: SeedGoods(b, dice); break;
        case StallKind::Sell: SellGoods(b, dice); break;
        case StallKind::Tools: ToolGoods(b, dice); break;
        case StallKind::Decor: DecorGoods(b, dice); break;
    }
    return PropKit::Finish(b, StallName(kind), 0.04f, 30 + static_cast<uint32_t>(kind));
}

}  // namespace

std::string_view StallSignText(StallKind kind) {
    switch (kind) {
        case StallKind::Seeds: return "Seeds";
        case StallKind::Sell: return "Sell";
        case StallKind::Tools: return "Tools";
        case StallKind::Decor: return "Decor";
    }
    return "";
}

GameObject& BuildStall(StallKind kind, Vec3 position, float yawDegrees, Transform* parent) {
    MeshPtr mesh = PropLibrary::Get().GetMesh(std::string("Stall ") + StallName(kind), [kind] { return StallMesh(kind); });
    GameObject& stall = PropKit::MakeObject(StallName(kind), parent, position, yawDegrees);
    PropKit::Draw(stall, mesh);

    const float hw = kWidth * 0.5f, hd = kDepth * 0.5f;
    PropKit::SolidChild(stall, "BackWall", Vec3(0, kSolidHeight * 0.5f, -hd + 0.1f), Vec3(kWidth + 0.2f, kSolidHeight, 0.3f));
    PropKit::SolidChild(stall, "LeftWall", Vec3(-hw, kSolidHeight * 0.5f, 0), Vec3(0.3f, kSolidHeight, kDepth + 0.2f));
    PropKit::SolidChild(stall, "RightWall", Vec3(hw, kSolidHeight * 0.5f, 0), Vec3(0.3f, kSolidHeight, kDepth + 0.2f));
    PropKit::SolidChild(stall, "Counter", Vec3(0, kSolidHeight * 0.5f, kCounterZ + 0.05f),
                        Vec3(kWidth + 0.2f, kSolidHeight, 0.9f));

    MeshPtr board = PropLibrary::Get().GetMesh(std::string("StallSign ") + StallName(kind), [kind] { return SignBoardMesh(kind); });
    PropKit::DrawnChild(stall, "SignBoard", board, Vec3(0.0f, 3.75f, -hd + 0.2f), Quat::identity, PropKit::SignBoardMaterial());
    Color ink = PropKit::Shade(AwningColour(kind), 0.6f);
    PropKit::Label(stall, kSign, StallSignText(kind), Vec3(0.0f, 3.75f, -hd + 0.4f), 0.8f, ink);

    // Where the customer stands, facing the counter.
    GameObject& stand = GameObject::Create(kApproachPoint, &stall.transform());
    stand.transform().SetLocalPosition(Vec3(0.0f, 0.0f, kCounterZ + 0.5f + kApproachDistance));
    stand.transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    return stall;
}

}  // namespace verdant::WorldProps
