// Far forms and draws at Low: a far form whose own draw would save only a handful of triangles
// joins the draw of the mesh itself, one that saves many keeps its draw, and a lone far instance
// still draws its far form.
#include "GlRendererFixture.h"

#include "platform/render/MeshSimplify.h"

namespace verdant {
namespace {

struct FarCase {
    const char* what;
    int segments, rings;  // of the ball
    bool withNear;        // a near ball of the same look beside the far one
    int draws, far;       // camera draws, instances drawn in a far form
};

class FarFormDrawTest : public test::GlRendererFixture, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarFormDrawTest, AFarFormJoinsTheNearDrawOnlyWhereItsOwnDrawWouldSaveLittle) {
    VERDANT_OPEN_OR_SKIP();
    const FarCase& c = GetParam();
    MeshPtr ball = Meshes::Sphere(0.5f, c.segments, c.rings);
    ASSERT_NE(SimplifiedMesh(*ball, 2), nullptr);
    MakeCamera(Vec3(0.0f, 1.0f, -4.0f), Vec3(0.0f, 1.0f, 0.0f));
    MaterialPtr look = MakeMaterial(Color::green, true);
    if (c.withNear) MakeRenderer(ball, look, Vec3(0.0f, 1.0f, 0.0f), "Near");
    MakeRenderer(ball, look, Vec3(2.0f, 1.0f, 56.0f), "Far");
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    EXPECT_EQ(renderer->stats().meshDrawCalls, c.draws);
    EXPECT_EQ(renderer->stats().instancesFar, c.far);
    EXPECT_EQ(renderer->stats().instancesDrawn, c.withNear ? 2 : 1);
    if (c.far == 0) {
        EXPECT_EQ(renderer->stats().triangles, 2 * ball->triangleCount()) << "both drawn with the mesh itself";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Low, FarFormDrawTest,
    ::testing::Values(FarCase{"a coarse ball: the far one joins the near one's draw", 12, 8, true, 1, 0},
                      FarCase{"a fine ball: its far form saves hundreds of triangles", 24, 16, true, 2, 1},
                      FarCase{"a lone far coarse ball keeps its far form", 12, 8, false, 1, 1}),
    [](const ::testing::TestParamInfo<FarCase>& info) {
        return std::string(info.param.segments > 12 ? "Fine" : "Coarse") + (info.param.withNear ? "Pair" : "Alone");
    });

}  // namespace
}  // namespace verdant
