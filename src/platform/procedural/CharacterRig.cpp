#include "platform/procedural/CharacterRig.h"

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/procedural/Shapes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"

#include <cmath>
#include <string>
#include <vector>

namespace verdant {

namespace {

/// The material a part is drawn with.
enum class Slot { Skin, Shirt, Trousers, Shoes, Hair, None };
constexpr int kSlotCount = 5;
const char* const kSlotNames[kSlotCount] = {"Skin", "Shirt", "Trousers", "Shoes", "Hair"};

/// The part meshes a rig shares between its characters.
enum class PartMesh { Hips, Torso, Head, Hair, Cap, Shoulder, UpperArm, LowerArm, Hand, UpperLeg, LowerLeg, Foot, None };

/// One object of the hierarchy: its parent (an index into the table, -1 for the root), its pivot
/// relative to the parent at the rig's standard 1.8 m, its material and its mesh.
struct PartSpec {
    const char* name;
    int parent;
    Vec3 position;
    Slot slot;
    PartMesh mesh;
};

// Pivot heights at 1.8 m: hips 0.80, waist 0.86, neck 1.30, shoulders 1.24, hip joints 0.76,
// knees 0.42, ankles 0.08 (the shoes' soles at 0); the head and hair reach 1.80.
// clang-format off
const PartSpec kParts[] = {
    /*  0 */ {RigJoints::kHips,      -1, Vec3(0.0f, 0.80f, 0.0f),    Slot::Trousers, PartMesh::Hips},
    /*  1 */ {RigJoints::kTorso,      0, Vec3(0.0f, 0.06f, 0.0f),    Slot::Shirt,    PartMesh::Torso},
    /*  2 */ {RigJoints::kHead,       1, Vec3(0.0f, 0.44f, 0.0f),    Slot::Skin,     PartMesh::Head},
    /*  3 */ {RigJoints::kHair,       2, Vec3(0.0f, 0.0f, 0.0f),     Slot::Hair,     PartMesh::Hair},
    /*  4 */ {RigJoints::kShoulderR,  1, Vec3(0.25f, 0.38f, 0.0f),   Slot::Shirt,    PartMesh::Shoulder},
    /*  5 */ {RigJoints::kUpperArmR,  4, Vec3(0.0f, 0.0f, 0.0f),     Slot::Shirt,    PartMesh::UpperArm},
    /*  6 */ {RigJoints::kLowerArmR,  5, Vec3(0.0f, -0.26f, 0.0f),   Slot::Skin,     PartMesh::LowerArm},
    /*  7 */ {RigJoints::kHandR,      6, Vec3(0.0f, -0.22f, 0.0f),   Slot::Skin,     PartMesh::Hand},
    /*  8 */ {RigJoints::kHoldPoint,  7, Vec3(0.0f, -0.06f, 0.0f),   Slot::None,     PartMesh::None},
    /*  9 */ {RigJoints::kShoulderL,  1, Vec3(-0.25f, 0.38f, 0.0f),  Slot::Shirt,    PartMesh::Shoulder},
    /* 10 */ {RigJoints::kUpperArmL,  9, Vec3(0.0f, 0.0f, 0.0f),     Slot::Shirt,    PartMesh::UpperArm},
    /* 11 */ {RigJoints::kLowerArmL, 10, Vec3(0.0f, -0.26f, 0.0f),   Slot::Skin,     PartMesh::LowerArm},
    /* 12 */ {RigJoints::kHandL,     11, Vec3(0.0f, -0.22f, 0.0f),   Slot::Skin,     PartMesh::Hand},
    /* 13 */ {RigJoints::kHoldPoint, 12, Vec3(0.0f, -0.06f, 0.0f),   Slot::None,     PartMesh::None},
    /* 14 */ {RigJoints::kUpperLegR,  0, Vec3(0.095f, -0.04f, 0.0f), Slot::Trousers, PartMesh::UpperLeg},
    /* 15 */ {RigJoints::kLowerLegR, 14, Vec3(0.0f, -0.34f, 0.0f),   Slot::Trousers, PartMesh::LowerLeg},
    /* 16 */ {RigJoints::kFootR,     15, Vec3(0.0f, -0.34f, 0.0f),   Slot::Shoes,    PartMesh::Foot},
    /* 17 */ {RigJoints::kUpperLegL,  0, Vec3(-0.095f, -0.04f, 0.0f),Slot::Trousers, PartMesh::UpperLeg},
    /* 18 */ {RigJoints::kLowerLegL, 17, Vec3(0.0f, -0.34f, 0.0f),   Slot::Trousers, PartMesh::LowerLeg},
    /* 19 */ {RigJoints::kFootL,     18, Vec3(0.0f, -0.34f, 0.0f),   Slot::Shoes,    PartMesh::Foot},
};
// clang-format on
constexpr float kStandardHeight = 1.8f;

Color SlotColor(const Outfit& o, Slot s) {
    switch (s) {
        case Slot::Skin: return o.skin;
        case Slot::Shirt: return o.shirt;
        case Slot::Trousers: return o.trousers;
        case Slot::Shoes: return o.shoes;
        case Slot::Hair: return o.hair;
        case Slot::None: break;
    }
    return Color::white;
}

/// A dome over the top of the head, open at its rim (the head fills it); from rimDegrees below the
/// equator up to the crown.
MeshPtr Dome(float radius, float rise, float rimDegrees) {
    std::vector<Vec2> profile;
    // As many segments round as the head under it, so that the rim follows the head's facets.
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps; ++i) {
        float a = (rimDegrees + (90.0f - rimDegrees) * static_cast<float>(i) / kSteps) * kDeg2Rad;
        profile.emplace_back(i == kSteps ? 0.0f : radius * std::cos(a), rise * std::sin(a));
    }
    return Shapes::Lathe(profile, 12, false);
}

}  // namespace

