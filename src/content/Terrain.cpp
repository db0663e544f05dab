// The island, its paths, the sea around it and the sky above it.
#include "content/PropKit.h"
#include "content/PropLibrary.h"
#include "content/PropPalette.h"
#include "content/WorldProps.h"

#include "platform/render/SkyProperties.h"
#include "platform/navigation/NavMeshSources.h"
#include "platform/physics/Collider.h"
#include "platform/procedural/Shapes.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace verdant::WorldProps {

using namespace PropPalette;
using PropKit::Dice;

namespace {

// One faceted triangle (its own three vertices); turned over when its front would face away from out.
void Facet(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 out) {
    // The cross product gives the side the triangle faces. If that is away from out, swapping b
    // and c reverses the winding, and the normal is negated to match. Callers may therefore list
    // corners in either order, as long as out is roughly right.
    Vec3 n = Cross(b - a, c - a).Normalized();
    if (Dot(n, out) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    // Vertices are not shared between facets, so each keeps one flat normal and colour. Each
    // position needs exactly one entry in colors, or the colours after it shift.
    for (Vec3 p : {a, b, c}) {
        m.AddVertex(p, n, Vec2(p.x, p.z));
        m.colors.push_back(color);
    }
    auto i = static_cast<uint32_t>(m.positions.size());
    m.AddTriangle(i - 3, i - 2, i - 1);
}

// Gentle patches of lighter and darker lawn, so a large flat lawn does not read as one colour.
float LawnPatch(float x, float z, float phase) {
    // The waves add up to at most 1.5 either way, so the result stays within 0.5 plus or minus
    // 0.495 and needs no clamping here. The seed's phase shifts the pattern from island to island.
    float n = std::sin(x * 0.11f + phase) * std::cos(z * 0.09f - phase * 0.7f) +
              0.5f * std::sin((x + z) * 0.23f + phase * 1.3f);
    return 0.5f + 0.33f * n;
}

// The points around the island's edge, one every few metres, with the way out at each.
struct EdgePoint {
    Vec3 at;
    Vec3 out;
};
// Walks the four sides in order. Each side adds its starting corner but not its end, which the
// next side adds, so no point appears twice and the caller closes the loop by wrapping the index.
std::vector<EdgePoint> EdgeLoop(Vec2 size) {
    std::vector<EdgePoint> loop;
    float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const Vec3 corners[4] = {Vec3(-hx, 0, -hz), Vec3(hx, 0, -hz), Vec3(hx, 0, hz), Vec3(-hx, 0, hz)};
    const Vec3 outs[4] = {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(-1, 0, 0)};
    for (int side = 0; side < 4; ++side) {
        Vec3 a = corners[side], b = corners[(side + 1) % 4];
        // Steps of about 3 m: a 120 m side gets 40, so a square island of that size has 160
        // points. The minimum of 1 keeps a side shorter than 1.5 m from losing its corner.
        int steps = std::max(1, static_cast<int>(std::round(Distance(a, b) / 3.0f)));
        for (int i = 0; i < steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            // A corner points diagonally, halfway between its own side and the previous one; (side
            // + 3) % 4 is the previous side without going negative. The first corner gets about
            // (-0.71, 0, -0.71).
            Vec3 out = i == 0 ? Vec3(outs[side] + outs[(side + 3) % 4]).Normalized() : outs[side];
            loop.push_back({Lerp(a, b, t), out});
        }
    }
    return loop;
}

// Builds lawn, cliff and foam as one mesh. The same options give the same island, because the
// random numbers come from the seed; adding or moving a draw from dice changes everything drawn
// after it.
MeshPtr MakeIsland(const GroundOptions& o) {
    auto m = std::make_shared<Mesh>();
    Dice dice(o.seed);
    const float phase = dice.Range(0.0f, 6.0f);

    // The lawn: a grid of faceted cells, each triangle painted by the patch it lies in.
    int cellsX = std::max(1, static_cast<int>(o.size.x / 5.0f));
    // Rounding down makes cells 5 m or a little larger: 120 m gives 24 cells of 5 m, 12 m gives 2
    // of 6 m. A side under 5 m is a single cell.
    int cellsZ = std::max(1, static_cast<int>(o.size.y / 5.0f));
    float dx = o.size.x / static_cast<float>(cellsX), dz = o.size.y / static_cast<float>(cellsZ);
    // Inner grid points are nudged sideways (the lawn stays flat) so the facets do not read as a grid.
    auto corner = [&](int i, int j) {
        Vec3 p(-o.size.x * 0.5f + dx * static_cast<float>(i), 0.0f, -o.size.y * 0.5f + dz * static_cast<float>(j));
        // Border points are left alone so that the lawn's rim stays on the straight line where the
        // cliff begins.
        if (i > 0 && j > 0 && i < cellsX && j < cellsZ) {
            // A separate generator seeded from the grid position. Up to four cells ask for the
            // same inner point, and each must get the same answer or cracks would open between
            // them; drawing from dice would give a new value each time.
            Dice nudge(o.seed * 7919u + static_cast<uint32_t>(i * 131 + j));
            p.x += nudge.Range(-0.3f, 0.3f) * dx;
            p.z += nudge.Range(-0.3f, 0.3f) * dz;
        }
        return p;
    };
    for (int j = 0; j < cellsZ; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            Vec3 p00 = corner(i, j), p10 = corner(i + 1, j), p01 = corner(i, j + 1), p11 = corner(i + 1, j + 1);
            for (int half = 0; half < 2; ++half) {
                // Both halves share the diagonal from p00 to p11, so together they fill the cell
                // exactly.
                Vec3 a = p00, b = half ? p11 : p01, c = half ? p10 : p11;
                Vec3 mid = (glm::vec3(a) + glm::vec3(b) + glm::vec3(c)) / 3.0f;
                // Sampled at the triangle's centre so it has one colour. The extra jitter can push
                // the value just outside 0 to 1, hence the clamp.
                float t = Clamp01(LawnPatch(mid.x, mid.z, phase) + dice.Range(-0.08f, 0.08f));
                // Two blends that meet at plain grass when t is 0.5. At 0.25 the colour is halfway
                // between dark and plain, at 0.75 halfway between plain and light.
                Color col = t < 0.5f ? Color::Lerp(kGrassDark, kGrass, t * 2.0f)
                                     : Color::Lerp(kGrass, kGrassLight, (t - 0.5f) * 2.0f);
                Facet(*m, a, b, c, col, Vec3::up);
            }
        }
    }

    // The edge: a jagged band of earth over rock down to the cliff's foot, and foam where it meets the sea.
    std::vector<EdgePoint> loop = EdgeLoop(o.size);
    // The foam is placed at half the cliff's height, so a 4 m cliff expects the sea at -2. Pass
    // the same level to BuildSea, or the foam will float or sink.
    const float h = o.cliffHeight, sea = -0.5f * o.cliffHeight;
    struct Ring {
        Vec3 lip, turf, mid, foot;
    };
    // One ring per edge point, worked out before any facet is made, so that neighbouring segments
    // share exactly the same points and the cliff has no gaps.
    std::vector<Ring> rings;
    for (const EdgePoint& e : loop) {
        Vec3 out = e.out;
        Vec3 lip = e.at;
        Vec3 mid = glm::vec3(e.at) + glm::vec3(out) * dice.Range(0.1f, 0.6f) + glm::vec3(0, -h * dice.Range(0.18f, 0.28f), 0);
        Vec3 foot = glm::vec3(e.at) + glm::vec3(out) * dice.Range(0.5f, 1.4f) + glm::vec3(0, -h, 0);
        // A lip of turf bulging a little over the earth, as if the lawn were rolled over the edge.
        Vec3 turf = glm::vec3(e.at) + glm::vec3(out) * dice.Range(0.15f, 0.3f) + glm::vec3(0, -dice.Range(0.25f, 0.4f), 0);
        // With a 4 m cliff, turf ends 0.25 to 0.4 m down, mid lies 0.72 to 1.12 m down and foot at
        // 4 m. The turf's depth is in metres and does not scale with the cliff, unlike the mid
        // line.
        rings.push_back({lip, turf, mid, foot});
    }
    for (size_t k = 0; k < loop.size(); ++k) {
        const Ring& r0 = rings[k];
        // The wrap joins the last point back to the first and closes the band.
        const Ring& r1 = rings[(k + 1) % rings.size()];
        // The average of both ends' directions. Facet needs it only to tell outside from inside.
        Vec3 out = Vec3(loop[k].out + loop[(k + 1) % loop.size()].out).Normalized();
        Color earth = Color::Lerp(kCliffDirt, kWoodDark, dice.Range(0.0f, 0.25f));
        Color turf = Color::Lerp(kGrassDark, kGrass, dice.Range(0.0f, 0.5f));
        // Three bands follow, turf, earth and rock, with two triangles in each. The second of each
        // pair is shaded slightly differently so the facets stay visible.
        Facet(*m, r0.lip, r1.lip, r1.turf, turf, out);
        Facet(*m, r0.lip, r1.turf, r0.turf, PropKit::Shade(turf, 0.94f), out);
        Facet(*m, r0.turf, r1.turf, r1.mid, earth, out);
        Facet(*m, r0.turf, r1.mid, r0.mid, PropKit::Shade(earth, 0.95f), out);
        Color rock = Color::Lerp(kRock, kRockLight, dice.Range(0.0f, 0.6f));
        Facet(*m, r0.mid, r1.mid, r1.foot, rock, out);
        Facet(*m, r0.mid, r1.foot, r0.foot, PropKit::Shade(rock, 0.93f), out);
        // Foam: a band lying on the water from inside the cliff to a little way out.
        Vec3 in0 = glm::vec3(loop[k].at) + glm::vec3(0, sea + 0.03f, 0);
        Vec3 in1 = glm::vec3(loop[(k + 1) % loop.size()].at) + glm::vec3(0, sea + 0.03f, 0);
        // Lifted 0.03 above the sea level so foam and water do not flicker against each other. The
        // reach is drawn anew for each segment, so the outer rim is uneven where segments meet.
        Vec3 out0 = glm::vec3(in0) + glm::vec3(loop[k].out) * dice.Range(0.9f, 1.5f);
        Vec3 out1 = glm::vec3(in1) + glm::vec3(loop[(k + 1) % loop.size()].out) * dice.Range(0.9f, 1.5f);
        Facet(*m, in0, in1, out1, kFoam, Vec3::up);
        Facet(*m, in0, out1, out0, kFoam, Vec3::up);
    }
    m->name = "Island";
    // Bounds depend on the finished positions, so this comes after the last facet.
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// The seed is fixed because one cached strip serves all paths; BuildPath stretches it to size. The
// wobble stretches too: 0.06 becomes 0.18 m on a path 3 m wide.
MeshPtr PathStripMesh() {
    // A unit strip (x -0.5..0.5, z -0.5..0.5) with wobbly edges, darker at the sides.
    auto m = std::make_shared<Mesh>();
    Dice dice(17);
    const int rows = 8;
    // One more entry than rows, so that consecutive rows share their edge points and the sides run
    // on unbroken.
    std::vector<float> left(rows + 1), right(rows + 1);
    for (int i = 0; i <= rows; ++i) {
        left[i] = -0.5f + dice.Range(0.0f, 0.06f);
        right[i] = 0.5f - dice.Range(0.0f, 0.06f);
    }
    for (int i = 0; i < rows; ++i) {
        float z0 = -0.5f + static_cast<float>(i) / rows, z1 = -0.5f + static_cast<float>(i + 1) / rows;
        Vec3 l0(left[i], 0, z0), l1(left[i + 1], 0, z1), r0(right[i], 0, z0), r1(right[i + 1], 0, z1);
        // The middle points are drawn again for each row. That leaves no gap, since they lie on
        // the straight line between left and right; only the colour boundary jumps.
        Vec3 c0(dice.Range(-0.05f, 0.05f), 0, z0), c1(dice.Range(-0.05f, 0.05f), 0, z1);
        Color edge = Color::Lerp(kPathDark, kPath, dice.Range(0.0f, 0.3f));
        Color middle = Color::Lerp(kPath, kPathDark, dice.Range(0.0f, 0.25f));
        Facet(*m, l0, l1, c1, edge, Vec3::up);
        Facet(*m, l0, c1, c0, middle, Vec3::up);
        Facet(*m, c0, c1, r1, middle, Vec3::up);
        Facet(*m, c0, r1, r0, edge, Vec3::up);
    }
    m->name = "PathStrip";
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// A disc of diameter 1, so scaling it by a path's width makes it match the strip. The ten slices
// alternate in colour, and an even number keeps the first and last from matching.
MeshPtr PathCapMesh() {
    auto m = std::make_shared<Mesh>();
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        float a0 = 2.0f * kPi * static_cast<float>(i) / n, a1 = 2.0f * kPi * static_cast<float>(i + 1) / n;
        // Listed in rising angle the corners face down, for example centre, +x, +z, so Facet turns
        // them over to face up.
        Facet(*m, Vec3::zero, Vec3(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)),
              Vec3(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)), i % 2 ? kPath : Color::Lerp(kPath, kPathDark, 0.3f),
              Vec3::up);
    }
    m->name = "PathCap";
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

}  // namespace

