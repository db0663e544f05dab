/*
 * Keeps one cache of meshes and materials per world, made on first request, so that props asking
 * for the same key share one asset.
 */
#include "content/PropLibrary.h"

namespace verdant {

PropLibrary& PropLibrary::Get() {
    // An instance left from another world is not reused; a new library is made in the current one.
    if (PropLibrary* existing = Instance; existing && &existing->world() == &World::Current()) return *existing;
    PropLibrary& made = GameObject::Create("PropLibrary").AddComponent<PropLibrary>();
    // Set here as well as in Awake: a scene under construction wakes its components only at the end.
    Instance = &made;
    return made;
}

void PropLibrary::Awake() { Instance = this; }

MeshPtr PropLibrary::GetMesh(const std::string& key, const std::function<MeshPtr()>& make) {
    auto found = meshes.find(key);
    if (found != meshes.end()) return found->second;
    MeshPtr mesh = make();
    if (mesh && mesh->name.empty()) mesh->name = key;
    // A null result is stored too, so make is not tried again for that key.
    meshes.emplace(key, mesh);
    return mesh;
}

// Works like GetMesh but on its own map, so a mesh and a material may share a key.
MaterialPtr PropLibrary::GetMaterial(const std::string& key, const std::function<MaterialPtr()>& make) {
    auto found = materials.find(key);
    if (found != materials.end()) return found->second;
    MaterialPtr material = make();
    if (material && material->name.empty()) material->name = key;
    materials.emplace(key, material);
    return material;
}

}  // namespace verdant
