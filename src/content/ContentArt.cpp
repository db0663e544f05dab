/*
 * Makes the shared materials, the coloured meshes and the child objects that draw them. A caller
 * typically shapes a mesh, passes it through one of the painting functions inside the make
 * callback of Cached, then hands the result and a material to AddModel. Materials and cached
 * meshes sit in static tables that are never emptied and have no lock, so calls must not overlap
 * across threads.
 */
#include "content/ContentArt.h"

#include "platform/procedural/Shapes.h"

#include <cmath>
#include <map>
#include <memory>

namespace verdant::ContentArt {

namespace {

const int kEmission = Material::PropertyToId("_EmissionColor");

// The transparent comparator std::less<> lets Cached search by string_view without building a
// string.
std::map<std::string, MeshPtr, std::less<>>& MeshTable() {
    static std::map<std::string, MeshPtr, std::less<>> table;
    return table;
}

}  // namespace

MaterialPtr Painted() {
    static const MaterialPtr painted = [] {
        auto m = std::make_shared<Material>();
        m->name = "Painted";
        return m;
    }();
    return painted;
}

MaterialPtr Glow(Color color, float strength) {
    static std::map<std::string, MaterialPtr> glows;
    // Strength is rounded to hundredths, so 0.45 gives "/45", and strengths that round alike share
    // the material made first.
    const std::string key = color.ToHex() + "/" + std::to_string(static_cast<int>(strength * 100.0f + 0.5f));
    MaterialPtr& slot = glows[key];
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->name = "Glow " + key;
        slot->SetColor(kEmission, Color(color.r * strength, color.g * strength, color.b * strength, 1.0f));
    }
    return slot;
}

MeshPtr Cached(std::string_view key, const std::function<MeshPtr()>& make) {
    auto& table = MeshTable();
    if (auto it = table.find(key); it != table.end()) return it->second;
    // Runs before the insert, so make may itself call Cached for other keys. A null result is
    // stored too, and make is not tried again for that key.
    MeshPtr mesh = make();
    if (mesh) mesh->name = std::string(key);
    table.emplace(std::string(key), mesh);
    return mesh;
}

MeshPtr Faceted(const Mesh& shape, Color color, float vary, uint32_t seed) {
    MeshPtr flat = Meshes::Flat(shape);
    Meshes::Paint(*flat, color);
    if (vary > 0.0f) Shapes::VaryColors(*flat, vary, seed);
    return flat;
}

MeshPtr FacetedGradient(const Mesh& shape, Color bottom, Color top, float vary, uint32_t seed) {
    MeshPtr flat = Meshes::Flat(shape);
    Meshes::PaintGradient(*flat, bottom, top);
    if (vary > 0.0f) Shapes::VaryColors(*flat, vary, seed);
    return flat;
}

// Expects unshared vertices, as Flat gives; a vertex used by several triangles keeps the colour of
// the last one.
void PaintRainbow(Mesh& mesh, float saturation, float value) {
    mesh.colors.resize(mesh.positions.size());
    // Whole triangles take the hue of their centre, so facets stay crisp after Flat.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec3 c = (mesh.positions[mesh.indices[t]] + mesh.positions[mesh.indices[t + 1]] +
                  mesh.positions[mesh.indices[t + 2]]) /
                 3.0f;
        // The angle gives 0 to 1 and height shifts it: angle 0 at y = 2 gives 0.5 + 0.7 = 1.2,
        // which the floor below wraps to 0.2; negative sums wrap upward too.
        const float hue = (std::atan2(c.z, c.x) / 6.2831853f) + 0.5f + c.y * 0.35f;
        const Color color = Color::HSVToRGB(hue - std::floor(hue), saturation, value);
        for (int k = 0; k < 3; ++k) mesh.colors[mesh.indices[t + k]] = color;
    }
    mesh.MarkChanged();
}

GameObject& AddModel(GameObject& parent, std::string_view name, MeshPtr mesh, MaterialPtr material, Vec3 position,
                     Quat rotation, Vec3 scale) {
    GameObject& child = parent.AddChild(name);
    child.transform().SetLocalPosition(position);
    child.transform().SetLocalRotation(rotation);
    child.transform().SetLocalScale(scale);
    MeshRenderer& renderer = child.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    return child;
}

}  // namespace verdant::ContentArt
