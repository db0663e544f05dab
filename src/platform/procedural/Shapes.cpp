#include "platform/procedural/Shapes.h"

#include "platform/log/Log.h"
#include "platform/procedural/impl/Noise.h"
#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace verdant {

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kTiny = 1e-6f;

int AtLeast(int value, int least, const char* shape, const char* what) {
    if (value >= least) return value;
    Log::Warning(std::string("[Shapes] ") + shape + " needs at least " + std::to_string(least) + " " + what +
                 "; got " + std::to_string(value) + ".");
    return least;
}

float Positive(float value, float fallback, const char* shape, const char* what) {
    if (std::isfinite(value) && value > 0.0f) return value;
    Log::Warning(std::string("[Shapes] ") + shape + " " + what + " must be above 0; using " +
                 std::to_string(fallback) + ".");
    return fallback;
}

float NonNegative(float value, const char* shape, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    Log::Warning(std::string("[Shapes] ") + shape + " " + what + " must not be negative; using 0.");
    return 0.0f;
}

MeshPtr NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

void Finish(Mesh& m) {
    m.colors.assign(m.positions.size(), Color::white);
    m.RecalculateBounds();
}

Vec3 SafeNormalize(glm::vec3 v, Vec3 fallback) {
    float len = glm::length(v);
    return len > 1e-12f ? Vec3(v / len) : fallback;
}

// ---- rounded box ------------------------------------------------------------------------------

/// Surface coordinates along one axis of a rounded box, from -half to +half: segments steps across
/// each rounded edge, spaced by equal angles, and one flat step between them (left out when the
/// rounding takes the whole side). Negative values mirror positive ones exactly, so neighbouring
/// faces compute identical seam vertices.
std::vector<float> RoundedAxis(float inner, float radius, int segments) {
    std::vector<float> side;  // inner .. half
    for (int i = 0; i <= segments; ++i) {
        float angle = 0.25f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        side.push_back(inner + radius * std::tan(angle));
    }
    std::vector<float> axis;
    for (auto it = side.rbegin(); it != side.rend(); ++it) axis.push_back(-*it);
    size_t from = inner > kTiny ? 0 : 1;  // no flat strip: -0 and +0 would be the same row
    axis.insert(axis.end(), side.begin() + static_cast<long>(from), side.end());
    return axis;
}

}  // namespace

