/*
 * Turns short calls from the prop builders into scene objects, colliders and painted meshes. A
 * builder appends coloured parts to a MeshBuilder, closes it with Finish and passes the mesh to
 * Draw or DrawnChild, which fall back to the painted material. The materials come from PropLibrary
 * under fixed keys, so props share them and a change to one shows on all its users. Dice keeps its
 * own state and is the only thing here that does.
 */
#include "content/PropKit.h"

#include "content/PropLibrary.h"
#include "platform/navigation/NavMeshSources.h"
#include "platform/physics/Collider.h"
#include "platform/procedural/Shapes.h"

#include <algorithm>
#include <string>

namespace verdant::PropKit {

// The seed is scrambled with wrapping unsigned arithmetic and one output is thrown away, so the
// first number a caller sees is already two steps from the seed.
Dice::Dice(uint32_t seed) : state(seed * 747796405u + 2891336453u) { Next(); }

float Dice::Next() {
    // PCG-style step and output mix.
    state = state * 747796405u + 2891336453u;
    // The top four bits of the state choose the shift, between 4 and 19. Below, the upper 24 bits
    // of the word are divided by 2^24, so the largest result is 16777215 / 16777216: exact in a
    // float and still less than 1.
    uint32_t word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    word = (word >> 22u) ^ word;
    return static_cast<float>(word >> 8) / 16777216.0f;
}

int Dice::Index(int count) {
    // An empty range returns without drawing, so the sequence does not advance. Otherwise the
    // product is cut to an integer: a draw of 0.75 with count 6 gives 4.5, hence 4.
    if (count <= 0) return 0;
    return std::min(count - 1, static_cast<int>(Next() * static_cast<float>(count)));
}

MaterialPtr PaintedMaterial() {
    // The lambda runs only when the library has nothing under this key; later calls get the same
    // material. Keys must stay distinct between materials, since the first one stored wins.
    return PropLibrary::Get().GetMaterial("Painted", [] {
        auto m = std::make_shared<Material>();
        m->name = "Painted";
        return m;
    });
}

MaterialPtr SignBoardMaterial() {
    return PropLibrary::Get().GetMaterial("SignBoard", [] {
        auto m = std::make_shared<Material>();
        m->name = "SignBoard";
        m->renderQueue = RenderQueue::kTransparent;
        return m;
    });
}

MaterialPtr GlowMaterial() {
    return PropLibrary::Get().GetMaterial("Glow", [] {
        auto m = std::make_shared<Material>();
        m->name = "Glow";
        m->color = Color(1.0f, 0.93f, 0.7f);
        m->SetColor("_EmissionColor", Color(0.9f, 0.75f, 0.4f));
        return m;
    });
}

GameObject& MakeObject(std::string_view name, Transform* parent, Vec3 localPosition, float yawDegrees) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(localPosition);
    if (yawDegrees != 0.0f) go.transform().SetLocalRotation(Euler(0.0f, yawDegrees, 0.0f));
    return go;
}

MeshRenderer& Draw(GameObject& go, MeshPtr mesh, MaterialPtr material) {
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(material ? std::move(material) : PaintedMaterial());
    return r;
}

GameObject& DrawnChild(GameObject& parent, std::string_view name, MeshPtr mesh, Vec3 localPosition,
                       Quat localRotation, MaterialPtr material) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalRotation(localRotation);
    Draw(go, std::move(mesh), std::move(material));
    return go;
}

// Collider and obstacle get the same centre and size at this moment. Resizing the returned box
// later leaves the obstacle as it was, so change both. Without carveNavMesh only the collider is
// added.
BoxCollider& Solid(GameObject& go, Vec3 center, Vec3 size, bool carveNavMesh) {
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    if (carveNavMesh) {
        NavMeshObstacle& obstacle = go.AddComponent<NavMeshObstacle>();
        obstacle.center = center;
        obstacle.size = size;
    }
    return box;
}

GameObject& SolidChild(GameObject& parent, std::string_view name, Vec3 localPosition, Vec3 size, Quat localRotation,
                       bool carveNavMesh) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    // The layer is copied now, so give the parent its layer before adding solid children.
    go.SetLayer(parent.layer());
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalRotation(localRotation);
    Solid(go, Vec3::zero, size, carveNavMesh);
    return go;
}

TextMesh& Label(GameObject& parent, std::string_view name, std::string_view text, Vec3 localPosition, float lineHeight,
                Color color) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(localPosition);
    TextMesh& label = go.AddComponent<TextMesh>();
    label.text = std::string(text);
    // The font size stays at 64 and characterSize carries the height: a line of 0.55 m gives about
    // 0.086. The divisor below belongs to this 64, so change them together.
    label.fontSize = 64;
    // At characterSize 1 ten font pixels make one metre, so a 64-pixel line is 6.4 m.
    label.characterSize = lineHeight / 6.4f;
    label.anchor = TextAnchor::MiddleCenter;
    label.alignment = TextAlignment::Center;
    label.color = color;
    return label;
}

void Box(MeshBuilder& b, Vec3 c, Vec3 size, Color color, Quat rotation) {
    b.Add(*Meshes::Box(Vec3::one), c, rotation, size, color);
}

void RoundBox(MeshBuilder& b, Vec3 c, Vec3 size, float radius, Color color, Quat rotation) {
    // The radius is held under half the thinnest side, where opposite roundings would meet. A
    // board 0.08 m thick asked for 0.04 gets 0.036. The shape is built at its final size, because
    // scaling a unit box would distort the rounding.
    float r = std::min(radius, 0.45f * std::min({size.x, size.y, size.z}));
    b.Add(*Meshes::Flat(*Shapes::RoundedBox(size, r, 1)), c, rotation, Vec3::one, color);
}

void Cylinder(MeshBuilder& b, Vec3 c, float radius, float height, int segments, Color color, Quat rotation) {
    b.Add(*Meshes::Flat(*Meshes::Cylinder(radius, height, segments)), c, rotation, Vec3::one, color);
}

void Cone(MeshBuilder& b, Vec3 c, float radius, float height, int segments, Color color, Quat rotation) {
    b.Add(*Meshes::Flat(*Meshes::Cone(radius, height, segments)), c, rotation, Vec3::one, color);
}

void Ball(MeshBuilder& b, Vec3 c, float radius, Color color, int subdivisions, Vec3 stretch) {
    b.Add(*Meshes::Flat(*Meshes::Icosphere(radius, subdivisions)), c, Quat::identity, stretch, color);
}

MeshPtr Finish(MeshBuilder& b, std::string_view name, float shadeVariation, uint32_t seed) {
    MeshPtr mesh = b.Build(std::string(name));
    // A variation of zero keeps the painted colours exactly. Colours are altered after the build,
    // so MarkChanged has to come after this step.
    if (shadeVariation > 0.0f) Shapes::VaryColors(*mesh, shadeVariation, seed);
    mesh->MarkChanged();
    return mesh;
}

}  // namespace verdant::PropKit
