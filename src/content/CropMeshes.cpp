/*
 * Builds the crop models from simple shapes and hands them out from caches. Fruit, Plant and
 * SeedlingStage look a model up by key, and a new one comes from BuildFruit, BuildPlant or
 * BuildStage, which collect parts in a MeshBuilder, merge them and then vary the colours. Fruit
 * parts scale with fruitSize, whereas plants and seedlings have fixed dimensions. A plant's slot
 * poses and a fruit's mountOffset belong together: the first says where a fruit attaches, the
 * second how far its centre lies from there. Callers share the meshes, so changing one changes it
 * for all of them.
 */
#include "content/CropMeshes.h"

#include "content/ContentArt.h"
#include "platform/procedural/Shapes.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace verdant::CropMeshes {

namespace {

using namespace ContentArt::Palette;
using ContentArt::Cached;

constexpr float kPi = 3.14159265f;
constexpr float kGoldenAngle = 137.50776f;  // degrees; spreads slot points evenly around a plant

// Scales the colour channels only; alpha is kept, so a darker shade does not become more
// transparent.
Color Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

MeshPtr FlatLeaf(float length, float width, float curl = 20.0f) {
    LeafOptions o;
    o.length = length;
    o.width = width;
    o.curlDegrees = curl;
    o.segments = 3;
    return Meshes::Flat(*Shapes::Leaf(o));
}

MeshPtr FlatBlade(float length, float width, float curl) {
    return Meshes::Flat(*Shapes::Blade(length, width, curl, 3));
}

/// A leaf turned toward yaw degrees and tilted tilt degrees away from straight up.
Quat Outward(float yaw, float tilt) { return Euler(tilt, yaw, 0.0f); }

/// Radius of every vertex pushed in and out around the y axis: the ribs of a pumpkin.
void Ribs(Mesh& m, int ribs, float depth) {
    // The factor k swings between 1 - depth and 1, so ribs only cut inward and the fruit never
    // grows past its size. With 6 ribs and depth 0.18, k is 1 at 0 degrees, 0.82 at 30 and 1 again
    // at 60. Scaling x and z alike keeps each vertex at its angle. Normals are left as they were,
    // so this runs before Meshes::Flat makes the faceted copy.
    for (Vec3& p : m.positions) {
        const float a = std::atan2(p.z, p.x);
        const float k = 1.0f - depth * 0.5f + depth * 0.5f * std::cos(a * static_cast<float>(ribs));
        p.x *= k;
        p.z *= k;
    }
}

/// Paints a faceted mesh with stripes running along x (a watermelon lying on its side).
void Stripes(Mesh& m, Color body, Color stripe, int count) {
    m.colors.resize(m.positions.size());
    // Each triangle gets one colour, chosen by the angle of its centre around the x axis. This
    // needs a mesh whose triangles share no vertices, otherwise a later triangle would repaint the
    // corners of an earlier one. With count 7 a stripe repeats about every 51 degrees, and the
    // 0.35 threshold makes it about 20 degrees wide. Writing the test as t + 2 < size also handles
    // an empty index list, where size - 2 would wrap around.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 c = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
        const float a = std::atan2(c.y, c.z);
        const Color color = std::sin(a * static_cast<float>(count)) > 0.35f ? stripe : body;
        for (int k = 0; k < 3; ++k) m.colors[m.indices[t + k]] = color;
    }
}