namespace Shapes {

MeshPtr RoundedBox(Vec3 size, float radius, int segments) {
    glm::vec3 half = glm::abs(glm::vec3(size)) * 0.5f;
    for (int a = 0; a < 3; ++a) half[a] = Positive(half[a], 0.5f, "RoundedBox", "size");
    radius = NonNegative(radius, "RoundedBox", "radius");
    float most = std::min({half.x, half.y, half.z});
    if (radius > most) {
        Log::Warning("[Shapes] RoundedBox radius is above half the smallest side; using " + std::to_string(most) + ".");
        radius = most;
    }
    if (radius <= kTiny) {
        MeshPtr box = Meshes::Box(Vec3(half * 2.0f));
        box->name = "RoundedBox";
        return box;
    }
    segments = AtLeast(segments, 1, "RoundedBox", "segments");
    glm::vec3 inner = half - glm::vec3(radius);
    std::vector<float> axes[3];
    for (int a = 0; a < 3; ++a) axes[a] = RoundedAxis(inner[a], radius, segments);

    // Each face as in Meshes::Box: normal axis n, in-face axes u and v with Cross(v, u) == n.
    struct Face {
        int n, u, v;
        float sn, su, sv;
    };
    const Face faces[6] = {
        {0, 2, 1, 1, 1, 1},  {0, 2, 1, -1, -1, 1}, {1, 0, 2, 1, 1, 1},
        {1, 0, 2, -1, 1, -1}, {2, 0, 1, 1, -1, 1}, {2, 0, 1, -1, 1, 1},
    };
    MeshPtr m = NewMesh("RoundedBox");
    for (const Face& f : faces) {
        const std::vector<float>& au = axes[f.u];
        const std::vector<float>& av = axes[f.v];
        int nu = static_cast<int>(au.size()), nv = static_cast<int>(av.size());
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (int i = 0; i < nu; ++i) {
            for (int j = 0; j < nv; ++j) {
                glm::vec3 q;
                q[f.n] = f.sn > 0 ? axes[f.n].back() : axes[f.n].front();
                q[f.u] = f.su > 0 ? au[i] : au[nu - 1 - i];
                q[f.v] = f.sv > 0 ? av[j] : av[nv - 1 - j];
                // The surface is the inner box grown by radius: each point sits radius away from the
                // nearest point of the inner box, in the direction of the box point it stands for.
                glm::vec3 c = glm::clamp(q, -inner, inner);
                glm::vec3 n = glm::normalize(q - c);
                m->AddVertex(Vec3(c + n * radius), Vec3(n),
                          Vec2(static_cast<float>(i) / static_cast<float>(nu - 1), static_cast<float>(j) / static_cast<float>(nv - 1)));
            }
        }
        for (int i = 0; i + 1 < nu; ++i) {
            for (int j = 0; j + 1 < nv; ++j) {
                uint32_t a = base + i * nv + j, b = a + 1, d = base + (i + 1) * nv + j, c = d + 1;
                m->AddTriangle(a, b, c);
                m->AddTriangle(a, c, d);
            }
        }
    }
    Finish(*m);
    return m;
}

MeshPtr Ellipsoid(Vec3 radii, int segments, int rings) {
    glm::vec3 r;
    for (int a = 0; a < 3; ++a) r[a] = Positive(radii[a], 0.5f, "Ellipsoid", "radius");
    MeshPtr unit = Meshes::Sphere(1.0f, segments, rings);
    // The builder carries normals by the inverse transpose, which is what a stretched sphere needs.
    return MeshBuilder().Add(*unit, Vec3::zero, Quat::identity, Vec3(r)).Build("Ellipsoid");
}

MeshPtr Torus(float majorRadius, float minorRadius, int segments, int sides) {
    majorRadius = Positive(majorRadius, 0.5f, "Torus", "major radius");
    minorRadius = Positive(minorRadius, 0.15f, "Torus", "minor radius");
    segments = AtLeast(segments, 3, "Torus", "segments");
    sides = AtLeast(sides, 3, "Torus", "sides");
    MeshPtr m = NewMesh("Torus");
    int cols = sides + 1;  // the last row and column repeat the first for the uv seams
    for (int i = 0; i <= segments; ++i) {
        float u = kTwoPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        for (int j = 0; j <= sides; ++j) {
            float v = kTwoPi * static_cast<float>(j % sides) / static_cast<float>(sides);
            Vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            float ring = majorRadius + minorRadius * std::cos(v);
            Vec3 p(ring * std::cos(u), minorRadius * std::sin(v), ring * std::sin(u));
            m->AddVertex(p, n, Vec2(static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / static_cast<float>(sides)));
        }
    }
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            // Corners in the order tube-step, then ring-step: clockwise seen from outside.
            uint32_t a = i * cols + j, b = a + 1, d = (i + 1) * cols + j, c = d + 1;
            m->AddTriangle(a, b, c);
            m->AddTriangle(a, c, d);
        }
    }
    Finish(*m);
    return m;
}

