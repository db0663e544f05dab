// The models held in the hand for the tools and the pets. Tools are gripped on the handle at the
// template's origin with the handle along y and the working end above the hand; pets are held by
// their middle. All are hand-sized (0.3 to 0.8 units).
#include "content/ContentArt.h"
#include "content/ContentSet.h"
#include "platform/procedural/Shapes.h"

#include <functional>
#include <string>

namespace verdant {

namespace {

using namespace ContentArt::Palette;

constexpr Color kHandle{0.70f, 0.50f, 0.30f};
constexpr Color kBlack{0.08f, 0.08f, 0.1f};

// Last step of each model here: turns the collected parts into one mesh and varies its colours in
// place by 0.06. Each model passes its own seed.
MeshPtr Finish(MeshBuilder& b, uint32_t seed) {
    MeshPtr mesh = b.Build();
    Shapes::VaryColors(*mesh, 0.06f, seed);
    return mesh;
}

// Adds a handle along y between two heights. The cylinder is placed by its middle, so from -0.1 to
// 0.36 gives a length of 0.46 centred at 0.13. Keep from below to, or the length turns negative.
void Shaft(MeshBuilder& b, float from, float to, float radius = 0.022f) {
    b.Add(*Meshes::Flat(*Meshes::Cylinder(radius, to - from, 6)), Vec3(0, (from + to) * 0.5f, 0), Quat::identity,
          Vec3::one, kHandle);
}

// The parts overlap so that no gap shows: the metal collar spans y 0.34 to 0.42, covering the
// shaft's end at 0.36 and reaching past the blade's lower edge at 0.40.
MeshPtr ShovelModel() {
    MeshBuilder b;
    Shaft(b, -0.1f, 0.36f);
    b.Add(*Meshes::Flat(*Shapes::Torus(0.05f, 0.015f, 8, 4)), Vec3(0, -0.14f, 0), Euler(90, 0, 0), Vec3::one, kHandle);
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.03f, 0.08f, 6)), Vec3(0, 0.38f, 0), Quat::identity, Vec3::one, kMetal);
    b.Add(*Meshes::Flat(*Shapes::RoundedBox(Vec3(0.2f, 0.24f, 0.025f), 0.012f, 1)), Vec3(0, 0.52f, 0), Quat::identity,
          Vec3::one, kMetal);
    return Finish(b, 21);
}

MeshPtr PickaxeModel() {
    MeshBuilder b;
    Shaft(b, -0.15f, 0.5f);
    MeshPtr point = Meshes::Flat(*Meshes::Cone(0.04f, 0.24f, 5));
    // One cone mesh serves both sides. A turn of 90 degrees would lay it flat; the extra 10 make
    // both tips droop slightly.
    b.Add(*point, Vec3(0.13f, 0.49f, 0), Euler(0, 0, -100.0f), Vec3::one, Color(0.55f, 0.58f, 0.64f));
    b.Add(*point, Vec3(-0.13f, 0.49f, 0), Euler(0, 0, 100.0f), Vec3::one, Color(0.55f, 0.58f, 0.64f));
    // The block spans y 0.46 to 0.54 and hides where the two points meet the shaft's top at 0.5.
    b.Add(*Meshes::Box(Vec3(0.08f, 0.08f, 0.07f)), Vec3(0, 0.5f, 0), Quat::identity, Vec3::one, kStoneDark);
    return Finish(b, 22);
}

MeshPtr AxeModel() {
    MeshBuilder b;
    Shaft(b, -0.15f, 0.5f);
    // The blade is off centre, from x 0.01 to 0.19, so the axe has a single cutting side. The red
    // block around the shaft reaches x 0.03 and covers the joint.
    b.Add(*Meshes::Flat(*Shapes::RoundedBox(Vec3(0.18f, 0.15f, 0.03f), 0.014f, 1)), Vec3(0.1f, 0.44f, 0),
          Quat::identity, Vec3::one, kMetal);
    b.Add(*Meshes::Box(Vec3(0.06f, 0.1f, 0.05f)), Vec3(0, 0.44f, 0), Quat::identity, Vec3::one, kRed);
    return Finish(b, 23);
}