/// A five-pointed star prism tapering at both ends, y up (a starfruit).
MeshPtr StarBody(float size) {
    // Three rings of ten vertices, 36 degrees apart, alternate between star points and notches.
    // Ring r starts at index 10 * r, and the triangle loops rely on that numbering, so the rings
    // must be added before the two end points, which become 30 and 31. The end rings shrink to
    // 0.35: at size 0.32 the points reach 0.16 out in the middle ring and 0.056 at the ends.
    auto m = std::make_shared<Mesh>();
    const float ringY[3] = {-0.5f * size, 0.0f, 0.5f * size};
    const float ringK[3] = {0.35f, 1.0f, 0.35f};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 10; ++i) {
            const float a = static_cast<float>(i) * kPi / 5.0f;
            const float rad = (i % 2 == 0 ? 0.5f : 0.24f) * size * ringK[r];
            m->AddVertex(Vec3(std::cos(a) * rad, ringY[r], std::sin(a) * rad), Vec3::up, Vec2::zero);
        }
    }
    const uint32_t bottom = m->AddVertex(Vec3(0, -0.55f * size, 0), Vec3::down, Vec2::zero);
    const uint32_t top = m->AddVertex(Vec3(0, 0.55f * size, 0), Vec3::up, Vec2::zero);
    for (int r = 0; r < 2; ++r) {
        for (uint32_t i = 0; i < 10; ++i) {
            // The modulo closes the ring: after vertex 9 comes 0, where a plain i + 1 would step
            // into the ring above.
            const uint32_t a = r * 10 + i, b = r * 10 + (i + 1) % 10;
            const uint32_t c = a + 10, d = b + 10;
            m->AddTriangle(a, c, b);
            m->AddTriangle(b, c, d);
        }
    }
    for (uint32_t i = 0; i < 10; ++i) {
        // The two caps list their ring vertices in opposite order so that both face away from the
        // body. RecalculateNormals then replaces the placeholder normals given to AddVertex.
        m->AddTriangle(bottom, i, (i + 1) % 10);
        m->AddTriangle(top, 20 + (i + 1) % 10, 20 + i);
    }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

/// A small crown of leaves on top of a fruit (the calyx of a strawberry or tomato).
void Calyx(MeshBuilder& b, float y, float size, Color color, int count, float tilt) {
    // One leaf mesh is added count times at equal turns. A tilt near 90 lays the leaves flat and a
    // small one leaves them upright: the berry uses 5 leaves, 72 degrees apart, at tilt 75, the
    // dragon shape 3 leaves at tilt 20.
    MeshPtr leaf = FlatLeaf(size, size * 0.45f, 10.0f);
    for (int i = 0; i < count; ++i) {
        b.Add(*leaf, Vec3(0, y, 0), Outward(360.0f * static_cast<float>(i) / static_cast<float>(count), tilt),
              Vec3::one, color);
    }
}

void Stem(MeshBuilder& b, float y, float length, float radius, Color color, float lean = 12.0f) {
    // The cylinder is centred on its middle, so half the length is added to put its foot at y. The
    // lean turns it about that middle, which moves the foot slightly sideways; starting the stem a
    // little inside the fruit hides this.
    b.Add(*Meshes::Cylinder(radius, length, 5), Vec3(0, y + length * 0.5f, 0), Euler(lean, 30.0f, 0.0f), Vec3::one,
          color);
}

