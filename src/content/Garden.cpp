// Garden beds, fences and the small furniture of the paths: benches, lamps and signposts.
#include "content/PropKit.h"
#include "content/PropLibrary.h"
#include "content/PropPalette.h"
#include "content/WorldProps.h"

#include "platform/physics/Collider.h"
#include "platform/procedural/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace verdant::WorldProps {

using namespace PropPalette;
using PropKit::Dice;

namespace {

constexpr float kSoilTop = 0.03f;           // the plot's collider top, a hair above the lawn
constexpr Color kPicket = Hex(0xFFF8EC);    // white-washed pickets
constexpr Color kRope = Hex(0xF3DFA8);

std::string SizeKey(const char* kind, float a, float b) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2fx%.2f", kind, static_cast<double>(a), static_cast<double>(b));
    return text;
}

MeshPtr SoilMesh(Vec2 size) {
    MeshBuilder b;
    PropKit::Box(b, Vec3(0, kSoilTop - 0.05f, 0), Vec3(size.x, 0.1f, size.y), kSoil);
    // Rows of tilled ridges across the bed: reads as "garden" from far away.
    int rows = std::max(1, static_cast<int>(std::round(size.y / 1.25f)));
    float pitch = size.y / static_cast<float>(rows);
    MeshPtr ridge = Meshes::Flat(*Meshes::Cylinder(0.5f, 1.0f, 6));
    for (int i = 0; i < rows; ++i) {
        float z = -size.y * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
        // A six-sided log lying along x, half sunk into the bed: a rounded ridge in 20 triangles.
        b.Add(*ridge, Vec3(0, kSoilTop, z), Euler(0, 0, 90.0f), Vec3(0.2f, size.x - 0.5f, pitch * 0.55f), kSoilRidge);
    }
    return PropKit::Finish(b, "Soil", 0.06f, 3);
}

MeshPtr BorderMesh(Vec2 size) {
    MeshBuilder b;
    const float t = 0.2f, h = 0.24f, y = 0.07f;
    float hx = size.x * 0.5f + t * 0.5f, hz = size.y * 0.5f + t * 0.5f;
    PropKit::Box(b, Vec3(0, y, -hz), Vec3(size.x + 2 * t, h, t), kWood);
    PropKit::Box(b, Vec3(0, y, hz), Vec3(size.x + 2 * t, h, t), kWood);
    PropKit::Box(b, Vec3(-hx, y, 0), Vec3(t, h, size.y), PropKit::Shade(kWood, 0.94f));
    PropKit::Box(b, Vec3(hx, y, 0), Vec3(t, h, size.y), PropKit::Shade(kWood, 0.94f));
    // A lighter cap plank on top, and corner posts.
    PropKit::Box(b, Vec3(0, y + h * 0.5f + 0.02f, -hz), Vec3(size.x + 2 * t + 0.06f, 0.04f, t + 0.06f), kWoodLight);
    PropKit::Box(b, Vec3(0, y + h * 0.5f + 0.02f, hz), Vec3(size.x + 2 * t + 0.06f, 0.04f, t + 0.06f), kWoodLight);
    PropKit::Box(b, Vec3(-hx, y + h * 0.5f + 0.02f, 0), Vec3(t + 0.06f, 0.04f, size.y), kWoodLight);
    PropKit::Box(b, Vec3(hx, y + h * 0.5f + 0.02f, 0), Vec3(t + 0.06f, 0.04f, size.y), kWoodLight);
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) PropKit::Box(b, Vec3(sx * hx, 0.16f, sz * hz), Vec3(0.3f, 0.34f, 0.3f), kWoodDark);
    }
    return PropKit::Finish(b, "PlotBorder", 0.05f, 4);
}