struct CharacterRig::PartMeshes {
    MeshPtr mesh[static_cast<int>(PartMesh::None)];
    const MeshPtr& operator[](PartMesh p) const { return mesh[static_cast<int>(p)]; }
};

CharacterRig::CharacterRig(float height) {
    if (!std::isfinite(height) || height < 0.3f || height > 4.0f) {
        Log::Warning("[CharacterRig] Height " + std::to_string(height) + " m is outside 0.3..4; using 1.8.");
        height = kStandardHeight;
    }
    rigHeight = height;
}

const CharacterRig::PartMeshes& CharacterRig::Parts() {
    if (meshes) return *meshes;
    meshes = std::make_shared<PartMeshes>();
    float k = rigHeight / kStandardHeight;
    Vec3 scale(k, k, k);
    // Parts are modelled at 1.8 m around their joint's pivot, limbs hanging down -y, then scaled.
    auto make = [&](PartMesh which, const char* name, auto&& fill) {
        MeshBuilder b;
        fill(b);
        MeshPtr unscaled = b.Build();
        meshes->mesh[static_cast<int>(which)] = MeshBuilder().Add(*unscaled, Vec3::zero, Quat::identity, scale).Build(name);
    };
    const Color eye(0.08f, 0.06f, 0.06f), mouth(0.55f, 0.2f, 0.2f);
    // Segments are kept to what shows: nine characters are drawn in the camera and shadow passes
    // of every frame, and the small parts (eyes, ears, joints) are a few pixels at the camera's
    // distance; the head keeps enough to stay round in the wardrobe's close view.
    make(PartMesh::Hips, "CharacterHips", [](MeshBuilder& b) {
        b.Add(*Shapes::RoundedBox(Vec3(0.36f, 0.18f, 0.24f), 0.08f, 1), Vec3(0.0f, -0.01f, 0.0f));
    });
    make(PartMesh::Torso, "CharacterTorso", [](MeshBuilder& b) {
        b.Add(*Shapes::RoundedBox(Vec3(0.40f, 0.46f, 0.26f), 0.11f, 1), Vec3(0.0f, 0.22f, 0.0f));
    });
    make(PartMesh::Head, "CharacterHead", [&](MeshBuilder& b) {
        b.Add(*Meshes::Cylinder(0.06f, 0.08f, 8), Vec3(0.0f, 0.03f, 0.0f));
        b.Add(*Shapes::Ellipsoid(Vec3(0.22f, 0.215f, 0.21f), 12, 7), Vec3(0.0f, 0.25f, 0.0f));
        for (float side : {-1.0f, 1.0f}) {
            b.Add(*Shapes::Ellipsoid(Vec3(0.028f, 0.042f, 0.02f), 6, 3), Vec3(0.075f * side, 0.27f, 0.19f),
                  Quat::identity, Vec3::one, eye);
            b.Add(*Shapes::Ellipsoid(Vec3(0.03f, 0.05f, 0.03f), 6, 3), Vec3(0.215f * side, 0.24f, 0.0f));
        }
        b.Add(*Meshes::Sphere(0.03f, 6, 4), Vec3(0.0f, 0.22f, 0.215f));
        b.Add(*Shapes::Ellipsoid(Vec3(0.045f, 0.012f, 0.012f), 6, 3), Vec3(0.0f, 0.15f, 0.183f), Quat::identity,
              Vec3::one, mouth);
    });
    make(PartMesh::Hair, "CharacterHair", [](MeshBuilder& b) {
        // Tipped back so that the hairline is high over the face and low over the neck.
        b.Add(*Dome(0.235f, 0.25f, -30.0f), Vec3(0.0f, 0.25f, -0.01f), Euler(-15.0f, 0.0f, 0.0f));
    });
    make(PartMesh::Cap, "CharacterCap", [](MeshBuilder& b) {
        b.Add(*Dome(0.232f, 0.245f, 5.0f), Vec3(0.0f, 0.255f, 0.0f));
        b.Add(*Meshes::Cylinder(0.14f, 0.02f, 12), Vec3(0.0f, 0.29f, 0.2f), Quat::identity, Vec3(1.0f, 1.0f, 0.8f));
        b.Add(*Meshes::Sphere(0.025f, 6, 4), Vec3(0.0f, 0.495f, 0.0f));
    });
    make(PartMesh::Shoulder, "CharacterShoulder", [](MeshBuilder& b) { b.Add(*Meshes::Sphere(0.085f, 6, 4)); });
    make(PartMesh::UpperArm, "CharacterUpperArm", [](MeshBuilder& b) {
        b.Add(*Meshes::Capsule(0.065f, 0.30f, 6, 2), Vec3(0.0f, -0.13f, 0.0f));
    });
    make(PartMesh::LowerArm, "CharacterLowerArm", [](MeshBuilder& b) {
        b.Add(*Meshes::Capsule(0.055f, 0.26f, 6, 2), Vec3(0.0f, -0.11f, 0.0f));
    });
    make(PartMesh::Hand, "CharacterHand", [](MeshBuilder& b) {
        b.Add(*Shapes::Ellipsoid(Vec3(0.06f, 0.07f, 0.05f), 6, 4), Vec3(0.0f, -0.055f, 0.0f));
    });
    make(PartMesh::UpperLeg, "CharacterUpperLeg", [](MeshBuilder& b) {
        b.Add(*Meshes::Capsule(0.08f, 0.42f, 6, 2), Vec3(0.0f, -0.17f, 0.0f));
    });
    make(PartMesh::LowerLeg, "CharacterLowerLeg", [](MeshBuilder& b) {
        b.Add(*Meshes::Capsule(0.07f, 0.40f, 6, 2), Vec3(0.0f, -0.16f, 0.0f));
    });
    make(PartMesh::Foot, "CharacterFoot", [](MeshBuilder& b) {
        b.Add(*Shapes::RoundedBox(Vec3(0.14f, 0.10f, 0.26f), 0.045f, 1), Vec3(0.0f, -0.03f, 0.045f));
    });
    return *meshes;
}

