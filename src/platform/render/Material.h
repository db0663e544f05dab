// src/platform/render/Material.h
// How a surface is drawn: the shader by name, its main colour and texture, and any further named
// properties the shader reads (colours, vectors, floats, textures) and keywords it switches on.
// The sky is one material whose properties and keywords the day cycle rewrites every frame:
//
//   static const int kSkyColor = Material::PropertyToId("_SkyColor");
//   sky->SetColor(kSkyColor, Color::Lerp(from, to, t));
//   if (preset->HasProperty("_SunSize")) sky->SetFloat("_SunSize", preset->GetFloat("_SunSize"));
//   sky->ClearKeywords();  sky->EnableKeyword("_ENABLESUN_ON");
//
// A name holds one value of one kind; setting it again with another kind replaces it. Reading a name
// that is missing (or of another kind) gives the default of that kind: clear black, zero, null.
// The names "_Color" and "_MainTex" are the color and mainTexture fields themselves, so a material
// always has them. Materials are shared between renderers (std::shared_ptr<Material>); copying one
// makes an independent instance (see MeshRenderer::material()).
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace verdant {

/// Draw order bands of materials: lower queues draw first.
namespace RenderQueue {
constexpr int kBackground = 1000;   ///< the sky
constexpr int kGeometry = 2000;     ///< opaque surfaces (the default)
constexpr int kAlphaTest = 2450;    ///< cut-out surfaces (leaves, grass cards)
constexpr int kTransparent = 3000;  ///< blended surfaces, drawn back to front
}  // namespace RenderQueue

/// A shader with its property values and keywords.
class Material {
public:
    std::string name;                          ///< for log lines and debugging
    std::string shader = "Standard";           ///< name of the shader the renderer uses
    Color color = Color::white;                ///< main colour ("_Color")
    std::shared_ptr<Texture> mainTexture;      ///< main texture ("_MainTex"), or null for plain colour
    Vec2 mainTextureOffset = Vec2::zero;       ///< uv offset of the main texture
    Vec2 mainTextureScale = Vec2::one;         ///< uv tiling of the main texture
    int renderQueue = RenderQueue::kGeometry;  ///< draw order band

    Material() = default;
    /// A material of a named shader.
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    /// The number a property name stands for; compute it once and use the id overloads per frame.
    static int PropertyToId(std::string_view name);

    /// Sets a colour property.
    void SetColor(std::string_view name, Color value) { Store(PropertyToId(name), name, value); }
    /// Sets a colour property by id.
    void SetColor(int id, Color value) { Store(id, {}, value); }
    /// A colour property, or clear black.
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    /// A colour property by id.
    Color GetColor(int id) const;
    /// Sets a vector property.
    void SetVector(std::string_view name, glm::vec4 value) { Store(PropertyToId(name), name, value); }
    /// Sets a vector property by id.
    void SetVector(int id, glm::vec4 value) { Store(id, {}, value); }
    /// A vector property, or zero.
    glm::vec4 GetVector(std::string_view name) const { return GetVector(PropertyToId(name)); }
    /// A vector property by id.
    glm::vec4 GetVector(int id) const;
    /// Sets a float property.
    void SetFloat(std::string_view name, float value) { Store(PropertyToId(name), name, value); }
    /// Sets a float property by id.
    void SetFloat(int id, float value) { Store(id, {}, value); }
    /// A float property, or 0.
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
    /// A float property by id.
    float GetFloat(int id) const;
    /// Sets a texture property (null is a valid value: "no texture").
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { Store(PropertyToId(name), name, std::move(value)); }
    /// Sets a texture property by id.
    void SetTexture(int id, std::shared_ptr<Texture> value) { Store(id, {}, std::move(value)); }
    /// A texture property, or null.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(PropertyToId(name)); }
    /// A texture property by id.
    std::shared_ptr<Texture> GetTexture(int id) const;
    /// True when the material has a value under name (of any kind).
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToId(name)); }
    /// True when the material has a value under id.
    bool HasProperty(int id) const;
    /// Number of named properties set (the main colour and texture not counted).
    int propertyCount() const { return static_cast<int>(properties.size()); }

    /// Switches a shader keyword on.
    void EnableKeyword(std::string_view keyword);
    /// Switches a shader keyword off (unknown keywords are ignored).
    void DisableKeyword(std::string_view keyword);
    /// Switches a keyword on or off.
    void SetKeyword(std::string_view keyword, bool on) { on ? EnableKeyword(keyword) : DisableKeyword(keyword); }
    /// True when the keyword is on.
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Switches every keyword off.
    void ClearKeywords() { keywords.clear(); }
    /// The keywords that are on, in the order they were switched on.
    const std::vector<std::string>& shaderKeywords() const { return keywords; }

    /// Takes over every property value and keyword of other, dropping its own (not its name or shader).
    void CopyPropertiesFrom(const Material& other);

private:
    using Value = std::variant<Color, glm::vec4, float, std::shared_ptr<Texture>>;
    struct Property {
        int id;
        std::string name;  // empty when only ever set by id
        Value value;
    };

    Property* Find(int id);
    const Property* Find(int id) const;
    void Store(int id, std::string_view name, Value value);

    std::vector<Property> properties;  // few per material: a linear scan beats a map
    std::vector<std::string> keywords;
};

/// Materials are shared between renderers.
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace verdant