// A rope on stakes around a locked bed and a red padlock sign in its middle.
MeshPtr LockedMesh(Vec2 size) {
    MeshBuilder b;
    float hx = size.x * 0.5f - 0.3f, hz = size.y * 0.5f - 0.3f;
    const float ropeY = 0.55f;
    for (float sx : {-1.0f, 0.0f, 1.0f}) {
        for (float sz : {-1.0f, 0.0f, 1.0f}) {
            if (sx == 0.0f && sz == 0.0f) continue;
            PropKit::Box(b, Vec3(sx * hx, 0.33f, sz * hz), Vec3(0.1f, 0.66f, 0.1f), kWoodDark);
        }
    }
    PropKit::Box(b, Vec3(0, ropeY, -hz), Vec3(2 * hx, 0.05f, 0.05f), kRope);
    PropKit::Box(b, Vec3(0, ropeY, hz), Vec3(2 * hx, 0.05f, 0.05f), kRope);
    PropKit::Box(b, Vec3(-hx, ropeY, 0), Vec3(0.05f, 0.05f, 2 * hz), kRope);
    PropKit::Box(b, Vec3(hx, ropeY, 0), Vec3(0.05f, 0.05f, 2 * hz), kRope);
    // The sign: a post, a red board edged in cream, a gold padlock on both faces.
    PropKit::Box(b, Vec3(0, 0.7f, 0), Vec3(0.14f, 1.4f, 0.14f), kWood);
    PropKit::RoundBox(b, Vec3(0, 1.45f, 0), Vec3(1.2f, 0.9f, 0.1f), 0.04f, kSignBoard);
    PropKit::RoundBox(b, Vec3(0, 1.45f, 0), Vec3(1.05f, 0.75f, 0.14f), 0.04f, kWarning);
    for (float side : {-1.0f, 1.0f}) {
        PropKit::RoundBox(b, Vec3(0, 1.37f, side * 0.09f), Vec3(0.38f, 0.3f, 0.06f), 0.03f, kGold);
        b.Add(*Meshes::Flat(*Shapes::Torus(0.13f, 0.035f, 10, 4)), Vec3(0, 1.54f, side * 0.09f), Euler(90.0f, 0, 0),
              Vec3::one, kGold);
        PropKit::Box(b, Vec3(0, 1.35f, side * 0.125f), Vec3(0.06f, 0.1f, 0.02f), kWoodDark);
    }
    return PropKit::Finish(b, "PlotLocked", 0.04f, 6);
}

MaterialPtr SoilMaterial(bool locked) {
    return PropLibrary::Get().GetMaterial(locked ? "Soil Locked" : "Soil", [locked] {
        auto m = std::make_shared<Material>();
        m->name = locked ? "Soil Locked" : "Soil";
        // Tints the painted soil: locked ground reads dry and grey, bought ground rich and dark.
        m->color = locked ? Color(0.72f, 0.66f, 0.62f) : Color::white;
        return m;
    });
}

// ---- fences ----

// A flat card in the y-z plane with its front at x = front facing +x and its back at x = back facing
// -x; corners are (z, y), clockwise seen from +x, and the card is convex.
void Card(Mesh& m, float front, float back, std::initializer_list<Vec2> corners, Color color) {
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? front : back;
        const Vec3 normal(side == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (Vec2 c : corners) {
            m.AddVertex(Vec3(x, c.y, c.x), normal, Vec2());
            m.colors.push_back(color);
        }
        // Seen from behind the same corners run the other way round.
        const uint32_t n = static_cast<uint32_t>(corners.size());
        for (uint32_t i = 1; i + 1 < n; ++i) {
            if (side == 0) m.AddTriangle(base, base + i, base + i + 1);
            else m.AddTriangle(base, base + i + 1, base + i);
        }
    }
}

// A fence section as seen from afar: the post as it is, the rails and pickets as flat cards with
// the gaps between the pickets kept (under half the section's triangles).
MeshPtr FenceSectionFarMesh(float length, float height, int pickets, float pitch) {
    Mesh cards;
    for (float y : {0.3f, height - 0.2f}) {
        Card(cards, 0.03f, -0.03f,
             {Vec2(0, y - 0.05f), Vec2(0, y + 0.05f), Vec2(length, y + 0.05f), Vec2(length, y - 0.05f)}, kWoodLight);
    }
    const float h = height - 0.12f;
    for (int i = 1; i <= pickets; ++i) {
        const float z = 0.08f + pitch * static_cast<float>(i);
        Card(cards, 0.08f, 0.04f,
             {Vec2(z - 0.055f, 0.05f), Vec2(z - 0.055f, 0.05f + h), Vec2(z, 0.15f + h), Vec2(z + 0.055f, 0.05f + h),
              Vec2(z + 0.055f, 0.05f)},
             kPicket);
    }
    MeshBuilder b;
    PropKit::Box(b, Vec3(0, (height + 0.15f) * 0.5f, 0), Vec3(0.16f, height + 0.15f, 0.16f), kWood);
    PropKit::Cone(b, Vec3(0, height + 0.2f, 0), 0.13f, 0.1f, 4, kWoodDark, Euler(0, 45.0f, 0));
    b.Add(cards);
    return PropKit::Finish(b, "FenceSectionFar", 0.04f, 8);
}

