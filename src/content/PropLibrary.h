// src/content/PropLibrary.h
// The shared meshes and materials of the world's props. A scene holds hundreds of trees, fence
// sections and flowers; each kind (and each of its few variants) is built once, here, and every copy
// draws the same mesh with the same material, so the renderer batches them into one instanced call.
// One library per scene, on an object of its own ("PropLibrary"), made by the first builder that asks.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace verdant {

/// Scene-wide cache of prop meshes and materials by key.
class PropLibrary : public Component {
public:
    static inline Ref<PropLibrary> Instance;

    /// The library of the current world, made on first use.
    static PropLibrary& Get();

    /// The mesh cached under key, built by make on first use.
    MeshPtr GetMesh(const std::string& key, const std::function<MeshPtr()>& make);
    /// The material cached under key, built by make on first use.
    MaterialPtr GetMaterial(const std::string& key, const std::function<MaterialPtr()>& make);
    /// Number of meshes built so far.
    int meshCount() const { return static_cast<int>(meshes.size()); }
    /// Number of materials built so far.
    int materialCount() const { return static_cast<int>(materials.size()); }

    void Awake() override;

private:
    std::unordered_map<std::string, MeshPtr> meshes;
    std::unordered_map<std::string, MaterialPtr> materials;
};

}  // namespace verdant