MeshPtr Leaf(const LeafOptions& o) {
    float length = Positive(o.length, 1.0f, "Leaf", "length");
    float halfWidth = 0.5f * Positive(o.width, 0.5f, "Leaf", "width");
    float baseWidth = std::isfinite(o.baseWidth) ? Clamp01(o.baseWidth) : 0.0f;
    float fold = std::isfinite(o.fold) ? o.fold : 0.0f;
    float curl = std::isfinite(o.curlDegrees) ? o.curlDegrees * kDeg2Rad : 0.0f;
    int segments = AtLeast(o.segments, 2, "Leaf", "segments");

    // The midrib, walked in equal steps, bends by an equal angle per step (a circular arc).
    struct Row {
        uint32_t left, mid, right;  // all the same vertex where the leaf narrows to a point
    };
    Mesh front;
    std::vector<Row> rows;
    glm::vec3 centre(0.0f);
    float step = length / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float angle = curl * t;
        if (i > 0) {
            // The chord of this step of the arc: it points along the arc's middle direction.
            float turn = curl / static_cast<float>(segments);
            float chord = std::abs(turn) > kTiny ? step * std::sin(0.5f * turn) / (0.5f * turn) : step;
            float mid = angle - 0.5f * turn;
            centre += glm::vec3(0.0f, std::cos(mid), std::sin(mid)) * chord;
        }
        glm::vec3 side(1.0f, 0.0f, 0.0f);
        glm::vec3 facing(0.0f, std::sin(angle), -std::cos(angle));  // the front's direction here
        float shape = (1.0f - baseWidth) * std::sin(kPi * t) + baseWidth * (1.0f - t);
        float w = i == segments ? 0.0f : halfWidth * shape;
        Vec2 uvMid(0.5f, t);
        if (w <= kTiny) {
            uint32_t k = front.AddVertex(Vec3(centre), Vec3::back, uvMid);
            rows.push_back({k, k, k});
            continue;
        }
        glm::vec3 lift = facing * (fold * w);
        Row r;
        r.left = front.AddVertex(Vec3(centre - side * w + lift), Vec3::back, Vec2(0.5f - w / (2 * halfWidth), t));
        r.mid = front.AddVertex(Vec3(centre), Vec3::back, uvMid);
        r.right = front.AddVertex(Vec3(centre + side * w + lift), Vec3::back, Vec2(0.5f + w / (2 * halfWidth), t));
        rows.push_back(r);
    }
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const Row& a = rows[i];
        const Row& b = rows[i + 1];
        // Left half then right half; each quad runs up its left edge, then across: clockwise from -z.
        auto half = [&](uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1) {
            if (a0 != a1) front.AddTriangle(a0, b0, a1);
            if (b0 != b1) front.AddTriangle(a1, b0, b1);
        };
        half(a.left, a.mid, b.left, b.mid);
        half(a.mid, a.right, b.mid, b.right);
    }
    front.RecalculateNormals();

    // The back is the same sheet turned over, so the leaf shows from both sides without culling off.
    MeshPtr m = NewMesh(baseWidth >= 1.0f ? "Blade" : "Leaf");
    size_t n = front.positions.size();
    m->positions = front.positions;
    m->normals = front.normals;
    m->uvs = front.uvs;
    m->indices = front.indices;
    for (size_t v = 0; v < n; ++v) {
        m->positions.push_back(front.positions[v]);
        m->normals.push_back(Vec3(-glm::vec3(front.normals[v])));
        m->uvs.push_back(front.uvs[v]);
    }
    for (size_t i = 0; i < front.indices.size(); i += 3) {
        uint32_t o = static_cast<uint32_t>(n);
        m->AddTriangle(front.indices[i] + o, front.indices[i + 2] + o, front.indices[i + 1] + o);
    }
    Finish(*m);
    return m;
}

MeshPtr Blade(float length, float width, float curlDegrees, int segments) {
    LeafOptions o;
    o.length = length;
    o.width = width;
    o.baseWidth = 1.0f;
    o.fold = 0.1f;
    o.curlDegrees = curlDegrees;
    o.segments = segments;
    return Leaf(o);
}

