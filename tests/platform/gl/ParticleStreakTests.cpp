// Particles drawn as streaks along their motion (rain): the length follows the speed the eye sees,
// wind included, the width stays the particle's size.
#include "GlRendererFixture.h"

namespace verdant {
namespace {

class ParticleStreakTest : public test::GlRendererFixture {
protected:
    /// One white particle at the origin falling at 20 m/s, drawn as a streak.
    ParticleSystem& Drop() {
        ParticleSystem& ps = GameObject::Create("Rain").AddComponent<ParticleSystem>();
        ps.emission.enabled = false;
        ps.shape.enabled = false;
        ps.main.startSpeed = 20.0f;
        ps.main.startSize = 0.2f;
        ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps.renderer.renderMode = ParticleSystemRenderMode::Stretch;
        ps.renderer.velocityScale = 0.05f;  // 1 m of streak at 20 m/s
        ps.transform().SetRotation(LookRotation(Vec3::down));
        auto look = MakeMaterial(Color::white, true);
        look->mainTexture = Texture::Solid(Color::white);
        ps.material = look;
        return ps;
    }
    bool Lit(Vec3 world, const Camera& camera) const {
        const Vec3 s = camera.WorldToScreenPoint(world);
        return Near(Pixel(Vec2(s.x, s.y)), Color::white, 40);
    }
};

TEST_F(ParticleStreakTest, AStreakRunsAlongTheFallWithTheWindAndStaysThin) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero);
    ParticleSystem& ps = Drop();
    ps.Emit(1);
    Draw();
    Vec3 c = ps.WorldPosition(ps.particles()[0]);
    EXPECT_TRUE(Lit(c, camera));
    EXPECT_TRUE(Lit(c + Vec3(0.0f, -0.4f, 0.0f), camera)) << "long along the fall";
    EXPECT_TRUE(Lit(c + Vec3(0.0f, 0.4f, 0.0f), camera));
    EXPECT_FALSE(Lit(c + Vec3(0.0f, -0.8f, 0.0f), camera)) << "as long as its speed asks, no longer";
    EXPECT_FALSE(Lit(c + Vec3(0.3f, 0.0f, 0.0f), camera)) << "its size across";

    // Wind as fast as the fall: the streak leans at 45 degrees, the way the drop moves.
    ps.Clear();
    ps.velocityOverLifetime.enabled = true;
    ps.velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
    ps.velocityOverLifetime.x = 20.0f;
    ps.Emit(1);
    Draw();
    c = ps.WorldPosition(ps.particles()[0]);
    EXPECT_TRUE(Lit(c + Vec3(0.4f, -0.4f, 0.0f), camera)) << "along the drop's motion";
    EXPECT_TRUE(Lit(c + Vec3(-0.4f, 0.4f, 0.0f), camera));
    EXPECT_FALSE(Lit(c + Vec3(0.0f, -0.5f, 0.0f), camera)) << "not straight down";

    // Billboards stay squares of their size.
    ps.renderer.renderMode = ParticleSystemRenderMode::Billboard;
    ps.Clear();
    ps.Emit(1);
    Draw();
    c = ps.WorldPosition(ps.particles()[0]);
    EXPECT_TRUE(Lit(c, camera));
    EXPECT_FALSE(Lit(c + Vec3(0.4f, -0.4f, 0.0f), camera));
}

}  // namespace
}  // namespace verdant
