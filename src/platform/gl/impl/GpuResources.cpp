/*
 * Turns CPU-side meshes and textures into GL objects and owns the buffers and framebuffers a frame
 * is drawn with. The two caches work alike: a lookup by address is checked against the owner, a
 * version mismatch triggers an upload, and the frame number is stamped so that a sweep can drop
 * what has gone idle. Far forms and outline shells build on the mesh cache and share its entries.
 * Destructors delete through GL, so a context must be current unless Abandon has already zeroed
 * the names. The Ensure methods of the targets return early when what exists still fits, and
 * otherwise release before they build.
 */
#include "platform/gl/impl/GpuResources.h"

#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/MeshSimplify.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace verdant {

namespace {

// Frames a cached mesh or texture may go unused before its GPU copy is freed.
constexpr uint64_t kUnusedFrames = 600;

// Grid cells along a mesh's longest side for its far forms: far (a few dozen pixels across), a
// plant or a fence section keeps its outline within a sixth of its size; tiny (a dozen pixels),
// a fruit becomes a blob of its colour.
constexpr int kFarCells[2] = {4, 2};

// Interleaved layout of the mesh vertex buffer: 12 bytes of position, 12 of normal, 4 of colour
// and 8 of uv make 36, with no padding. The attribute pointers in MeshCache::Upload and OutlineVao
// take their stride and offsets from it, so a new field needs a pointer there as well as a new
// size in the assertion.
struct Vertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(Vertex) == 36, "vertex layout is read by the programs");

// Compares the control blocks of the two pointers, not the addresses. This still works once the
// held object has expired, so a new object at a freed one's address is told apart. A
// default-constructed weak_ptr never matches a live object.
template <class T>
bool SameOwner(const std::weak_ptr<const T>& held, const std::shared_ptr<T>& now) {
    return !held.owner_before(now) && !now.owner_before(held);
}

// With mip false the result must not name a mipmap mode, since a texture with only level 0 would
// then be incomplete unless it is 1 x 1. Any mode other than Point and Trilinear filters linearly
// within the nearest single mip level.
GLint GlFilter(FilterMode f, bool mip) {
    if (f == FilterMode::Point) return mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (f == FilterMode::Trilinear) return mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    return mip ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
}

GLint GlWrap(TextureWrapMode w) {
    switch (w) {
        case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
        case TextureWrapMode::Repeat:
        default: return GL_REPEAT;
    }
}

}  // namespace

// ---- meshes ---------------------------------------------------------------------------------------

MeshCache::~MeshCache() { Release(); }

// Looks up the entry by address and drops it when the address now belongs to another mesh, so a
// stale entry is never returned. It neither uploads nor stamps the entry as used; Get does both.
// Erasing here invalidates pointers to the dropped entry.
GpuMesh* MeshCache::Find(const MeshPtr& mesh) {
    auto it = entries.find(mesh.get());
    if (it == entries.end()) return nullptr;
    if (!SameOwner(it->second.owner, mesh)) {  // the address was reused by another mesh
        Free(it->second);
        entries.erase(it);
        return nullptr;
    }
    return &it->second;
}

// A new entry gets a version one off the mesh's, so new and changed meshes take the same upload
// path. The version is recorded even when the mesh turns out not to be drawable, so a bad mesh is
// checked once per version and not every frame. The returned pointer lasts until its entry is
// erased; adding other meshes does not move it, because unordered_map keeps its elements in place.
const GpuMesh* MeshCache::Get(const MeshPtr& mesh, uint64_t frame, GlFrameStats& stats) {
    if (!mesh) return nullptr;
    GpuMesh* gpu = Find(mesh);
    if (!gpu) {
        gpu = &entries[mesh.get()];
        gpu->owner = mesh;
        gpu->version = mesh->version() + 1;  // differs: uploaded below
    }
    if (gpu->version != mesh->version()) {
        Upload(*gpu, *mesh);
        gpu->version = mesh->version();
        ++stats.meshUploads;
    }
    // Undrawable entries are stamped too, which keeps their verdict cached while they are still
    // being asked for.
    gpu->lastUsed = frame;
    return gpu->drawable ? gpu : nullptr;
}