GameObject& CharacterRig::Build(std::string_view name, const Outfit& outfit, AnimatorControllerPtr controller,
                                Transform* parent) {
    const PartMeshes& parts = Parts();
    World& world = parent ? parent->gameObject().world() : World::Current();
    float k = rigHeight / kStandardHeight;

    MaterialPtr materials[kSlotCount];
    for (int s = 0; s < kSlotCount; ++s) {
        materials[s] = std::make_shared<Material>();
        materials[s]->name = std::string(name) + " " + kSlotNames[s];
        materials[s]->color = SlotColor(outfit, static_cast<Slot>(s));
    }

    // One build, so that every part has its mesh and the Animator its controller before they wake.
    world.BeginBuild();
    GameObject& root = world.CreateObject(name, parent);
    std::vector<GameObject*> made;
    for (const PartSpec& spec : kParts) {
        Transform& above = spec.parent < 0 ? root.transform() : made[static_cast<size_t>(spec.parent)]->transform();
        GameObject& go = above.gameObject().AddChild(spec.name);
        go.transform().SetLocalPosition(Vec3(glm::vec3(spec.position) * k));
        made.push_back(&go);
        if (spec.mesh == PartMesh::None) continue;
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = parts[spec.mesh];
        r.SetSharedMaterial(materials[static_cast<int>(spec.slot)]);
    }
    if (controller) root.AddComponent<Animator>().SetController(std::move(controller));
    world.EndBuild();
    ApplyOutfit(root, outfit);  // headwear
    return root;
}

