// Where the sun's shadow map lies, headless: centred on the camera's focus, covering the asked
// square and depth, and snapped to whole texels so that a moving camera does not make edges crawl.
#include "platform/gl/impl/ShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace verdant {
namespace {

// A world point's place in the shadow map, in texels.
glm::vec3 Texel(const ShadowFit& fit, Vec3 p, int mapSize) {
    glm::vec4 clip = fit.viewProj * glm::vec4(glm::vec3(p), 1.0f);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3((ndc.x * 0.5f + 0.5f) * mapSize, (ndc.y * 0.5f + 0.5f) * mapSize, ndc.z);
}

float Fraction(float v) { return v - std::floor(v); }

TEST(ShadowFitTest, FocusIsWhereTheCameraLooksAtTheGround) {
    Vec3 down45 = Vec3(0.0f, -1.0f, 1.0f).Normalized();
    Vec3 f = CameraFocus(Vec3(0.0f, 10.0f, -10.0f), down45);
    EXPECT_NEAR(f.x, 0.0f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.0f, 1e-4f);
    Vec3 up = CameraFocus(Vec3(0.0f, 2.0f, 0.0f), Vec3::up);
    EXPECT_NEAR(up.y, 22.0f, 1e-4f) << "looking up: a point ahead";
    Vec3 grazing = CameraFocus(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -0.1f, 1.0f).Normalized());
    EXPECT_NEAR(Distance(grazing, Vec3(0.0f, 10.0f, 0.0f)), 60.0f, 1e-3f) << "no further than the limit";
}

TEST(ShadowFitTest, CoversTheSquareAroundTheFocusAndTheCastersAboveIt) {
    const int size = 2048;
    Vec3 focus(5.0f, 0.0f, 7.0f);
    ShadowFit fit = FitSunShadow(focus, Vec3::down, 40.0f, size);
    glm::vec3 centre = Texel(fit, focus, size);
    EXPECT_NEAR(centre.x, size / 2.0f, 1.0f);
    EXPECT_NEAR(centre.y, size / 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(fit.texelSize, 40.0f / size);
    auto inside = [&](Vec3 p) {
        glm::vec3 t = Texel(fit, p, size);
        return t.x >= 0 && t.x <= size && t.y >= 0 && t.y <= size && t.z >= -1.0f && t.z <= 1.0f;
    };
    for (Vec3 d : {Vec3(19, 0, 0), Vec3(-19, 0, 0), Vec3(0, 0, 19), Vec3(0, 0, -19)}) {
        EXPECT_TRUE(inside(glm::vec3(focus) + glm::vec3(d)));
    }
    for (Vec3 d : {Vec3(21, 0, 0), Vec3(0, 0, -21)}) EXPECT_FALSE(inside(glm::vec3(focus) + glm::vec3(d)));
    EXPECT_TRUE(inside(glm::vec3(focus) + glm::vec3(0, 100, 0))) << "a tall caster toward the sun";
    EXPECT_FALSE(inside(glm::vec3(focus) + glm::vec3(0, 200, 0)));
}

TEST(ShadowFitTest, MovingTheFocusMovesTheMapByWholeTexels) {
    const int size = 2048;
    Vec3 sun = Vec3(0.4f, -0.8f, 0.45f).Normalized();
    Vec3 ground(3.3f, 0.0f, -2.7f);  // a fixed point of the garden
    ShadowFit still = FitSunShadow(Vec3(1.0f, 0.0f, 1.0f), sun, 40.0f, size);
    glm::vec3 at = Texel(still, ground, size);
    for (float step : {0.013f, 0.37f, 1.9f, 7.77f}) {
        ShadowFit moved = FitSunShadow(Vec3(1.0f + step, 0.0f, 1.0f - 0.5f * step), sun, 40.0f, size);
        glm::vec3 now = Texel(moved, ground, size);
        // The point lands on the same spot within its texel: shadow edges stay put on the ground.
        EXPECT_NEAR(Fraction(now.x + 0.5f), Fraction(at.x + 0.5f), 0.02f) << step;
        EXPECT_NEAR(Fraction(now.y + 0.5f), Fraction(at.y + 0.5f), 0.02f) << step;
    }
}

}  // namespace
}  // namespace verdant