MeshPtr WateringCanModel() {
    MeshBuilder b;
    const Color body(0.25f, 0.70f, 0.45f);
    // The hand holds the arched handle; the can hangs below it.
    b.Add(*Meshes::Flat(*Shapes::Torus(0.09f, 0.016f, 10, 4)), Vec3(0, -0.06f, 0), Euler(0, 90, 90), Vec3::one,
          Color(0.2f, 0.55f, 0.36f));
    // The body spans y -0.3 to -0.1. The handle ring reaches down to about -0.15, so its lower
    // part is sunk in the body and only the arch shows.
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.11f, 0.2f, 10)), Vec3(0, -0.2f, 0), Quat::identity, Vec3::one, body);
    // Tilted 50 degrees towards +z, the spout's upper end lies 0.14 from its middle, at about y
    // -0.08 and z 0.29, which is where the rose cone below is placed. Change the length, tilt or
    // position of one and the other must follow.
    b.Add(*Meshes::Flat(*Meshes::Cylinder(0.018f, 0.28f, 5)), Vec3(0, -0.17f, 0.18f), Euler(50.0f, 0, 0), Vec3::one,
          body);
    b.Add(*Meshes::Flat(*Meshes::Cone(0.045f, 0.06f, 6)), Vec3(0, -0.08f, 0.29f), Euler(50.0f, 0, 0), Vec3::one,
          kWater);
    return Finish(b, 24);
}

// Sets the eyes on the -z side of the head, the way all three pets face. The depth of 0.055 is
// fixed and suits head radii of 0.055 to 0.065; a much larger head would swallow the eyes.
void Eyes(MeshBuilder& b, Vec3 head, float spread, float radius) {
    MeshPtr eye = Meshes::Flat(*Meshes::Icosphere(radius, 0));
    for (float side : {-1.0f, 1.0f}) b.Add(*eye, head + Vec3(side * spread, 0.01f, -0.055f), Quat::identity, Vec3::one, kBlack);
}

// Four legs at fixed places, from y -0.105 to -0.035. They fit every pet only because each body is
// centred on the origin with a similar size.
void Legs(MeshBuilder& b, Color color) {
    MeshPtr leg = Meshes::Flat(*Meshes::Cylinder(0.022f, 0.07f, 5));
    for (float x : {-0.045f, 0.045f}) {
        for (float z : {-0.06f, 0.06f}) b.Add(*leg, Vec3(x, -0.07f, z), Quat::identity, Vec3::one, color);
    }
}

// The body is centred on the origin, where the pet is held. Face and ears are placed relative to
// head, so moving head carries them along, while legs and tail have positions of their own.
MeshPtr PuppyModel() {
    MeshBuilder b;
    const Color fur(0.85f, 0.62f, 0.38f), dark(0.55f, 0.35f, 0.2f);
    b.Add(*Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.07f, 0.065f, 0.11f), 8, 6)), Vec3::zero, Quat::identity, Vec3::one, fur);
    const Vec3 head(0, 0.08f, -0.1f);
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.065f, 1)), head, Quat::identity, Vec3::one, fur);
    b.Add(*Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.03f, 0.025f, 0.035f), 6, 4)), head + Vec3(0, -0.02f, -0.055f),
          Quat::identity, Vec3::one, Color(0.95f, 0.82f, 0.65f));
    // The muzzle reaches 0.055 + 0.035 = 0.09 in front of the head's middle, so the nose sits
    // right at its tip.
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.012f, 0)), head + Vec3(0, -0.01f, -0.09f), Quat::identity, Vec3::one, kBlack);
    MeshPtr ear = Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.018f, 0.045f, 0.03f), 6, 4));
    // side mirrors both the offset and the tilt. At 0.065, the head's radius, the ears hang on its
    // sides with their lower ends turned outwards.
    for (float side : {-1.0f, 1.0f}) {
        b.Add(*ear, head + Vec3(side * 0.065f, -0.01f, 0), Euler(0, 0, side * 20.0f), Vec3::one, dark);
    }
    Eyes(b, head, 0.025f, 0.011f);
    Legs(b, fur);
    b.Add(*Meshes::Flat(*Meshes::Cone(0.018f, 0.08f, 5)), Vec3(0, 0.05f, 0.12f), Euler(50.0f, 0, 0), Vec3::one, dark);
    return Finish(b, 31);
}

