/*
 * Grows the shared quad index buffer, keeps the font atlas texture in step with the font's pixels,
 * and tears the shared objects down. Passes call the first two while preparing or drawing.
 * Teardown has two forms: Release deletes the objects and then ends in Abandon, which only resets
 * the names.
 */
#include "platform/gl/impl/GlContext.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace verdant {

// Binds before the early return, because each vertex array records its own index buffer and may
// not have this one yet.
void GlContext::EnsureQuadIndices(size_t quads) {
    if (!quadIndices) glGenBuffers(1, &quadIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    if (quads <= quadCapacity) return;
    // Doubling keeps regrowth rare: asking for 1025 with room for 1024 makes 2048. The whole
    // buffer is refilled, as glBufferData replaces its old contents.
    size_t want = std::max(quads, quadCapacity * 2);
    std::vector<uint32_t> indices(want * 6);
    for (size_t q = 0; q < want; ++q) {
        uint32_t v = static_cast<uint32_t>(q * 4);
        uint32_t* out = &indices[q * 6];
        out[0] = v;
        out[1] = v + 1;
        out[2] = v + 2;
        out[3] = v + 2;
        out[4] = v + 3;
        out[5] = v;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    quadCapacity = want;
}

GLuint GlContext::SyncFontAtlas() {
    if (!font) return 0;
    int edge = font->atlasSize();
    // Atlas rows are one byte per pixel without padding; the default alignment of 4 would misread
    // edges that aren't multiples of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new edge length needs new storage and a full upload; otherwise only the changed rows,
    // first up to but not including last, are sent.
    if (!fontAtlas || fontAtlasEdge != edge) {
        if (!fontAtlas) glGenTextures(1, &fontAtlas);
        glBindTexture(GL_TEXTURE_2D, fontAtlas);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, edge, edge, 0, GL_RED, GL_UNSIGNED_BYTE, font->atlasPixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        fontAtlasEdge = edge;
        ++stats.textureUploads;
    } else {
        int first = 0, last = 0;
        font->DirtyRows(first, last);
        if (first < last) {
            glBindTexture(GL_TEXTURE_2D, fontAtlas);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, edge, last - first, GL_RED, GL_UNSIGNED_BYTE,
                            font->atlasPixels().data() + static_cast<size_t>(first) * static_cast<size_t>(edge));
            ++stats.textureUploads;
        }
    }
    font->MarkAtlasUploaded();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return fontAtlas;
}

void GlContext::Release() {
    meshes.Release();
    textures.Release();
    instanceBuffer.Release();
    effectVertices.Release();
    uiVertices.Release();
    targets.Release();
    shadowMap.Release();
    if (quadIndices) glDeleteBuffers(1, &quadIndices);
    GLuint vaos[] = {emptyVao, effectVao, uiVao};
    for (GLuint v : vaos) {
        if (v) glDeleteVertexArrays(1, &v);
    }
    if (fontAtlas) glDeleteTextures(1, &fontAtlas);
    for (GlProgram* p : {&lit, &shadow, &sky, &outline, &unlit, &ui, &post}) p->Release();
    for (GlProgram& p : uiKinds) p.Release();
    // Zeroes every name just deleted, so a second Release finds none of the buffers, vertex arrays
    // or atlas to delete again.
    Abandon();
}

// Serves when the context is already gone and its names mean nothing. quadCapacity must drop to 0
// too, or EnsureQuadIndices would take a fresh, empty buffer for a filled one.
void GlContext::Abandon() {
    meshes.Abandon();
    textures.Abandon();
    instanceBuffer.Abandon();
    effectVertices.Abandon();
    uiVertices.Abandon();
    targets.Abandon();
    shadowMap.Abandon();
    for (GlProgram* p : {&lit, &shadow, &sky, &outline, &unlit, &ui, &post}) p->Abandon();
    for (GlProgram& p : uiKinds) p.Abandon();
    quadIndices = emptyVao = effectVao = uiVao = fontAtlas = 0;
    quadCapacity = 0;
    fontAtlasEdge = 0;
}

}  // namespace verdant
