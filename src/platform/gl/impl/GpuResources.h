// src/platform/gl/impl/GpuResources.h
// What the renderer keeps on the GPU between frames: meshes and textures uploaded once and cached by
// identity and version (a changed Mesh or Texture bumps its version and is uploaded again; a freed
// one is dropped by the sweep), growing stream buffers for per-frame data, the frame's render
// targets and the sun's shadow map.
#pragma once

#include "platform/gl/impl/Gl.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace verdant {

struct GlFrameStats;

/// Vertex attribute slots shared by the mesh programs.
namespace Attrib {
constexpr GLuint kPosition = 0, kNormal = 1, kColor = 2, kUv = 3;
constexpr GLuint kRow0 = 4, kRow1 = 5, kRow2 = 6, kExtra = 7, kTint = 8;  // per instance
}  // namespace Attrib

/// One instance as the mesh programs read it: the local-to-world matrix by rows, flags, and the
/// colour its vertex colours are multiplied by (its material's main colour, so that materials that
/// differ only in colour share one instanced draw).
struct InstanceData {
    float row0[4];
    float row1[4];
    float row2[4];
    float extra[4];  // x: receives shadows
    float tint[4];   // rgba
};

/// A mesh on the GPU.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint outlineVao = 0, outlineNormals = 0;  // made on first outline use
    GLenum indexType = GL_UNSIGNED_SHORT;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    std::weak_ptr<const Mesh> owner;  // tells a freed mesh from a new one at the same address
    uint64_t lastUsed = 0;
    bool drawable = false;            // false: the arrays did not fit together (nothing drawn)
};

/// Meshes by identity and version.
class MeshCache {
public:
    ~MeshCache();
    /// The uploaded form of mesh, (re)uploading it when new or changed; null when it cannot be drawn.
    const GpuMesh* Get(const MeshPtr& mesh, uint64_t frame, GlFrameStats& stats);
    /// The vertex array of the mesh's outline shell (positions and smoothed normals), made on first use.
    GLuint OutlineVao(const MeshPtr& mesh, uint64_t frame, GlFrameStats& stats);
    /// The uploaded far form of mesh (see SimplifiedMesh) at level 1 (far) or 2 (tiny on screen, a
    /// coarser form), made on first use and again when the mesh changes; null when the mesh has none
    /// worth drawing at that level. A mesh's own farForm is its form at level 1 (none at level 2).
    const GpuMesh* Far(const MeshPtr& mesh, int level, uint64_t frame, GlFrameStats& stats);
    /// Points the instance attributes of the bound vertex array at byte offset of the bound buffer.
    static void PointInstances(size_t offset);
    /// Frees meshes unused for a while or whose Mesh is gone.
    void Sweep(uint64_t frame);
    /// Frees everything.
    void Release();
    /// Forgets everything without GL calls (the context is gone).
    void Abandon() {
        entries.clear();
        for (auto& forms : farForms) forms.clear();
    }
    /// Number of cached meshes.
    size_t size() const { return entries.size(); }

private:
    GpuMesh* Find(const MeshPtr& mesh);
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Free(GpuMesh& gpu);
    struct FarForm {
        std::weak_ptr<const Mesh> owner;
        uint32_t version = 0;
        MeshPtr mesh;  // null: none worth drawing
    };
    std::unordered_map<const Mesh*, GpuMesh> entries;
    std::unordered_map<const Mesh*, FarForm> farForms[2];  // levels 1 and 2
};

/// Textures by identity and version.
class TextureCache {
public:
    ~TextureCache();
    /// The GL texture of texture, (re)uploaded when new or changed; the white texture for null.
    GLuint Get(const std::shared_ptr<Texture>& texture, uint64_t frame, GlFrameStats& stats);
    /// A 1 x 1 opaque white texture (what "no texture" samples as).
    GLuint White();
    /// Frees textures unused for a while or whose Texture is gone.
    void Sweep(uint64_t frame);
    /// Frees everything.
    void Release();
    /// Forgets everything without GL calls.
    void Abandon() {
        entries.clear();
        white = 0;
    }

private:
    struct Entry {
        GLuint id = 0;
        uint32_t version = 0;
        std::weak_ptr<const Texture> owner;
        uint64_t lastUsed = 0;
    };
    void Upload(Entry& e, const Texture& t);
    std::unordered_map<const Texture*, Entry> entries;
    GLuint white = 0;
};

/// A buffer refilled every frame (or several times a frame), growing as needed.
class StreamBuffer {
public:
    ~StreamBuffer();
    /// Binds it to target and replaces its contents with bytes of data.
    void Upload(GLenum target, const void* data, size_t bytes);
    /// Binds it to target.
    void Bind(GLenum target) const { glBindBuffer(target, id); }
    /// Frees it.
    void Release();
    /// Forgets it without GL calls.
    void Abandon() { id = 0; capacity = 0; }

private:
    GLuint id = 0;
    size_t capacity = 0;
};