MeshPtr Blob(float radius, uint32_t seed, float lumpiness, int subdivisions, bool faceted) {
    radius = Positive(radius, 0.5f, "Blob", "radius");
    lumpiness = NonNegative(lumpiness, "Blob", "lumpiness");
    if (lumpiness > 0.9f) {
        Log::Warning("[Shapes] Blob lumpiness above 0.9 would turn it inside out; using 0.9.");
        lumpiness = 0.9f;
    }
    if (subdivisions < 0 || subdivisions > 4) {
        Log::Warning("[Shapes] Blob subdivisions must be 0..4; got " + std::to_string(subdivisions) + ".");
        subdivisions = std::clamp(subdivisions, 0, 4);
    }
    MeshPtr m = Meshes::Icosphere(1.0f, subdivisions);
    // A low frequency, so that a few broad lumps show instead of noise on every vertex.
    constexpr float kFrequency = 1.6f;
    for (Vec3& p : m->positions) {
        glm::vec3 dir = glm::normalize(glm::vec3(p));
        float lump = procedural::ValueNoise(dir * kFrequency, seed);
        p = Vec3(dir * (radius * (1.0f + lumpiness * lump)));
    }
    m->RecalculateNormals();
    if (faceted) m = Meshes::Flat(*m);
    m->name = "Blob";
    m->RecalculateBounds();
    return m;
}

MeshPtr Lathe(const std::vector<Vec2>& input, int segments, bool capEnds, float creaseDegrees) {
    segments = AtLeast(segments, 3, "Lathe", "segments");
    std::vector<Vec2> profile;
    bool clampedRadius = false;
    for (const Vec2& p : input) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        Vec2 q(std::max(p.x, 0.0f), p.y);
        clampedRadius = clampedRadius || p.x < 0.0f;
        if (!profile.empty() && glm::length(glm::vec2(q) - glm::vec2(profile.back())) <= kTiny) continue;
        profile.push_back(q);
    }
    if (clampedRadius) Log::Warning("[Shapes] Lathe profile points left of the axis were moved onto it.");
    if (profile.size() < 2) {
        Log::Warning("[Shapes] Lathe needs at least two distinct profile points; got " + std::to_string(profile.size()) +
                     ". Using a unit cylinder's profile.");
        profile = {Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f)};
    }
    float crease = std::cos((std::isfinite(creaseDegrees) ? Clamp(creaseDegrees, 0.0f, 180.0f) : 50.0f) * kDeg2Rad);

    size_t count = profile.size();
    // Outward normal of each profile step in the (radius, height) plane: the step turned clockwise.
    std::vector<glm::vec2> stepNormal(count - 1);
    std::vector<float> along(count, 0.0f);
    for (size_t k = 0; k + 1 < count; ++k) {
        glm::vec2 d = glm::vec2(profile[k + 1]) - glm::vec2(profile[k]);
        stepNormal[k] = glm::normalize(glm::vec2(d.y, -d.x));
        along[k + 1] = along[k] + glm::length(d);
    }

    MeshPtr m = NewMesh("Lathe");
    int cols = segments + 1;
    auto addRing = [&](size_t k, glm::vec2 n2) {
        float r = profile[k].x;
        if (r <= kTiny && std::abs(n2.y) > kTiny) n2 = glm::vec2(0.0f, n2.y > 0 ? 1.0f : -1.0f);  // smooth at a pole
        uint32_t first = static_cast<uint32_t>(m->positions.size());
        for (int j = 0; j < cols; ++j) {
            float phi = kTwoPi * static_cast<float>(j % segments) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            m->AddVertex(Vec3(r * c, profile[k].y, r * s), SafeNormalize(glm::vec3(n2.x * c, n2.y, n2.x * s), Vec3::up),
                      Vec2(static_cast<float>(j) / static_cast<float>(segments), along[k] / along.back()));
        }
        return first;
    };
    // Each profile point gets one ring, or two (one per side) where the profile turns sharply.
    std::vector<uint32_t> ringIn(count), ringOut(count);
    for (size_t k = 0; k < count; ++k) {
        if (k == 0) {
            ringIn[k] = ringOut[k] = addRing(k, stepNormal[0]);
        } else if (k + 1 == count) {
            ringIn[k] = ringOut[k] = addRing(k, stepNormal[k - 1]);
        } else if (glm::dot(stepNormal[k - 1], stepNormal[k]) >= crease) {
            ringIn[k] = ringOut[k] = addRing(k, glm::normalize(stepNormal[k - 1] + stepNormal[k]));
        } else {
            ringIn[k] = addRing(k, stepNormal[k - 1]);
            ringOut[k] = addRing(k, stepNormal[k]);
        }
    }
    for (size_t k = 0; k + 1 < count; ++k) {
        bool poleA = profile[k].x <= kTiny, poleB = profile[k + 1].x <= kTiny;
        if (poleA && poleB) continue;  // a step along the axis encloses nothing
        for (int j = 0; j < segments; ++j) {
            uint32_t a = ringOut[k] + j, d = a + 1, b = ringIn[k + 1] + j, c = b + 1;
            // Profile step, then around: clockwise seen from the outside (the profile's right).
            if (!poleB) m->AddTriangle(a, b, c);
            if (!poleA) m->AddTriangle(a, c, d);
        }
    }
    if (capEnds) {
        auto addCap = [&](size_t k, bool up) {
            float r = profile[k].x, y = profile[k].y;
            Vec3 n = up ? Vec3::up : Vec3::down;
            uint32_t centre = m->AddVertex(Vec3(0.0f, y, 0.0f), n, Vec2(0.5f, 0.5f));
            uint32_t first = static_cast<uint32_t>(m->positions.size());
            for (int j = 0; j < segments; ++j) {
                float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
                float c = std::cos(phi), s = std::sin(phi);
                m->AddVertex(Vec3(r * c, y, r * s), n, Vec2(0.5f + 0.5f * c, 0.5f + 0.5f * s));
            }
            for (int j = 0; j < segments; ++j) {
                uint32_t r0 = first + j, r1 = first + (j + 1) % segments;
                up ? m->AddTriangle(centre, r1, r0) : m->AddTriangle(centre, r0, r1);
            }
        };
        // An end faces away from the way the profile leaves it; a level first step falls back to the
        // profile's overall direction.
        float rise = profile.back().y - profile.front().y;
        auto goesUp = [&](float dy) { return std::abs(dy) > kTiny ? dy > 0.0f : rise >= 0.0f; };
        if (profile.front().x > kTiny) addCap(0, !goesUp(profile[1].y - profile[0].y));
        if (profile.back().x > kTiny) addCap(count - 1, goesUp(profile[count - 1].y - profile[count - 2].y));
    }
    Finish(*m);
    return m;
}

