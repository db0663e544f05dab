/*
 * Stores a material's values under integer ids hashed from property names. The ids of _Color and
 * _MainTex lead to the color and mainTexture fields, and Store returns before they could reach the
 * property list. Other ids get one list entry each, whose variant remembers the kind last set; the
 * getters look there with Find and fall back to a default when the entry is missing or of another
 * kind. Keywords are a separate list without duplicates.
 */
#include "platform/render/Material.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace verdant {

namespace {

// 32-bit FNV-1a: stable across runs and builds, so ids can be computed once and kept.
constexpr uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        // The cast keeps a byte above 127 from sign-extending where char is signed, which would
        // give the same name another id there.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// Hashes from 2147483648 up turn into negative ids, so a negative id is as valid as a positive
// one.
constexpr int ToId(uint32_t h) { return static_cast<int>(h); }

const int kColorId = ToId(Fnv1a("_Color"));
const int kMainTexId = ToId(Fnv1a("_MainTex"));

}  // namespace

int Material::PropertyToId(std::string_view name) { return ToId(Fnv1a(name)); }

Material::Property* Material::Find(int id) {
    for (Property& p : properties) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void Material::Store(int id, std::string_view propertyName, Value value) {
    if (id == kColorId) {
        if (const Color* c = std::get_if<Color>(&value)) {
            color = *c;
        } else {
            Log::Warning("[Material] \"" + name + "\": _Color takes a colour; ignored.");
        }
        return;
    }
    if (id == kMainTexId) {
        if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) {
            mainTexture = *t;
        } else {
            Log::Warning("[Material] \"" + name + "\": _MainTex takes a texture; ignored.");
        }
        return;
    }
    if (Property* p = Find(id)) {
        // A clash can be noticed only when both names are known; the setters that take an id pass
        // an empty name.
        if (!propertyName.empty() && !p->name.empty() && p->name != propertyName) {
            Log::Error("[Material] Property names \"" + p->name + "\" and \"" + std::string(propertyName) +
                       "\" have the same id; \"" + name + "\" keeps one value for both.");
        }
        // An entry first made by id takes its name from the first set by name, which lets later
        // calls notice a clash.
        if (p->name.empty()) p->name = std::string(propertyName);
        p->value = std::move(value);
        return;
    }
    properties.push_back(Property{id, std::string(propertyName), std::move(value)});
}

Color Material::GetColor(int id) const {
    if (id == kColorId) return color;
    const Property* p = Find(id);
    const Color* c = p ? std::get_if<Color>(&p->value) : nullptr;
    return c ? *c : Color::clear;
}

glm::vec4 Material::GetVector(int id) const {
    const Property* p = Find(id);
    const glm::vec4* v = p ? std::get_if<glm::vec4>(&p->value) : nullptr;
    return v ? *v : glm::vec4(0.0f);
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    const float* f = p ? std::get_if<float>(&p->value) : nullptr;
    return f ? *f : 0.0f;
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    if (id == kMainTexId) return mainTexture;
    const Property* p = Find(id);
    auto* t = p ? std::get_if<std::shared_ptr<Texture>>(&p->value) : nullptr;
    return t ? *t : nullptr;
}

bool Material::HasProperty(int id) const { return id == kColorId || id == kMainTexId || Find(id) != nullptr; }

void Material::EnableKeyword(std::string_view keyword) {
    if (keyword.empty() || IsKeywordEnabled(keyword)) return;
    keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords.begin(), keywords.end(), keyword);
    // EnableKeyword refuses duplicates, so erasing one entry is enough to switch the keyword off.
    if (it != keywords.end()) keywords.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// The render queue and the texture offset and scale come along too. Textures end up shared by both
// materials, since only the pointers are copied.
void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    color = other.color;
    mainTexture = other.mainTexture;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    renderQueue = other.renderQueue;
    properties = other.properties;
    keywords = other.keywords;
}

}  // namespace verdant
