// src/content/WorldProps.h
// The building blocks of the "Game" scene: the grass island with its paths, cliff edge and the sea
// around it, garden plots, fences, trees, stones, bushes, flowers, lamps, benches, signposts, the four
// market stalls, and the sky with its sun. Each builder makes its objects in the current world,
// under parent when one is given (positions are then local to it), and returns the root object.
//
// The look: low-poly, faceted, vertex-painted in the bright colours of PropPalette.h, every prop of a
// kind drawing one shared mesh with one shared material (PropLibrary.h), so hundreds of props cost a
// few instanced draws. Seeds pick one of a few variants of a kind and turn and scale it a little.
//
// Solid things carry static BoxColliders (no rigid body) and a NavMeshObstacle so that the player
// and the bots walk around them: tree trunks (not their leaves), stones, fences, lamp and sign posts,
// benches, and the walls and counters of the stalls. Flowers, grass and bushes are not solid.
// Objects are on the Default layer unless a builder takes a layer. Sign boards are drawn in the
// blended queue (PropKit::SignBoardMaterial) so that their camera-facing text always shows whole.
// Sizes are metres; a builder given a bad size logs a warning and builds its default.
//
//   GameObject& island = WorldProps::BuildGround({.layer = groundLayer});
//   WorldProps::BuildPath(Vec3(0, 0, -40), Vec3(0, 0, 20), 3.0f, &island.transform());
//   GameObject& plot = WorldProps::BuildPlot(Vec3(20, 0, 0), {.layer = lockedLayer, .locked = true});
//   plot.AddComponent<PlotUnlockable>() ...   // blockedVisual = kLockedVisual child, text = kPriceLabel child
//   GameObject& shop = WorldProps::BuildStall(StallKind::Seeds, Vec3(-10, 0, 15), 180.0f);
//   Transform* stand = shop.transform().Find(WorldProps::kApproachPoint);   // approach zone, teleport target
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace verdant {

class Light;

namespace WorldProps {

// ---- names of children the scene looks up ----
/// A stall's point on the ground in front of its counter, where the player stands to shop: the place
/// for the shop's approach zone and the teleport target. Its forward axis points at the counter.
inline constexpr const char* kApproachPoint = "ApproachPoint";
/// The world text of a stall's or signpost's sign.
inline constexpr const char* kSign = "Sign";
/// A locked plot's blocking look (sign and rope), to be removed when the plot is bought.
inline constexpr const char* kLockedVisual = "LockedVisual";
/// A locked plot's floating price label (a TextMesh, empty until the scene writes the price).
inline constexpr const char* kPriceLabel = "PriceLabel";
/// The tag of the sea's trigger that sends a fallen player back.
inline constexpr const char* kRespawnTag = "Respawn";

// ---- ground, sea and sky ----

/// How the island is made.
struct GroundOptions {
    Vec2 size{120.0f, 120.0f};  ///< lawn width (x) and depth (z), metres; the top is at y = 0
    int layer = kDefaultLayer;  ///< layer of the ground collider (what planting and walking rays look for)
    float cliffHeight = 4.0f;   ///< how far the edge drops below the lawn (the sea sits halfway down)
    uint32_t seed = 1;          ///< the cliff's jagged shape
};
/// The grass island: a lawn whose top is at y = 0 (local), a rocky cliff edge around it, one static
/// box collider under the lawn on options.layer and a NavMeshWalkable marker of the same box.
GameObject& BuildGround(const GroundOptions& options = {}, Transform* parent = nullptr);

/// A sandy path strip on the lawn from one point to another (y ignored), width metres wide, with round
/// ends so that paths meeting at a corner join. Not solid: the ground below answers rays.
GameObject& BuildPath(Vec3 from, Vec3 to, float width = 3.0f, Transform* parent = nullptr);

/// The sea: a water surface at seaLevel (local y) reaching size metres across, and, just below the
/// surface, a wide trigger box tagged "Respawn" on the "Ignore Raycast" layer that a player falling
/// off the island touches.
GameObject& BuildSea(float seaLevel = -2.0f, float size = 600.0f, Transform* parent = nullptr);

/// A clear day: a procedural sky material ("Skybox/Procedural") set as RenderSettings::skybox, soft
/// ambient light, light haze, and a warm directional sun with soft shadows set as RenderSettings::sun.
/// Returns the sun's Light (its object is named "Sun").
Light& BuildSkyAndSun();

// ---- garden ----

/// How a plot is made.
struct PlotOptions {
    Vec2 size{10.0f, 10.0f};    ///< soil width (x) and depth (z), metres
    int layer = kDefaultLayer;  ///< layer of the soil (plantable when unlocked, the locked layer when locked)
    bool locked = false;        ///< darker soil, a rope and a padlock sign, a price label
    std::string name = "Plot";  ///< the object's name: a bought plot is stored under "PlotUnlocked_" + name
};
/// A garden bed. The root object IS the soil: its renderer, its box collider (top at y = 0.03, a
/// hair above the lawn) and its layer, so a PlotUnlockable added to the root finds its own renderer
/// and moves its own object to the plantable layer. Children: "Border" (a low wooden frame, not
/// solid, so the player walks in), and when locked kLockedVisual and kPriceLabel.
GameObject& BuildPlot(Vec3 position, const PlotOptions& options = {}, Transform* parent = nullptr);
/// The material of unlocked soil (what a bought plot's renderer is given: PlotUnlockable::unlockedMaterial).
MaterialPtr UnlockedSoilMaterial();
/// The material of locked soil (darker).
MaterialPtr LockedSoilMaterial();

/// How a fence is made.
struct FenceOptions {
    float height = 1.1f;     ///< rail height, metres
    bool gate = false;       ///< an opening in the middle of the run, framed by gate posts
    float gateWidth = 2.4f;  ///< width of the opening
};
/// A picket fence from one point to another (y of from): posts about every 2 m, two rails and
/// pickets, solid along its whole length except at the gate.
GameObject& BuildFence(Vec3 from, Vec3 to, const FenceOptions& options = {}, Transform* parent = nullptr);

/// A park bench facing its forward axis (yaw degrees), solid.
GameObject& BuildBench(Vec3 position, float yawDegrees = 0.0f, Transform* parent = nullptr);
/// A street lamp with a glowing lantern; its post is solid.
GameObject& BuildLamp(Vec3 position, Transform* parent = nullptr);
/// A signpost with a board reading text (child kSign, a TextMesh); its post is solid.
GameObject& BuildSignpost(Vec3 position, float yawDegrees, std::string_view text, Transform* parent = nullptr);

/// A round dance floor of bright tiles, radius metres across its middle, flush with the lawn and not
/// solid (the ground below carries the dancers): a spot for bots to gather.
GameObject& BuildDanceFloor(Vec3 position, float radius = 3.0f, Transform* parent = nullptr);

// ---- nature ----

/// Kinds of tree.
enum class TreeKind {
    Oak,      ///< a round, lumpy crown
    Pine,     ///< stacked cones
    Blossom,  ///< a pink crown dotted with red apples
};
/// A tree of a kind; seed picks one of three shapes and a turn and size. Its trunk is solid, its crown not.
/// Named kind and seed ("Oak 7"): a removed tree's flag is stored under "stone" + name, so give each
/// tree its own seed (or name).
GameObject& BuildTree(TreeKind kind, Vec3 position, uint32_t seed = 1, Transform* parent = nullptr);

/// Stone sizes.
enum class StoneSize {
    Small,  ///< knee-high
    Big,    ///< a boulder taller than the player
};
/// A stone, solid; its collider is on the root object (where a Stone component goes). Named "Stone 3"
/// or "Boulder 3" by its seed, for the same reason as trees.
GameObject& BuildStone(StoneSize size, Vec3 position, uint32_t seed = 1, Transform* parent = nullptr);
/// A round bush, not solid.
GameObject& BuildBush(Vec3 position, uint32_t seed = 1, Transform* parent = nullptr);
/// A patch of flowers about 1.2 m across in one of several colours, not solid.
GameObject& BuildFlowerPatch(Vec3 position, uint32_t seed = 1, Transform* parent = nullptr);
/// A tuft of grass blades, not solid and casting no shadow.
GameObject& BuildGrassTuft(Vec3 position, uint32_t seed = 1, Transform* parent = nullptr);

// ---- buildings ----

/// The market stalls.
enum class StallKind {
    Seeds,  ///< the seed shop: green awning, seed sacks and seedlings, sign "Seeds"
    Sell,   ///< the sell counter: orange awning, scales and produce crates, sign "Sell"
    Tools,  ///< the tool shop: blue awning, a tool rack, sign "Tools"
    Decor,  ///< the decoration shop: pink awning, potted flowers and a gnome, sign "Decor"
};
/// A market stall, about 5 m wide and 3 m deep, its open front (the counter side) facing its forward
/// axis (yaw degrees). Solid: the back wall, both side walls and the counter; the player stands in
/// front of the counter at child kApproachPoint (2 m in front of it, on the ground). The big sign
/// above the awning is child kSign.
GameObject& BuildStall(StallKind kind, Vec3 position, float yawDegrees = 0.0f, Transform* parent = nullptr);
/// The text on a stall's sign.
std::string_view StallSignText(StallKind kind);

}  // namespace WorldProps
}  // namespace verdant