// Returns the merged mesh and fills both outputs. The radius starts at half the fruit size and
// only the carrot and cob replace it. Each case must set mountOffset itself: negative hangs the
// fruit below its slot, positive raises its centre above the slot or ground.
MeshPtr BuildFruit(const CropKind& crop, float& mountOffset, float& radius) {
    const float s = crop.fruitSize;
    const Color body = crop.fruitColor;
    const Color accent = crop.accentColor;
    MeshBuilder b;
    radius = 0.5f * s;
    switch (crop.fruitShape) {
        case FruitShape::Carrot: {
            // The half turn points the cone down, so it runs from -0.5s to 0.22s and the blades
            // start just inside its top. With mountOffset 0.18s, a carrot of size 0.7 has its
            // centre 0.126 above the ground and its tip 0.224 below.
            b.Add(*Meshes::Flat(*Meshes::Cone(0.2f * s, 0.72f * s, 7)), Vec3(0, -0.14f * s, 0), Euler(180, 0, 0),
                  Vec3::one, body);
            for (int i = 0; i < 4; ++i) {
                b.Add(*FlatBlade(0.34f * s, 0.07f * s, 15.0f), Vec3(0, 0.2f * s, 0),
                      Outward(90.0f * static_cast<float>(i) + 20.0f, 18.0f), Vec3::one, accent);
            }
            mountOffset = 0.18f * s;  // the tip in the ground, the orange shoulder and green top above it
            radius = 0.32f * s;
            break;
        }
        case FruitShape::Berry: {
            // The profile lists radius and height pairs from bottom to top. Zero radius at both
            // ends closes the surface.
            b.Add(*Meshes::Flat(*Shapes::Lathe({{0.0f, -0.5f * s}, {0.28f * s, -0.25f * s}, {0.42f * s, 0.05f * s},
                                                {0.36f * s, 0.3f * s}, {0.15f * s, 0.42f * s}, {0.0f, 0.44f * s}},
                                               8)),
                  Vec3::zero, Quat::identity, Vec3::one, body);
            Calyx(b, 0.4f * s, 0.28f * s, accent, 5, 75.0f);
            mountOffset = -0.46f * s;
            break;
        }
        case FruitShape::Round: {
            // Flattening to 0.9 gives a half height of 0.45s, the same figure as mountOffset, so
            // the top of the fruit touches its slot. An apple of size 0.30 hangs with its centre
            // 0.135 below.
            b.Add(*Meshes::Flat(*Meshes::Icosphere(0.5f * s, 1)), Vec3::zero, Quat::identity, Vec3(1, 0.9f, 1), body);
            if (crop.plantShape == PlantShape::Tree) {
                Stem(b, 0.4f * s, 0.2f * s, 0.03f * s, kWoodDark);
                b.Add(*FlatLeaf(0.3f * s, 0.16f * s), Vec3(0, 0.5f * s, 0), Outward(60.0f, 60.0f), Vec3::one, accent);
            } else {
                Calyx(b, 0.42f * s, 0.22f * s, accent, 4, 70.0f);
            }
            mountOffset = -0.45f * s;
            break;
        }
        case FruitShape::Pumpkin: {
            MeshPtr shape = Shapes::Ellipsoid(Vec3(0.5f * s, 0.36f * s, 0.5f * s), 12, 7);
            Ribs(*shape, 6, 0.18f);
            MeshPtr flat = Meshes::Flat(*shape);
            Meshes::PaintGradient(*flat, Darker(body, 0.8f), body);
            // Added without a colour argument, so the gradient painted on the mesh is kept instead
            // of being replaced by one tint.
            b.Add(*flat);
            Stem(b, 0.3f * s, 0.16f * s, 0.045f * s, accent, 18.0f);
            b.Add(*FlatLeaf(0.3f * s, 0.22f * s, 30.0f), Vec3(0.05f * s, 0.33f * s, 0), Outward(110.0f, 75.0f),
                  Vec3::one, kLeaf);
            // Slightly less than the half height of 0.36s, so the pumpkin sinks 0.02s into the
            // ground and shows no gap beneath it.
            mountOffset = 0.34f * s;
            break;
        }
        case FruitShape::Melon: {
            // The long half axis is x, which is the axis Stripes runs its bands along; turning the
            // shape here would put the stripes across it.
            MeshPtr flat = Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.5f * s, 0.36f * s, 0.36f * s), 12, 8));
            if (crop.look == CropLook::Rainbow) {
                ContentArt::PaintRainbow(*flat, 0.85f, 1.0f);
            } else {
                Stripes(*flat, body, accent, 7);
            }
            b.Add(*flat);
            Stem(b, 0.33f * s, 0.08f * s, 0.03f * s, kStem);
            mountOffset = 0.34f * s;
            break;
        }
        case FruitShape::Cob: {
            b.Add(*Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.16f * s, 0.46f * s, 0.16f * s), 7, 7)), Vec3::zero,
                  Quat::identity, Vec3::one, body);
            // The husk leaves start at the foot of the cob, and their negative curl bends them the
            // opposite way to the other leaves.
            for (int i = 0; i < 3; ++i) {
                b.Add(*FlatLeaf(0.75f * s, 0.26f * s, -15.0f), Vec3(0, -0.48f * s, 0),
                      Outward(120.0f * static_cast<float>(i), 12.0f), Vec3::one, accent);
            }
            // Lifts the centre so the foot of the cob meets the slot. The cob is slim, so its
            // collider radius is set below the usual half size.
            mountOffset = 0.48f * s;
            radius = 0.35f * s;
            break;
        }
        case FruitShape::Coconut: {
            b.Add(*Meshes::Flat(*Meshes::Icosphere(0.5f * s, 1)), Vec3::zero, Quat::identity, Vec3(1, 0.95f, 1), body);
            b.Add(*Meshes::Flat(*Meshes::Cylinder(0.12f * s, 0.1f * s, 6)), Vec3(0, 0.45f * s, 0), Quat::identity,
                  Vec3::one, accent);
            mountOffset = -0.48f * s;
            break;
        }
        case FruitShape::Dragon: {
            b.Add(*Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.36f * s, 0.46f * s, 0.36f * s), 8, 6)), Vec3::zero,
                  Quat::identity, Vec3::one, body);
            // Scales: three-sided spikes leaning out of the skin, cheap enough for a plant full of fruits.
            MeshPtr scale = Meshes::Flat(*Meshes::Cone(0.07f * s, 0.24f * s, 3));
            for (int i = 0; i < 6; ++i) {
                const float yaw = 60.0f * static_cast<float>(i);
                const float y = (i % 2 == 0 ? -0.12f : 0.18f) * s;
                const float a = yaw * kPi / 180.0f;
                // Yaw 0 faces +z, so x takes the sine and z the cosine. Swapping them would place
                // the spikes at angles that no longer match the way Outward turns them.
                b.Add(*scale, Vec3(std::sin(a) * 0.3f * s, y, std::cos(a) * 0.3f * s), Outward(yaw, 60.0f), Vec3::one,
                      accent);
            }
            Calyx(b, 0.4f * s, 0.22f * s, accent, 3, 20.0f);
            mountOffset = 0.46f * s;
            break;
        }
        case FruitShape::Pear: {
            b.Add(*Meshes::Flat(*Shapes::Lathe({{0.0f, -0.5f * s}, {0.3f * s, -0.42f * s}, {0.42f * s, -0.2f * s},
                                                {0.36f * s, 0.05f * s}, {0.22f * s, 0.25f * s}, {0.16f * s, 0.38f * s},
                                                {0.0f, 0.44f * s}},
                                               9)),
                  Vec3::zero, Quat::identity, Vec3::one, body);
            Stem(b, 0.4f * s, 0.16f * s, 0.025f * s, kWoodDark);
            b.Add(*FlatLeaf(0.28f * s, 0.14f * s), Vec3(0, 0.5f * s, 0), Outward(200.0f, 65.0f), Vec3::one,
                  crop.look == CropLook::Gold ? kLeaf : accent);
            // The body ends at 0.44s, leaving a gap of 0.06s under the slot that the stem,
            // starting at 0.4s, bridges.
            mountOffset = -0.5f * s;
            break;
        }
        case FruitShape::Star: {
            MeshPtr flat = Meshes::Flat(*StarBody(s));
            ContentArt::PaintRainbow(*flat, 0.8f, 1.0f);
            b.Add(*flat);
            Stem(b, 0.5f * s, 0.1f * s, 0.02f * s, kStem);
            mountOffset = -0.56f * s;
            break;
        }
    }
    MeshPtr mesh = b.Build();
    // Runs on the merged mesh so every part is varied. The last argument depends only on the
    // length of the name, so it is the same in each run; Carrot and Tomato both pass 6.
    Shapes::VaryColors(*mesh, 0.07f, static_cast<uint32_t>(crop.name.size()));
    return mesh;
}