MeshPtr FenceSectionMesh(float length, float height) {
    MeshBuilder b;
    PropKit::Box(b, Vec3(0, (height + 0.15f) * 0.5f, 0), Vec3(0.16f, height + 0.15f, 0.16f), kWood);
    PropKit::Cone(b, Vec3(0, height + 0.2f, 0), 0.13f, 0.1f, 4, kWoodDark, Euler(0, 45.0f, 0));
    for (float y : {0.3f, height - 0.2f}) {
        PropKit::Box(b, Vec3(0, y, length * 0.5f), Vec3(0.06f, 0.1f, length), kWoodLight);
    }
    int pickets = std::max(1, static_cast<int>(std::floor((length - 0.2f) / 0.3f)));
    float pitch = (length - 0.16f) / static_cast<float>(pickets + 1);
    for (int i = 1; i <= pickets; ++i) {
        float z = 0.08f + pitch * static_cast<float>(i);
        float h = height - 0.12f;
        PropKit::Box(b, Vec3(0.06f, 0.05f + h * 0.5f, z), Vec3(0.04f, h, 0.11f), kPicket);
        PropKit::Cone(b, Vec3(0.06f, 0.05f + h + 0.05f, z), 0.078f, 0.1f, 4, kPicket, Euler(0, 45.0f, 0));
    }
    MeshPtr section = PropKit::Finish(b, "FenceSection", 0.04f, 8);
    section->simplifyWhenFar = false;  // a simplified form would close the gaps between the pickets
    section->farForm = FenceSectionFarMesh(length, height, pickets, pitch);
    return section;
}

MeshPtr FencePostMesh(float height, bool gate) {
    MeshBuilder b;
    float w = gate ? 0.26f : 0.16f, h = height + (gate ? 0.45f : 0.15f);
    PropKit::Box(b, Vec3(0, h * 0.5f, 0), Vec3(w, h, w), gate ? kWoodDark : kWood);
    if (gate) {
        PropKit::Box(b, Vec3(0, h + 0.03f, 0), Vec3(w + 0.06f, 0.06f, w + 0.06f), kWoodLight);
        PropKit::Ball(b, Vec3(0, h + 0.17f, 0), 0.13f, kWoodLight, 1);
    } else {
        PropKit::Cone(b, Vec3(0, height + 0.2f, 0), 0.13f, 0.1f, 4, kWoodDark, Euler(0, 45.0f, 0));
    }
    return PropKit::Finish(b, gate ? "GatePost" : "FencePost", 0.04f, 9);
}

// One straight run of sections from local z = start to z = end, solid along its length.
void FenceRun(GameObject& fence, float start, float end, float height, int& counter) {
    float run = end - start;
    if (run < 0.05f) return;
    int sections = std::max(1, static_cast<int>(std::ceil(run / 2.0f - 0.05f)));
    float length = run / static_cast<float>(sections);
    // Section meshes are shared by lengths rounded to 5 cm; the last one takes up the rounding.
    float shared = std::max(0.3f, std::round(length * 20.0f) / 20.0f);
    PropLibrary& library = PropLibrary::Get();
    MeshPtr section = library.GetMesh(SizeKey("FenceSection", shared, height),
                                      [shared, height] { return FenceSectionMesh(shared, height); });
    for (int i = 0; i < sections; ++i) {
        float z = start + shared * static_cast<float>(i);
        GameObject& part = PropKit::DrawnChild(fence, "Section", section, Vec3(0, 0, z));
        if (i == sections - 1) {
            float last = end - z;
            part.transform().SetLocalScale(Vec3(1.0f, 1.0f, last / shared));
        }
        ++counter;
    }
    MeshPtr post = library.GetMesh(SizeKey("FencePost", height, 0), [height] { return FencePostMesh(height, false); });
    PropKit::DrawnChild(fence, "Post", post, Vec3(0, 0, end));
    PropKit::SolidChild(fence, "Rail", Vec3(0, (height + 0.15f) * 0.5f, (start + end) * 0.5f),
                        Vec3(0.24f, height + 0.15f, run + 0.16f));
}

}  // namespace

