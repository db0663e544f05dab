/*
 * Chooses how much the renderer draws, first from the driver's name and then from measured frame
 * times. The name gives a level, ProfileFor turns the level into settings, and ScaleView shrinks
 * the 3D view further. QualityProbe holds the only state here: it collects frame costs and judges
 * them by their median.
 */
#include "platform/gl/QualityProfile.h"

#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>

namespace verdant {

namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

QualityProfile ProfileFor(QualityLevel level, const GlRendererOptions& options) {
    // Fields a level does not set keep the defaults of QualityProfile; High changes nothing beyond
    // the two options.
    QualityProfile p;
    p.msaaSamples = options.msaaSamples;
    p.shadowMapSize = options.shadowMapSize;
    switch (level) {
        case QualityLevel::High:
            break;
        case QualityLevel::Medium:
            // The minimum keeps multisampling off if the options already turned it off.
            p.msaaSamples = std::min(options.msaaSamples, 2);
            p.shadowTaps = 4;
            p.smallCasterSize = 0.35f;
            p.reuseShadowMap = true;
            p.farPixels = 24.0f;
            p.tinyPixels = 6.0f;
            p.cullPixels = 1.0f;
            break;
        case QualityLevel::Low:
            p.msaaSamples = 0;
            p.shadowMapSize = std::min(options.shadowMapSize, 1024);
            p.shadowTaps = 1;
            p.smallCasterSize = 0.6f;
            p.renderScale = 0.75f;
            p.edgeFilter = true;
            p.reuseShadowMap = true;
            p.shadowInterval = 2;
            p.farPixels = 64.0f;
            p.tinyPixels = 28.0f;
            p.cullPixels = 2.0f;
            p.shadowCoarser = 1;
            break;
    }
    return p;
}

void ScaleView(QualityProfile& profile, float scale) {
    profile.renderScale *= scale;
    // The tolerance absorbs float rounding, so Low's 0.75 times 0.8 counts as 0.6. Scales multiply
    // over repeated calls, and the filter is never switched back on here.
    if (profile.renderScale <= 0.6f + 1e-4f) profile.edgeFilter = false;
}

float StartingViewScale(std::string_view rendererName) {
    return IsSoftwareRenderer(rendererName) ? kSoftwareStartScale : 1.0f;
}

float LowestRenderScale(std::string_view rendererName, int threads) {
    bool few = IsSoftwareRenderer(rendererName) && threads > 0 && threads <= kFewRasterThreads;
    return few ? kLowestFewThreadsScale : kLowestRenderScale;
}

int SoftwareRasterThreads() {
    if (const char* set = std::getenv("LP_NUM_THREADS"); set && *set) {
        char* end = nullptr;
        long n = std::strtol(set, &end, 10);
        // The whole text must be a number from 0 to 1023; "8x" or "-1" falls through to the core
        // count. LowestRenderScale treats 0 as unknown.
        if (end && *end == '\0' && n >= 0 && n < 1024) return static_cast<int>(n);
    }
    return static_cast<int>(std::thread::hardware_concurrency());
}

bool IsSoftwareRenderer(std::string_view name) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"}) {
        if (ContainsNoCase(name, word)) return true;
    }
    return false;
}

QualityLevel QualityForDevice(std::string_view rendererName, bool desktopGl) {
    // Tested first, because a software rasteriser may also offer desktop GL.
    if (IsSoftwareRenderer(rendererName)) return QualityLevel::Low;
    return desktopGl ? QualityLevel::High : QualityLevel::Medium;
}

// After 10 skipped frames, the 15th cost allows an early end if the median exceeds twice the
// budget, about 36.7 ms. Otherwise the run goes on to 90 costs.
ProbeVerdict QualityProbe::Feed(double frameMs) {
    if (settled) return ProbeVerdict::Fine;
    if (++seen <= kWarmupFrames) return ProbeVerdict::Measuring;
    costs.push_back(frameMs);
    int n = static_cast<int>(costs.size());
    if (n < kQuickFrames || (n < kMeasuredFrames && n != kQuickFrames)) return ProbeVerdict::Measuring;
    std::vector<double> sorted = costs;
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    if (n == kQuickFrames && *middle <= kClearlySlow * kBudgetMs) return ProbeVerdict::Measuring;
    lastMedian = *middle;
    // The next run starts empty and skips its own warm-up frames, so costs from before a change
    // don't count towards it.
    costs.clear();
    seen = 0;
    if (lastMedian <= kBudgetMs) {
        settled = true;
        return ProbeVerdict::Fine;
    }
    return ProbeVerdict::TooSlow;
}

// The last median stays readable until another run ends.
void QualityProbe::Restart() {
    seen = 0;
    settled = false;
    costs.clear();
}

}  // namespace verdant