void VaryColors(Mesh& mesh, float amount, uint32_t seed) {
    if (!std::isfinite(amount) || amount < 0.0f) {
        Log::Warning("[Shapes] VaryColors amount must not be negative; nothing changed.");
        return;
    }
    if (mesh.colors.size() != mesh.positions.size()) mesh.colors.assign(mesh.positions.size(), Color::white);
    // One factor per vertex, taken from the last triangle using it, so shared vertices change once.
    std::vector<float> factor(mesh.positions.size(), 1.0f);
    size_t n = mesh.indices.size() - mesh.indices.size() % 3;
    for (size_t i = 0; i < n; i += 3) {
        float f = 1.0f + amount * procedural::HashSigned(seed, static_cast<uint32_t>(i / 3));
        for (size_t k = 0; k < 3; ++k) {
            uint32_t v = mesh.indices[i + k];
            if (v < factor.size()) factor[v] = f;
        }
    }
    for (size_t v = 0; v < mesh.colors.size(); ++v) {
        Color& c = mesh.colors[v];
        c = Color(Clamp01(c.r * factor[v]), Clamp01(c.g * factor[v]), Clamp01(c.b * factor[v]), c.a);
    }
    mesh.MarkChanged();
}

}  // namespace Shapes

}  // namespace verdant