// Refills the entry's buffers from the mesh, reusing the GL names of an earlier upload. Get calls
// it only on a version mismatch and records the new version afterwards. It leaves the vertex
// buffer bound to GL_ARRAY_BUFFER and no vertex array bound.
void MeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (gpu.outlineVao) {  // the shell follows the mesh; made again on next use
        glDeleteVertexArrays(1, &gpu.outlineVao);
        glDeleteBuffers(1, &gpu.outlineNormals);
        gpu.outlineVao = gpu.outlineNormals = 0;
    }
    // Validation comes before the loop below, which indexes normals, colours and uvs by vertex
    // number whenever those arrays are not empty. On failure any buffers of an earlier version
    // stay allocated for a later upload or Free.
    gpu.drawable = mesh.triangleCount() > 0 && mesh.Validate();
    if (!gpu.drawable) return;
    size_t n = mesh.positions.size();
    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        Vec3 p = mesh.positions[i];
        // Missing arrays get neutral values: a normal pointing up, white, which leaves the tint
        // unchanged when multiplied, and a zero uv.
        Vec3 nrm = mesh.normals.empty() ? Vec3::up : mesh.normals[i];
        Color32 c = mesh.colors.empty() ? Color32(255, 255, 255, 255) : Color32::FromColor(mesh.colors[i]);
        Vec2 uv = mesh.uvs.empty() ? Vec2() : mesh.uvs[i];
        v = Vertex{{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(Attrib::kPosition);
    glVertexAttribPointer(Attrib::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(Attrib::kNormal);
    glVertexAttribPointer(Attrib::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(Attrib::kColor);
    // GL_TRUE normalises the bytes, so 255 reaches the program as 1.0.
    glVertexAttribPointer(Attrib::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(Attrib::kUv);
    glVertexAttribPointer(Attrib::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // The instance slots are only enabled here and set to advance once per instance. Their
    // pointers are not set yet, so PointInstances has to run with this vertex array bound before
    // it is drawn.
    for (GLuint a = Attrib::kRow0; a <= Attrib::kTint; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The element buffer binding is part of the vertex array's state, so this must come while the
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // With at most 65535 vertices the highest index is 65534, which fits 16 bits and halves the
    // index buffer. One vertex more, 65536, switches to 32-bit indices.
    if (n <= 0xFFFF) {
        std::vector<uint16_t> small(mesh.indices.begin(), mesh.indices.end());
        gpu.indexType = GL_UNSIGNED_SHORT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(), GL_STATIC_DRAW);
    } else {
        gpu.indexType = GL_UNSIGNED_INT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
                     GL_STATIC_DRAW);
    }
    // Unbinding first keeps a later element buffer bind from changing this mesh's vertex array.
    glBindVertexArray(0);
}

// Needs both the mesh's vertex array and the instance buffer bound, since each pointer call
// captures the current GL_ARRAY_BUFFER. An InstanceData is 20 floats, 80 bytes, so a batch
// starting at the third instance passes offset 160 and its row1 is read from byte 176. Moving the
// offset lets batches share one buffer without a base instance.
void MeshCache::PointInstances(size_t offset) {
    auto at = [&](size_t field) { return reinterpret_cast<const void*>(offset + field); };
    glVertexAttribPointer(Attrib::kRow0, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), at(offsetof(InstanceData, row0)));
    glVertexAttribPointer(Attrib::kRow1, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), at(offsetof(InstanceData, row1)));
    glVertexAttribPointer(Attrib::kRow2, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), at(offsetof(InstanceData, row2)));
    glVertexAttribPointer(Attrib::kExtra, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), at(offsetof(InstanceData, extra)));
    glVertexAttribPointer(Attrib::kTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), at(offsetof(InstanceData, tint)));
}