MaterialPtr UnlockedSoilMaterial() { return SoilMaterial(false); }
MaterialPtr LockedSoilMaterial() { return SoilMaterial(true); }

GameObject& BuildPlot(Vec3 position, const PlotOptions& options, Transform* parent) {
    Vec2 size = options.size;
    if (!(size.x >= 1.0f && size.y >= 1.0f)) {
        Log::Warning("[WorldProps] BuildPlot: a plot must be at least 1 x 1 m; using 10 x 10.");
        size = Vec2(10.0f, 10.0f);
    }
    PropLibrary& library = PropLibrary::Get();
    MeshPtr soil = library.GetMesh(SizeKey("Soil", size.x, size.y), [size] { return SoilMesh(size); });
    MeshPtr border = library.GetMesh(SizeKey("PlotBorder", size.x, size.y), [size] { return BorderMesh(size); });

    GameObject& plot = PropKit::MakeObject(options.name.empty() ? "Plot" : options.name, parent, position);
    plot.SetLayer(options.layer);
    MeshRenderer& surface = PropKit::Draw(plot, soil, SoilMaterial(options.locked));
    surface.castShadows = false;
    BoxCollider& ground = plot.AddComponent<BoxCollider>();
    ground.SetCenter(Vec3(0.0f, kSoilTop - 0.1f, 0.0f));
    ground.SetSize(Vec3(size.x, 0.2f, size.y));
    PropKit::DrawnChild(plot, "Border", border, Vec3::zero);
    if (options.locked) {
        MeshPtr locked = library.GetMesh(SizeKey("PlotLocked", size.x, size.y), [size] { return LockedMesh(size); });
        PropKit::DrawnChild(plot, kLockedVisual, locked, Vec3::zero);
        PropKit::Label(plot, kPriceLabel, "", Vec3(0.0f, 2.35f, 0.0f), 0.7f, kPriceText);
    }
    return plot;
}

GameObject& BuildFence(Vec3 from, Vec3 to, const FenceOptions& options, Transform* parent) {
    FenceOptions o = options;
    if (!(o.height > 0.3f && o.height < 5.0f)) {
        Log::Warning("[WorldProps] BuildFence: height must be 0.3..5 m; using 1.1.");
        o.height = 1.1f;
    }
    Vec3 flat(to.x - from.x, 0.0f, to.z - from.z);
    float length = flat.Magnitude();
    float yaw = length > kEpsilon ? std::atan2(flat.x, flat.z) * kRad2Deg : 0.0f;
    GameObject& fence = PropKit::MakeObject("Fence", parent, from, yaw);
    int sections = 0;
    bool gate = o.gate && length > o.gateWidth + 0.6f;
    if (o.gate && !gate) Log::Warning("[WorldProps] BuildFence: the run is too short for its gate; building it closed.");
    if (gate) {
        float a = (length - o.gateWidth) * 0.5f, b = a + o.gateWidth;
        FenceRun(fence, 0.0f, a, o.height, sections);
        FenceRun(fence, b, length, o.height, sections);
        MeshPtr post = PropLibrary::Get().GetMesh(SizeKey("GatePost", o.height, 0),
                                                  [h = o.height] { return FencePostMesh(h, true); });
        GameObject& left = PropKit::DrawnChild(fence, "GatePost", post, Vec3(0, 0, a));
        PropKit::Solid(left, Vec3(0, (o.height + 0.45f) * 0.5f, 0), Vec3(0.3f, o.height + 0.45f, 0.3f));
        GameObject& right = PropKit::DrawnChild(fence, "GatePost", post, Vec3(0, 0, b));
        PropKit::Solid(right, Vec3(0, (o.height + 0.45f) * 0.5f, 0), Vec3(0.3f, o.height + 0.45f, 0.3f));
    } else {
        FenceRun(fence, 0.0f, length, o.height, sections);
    }
    return fence;
}