/// Slot points spread over a sphere's band between two polar angles (degrees from straight up),
/// each turned to face outward.
std::vector<SlotPose> SpherePoints(int n, Vec3 centre, float radius, float polarFrom, float polarTo) {
    std::vector<SlotPose> out;
    for (int i = 0; i < n; ++i) {
        // Spaces the polar angles evenly with both ends included. A single point takes the middle
        // of the band, which also avoids dividing by zero, and n of 0 returns an empty list.
        const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        const float polar = (polarFrom + (polarTo - polarFrom) * f) * kPi / 180.0f;
        const float yawDeg = kGoldenAngle * static_cast<float>(i);
        const float yaw = yawDeg * kPi / 180.0f;
        // Polar angles above 90 lie below the centre. For the apple's 10 points, from 95 to 135
        // degrees around height 1.75 with radius 0.8, the first sits at about 1.68 and the last at
        // about 1.18, so the fruits hang from the underside of the crown.
        const Vec3 dir(std::sin(polar) * std::sin(yaw), std::cos(polar), std::sin(polar) * std::cos(yaw));
        out.push_back({centre + dir * radius, Euler(0.0f, yawDeg, 0.0f)});
    }
    return out;
}

// Each case adds its parts, fills the slots in plant space and sets a collider box around the
// base. These dimensions are tuned to each other: when a blob or trunk changes size, its slot
// radius and box have to follow.
PlantArt BuildPlant(const CropKind& crop) {
    PlantArt art;
    MeshBuilder b;
    const int n = crop.slotPoints;
    switch (crop.plantShape) {
        // None shares the low bush case, so even a single-use crop gets a real mesh; with its
        // slotPoints of 0 it has no slots.
        case PlantShape::None:
        case PlantShape::LowBush: {
            MeshPtr leaf = FlatLeaf(0.34f, 0.24f, 35.0f);
            for (int i = 0; i < 7; ++i) {
                b.Add(*leaf, Vec3(0, 0.04f, 0), Outward(360.0f / 7.0f * static_cast<float>(i), 62.0f), Vec3::one,
                      i % 2 ? kLeaf : kLeafDark);
            }
            b.Add(*Shapes::Blob(0.14f, 3, 0.2f, 1), Vec3(0, 0.1f, 0), Quat::identity, Vec3(1, 0.7f, 1), kLeafDark);
            MeshPtr flower = Meshes::Flat(*Meshes::Icosphere(0.035f, 0));
            for (int i = 0; i < 3; ++i) {
                // The angles here are radians: 0, 2 and 4 are roughly 0, 115 and 229 degrees,
                // close to thirds of a circle.
                b.Add(*flower, Vec3(std::sin(2.0f * i) * 0.12f, 0.2f, std::cos(2.0f * i) * 0.12f), Quat::identity,
                      Vec3(1, 0.5f, 1), kWhite);
            }
            art.slots = SpherePoints(n, Vec3(0, 0.14f, 0), 0.3f, 80.0f, 95.0f);
            art.colliderCenter = Vec3(0, 0.1f, 0);
            art.colliderSize = Vec3(0.3f, 0.2f, 0.3f);
            break;
        }
        case PlantShape::Bush: {
            b.Add(*Meshes::Flat(*Meshes::Cylinder(0.05f, 0.4f, 5)), Vec3(0, 0.2f, 0), Quat::identity, Vec3::one, kBark);
            b.Add(*Shapes::Blob(0.42f, 11, 0.22f, 1), Vec3(0, 0.6f, 0), Quat::identity, Vec3::one, crop.accentColor);
            b.Add(*Shapes::Blob(0.26f, 12, 0.25f, 1), Vec3(0.22f, 0.86f, 0.1f), Quat::identity, Vec3::one, kLeaf);
            // A radius of 0.46 around the centre of the main 0.42 blob keeps the fruits at the
            // surface of the leaves instead of buried in them.
            art.slots = SpherePoints(n, Vec3(0, 0.6f, 0), 0.46f, 70.0f, 125.0f);
            art.colliderCenter = Vec3(0, 0.15f, 0);
            art.colliderSize = Vec3(0.25f, 0.3f, 0.25f);
            break;
        }
        case PlantShape::Vine: {
            b.Add(*Meshes::Box(Vec3(0.04f, 1.15f, 0.04f)), Vec3(0.05f, 0.575f, 0.05f), Quat::identity, Vec3::one, kWood);
            b.Add(*Meshes::Flat(*Meshes::Cylinder(0.035f, 0.9f, 5)), Vec3(0, 0.45f, 0), Quat::identity, Vec3::one,
                  kStem);
            b.Add(*Shapes::Blob(0.3f, 21, 0.25f, 1), Vec3(0, 0.36f, 0), Quat::identity, Vec3::one, kLeafDark);
            b.Add(*Shapes::Blob(0.27f, 22, 0.25f, 1), Vec3(0.04f, 0.66f, -0.03f), Quat::identity, Vec3::one, kLeaf);
            b.Add(*Shapes::Blob(0.2f, 23, 0.25f, 1), Vec3(-0.02f, 0.92f, 0.02f), Quat::identity, Vec3::one, kLeaf);
            for (int i = 0; i < n; ++i) {
                // Heights run from 0.3 to 0.92, and the divisor falls back to 1 for a single
                // point.
                const float y = 0.3f + 0.62f * static_cast<float>(i) / static_cast<float>(n > 1 ? n - 1 : 1);
                // Follows the three leaf blobs, whose radii are 0.3, 0.27 and 0.2, staying 0.02
                // outside each. With 8 points, number 3 lies at about 0.57 and so uses 0.29.
                const float r = y < 0.5f ? 0.32f : (y < 0.8f ? 0.29f : 0.22f);
                const float yawDeg = kGoldenAngle * static_cast<float>(i);
                const float yaw = yawDeg * kPi / 180.0f;
                art.slots.push_back({Vec3(std::sin(yaw) * r, y, std::cos(yaw) * r), Euler(0.0f, yawDeg, 0.0f)});
            }
            art.colliderCenter = Vec3(0, 0.15f, 0);
            art.colliderSize = Vec3(0.22f, 0.3f, 0.22f);
            break;
        }
        case PlantShape::Stalk: {
            b.Add(*Meshes::Flat(*Meshes::Cylinder(0.05f, 1.7f, 6)), Vec3(0, 0.85f, 0), Quat::identity, Vec3::one,
                  kStem);
            MeshPtr blade = FlatBlade(0.75f, 0.11f, 55.0f);
            for (int i = 0; i < 7; ++i) {
                b.Add(*blade, Vec3(0, 0.25f + 0.2f * static_cast<float>(i), 0),
                      Outward(kGoldenAngle * static_cast<float>(i), 25.0f), Vec3::one, i % 2 ? kLeaf : kLeafDark);
            }
            MeshPtr tassel = FlatBlade(0.25f, 0.04f, 30.0f);
            for (int i = 0; i < 4; ++i) {
                b.Add(*tassel, Vec3(0, 1.68f, 0), Outward(90.0f * static_cast<float>(i), 30.0f), Vec3::one, kStraw);
            }
            for (int i = 0; i < n; ++i) {
                const float yawDeg = 150.0f * static_cast<float>(i) + 20.0f;
                const float yaw = yawDeg * kPi / 180.0f;
                const float y = 0.55f + 0.8f * static_cast<float>(i) / static_cast<float>(n > 1 ? n - 1 : 1);
                // The 0.06 distance is just outside the 0.05 stalk, so the cobs appear to grow
                // from it, and the 32 degree tilt leans them outward.
                art.slots.push_back({Vec3(std::sin(yaw) * 0.06f, y, std::cos(yaw) * 0.06f), Euler(32.0f, yawDeg, 0.0f)});
            }
            art.colliderCenter = Vec3(0, 0.4f, 0);
            art.colliderSize = Vec3(0.14f, 0.8f, 0.14f);
            break;
        }
        case PlantShape::Tree: {
            MeshPtr trunk = Shapes::Lathe({{0.16f, 0.0f}, {0.11f, 0.6f}, {0.09f, 1.4f}}, 7);
            b.Add(*ContentArt::FacetedGradient(*trunk, kWoodDark, kBark, 0.0f));
            const Vec3 crown(0, 1.75f, 0);
            // Both blobs are made faceted before the look is chosen, because the rainbow branch
            // paints the meshes themselves while the other branch tints them as they are added.
            // The side blob is used twice, with a quarter turn the second time so the copies look
            // less alike.
            MeshPtr canopy = Meshes::Flat(*Shapes::Blob(0.72f, 31, 0.18f, 1));
            MeshPtr side = Meshes::Flat(*Shapes::Blob(0.45f, 32, 0.2f, 1));
            if (crop.look == CropLook::Rainbow) {
                ContentArt::PaintRainbow(*canopy, 0.6f, 1.0f);
                ContentArt::PaintRainbow(*side, 0.6f, 1.0f);
                b.Add(*canopy, crown);
                b.Add(*side, crown + Vec3(0.55f, -0.1f, 0.1f));
                b.Add(*side, crown + Vec3(-0.45f, 0.1f, -0.25f), Euler(0, 90, 0));
            } else {
                // A hint of the fruit's colour in the crown tells the fruit trees apart from afar.
                const Color leaves = Color::Lerp(kLeaf, crop.fruitColor, crop.look == CropLook::Gold ? 0.22f : 0.1f);
                b.Add(*canopy, crown, Quat::identity, Vec3::one, leaves);
                b.Add(*side, crown + Vec3(0.55f, -0.1f, 0.1f), Quat::identity, Vec3::one, kLeafDark);
                b.Add(*side, crown + Vec3(-0.45f, 0.1f, -0.25f), Euler(0, 90, 0), Vec3::one, leaves);
            }
            art.slots = SpherePoints(n, crown, 0.8f, 95.0f, 135.0f);
            art.colliderCenter = Vec3(0, 0.65f, 0);
            // The box covers the trunk up to 1.3 and reaches only 0.15 sideways, so it stays clear
            // of the fruit slots, the nearest of which are over 0.5 from the axis.
            art.colliderSize = Vec3(0.3f, 1.3f, 0.3f);
            break;
        }
        case PlantShape::Palm: {
            Vec3 p(0, 0, 0);
            for (int i = 0; i < 5; ++i) {
                const float r = 0.13f - 0.015f * static_cast<float>(i);
                b.Add(*Meshes::Flat(*Meshes::Cylinder(r, 0.46f, 6)), p + Vec3(0, 0.23f, 0), Euler(0, 30.0f * i, 4.0f),
                      Vec3::one, i % 2 ? kBark : kWood);
                // Segments are 0.46 tall but step up by 0.44, so they overlap and leave no gap as
                // the trunk drifts sideways. After five steps p is (0.15, 2.2, 0), the trunk's
                // top, from which both the fronds and the slots are placed; changing the loop
                // moves them along.
                p = p + Vec3(0.03f, 0.44f, 0.0f);
            }
            MeshPtr frond = FlatLeaf(1.1f, 0.32f, 70.0f);
            for (int i = 0; i < 7; ++i) {
                b.Add(*frond, p, Outward(360.0f / 7.0f * static_cast<float>(i), 55.0f), Vec3::one,
                      i % 2 ? kLeaf : kLeafDark);
            }
            art.slots = SpherePoints(n, p - Vec3(0, 0.05f, 0), 0.17f, 95.0f, 110.0f);
            art.colliderCenter = Vec3(0, 0.7f, 0);
            art.colliderSize = Vec3(0.3f, 1.4f, 0.3f);
            break;
        }
        case PlantShape::Cactus: {
            const Color green(0.30f, 0.62f, 0.30f);
            b.Add(*Meshes::Flat(*Meshes::Capsule(0.18f, 1.3f, 8, 2)), Vec3(0, 0.65f, 0), Quat::identity, Vec3::one,
                  green);
            MeshPtr arm = Meshes::Flat(*Meshes::Capsule(0.11f, 0.55f, 7, 2));
            b.Add(*arm, Vec3(0.28f, 0.75f, 0), Euler(0, 0, -50.0f), Vec3::one, green);
            b.Add(*arm, Vec3(-0.26f, 0.55f, 0.05f), Euler(0, 0, 50.0f), Vec3::one, green);
            // The first three slots are the tips of the trunk and the two arms, so they must be
            // edited together with the capsules above.
            art.slots.push_back({Vec3(0, 1.3f, 0), Quat::identity});
            art.slots.push_back({Vec3(0.47f, 0.93f, 0), Euler(0, 90, 0) * Euler(50.0f, 0, 0)});
            // The right-hand rotation applies first: the pose tilts by 50 degrees, then turns to
            // face the side its arm points to.
            art.slots.push_back({Vec3(-0.45f, 0.73f, 0.05f), Euler(0, -90, 0) * Euler(50.0f, 0, 0)});
            // Continues from the slots already present. With 8 points, numbers 3 to 7 climb the
            // trunk from 0.71 to 1.19, just inside its 0.18 radius so the fruits join the skin.
            for (int i = static_cast<int>(art.slots.size()); i < n; ++i) {
                const float yawDeg = kGoldenAngle * static_cast<float>(i);
                const float yaw = yawDeg * kPi / 180.0f;
                const float y = 0.35f + 0.12f * static_cast<float>(i);
                art.slots.push_back({Vec3(std::sin(yaw) * 0.17f, y, std::cos(yaw) * 0.17f), Euler(70.0f, yawDeg, 0.0f)});
            }
            art.colliderCenter = Vec3(0, 0.6f, 0);
            art.colliderSize = Vec3(0.36f, 1.2f, 0.36f);
            break;
        }
    }
    // Guarantees exactly slotPoints entries whatever the case produced: extra ones are dropped,
    // such as a cactus arm when n is 2, and missing ones get a default pose. The count must not be
    // negative, since the cast would make it huge.
    art.slots.resize(static_cast<size_t>(n), SlotPose{Vec3(0, 0.3f, 0), Quat::identity});
    art.mesh = b.Build();
    Shapes::VaryColors(*art.mesh, 0.06f, 7);
    return art;
}