void CharacterRig::ApplyOutfit(GameObject& root, const Outfit& outfit) {
    const PartMeshes& parts = Parts();
    std::string missing;
    // The first renderer of each slot recolours that slot's shared material; parts whose material
    // was replaced by another (or lost) get the colour on their own.
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const PartSpec& spec = kParts[i];
        if (spec.slot == Slot::None) continue;
        // Right and left parts have distinct names, so a plain search finds the one meant.
        Transform* t = FindPart(root, spec.name);
        MeshRenderer* r = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (!r) {
            missing += missing.empty() ? spec.name : std::string(", ") + spec.name;
            continue;
        }
        if (!r->sharedMaterial()) r->SetSharedMaterial(std::make_shared<Material>());
        r->sharedMaterial()->color = SlotColor(outfit, spec.slot);
        if (spec.mesh == PartMesh::Hair) {
            r->mesh = outfit.headwear == Headwear::Cap ? parts[PartMesh::Cap] : parts[PartMesh::Hair];
            r->SetEnabled(outfit.headwear != Headwear::None);
        }
    }
    if (!missing.empty()) {
        Log::Warning("[CharacterRig] '" + root.name() + "' has no rig parts " + missing + " to recolour.");
    }
    ApplyShapes(root, outfit);
}

Outfit CharacterRig::ReadOutfit(const GameObject& root) {
    Outfit o;
    auto read = [&](const char* part, Color& into) -> MeshRenderer* {
        Transform* t = FindPart(root, part);
        MeshRenderer* r = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (r && r->sharedMaterial()) into = r->sharedMaterial()->color;
        return r;
    };
    read(RigJoints::kHead, o.skin);
    read(RigJoints::kTorso, o.shirt);
    read(RigJoints::kHips, o.trousers);
    read(RigJoints::kFootR, o.shoes);
    if (MeshRenderer* hair = read(RigJoints::kHair, o.hair)) {
        if (!hair->enabled()) {
            o.headwear = Headwear::None;
        } else if (hair->mesh && hair->mesh->name == "CharacterCap") {
            o.headwear = Headwear::Cap;
        } else {
            o.headwear = Headwear::Hair;
        }
    }
    ReadShapes(root, o);
    return o;
}

Transform* CharacterRig::FindPart(const GameObject& root, std::string_view name) {
    const std::vector<Transform*>& top = root.transform().Children();
    std::vector<Transform*> stack(top.rbegin(), top.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().IsDestroyed()) continue;
        if (t->gameObject().name() == name) return t;
        stack.insert(stack.end(), t->Children().rbegin(), t->Children().rend());
    }
    return nullptr;
}

Transform* CharacterRig::FindHoldPoint(const GameObject& root, Hand hand) {
    Transform* h = FindPart(root, hand == Hand::Right ? RigJoints::kHandR : RigJoints::kHandL);
    if (!h) return nullptr;
    for (Transform* c : h->Children()) {
        if (!c->gameObject().IsDestroyed() && c->gameObject().name() == RigJoints::kHoldPoint) return c;
    }
    return nullptr;
}

}  // namespace verdant