GameObject& BuildBench(Vec3 position, float yawDegrees, Transform* parent) {
    MeshPtr mesh = PropLibrary::Get().GetMesh("Bench", [] {
        MeshBuilder b;
        for (int i = 0; i < 3; ++i) {
            PropKit::Box(b, Vec3(0, 0.45f, 0.16f - 0.15f * static_cast<float>(i)), Vec3(1.8f, 0.06f, 0.13f),
                         i % 2 ? kWood : kWoodLight);
        }
        Quat lean = Euler(-12.0f, 0, 0);
        for (int i = 0; i < 2; ++i) {
            PropKit::Box(b, Vec3(0, 0.68f + 0.19f * static_cast<float>(i), -0.2f - 0.04f * static_cast<float>(i)),
                         Vec3(1.8f, 0.14f, 0.05f), i % 2 ? kWood : kWoodLight, lean);
        }
        for (float x : {-0.78f, 0.78f}) {
            PropKit::Box(b, Vec3(x, 0.22f, 0.12f), Vec3(0.08f, 0.44f, 0.08f), kMetal);
            PropKit::Box(b, Vec3(x, 0.45f, -0.2f), Vec3(0.08f, 0.9f, 0.08f), kMetal, lean);
            PropKit::Box(b, Vec3(x, 0.64f, -0.02f), Vec3(0.08f, 0.05f, 0.42f), kMetal);
        }
        return PropKit::Finish(b, "Bench", 0.04f, 10);
    });
    GameObject& bench = PropKit::MakeObject("Bench", parent, position, yawDegrees);
    PropKit::Draw(bench, mesh);
    PropKit::Solid(bench, Vec3(0.0f, 0.5f, -0.04f), Vec3(1.9f, 1.0f, 0.6f));
    return bench;
}

GameObject& BuildLamp(Vec3 position, Transform* parent) {
    PropLibrary& library = PropLibrary::Get();
    MeshPtr post = library.GetMesh("LampPost", [] {
        MeshBuilder b;
        PropKit::Cylinder(b, Vec3(0, 0.15f, 0), 0.2f, 0.3f, 8, kMetal);
        PropKit::Cylinder(b, Vec3(0, 1.7f, 0), 0.07f, 2.9f, 6, kMetal);
        PropKit::Cylinder(b, Vec3(0, 3.15f, 0), 0.2f, 0.06f, 8, kMetal);
        PropKit::Cone(b, Vec3(0, 3.92f, 0), 0.34f, 0.3f, 6, kMetal);
        PropKit::Ball(b, Vec3(0, 4.1f, 0), 0.07f, kGold);
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) PropKit::Box(b, Vec3(sx * 0.17f, 3.47f, sz * 0.17f), Vec3(0.04f, 0.6f, 0.04f), kMetal);
        }
        return PropKit::Finish(b, "LampPost", 0.03f, 11);
    });
    MeshPtr glass = library.GetMesh("LampGlass", [] {
        MeshBuilder b;
        PropKit::Cylinder(b, Vec3::zero, 0.16f, 0.56f, 6, kLampGlow);
        return PropKit::Finish(b, "LampGlass", 0.0f);
    });
    GameObject& lamp = PropKit::MakeObject("Lamp", parent, position);
    PropKit::Draw(lamp, post);
    GameObject& light = PropKit::DrawnChild(lamp, "Lantern", glass, Vec3(0.0f, 3.47f, 0.0f), Quat::identity,
                                            PropKit::GlowMaterial());
    light.GetComponent<MeshRenderer>()->castShadows = false;
    PropKit::Solid(lamp, Vec3(0.0f, 1.7f, 0.0f), Vec3(0.3f, 3.4f, 0.3f));
    return lamp;
}