// Works on a copy so bad values can be corrected. Written as a negated test, the check also
// catches NaN. One bad value replaces both size and cliff height, but the seed and layer are kept.
GameObject& BuildGround(const GroundOptions& options, Transform* parent) {
    GroundOptions o = options;
    if (!(o.size.x > 1.0f && o.size.y > 1.0f && o.cliffHeight > 0.1f)) {
        Log::Warning("[WorldProps] BuildGround: bad island size; using 120 x 120 with a 4 m cliff.");
        o.size = Vec2(120.0f, 120.0f);
        o.cliffHeight = 4.0f;
    }
    // The key must hold each option that shapes the mesh, or two different islands would share
    // one. The layer is left out because it belongs to the object.
    std::string key = "Island " + std::to_string(o.size.x) + "x" + std::to_string(o.size.y) + " h" +
                      std::to_string(o.cliffHeight) + " s" + std::to_string(o.seed);
    MeshPtr mesh = PropLibrary::Get().GetMesh(key, [&] { return MakeIsland(o); });

    GameObject& ground = PropKit::MakeObject("Ground", parent, Vec3::zero);
    ground.SetLayer(o.layer);
    MeshRenderer& r = PropKit::Draw(ground, mesh);
    r.castShadows = false;  // flat lawn; the cliff's own shadow would only fall on the sea
    // The box hangs below the lawn: for a 4 m cliff it is centred at -2 and its top is at 0.
    // Collider and walkable area use the same box, so navigation and physics agree on the ground;
    // the cliff's outward bulge lies outside it.
    Vec3 center(0.0f, -0.5f * o.cliffHeight, 0.0f), size(o.size.x, o.cliffHeight, o.size.y);
    BoxCollider& box = ground.AddComponent<BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    NavMeshWalkable& walkable = ground.AddComponent<NavMeshWalkable>();
    walkable.center = center;
    walkable.size = size;
    return ground;
}

