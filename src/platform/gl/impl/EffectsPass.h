// src/platform/gl/impl/EffectsPass.h
// The blended world effects of a camera pass, built on the CPU as camera-facing quads: line ribbons
// (width from start to end, texture along the line scrolled by the material's offset), particles
// (optionally stretched along their motion) and world text (TextMesh, always facing the camera).
// All of them go into one vertex upload per camera; each line, particle system and text is a draw,
// joined with the one before it when both read the same texture and uniforms (the world's texts).
#pragma once

#include "platform/gl/impl/GlContext.h"

#include <cstdint>
#include <vector>

namespace verdant {

class RenderScene;
class TextMesh;

/// Lines, particles and world text of one camera.
class EffectsPass {
public:
    /// Looks up the unlit program's uniforms.
    bool Init(GlContext& ctx);
    /// Builds the quads of the camera's effects (bakes the glyphs world text needs).
    void Prepare(const RenderScene& scene, const ViewInfo& view, GlContext& ctx);
    /// Uploads and draws them.
    void Draw(const ViewInfo& view, const SceneLighting& light, GlContext& ctx);

private:
    struct Vertex {
        float position[3];
        float uv[2];
        uint8_t color[4];
    };
    struct Item {
        size_t firstQuad = 0;
        size_t quads = 0;
        GLuint texture = 0;   // 0: the font atlas
        float mode = 0.0f;    // 0 texture, 1 glyphs, 2 soft dot
        glm::vec4 color{1.0f};
        glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
        bool fogged = true;   // false: drawn as if there were no fog
    };

    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 uv, const uint8_t* ca,
              const uint8_t* cb);
    void AddLines(const RenderScene& scene, const ViewInfo& view, GlContext& ctx);
    void AddParticles(const RenderScene& scene, const ViewInfo& view, GlContext& ctx);
    bool AddTexts(const RenderScene& scene, const ViewInfo& view, GlContext& ctx);
    void AddText(const TextMesh& t, const ViewInfo& view, GlContext& ctx);
    /// Puts an outline width font pixels thick under the glyph quads from firstQuad on (right and up:
    /// one font pixel along the text's axes, in world units).
    void AddOutline(const TextMesh& t, glm::vec3 right, glm::vec3 up, float width, size_t firstQuad);
    /// Appends an item, or lengthens the last one when it draws the same way and its quads run on.
    void PushItem(const Item& item);

    std::vector<Vertex> vertices;
    std::vector<Item> items;
    std::vector<glm::vec3> points;  // a line's points in world space
    std::vector<float> along;       // distance along the line at each point
    TextLayout layout;
    std::vector<Vertex> glyphQuads;  // a text's glyphs while its outline goes in under them
    GLint viewProj = -1, uvTransform = -1, tex = -1, color = -1, mode = -1;
    GLint fog = -1, fogColor = -1, cameraPosition = -1;
};

}  // namespace verdant
