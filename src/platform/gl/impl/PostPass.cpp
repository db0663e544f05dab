#include "platform/gl/impl/PostPass.h"

namespace verdant {

bool PostPass::Init(GlContext& ctx) {
    scene = ctx.post.Location("uScene");
    texel = ctx.post.Location("uTexel");
    edge = ctx.post.Location("uEdge");
    return scene >= 0 && texel >= 0 && edge >= 0;
}

void PostPass::Draw(GlContext& ctx, bool edgeFilter) {
    const FrameTargets& t = ctx.targets;
    if (!t.sceneTexture()) return;
    if (!edgeFilter) {
        // A plain scale-up: the driver's own filtered copy beats a full-screen draw of the texture
        // (a software rasteriser copies rows where it would shade every pixel).
        // Like the multisample resolve, a copy the driver may wait in for its rasteriser: frame copies.
        auto t0 = std::chrono::steady_clock::now();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.sceneTextureFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.frameFbo());
        glBlitFramebuffer(0, 0, t.sceneWidth(), t.sceneHeight(), 0, 0, t.width(), t.height(), GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, t.frameFbo());
        ctx.stats.copyMs += MillisecondsSince(t0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.frameFbo());
    glViewport(0, 0, t.width(), t.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    ctx.post.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.sceneTexture());
    SetUniform(scene, 0);
    SetUniform(texel, glm::vec2(1.0f / static_cast<float>(t.sceneWidth()), 1.0f / static_cast<float>(t.sceneHeight())));
    SetUniform(edge, edgeFilter ? 1.0f : 0.0f);
    glBindVertexArray(ctx.emptyVao);
    TimedDraw(ctx.stats, [] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace verdant