// Heights of from and to are ignored, and the path lies flat near height 0 of its parent. A zero,
// negative or NaN width is replaced by 3.
GameObject& BuildPath(Vec3 from, Vec3 to, float width, Transform* parent) {
    if (!(width > 0.05f)) {
        Log::Warning("[WorldProps] BuildPath: width must be positive; using 3.");
        width = 3.0f;
    }
    Vec3 flat = Vec3(to.x - from.x, 0.0f, to.z - from.z);
    float length = flat.Magnitude();
    // Yaw is measured from +z toward +x. From (0, 0, 0) to (10, 0, 0) the length is 10, the yaw 90
    // and the middle (5, 0, 0). Equal ends have no direction, so the yaw is 0.
    float yaw = length > kEpsilon ? std::atan2(flat.x, flat.z) * kRad2Deg : 0.0f;
    Vec3 middle((from.x + to.x) * 0.5f, 0.0f, (from.z + to.z) * 0.5f);
    PropLibrary& library = PropLibrary::Get();
    MeshPtr strip = library.GetMesh("PathStrip", PathStripMesh);
    MeshPtr cap = library.GetMesh("PathCap", PathCapMesh);

    GameObject& path = PropKit::MakeObject("Path", parent, middle, yaw);
    // With both ends in the same place the strip is skipped, and the two caps alone draw a round
    // patch.
    if (length > kEpsilon) {
        GameObject& body = PropKit::DrawnChild(path, "Strip", strip, Vec3(0.0f, 0.018f, 0.0f));
        // The scale goes on the child, not on the path object, so the caps keep their round shape
        // and their offsets stay in metres.
        body.transform().SetLocalScale(Vec3(width, 1.0f, length));
        body.GetComponent<MeshRenderer>()->castShadows = false;
    }
    for (float end : {-0.5f, 0.5f}) {
        // The caps sit at 0.012, between the lawn at 0 and the strip at 0.018, so the overlapping
        // layers do not flicker.
        GameObject& disc = PropKit::DrawnChild(path, end < 0 ? "Start" : "End", cap, Vec3(0.0f, 0.012f, end * length));
        disc.transform().SetLocalScale(Vec3(width, 1.0f, width));
        disc.GetComponent<MeshRenderer>()->castShadows = false;
    }
    return path;
}