MeshPtr KittenModel() {
    MeshBuilder b;
    const Color fur(1.0f, 0.65f, 0.3f), stripe(0.85f, 0.45f, 0.18f);
    b.Add(*Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.06f, 0.06f, 0.1f), 8, 6)), Vec3::zero, Quat::identity, Vec3::one, fur);
    const Vec3 head(0, 0.085f, -0.09f);
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.06f, 1)), head, Quat::identity, Vec3::one, fur);
    MeshPtr ear = Meshes::Flat(*Meshes::Cone(0.025f, 0.05f, 4));
    for (float side : {-1.0f, 1.0f}) {
        // The tilt has the opposite sign to the puppy's, so these upright ears lean outwards at
        // their tips.
        b.Add(*ear, head + Vec3(side * 0.035f, 0.06f, 0), Euler(0, 0, side * -15.0f), Vec3::one, stripe);
    }
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.01f, 0)), head + Vec3(0, -0.01f, -0.06f), Quat::identity, Vec3::one, kPink);
    Eyes(b, head, 0.024f, 0.011f);
    Legs(b, fur);
    // The negative angle leans the raised tail forward over the back, where the puppy's tail
    // points backwards.
    b.Add(*Meshes::Flat(*Meshes::Capsule(0.014f, 0.16f, 5, 1)), Vec3(0, 0.08f, 0.13f), Euler(-35.0f, 0, 0), Vec3::one,
          stripe);
    return Finish(b, 32);
}

MeshPtr BunnyModel() {
    MeshBuilder b;
    const Color fur(0.97f, 0.96f, 0.94f);
    b.Add(*Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.07f, 0.07f, 0.09f), 8, 6)), Vec3::zero, Quat::identity, Vec3::one, fur);
    const Vec3 head(0, 0.08f, -0.08f);
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.055f, 1)), head, Quat::identity, Vec3::one, fur);
    MeshPtr ear = Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.018f, 0.07f, 0.01f), 6, 4));
    MeshPtr inner = Meshes::Flat(*Shapes::Ellipsoid(Vec3(0.01f, 0.05f, 0.006f), 5, 3));
    for (float side : {-1.0f, 1.0f}) {
        b.Add(*ear, head + Vec3(side * 0.025f, 0.1f, 0.01f), Euler(0, 0, side * -10.0f), Vec3::one, fur);
        // The pink inner ear sits 0.01 further forward than the outer one. The outer ear's front
        // is at z 0.0 and the inner one's at -0.006, so the pink shows; at equal depth it would be
        // hidden inside.
        b.Add(*inner, head + Vec3(side * 0.025f, 0.1f, 0.0f), Euler(0, 0, side * -10.0f), Vec3::one, kPink);
    }
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.01f, 0)), head + Vec3(0, -0.01f, -0.055f), Quat::identity, Vec3::one, kPink);
    Eyes(b, head, 0.022f, 0.01f);
    Legs(b, fur);
    b.Add(*Meshes::Flat(*Meshes::Icosphere(0.03f, 0)), Vec3(0, 0.02f, 0.09f), Quat::identity, Vec3::one, kWhite);
    return Finish(b, 33);
}

// One row per held model. The id names the icon, completes the template's name and forms the
// mesh's cache key, so it must be unique. The model is kept as a function, not a mesh.
struct HandKind {
    const char* id;
    Color iconColor;
    IconShape shape;
    MeshPtr (*model)();
};

}  // namespace

void AddHandTemplates(ContentSet& set) {
    // Static because the builders below keep pointers to these rows and may run after this
    // function has returned. The Watering, Puppy and Kitten icon colours repeat the values in
    // their model functions, so change both together.
    static const HandKind kinds[] = {
        {"Shovel", kMetal, IconShape::Tool, ShovelModel},
        {"Pickaxe", kStoneDark, IconShape::Tool, PickaxeModel},
        {"Watering", Color(0.25f, 0.70f, 0.45f), IconShape::Tool, WateringCanModel},
        {"Axe", kRed, IconShape::Tool, AxeModel},
        {"Puppy", Color(0.85f, 0.62f, 0.38f), IconShape::Pet, PuppyModel},
        {"Kitten", Color(1.0f, 0.65f, 0.3f), IconShape::Pet, KittenModel},
        {"Bunny", kPink, IconShape::Pet, BunnyModel},
    };
    for (const HandKind& kind : kinds) {
        const HandKind* k = &kind;
        const std::string name = std::string("Held ") + kind.id;
        // Captures the row's pointer by value, not the loop variable. The model function is handed
        // to Cached under a key such as "Hand/Shovel", so two kinds must not share an id.
        set.Add(name, [k](GameObject& root) {
            ContentArt::AddModel(root, "Model", ContentArt::Cached(std::string("Hand/") + k->id, k->model),
                                 ContentArt::Painted());
        });
        // Links the plain id to the template's full name, for example "Shovel" to "Held Shovel";
        // both must use the same name string.
        set.AddIcon(kind.id, name, kind.iconColor, kind.shape);
    }
}

}  // namespace verdant