GameObject& BuildSignpost(Vec3 position, float yawDegrees, std::string_view text, Transform* parent) {
    MeshPtr mesh = PropLibrary::Get().GetMesh("Signpost", [] {
        MeshBuilder b;
        PropKit::Box(b, Vec3(0, 1.15f, 0), Vec3(0.14f, 2.3f, 0.14f), kWood);
        PropKit::Cone(b, Vec3(0, 2.36f, 0), 0.12f, 0.12f, 4, kWoodDark, Euler(0, 45.0f, 0));
        return PropKit::Finish(b, "Signpost", 0.03f, 12);
    });
    // An arrow board pointing along +x, cream on both sides with a dark border, hung from the
    // post at its back end so the post never crosses the lettering, drawn on its own like the stalls'
    // signs.
    MeshPtr board = PropLibrary::Get().GetMesh("SignpostBoard", [] {
        MeshBuilder b;
        // The dark rim is thinner than the cream board, so it shows only as a border on both sides.
        // It comes first: the board draws with the see-through pass, which keeps no depth, so
        // whatever is added later paints over what came before.
        PropKit::Box(b, Vec3(0.1f, 0, 0.0f), Vec3(1.6f, 0.58f, 0.03f), kWoodDark);
        PropKit::RoundBox(b, Vec3(0.1f, 0, 0), Vec3(1.5f, 0.5f, 0.09f), 0.03f, kSignBoard);
        PropKit::Box(b, Vec3(0.85f, 0, 0), Vec3(0.36f, 0.36f, 0.09f), kSignBoard, Euler(0, 0, 45.0f));
        return PropKit::Finish(b, "SignpostBoard", 0.0f);
    });
    GameObject& sign = PropKit::MakeObject("Signpost", parent, position, yawDegrees);
    PropKit::Draw(sign, mesh);
    constexpr float kBoardX = 0.62f;  // the board's back end rests on the post
    constexpr float kBoardZ = 0.13f;  // in front of the post
    PropKit::DrawnChild(sign, "Board", board, Vec3(kBoardX, 1.85f, kBoardZ), Quat::identity,
                        PropKit::SignBoardMaterial());
    PropKit::Solid(sign, Vec3(0.0f, 1.15f, 0.0f), Vec3(0.25f, 2.3f, 0.25f));
    // The lettering lies on both faces, each read from its own side (and hidden from the other).
    TextMesh& front = PropKit::Label(sign, kSign, text, Vec3(kBoardX + 0.05f, 1.85f, kBoardZ + 0.061f), 0.32f, kSignText);
    front.faceCamera = false;
    front.transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    TextMesh& back = PropKit::Label(sign, "SignBack", text, Vec3(kBoardX + 0.05f, 1.85f, kBoardZ - 0.061f), 0.32f,
                                    kSignText);
    back.faceCamera = false;
    return sign;
}

GameObject& BuildDanceFloor(Vec3 position, float radius, Transform* parent) {
    if (!(radius > 0.5f)) {
        Log::Warning("[WorldProps] BuildDanceFloor: radius must be above 0.5 m; using 3.");
        radius = 3.0f;
    }
    // One unit floor scaled to the radius: two rings of wedge tiles in party colours and a cream rim.
    MeshPtr mesh = PropLibrary::Get().GetMesh("DanceFloor", [] {
        auto m = std::make_shared<Mesh>();
        const int wedges = 12;
        auto ring = [](float r, int i) {
            float a = 2.0f * kPi * static_cast<float>(i) / wedges;
            return Vec3(r * std::cos(a), 0.0f, r * std::sin(a));
        };
        auto tile = [&](Vec3 a, Vec3 b, Vec3 c, Color col) {
            for (Vec3 p : {a, b, c}) {
                m->AddVertex(p, Vec3::up, Vec2(p.x, p.z));
                m->colors.push_back(col);
            }
            auto n = static_cast<uint32_t>(m->positions.size());
            // Clockwise seen from above: the face points up.
            if (Dot(Cross(b - a, c - a), Vec3::up) >= 0.0f) m->AddTriangle(n - 3, n - 2, n - 1);
            else m->AddTriangle(n - 3, n - 1, n - 2);
        };
        for (int i = 0; i < wedges; ++i) {
            Color inner = kFlowers[i % 6], outer = kFlowers[(i + 3) % 6];
            tile(Vec3::zero, ring(0.5f, i), ring(0.5f, i + 1), inner);
            tile(ring(0.5f, i), ring(0.9f, i), ring(0.9f, i + 1), outer);
            tile(ring(0.5f, i), ring(0.9f, i + 1), ring(0.5f, i + 1), outer);
            tile(ring(0.9f, i), ring(1.0f, i), ring(1.0f, i + 1), kSignBoard);
            tile(ring(0.9f, i), ring(1.0f, i + 1), ring(0.9f, i + 1), kSignBoard);
        }
        m->name = "DanceFloor";
        m->RecalculateBounds();
        m->MarkChanged();
        return m;
    });
    GameObject& floor = PropKit::MakeObject("DanceFloor", parent, glm::vec3(position) + glm::vec3(0.0f, 0.025f, 0.0f));
    floor.transform().SetLocalScale(Vec3(radius, 1.0f, radius));
    MeshRenderer& r = PropKit::Draw(floor, mesh);
    r.castShadows = false;
    return floor;
}

}  // namespace verdant::WorldProps