GameObject& BuildSea(float seaLevel, float size, Transform* parent) {
    // Replaced without a warning, and before the key is made, so a bad size shares the mesh of the
    // 600 m sea.
    if (!(size > 1.0f)) size = 600.0f;
    PropLibrary& library = PropLibrary::Get();
    MeshPtr water = library.GetMesh("Sea " + std::to_string(size), [size] {
        // Faceted and shaded cell by cell, so the flat sea still shows low-poly ripples.
        MeshPtr m = Meshes::Flat(*Meshes::Plane(Vec2(size, size), 24, 24));
        // Paint first, then vary: painting afterwards would wipe out the differences between
        // cells. At 600 m each of the 24 by 24 cells is 25 m wide.
        Meshes::Paint(*m, kWater);
        Shapes::VaryColors(*m, 0.05f, 3);
        return m;
    });
    // One material for seas of any size; the blue comes from the mesh's vertex colours.
    MaterialPtr material = library.GetMaterial("Water", [] {
        auto m = std::make_shared<Material>();
        m->name = "Water";
        return m;
    });
    GameObject& sea = PropKit::MakeObject("Sea", parent, Vec3(0.0f, seaLevel, 0.0f));
    sea.SetTag(kRespawnTag);
    sea.SetLayer(kIgnoreRaycastLayer);
    MeshRenderer& r = PropKit::Draw(sea, water, material);
    r.castShadows = false;
    BoxCollider& zone = sea.AddComponent<BoxCollider>();
    zone.SetTrigger(true);
    // Its top a little under the surface: a player that falls off is caught as soon as it goes under.
    zone.SetCenter(Vec3(0.0f, -5.3f, 0.0f));
    // Centred at -5.3 and 10 high, the zone reaches from 0.3 to 10.3 m below the surface. Changing
    // the height without the centre would move its top.
    zone.SetSize(Vec3(size, 10.0f, size));
    return sea;
}

