// The shadow map at Low: a caster draws a coarser form of its mesh there than on screen, and its
// shadow still falls where it did.
#include "GlRendererFixture.h"

namespace verdant {
namespace {

class ShadowFormTest : public test::GlRendererFixture {
protected:
    // A fine ball over a white ground under a sun from straight above, the camera looking down at
    // the ball's shadow beside it; returns the screen point at the middle of the shadow.
    Vec2 BuildScene() {
        Camera& camera = MakeCamera(Vec3(0.0f, 6.0f, -4.0f), Vec3(0.0f, 0.0f, 0.0f));
        Light& sun = MakeSun(Vec3(0.0f, -1.0f, 0.0f));
        sun.shadows = LightShadows::Hard;
        MeshRenderer& ground = MakeRenderer(Meshes::Plane(Vec2(20.0f, 20.0f)), MakeMaterial(Color::white), Vec3(0, 0, 0));
        ground.castShadows = false;
        ball = Meshes::Sphere(0.8f, 32, 24);
        MakeRenderer(ball, MakeMaterial(Color::red), Vec3(0.0f, 2.0f, 0.0f), "Ball");
        Vec3 below = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 0.0f));
        return Vec2(below.x, below.y);
    }

    MeshPtr ball;
};

TEST_F(ShadowFormTest, LowCastsACoarserFormThanItDrawsAndTheShadowStays) {
    VERDANT_OPEN_OR_SKIP();
    Vec2 shadow = BuildScene();
    Draw();
    EXPECT_EQ(renderer->stats().shadowTriangles, ball->triangleCount()) << "High casts the mesh as it is";
    Color32 high = Pixel(shadow);
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    EXPECT_EQ(renderer->stats().shadowCasters, 1);
    EXPECT_GT(renderer->stats().shadowTriangles, 0);
    EXPECT_LT(renderer->stats().shadowTriangles * 3, ball->triangleCount() * 2) << "a coarser form casts";
    EXPECT_GE(renderer->stats().triangles, ball->triangleCount()) << "near the camera the ball keeps its mesh";
    Color32 low = Pixel(shadow);
    EXPECT_TRUE(Near(low, high, 24)) << int(low.r) << " " << int(high.r);
    EXPECT_LT(low.r, 200) << "the ground under the ball is in shadow";
}

}  // namespace
}  // namespace verdant
