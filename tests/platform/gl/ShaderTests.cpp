// Every program of the renderer must build as GLSL 3.30 core and as GLSL ES 3.00: through the driver
// in both kinds of context, and by a scan for desktop-only constructs, which runs even headless.
#include "GlTestContext.h"

#include "platform/gl/ShaderLibrary.h"

#include <gtest/gtest.h>
#include "support/SkipOutsideCi.h"

namespace verdant {
namespace {

TEST(ShaderLibraryTest, SourcesUseNoDesktopOnlyConstructs) {
    ASSERT_FALSE(ShaderSources().empty());
    for (const ShaderSource& s : ShaderSources()) {
        for (const char* body : {s.vertex, s.fragment}) {
            std::vector<std::string> problems = CheckEsPortability(body);
            EXPECT_TRUE(problems.empty()) << s.name << ": " << (problems.empty() ? "" : problems.front());
        }
    }
}

TEST(ShaderLibraryTest, PortabilityScanFindsDesktopOnlyCode) {
    // The scan itself must catch what an ES compiler would reject.
    struct Case {
        const char* body;
        size_t problems;
    };
    const Case cases[] = {
        {"void main() { gl_FragColor = texture2D(t, uv); }", 2},
        {"attribute vec3 p; varying vec2 uv;", 2},
        {"double x; vec2 half = vec2(0.5);", 2},
        {"vec2 halfSize; float behalf; // half of it", 0},
        {"/* texture2D */ vec4 c = texture(t, uv);", 0},
        {"#version 330 core\nvoid main() {}", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckEsPortability(c.body).size(), c.problems) << c.body;
}

TEST(ShaderLibraryTest, VersionHeaderIsSwappedPerDialect) {
    std::string desktop = WithVersionHeader("void main() {}\n", GlslDialect::Desktop330);
    std::string es = WithVersionHeader("void main() {}\n", GlslDialect::Es300);
    EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
    EXPECT_NE(es.find("void main() {}"), std::string::npos);
}

class ShaderCompileTest : public ::testing::TestWithParam<bool> {};

TEST_P(ShaderCompileTest, EveryProgramBuildsThroughTheDriver) {
    bool es = GetParam();
    std::string why;
    auto context = test::GlTestContext::Open(es, 64, 64, why);
    if (!context) VERDANT_SKIP_OUTSIDE_CI() << "Skipping the " << (es ? "GLSL ES 3.00" : "GLSL 3.30") << " driver check: " << why;
    std::vector<std::string> failures = CompileAllShaders();
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShaderCompileTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Es300" : "Desktop330"; });

}  // namespace
}  // namespace verdant