/// Per-frame data too large to orphan every frame (the instances): a few buffers used in turn, each
/// overwritten in place, so the driver neither allocates new storage nor waits for a frame still
/// being drawn from the buffer it gets.
class RingBuffer {
public:
    static constexpr int kBuffers = 3;
    ~RingBuffer();
    /// Moves on to the next buffer, binds it to target and writes bytes of data into it.
    void Upload(GLenum target, const void* data, size_t bytes);
    /// Binds the buffer of the last upload.
    void Bind(GLenum target) const { glBindBuffer(target, ids[current]); }
    /// Frees them.
    void Release();
    /// Forgets them without GL calls.
    void Abandon();

private:
    GLuint ids[kBuffers] = {0, 0, 0};
    size_t capacity[kBuffers] = {0, 0, 0};
    int current = 0;
};

/// The frame's colour and depth targets: the 3D view and the full-size frame the UI is drawn on.
/// The frame is either the window's own framebuffer (nothing to copy at the end) or, when it is kept
/// (screenshots read it after the window was shown, a window without depth for a full-size view), a
/// target of the renderer's that is then copied to the window. The 3D view is drawn into the frame
/// itself, into a multisampled target resolved into a kept frame, or (at a render scale, or for the
/// edge filter) into a texture that the post pass puts onto the frame.
class FrameTargets {
public:
    ~FrameTargets();
    /// Makes the targets: the frame w x h, the 3D view sceneW x sceneH with up to samples (0: none;
    /// multisampling keeps the view at the frame's size and the frame kept), in a texture when
    /// sceneTexture or when the view is smaller than the frame. Without keepFrame the frame is the
    /// window's framebuffer (which must be w x h; windowDepth: it has the depth and stencil a
    /// full-size view needs, else such a view keeps the frame). False when the driver refuses them.
    bool Ensure(int w, int h, int samples, int sceneW, int sceneH, bool sceneTexture, bool keepFrame = true,
                bool windowDepth = false);
    /// Makes the targets w x h with up to samples and the 3D view drawn straight into them.
    bool Ensure(int width, int height, int wantSamples) { return Ensure(width, height, wantSamples, width, height, false); }
    /// The target the 3D view is drawn into.
    GLuint sceneFbo() const { return msaaFbo ? msaaFbo : postFbo ? postFbo : frameFbo(); }
    /// The 3D view's framebuffer and texture for the post pass (0: the view is not in a texture).
    GLuint sceneTextureFbo() const { return postFbo; }
    GLuint sceneTexture() const { return postColor; }
    /// Size of the 3D view in pixels.
    int sceneWidth() const { return postFbo ? sw : w; }
    int sceneHeight() const { return postFbo ? sh : h; }
    /// The resolved frame (0: the window's framebuffer).
    GLuint frameFbo() const { return kept ? frame : 0; }
    /// True when the frame is the renderer's own target rather than the window's.
    bool frameKept() const { return kept; }
    /// Copies the multisampled view into the frame (nothing without multisampling).
    void Resolve() const;
    /// Copies a kept frame to the window's framebuffer (nothing when the frame is the window's).
    void Present() const;
    /// Size in pixels.
    int width() const { return w; }
    int height() const { return h; }
    /// Frees them.
    void Release();
    /// Forgets them without GL calls.
    void Abandon() {
        frame = frameColor = frameDepth = msaaFbo = msaaColor = msaaDepth = postFbo = postColor = postDepth = 0;
        w = h = sw = sh = 0;
        samples = -1;
        texture = false;
        made = false;
        kept = false;
    }

private:
    GLuint frame = 0, frameColor = 0, frameDepth = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint postFbo = 0, postColor = 0, postDepth = 0;  // postColor is a texture
    int w = 0, h = 0, sw = 0, sh = 0, samples = -1;
    bool texture = false;
    bool made = false;  // the targets of the fields above exist (frame 0 may be the window's)
    bool kept = false;  // the last Ensure drew the frame into the renderer's own target (frame)
};

/// The sun's depth map, sampled with hardware comparison.
class ShadowMap {
public:
    ~ShadowMap();
    /// Makes the map size x size; false when the driver refuses it.
    bool Ensure(int size);
    /// Its framebuffer and depth texture.
    GLuint fbo() const { return framebuffer; }
    GLuint texture() const { return depth; }
    int size() const { return edge; }
    /// Frees it.
    void Release();
    /// Forgets it without GL calls.
    void Abandon() { framebuffer = depth = 0; edge = 0; }

private:
    GLuint framebuffer = 0, depth = 0;
    int edge = 0;
};

}  // namespace verdant