// Goes through Get first, so the mesh is uploaded and stamped and an outdated shell has been
// deleted before the check for an existing one. Returns 0 when the mesh is null or not drawable.
// The shell shares the mesh's vertex and index buffers and adds only a buffer of normals, so it is
// drawn with the same index count and type.
GLuint MeshCache::OutlineVao(const MeshPtr& mesh, uint64_t frame, GlFrameStats& stats) {
    if (!Get(mesh, frame, stats)) return 0;
    // Get hands out a const pointer; Find gives the same entry for writing and cannot be null
    // after Get succeeded.
    GpuMesh& gpu = *Find(mesh);
    if (gpu.outlineVao) return gpu.outlineVao;
    // Vertices at one place share one normal, the average of theirs, so a box's shell stays closed
    // where its faces split the vertices.
    const Mesh& m = *mesh;
    size_t n = m.positions.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // Orders by x, then y, then z, so vertices at exactly the same position end up next to each
    // other. Positions that differ by even a rounding error form separate groups.
    auto less = [&](size_t a, size_t b) {
        const Vec3 &p = m.positions[a], &q = m.positions[b];
        return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
    };
    std::sort(order.begin(), order.end(), less);
    std::vector<float> smooth(n * 3, 0.0f);
    for (size_t i = 0; i < n;) {
        size_t j = i;
        glm::vec3 sum(0.0f);
        // Neither one less than the other means equal positions. The first pass compares a vertex
        // with itself, so j moves on by at least one and the outer loop ends.
        while (j < n && !less(order[i], order[j]) && !less(order[j], order[i])) {
            sum += glm::vec3(m.normals.empty() ? Vec3::up : m.normals[order[j]]);
            ++j;
        }
        float len = glm::length(sum);
        // At a box corner the normals (1,0,0), (0,1,0) and (0,0,1) sum to (1,1,1) with length
        // 1.732, giving about 0.577 on each axis. Normals that cancel out, as on the two sides of
        // a thin sheet, would divide by nearly zero, so up is used instead.
        glm::vec3 avg = len > 1e-6f ? sum / len : glm::vec3(0.0f, 1.0f, 0.0f);
        // Writes through the sorted order back to original vertex numbers, because the shared
        // index buffer refers to those.
        for (size_t k = i; k < j; ++k) std::memcpy(&smooth[order[k] * 3], &avg[0], sizeof(float) * 3);
        i = j;
    }
    glGenVertexArrays(1, &gpu.outlineVao);
    glGenBuffers(1, &gpu.outlineNormals);
    glBindVertexArray(gpu.outlineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glEnableVertexAttribArray(Attrib::kPosition);
    glVertexAttribPointer(Attrib::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glBindBuffer(GL_ARRAY_BUFFER, gpu.outlineNormals);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(smooth.size() * sizeof(float)), smooth.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(Attrib::kNormal);
    glVertexAttribPointer(Attrib::kNormal, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBindVertexArray(0);
    return gpu.outlineVao;
}

// Deletes the GL objects and resets the entry to its defaults, owner included. Callers erase the
// entry or clear the map afterwards.
void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.outlineVao) glDeleteVertexArrays(1, &gpu.outlineVao);
    if (gpu.outlineNormals) glDeleteBuffers(1, &gpu.outlineNormals);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    gpu = GpuMesh{};
}

const GpuMesh* MeshCache::Far(const MeshPtr& mesh, int level, uint64_t frame, GlFrameStats& stats) {
    if (!mesh || level < 1 || level > 2) return nullptr;
    // A form made by hand stands for both levels (the draw falls back from tiny to far).
    if (mesh->farForm) return level == 1 ? Get(mesh->farForm, frame, stats) : nullptr;
    if (!mesh->simplifyWhenFar) return nullptr;
    // Inserts an empty form on first use; its empty owner fails the check below, so the form is
    // built right away.
    FarForm& far = farForms[level - 1][mesh.get()];
    if (!SameOwner(far.owner, mesh) || far.version != mesh->version()) {
        far.owner = mesh;
        far.version = mesh->version();
        // A null result is stored as well, so a mesh with no useful simplification is not
        // simplified again until its version changes.
        far.mesh = SimplifiedMesh(*mesh, kFarCells[level - 1]);
    }
    // The simplified mesh is cached under its own address, with its own upload and last-used
    // frame. The form's shared pointer keeps it alive between frames.
    return far.mesh ? Get(far.mesh, frame, stats) : nullptr;
}

// Forms go first: dropping one can release the last reference to its simplified mesh, whose GPU
// entry then counts as expired in the loop below during the same sweep. A form whose source is
// alive stays, even if its GPU copy is freed for lack of use.
void MeshCache::Sweep(uint64_t frame) {
    for (auto& forms : farForms) {
        for (auto it = forms.begin(); it != forms.end();) it = it->second.owner.expired() ? forms.erase(it) : std::next(it);
    }
    for (auto it = entries.begin(); it != entries.end();) {
        // The subtraction is unsigned, so frame must not be behind the frame numbers given to Get.
        // An entry last used at frame 100 survives frame 700 and is freed at 701.
        if (it->second.owner.expired() || frame - it->second.lastUsed > kUnusedFrames) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Release() {
    for (auto& [key, gpu] : entries) Free(gpu);
    entries.clear();
    for (auto& forms : farForms) forms.clear();
}

// ---- textures -------------------------------------------------------------------------------------

TextureCache::~TextureCache() { Release(); }

GLuint TextureCache::White() {
    if (!white) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white;
}

// Follows the same steps as MeshCache::Get. The returned texture is not necessarily bound: only an
// upload, or the making of the white texture, binds one, and it replaces whatever the active
// texture unit held.
GLuint TextureCache::Get(const std::shared_ptr<Texture>& texture, uint64_t frame, GlFrameStats& stats) {
    if (!texture) return White();
    auto it = entries.find(texture.get());
    if (it != entries.end() && !SameOwner(it->second.owner, texture)) {
        glDeleteTextures(1, &it->second.id);
        entries.erase(it);
        it = entries.end();
    }
    if (it == entries.end()) {
        Entry e;
        e.owner = texture;
        e.version = texture->version() + 1;
        it = entries.emplace(texture.get(), e).first;
    }
    Entry& e = it->second;
    if (e.version != texture->version()) {
        Upload(e, *texture);
        e.version = texture->version();
        ++stats.textureUploads;
    }
    e.lastUsed = frame;
    return e.id;
}

// Respecifies level 0 under the same GL name, so a texture may change size between versions.
// Filter and wrap modes are applied only here, so a change to them takes effect with the next
// version bump.
void TextureCache::Upload(Entry& e, const Texture& t) {
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows of four-byte pixels are multiples of four at any width (3 pixels take 12 bytes), so
    // this alignment matches tightly packed data. It is set each time because it is global state.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of a Texture is its bottom row, which is where GL puts the first row too.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    // A 1 x 1 texture has no smaller levels, so it skips the chain and gets a filter without
    // mipmaps.
    bool mip = t.mipmaps && (t.width() > 1 || t.height() > 1);
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GlFilter(t.filterMode, mip));
    // Magnification has no mipmap modes in GL, so Trilinear becomes plain linear here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(t.wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(t.wrapMode));
}

// Applies the same age and owner rule as the mesh sweep. The white texture is not an entry and
// lasts until Release.
void TextureCache::Sweep(uint64_t frame) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired() || frame - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.id);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Release() {
    for (auto& [key, e] : entries) glDeleteTextures(1, &e.id);
    entries.clear();
    if (white) glDeleteTextures(1, &white);
    white = 0;
}

// ---- stream buffers -------------------------------------------------------------------------------

StreamBuffer::~StreamBuffer() { Release(); }

// Leaves the buffer bound to target. Each call replaces the storage, so vertex pointers may keep
// the buffer's name but must not expect earlier contents.
void StreamBuffer::Upload(GLenum target, const void* data, size_t bytes) {
    if (!id) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    // Growth adds half again with a floor of 4096: 1000 bytes allocate 4096, and a later 5000
    // allocate 7500, which then serves anything up to 7500. Capacity shrinks only through Release
    // or Abandon.
    if (bytes > capacity) capacity = std::max<size_t>(bytes + bytes / 2, 4096);
    // Orphaning the old storage lets the driver keep it for draws still in flight.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void StreamBuffer::Release() {
    if (id) glDeleteBuffers(1, &id);
    id = 0;
    capacity = 0;
}

// ---- ring buffers ---------------------------------------------------------------------------------

RingBuffer::~RingBuffer() { Release(); }

// The first upload goes to slot 1, then 2, 0 and 1 again, so data stays untouched for two further
// uploads. Several uploads in one frame use up that margin sooner. Vertex pointers have to be set
// again after each call because the buffer name changes.
void RingBuffer::Upload(GLenum target, const void* data, size_t bytes) {
    current = (current + 1) % kBuffers;
    GLuint& id = ids[current];
    if (!id) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    size_t& cap = capacity[current];
    // Each slot grows on its own, so one larger frame size can cause an allocation in each of
    // three successive uploads. Otherwise the storage is kept and only its start is overwritten.
    if (bytes > cap) {
        cap = std::max<size_t>(bytes + bytes / 2, 4096);
        glBufferData(target, static_cast<GLsizeiptr>(cap), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void RingBuffer::Release() {
    for (GLuint& id : ids) {
        if (id) glDeleteBuffers(1, &id);
    }
    Abandon();
}

// The current slot is left as it is: with every name and capacity zeroed, the next upload creates
// its buffer wherever the turn falls.
void RingBuffer::Abandon() {
    for (int i = 0; i < kBuffers; ++i) {
        ids[i] = 0;
        capacity[i] = 0;
    }
}

// ---- frame targets --------------------------------------------------------------------------------

FrameTargets::~FrameTargets() { Release(); }

// Width and height must be at least 1, as they are the upper bounds of the clamps below. For
// example, a 1920 x 1080 frame without samples and a 960 x 540 view gets a post texture of 960 x
// 540; with keepFrame false the frame itself remains the window's. A reused set leaves the GL
// bindings alone, while a rebuild ends with framebuffer 0 bound.
bool FrameTargets::Ensure(int width, int height, int wantSamples, int sceneW, int sceneH, bool sceneTexture,
                          bool keepFrame, bool windowDepth) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int s = std::clamp(wantSamples, 0, static_cast<int>(maxSamples));
    // One sample gives no smoothing, so it is treated as none and needs no resolve.
    if (s == 1) s = 0;
    // Multisampled views are resolved by a blit, which cannot scale them.
    if (s > 0) {
        sceneW = width;
        sceneH = height;
        sceneTexture = false;
    }
    sceneW = std::clamp(sceneW, 1, width);
    sceneH = std::clamp(sceneH, 1, height);
    bool post = sceneTexture || sceneW != width || sceneH != height;
    // A multisampled view resolves into a frame of the renderer's: a resolving blit needs the same
    // colour format on both sides, which the window's framebuffer need not have. A full-size view
    // drawn straight into the window needs the window's depth and stencil.
    bool keep = keepFrame || s > 0 || (!post && !windowDepth);
    // A kept frame, once made, stays while the rest fits: a screenshot between frames drawn into the
    // window then costs no new targets, neither for its frame nor for the one after.
    if (made && width == w && height == h && s == samples && post == (postFbo != 0) && (!keep || frame != 0) &&
        (!post || (sceneW == sw && sceneH == sh))) {
        // Only the flag changes on reuse. With keep false, frameFbo returns 0 although the frame
        // object still exists, and Present does nothing.
        kept = keep;
        return true;
    }
    // Release also resets the size fields, so they are filled in only after it.
    Release();
    made = true;
    w = width;
    h = height;
    sw = sceneW;
    sh = sceneH;
    samples = s;
    texture = post;
    bool ok = true;
    if (keep) {
        glGenFramebuffers(1, &frame);
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        glGenRenderbuffers(1, &frameColor);
        glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
        // With multisampling the depth test happens in the multisampled target, and the frame only
        // receives its resolved colour.
        if (s == 0) {
            glGenRenderbuffers(1, &frameDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        }
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (ok && post) {
        glGenFramebuffers(1, &postFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, postFbo);
        glGenTextures(1, &postColor);
        glBindTexture(GL_TEXTURE_2D, postColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering smooths the view when the post pass scales it, and clamping keeps
        // opposite edges from bleeding into each other.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postColor, 0);
        glGenRenderbuffers(1, &postDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, postDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, sw, sh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, postDepth);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Samples rule out the post texture, since the view was forced to full size above, so at most
    // one of the two scene targets exists.
    if (ok && s > 0) {
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        // Size and colour format match frameColor, as the resolving blit requires.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    kept = ok && keep;
    if (!ok) {
        Log::Error("[GlRenderer] The frame targets of " + std::to_string(w) + " x " + std::to_string(h) + " with " +
                   std::to_string(s) + " samples are not complete.");
        // Clears the made flag along with any partial targets, so the next Ensure tries again. The
        // message comes first because Release zeroes w and h.
        Release();
    }
    return ok;
}

// Overwrites the frame's whole colour, so it has to run before anything is drawn on top of the
// view, such as the UI. It leaves the multisampled target bound for reading and the frame for
// drawing.
void FrameTargets::Resolve() const {
    if (!msaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Copies colour only, one to one, and leaves the window's framebuffer bound.
void FrameTargets::Present() const {
    if (!kept) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// GL objects are deleted only where a name is set, so this works on a partly built set; Abandon
// then resets the bookkeeping.
void FrameTargets::Release() {
    if (frame) glDeleteFramebuffers(1, &frame);
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    if (postFbo) glDeleteFramebuffers(1, &postFbo);
    if (postColor) glDeleteTextures(1, &postColor);
    GLuint rbs[] = {frameColor, frameDepth, msaaColor, msaaDepth, postDepth};
    for (GLuint rb : rbs) {
        if (rb) glDeleteRenderbuffers(1, &rb);
    }
    Abandon();
}

// ---- shadow map -----------------------------------------------------------------------------------

ShadowMap::~ShadowMap() { Release(); }

// Reuses the map while the edge length is unchanged. A failed attempt is released completely, so
// the next call tries again. Building leaves the active texture unit with the new depth texture
// bound.
bool ShadowMap::Ensure(int size) {
    if (framebuffer && size == edge) return true;
    Release();
    edge = size;
    GLint bound = 0;  // made in the middle of a frame: leave the frame's target bound
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, edge, edge, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares a reference depth with the stored one and returns 1 where the reference is
    // less or equal, which means lit. A stored 0.40 gives 1 for 0.39 and 0 for 0.45. Programs must
    // read this texture through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth alone, so colour drawing and reading are switched off. Both
    // settings belong to this framebuffer and do not affect others.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (!ok) {
        Log::Error("[GlRenderer] The shadow map of " + std::to_string(edge) + " texels is not complete; no shadows.");
        Release();
    }
    return ok;
}

void ShadowMap::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depth) glDeleteTextures(1, &depth);
    Abandon();
}

}  // namespace verdant