// Dimensions grow in a straight line with the stage. Stage 0 has a stem of 0.06 and one leaf;
// stage 3 has a stem of 0.33 and six leaves 0.18 long.
MeshPtr BuildStage(const CropKind& crop, int stage) {
    MeshBuilder b;
    b.Add(*Shapes::Blob(0.13f, 5, 0.25f, 1), Vec3(0, 0.0f, 0), Quat::identity, Vec3(1, 0.45f, 1), kSoil);
    const float height = 0.06f + 0.09f * static_cast<float>(stage);
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.012f + 0.004f * stage, height, 5)), Vec3(0, 0.03f + height * 0.5f, 0),
          Quat::identity, Vec3::one, kStem);
    const int leaves = stage == 0 ? 1 : 2 * stage;
    const float leafLength = 0.06f + 0.04f * static_cast<float>(stage);
    MeshPtr leaf = FlatLeaf(leafLength, leafLength * 0.6f, 30.0f);
    for (int i = 0; i < leaves; ++i) {
        // Even leaves sit at 55 percent of the stem and odd ones at its top, giving two tiers:
        // about 0.21 and 0.36 at stage 3.
        const float y = 0.03f + height * (0.55f + 0.45f * static_cast<float>(i % 2));
        b.Add(*leaf, Vec3(0, y, 0), Outward(kGoldenAngle * static_cast<float>(i), 55.0f), Vec3::one,
              i % 2 ? kLeaf : kLeafDark);
    }
    if (stage == kSeedlingStages - 1) {
        MeshPtr bud = Meshes::Flat(*Meshes::Icosphere(0.05f, 0));
        if (crop.look == CropLook::Rainbow) ContentArt::PaintRainbow(*bud);
        // An empty optional keeps the rainbow painted on the bud, where a colour would replace it.
        // Both branches name the optional type so the conditional has a single type.
        b.Add(*bud, Vec3(0, 0.05f + height, 0), Quat::identity, Vec3::one,
              crop.look == CropLook::Rainbow ? std::optional<Color>() : std::optional<Color>(crop.fruitColor));
    }
    MeshPtr mesh = b.Build();
    Shapes::VaryColors(*mesh, 0.06f, static_cast<uint32_t>(stage + 1));
    return mesh;
}

}  // namespace