// Sets sky, fog and ambient light of the current world and adds the sun. Each call makes a new sky
// material and another sun object, so call it once per scene.
Light& BuildSkyAndSun() {
    RenderSettings& settings = RenderSettings::current();
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->name = "Clear Day Sky";
    sky->renderQueue = RenderQueue::kBackground;
    sky->SetColor(SkyProperties::kSkyColor, Color(0.24f, 0.55f, 0.95f));
    sky->SetColor(SkyProperties::kEquatorColor, Color(0.74f, 0.88f, 0.98f));
    sky->SetColor(SkyProperties::kGroundColor, Color(0.45f, 0.62f, 0.75f));
    sky->EnableKeyword(SkyProperties::kCloudsKeyword);
    sky->SetFloat(SkyProperties::kCloudsIntensity, 0.4f);
    settings.skybox = sky;
    settings.fog = true;
    settings.fogMode = FogMode::ExponentialSquared;
    // At this density about 70 percent of an object's colour is left at 120 m and about 10 percent
    // at 300 m, the edge of a 600 m sea.
    settings.fogDensity = 0.005f;
    // The same as the sky's equator colour, so distant things fade into the horizon without a
    // visible line.
    settings.fogColor = Color(0.74f, 0.88f, 0.98f);
    settings.ambientMode = AmbientMode::Trilight;
    settings.ambientSkyColor = Color(0.62f, 0.72f, 0.86f);
    settings.ambientEquatorColor = Color(0.58f, 0.60f, 0.56f);
    settings.ambientGroundColor = Color(0.38f, 0.34f, 0.26f);
    settings.ambientIntensity = 0.8f;

    GameObject& sunObject = GameObject::Create("Sun");
    sunObject.transform().SetRotation(Euler(50.0f, -35.0f, 0.0f));
    Light& sun = sunObject.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.color = Color(1.0f, 0.96f, 0.87f);
    sun.intensity = 0.95f;
    sun.shadows = LightShadows::Soft;
    sun.shadowStrength = 0.6f;
    // Makes this light the scene's sun; SkyContent::Build reads it from here to give it to the
    // weather controller.
    settings.sun = &sun;
    return sun;
}

}  // namespace verdant::WorldProps