// The cache is keyed by name alone, so two entries with the same name would get whichever model
// was built first. The returned copy still points to the cached mesh. The transparent std::less<>
// lets find take the string_view without building a string.
FruitArt Fruit(const CropKind& crop) {
    static std::map<std::string, FruitArt, std::less<>> made;
    if (auto it = made.find(crop.name); it != made.end()) return it->second;
    // Value initialisation starts mountOffset and radius at zero before BuildFruit receives them
    // by reference.
    FruitArt art{};
    art.mesh = BuildFruit(crop, art.mountOffset, art.radius);
    art.mesh->name = "Fruit/" + std::string(crop.name);
    made.emplace(std::string(crop.name), art);
    return art;
}

// Cached by name in the same way as Fruit. Each call copies the slot list, so a caller may edit
// its own slots, but the mesh stays shared.
PlantArt Plant(const CropKind& crop) {
    static std::map<std::string, PlantArt, std::less<>> made;
    if (auto it = made.find(crop.name); it != made.end()) return it->second;
    PlantArt art = BuildPlant(crop);
    art.mesh->name = "Plant/" + std::string(crop.name);
    made.emplace(std::string(crop.name), art);
    return art;
}

// Stages 0 to 2 use a common key such as "Seedling/0", so BuildStage must not let the crop affect
// them, or the first crop built would set the look for the rest. Stage 3 uses the crop's name, as
// in "Seedling/Carrot". Keep stage within 0 to 3: a 4 would use the last stage's key but build no
// bud.
MeshPtr SeedlingStage(const CropKind& crop, int stage) {
    // The early stages look the same for every crop; the last one shows a bud in the fruit's colour.
    const std::string key = stage < kSeedlingStages - 1 ? "Seedling/" + std::to_string(stage)
                                                        : "Seedling/" + std::string(crop.name);
    return Cached(key, [&] { return BuildStage(crop, stage); });
}

}  // namespace verdant::CropMeshes
