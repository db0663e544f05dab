#include "platform/gl/QualityProfile.h"

#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace verdant {

namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

QualityProfile ProfileFor(QualityLevel level, const GlRendererOptions& options) {
    QualityProfile p;
    p.msaaSamples = options.msaaSamples;
    p.shadowMapSize = options.shadowMapSize;
    switch (level) {
        case QualityLevel::High:
            break;
        case QualityLevel::Medium:
            p.msaaSamples = std::min(options.msaaSamples, 2);
            p.shadowTaps = 4;
            p.smallCasterSize = 0.35f;
            p.reuseShadowMap = true;
            break;
        case QualityLevel::Low:
            p.msaaSamples = 0;
            p.shadowMapSize = std::min(options.shadowMapSize, 1024);
            p.shadowTaps = 1;
            p.smallCasterSize = 0.6f;
            p.renderScale = 0.75f;
            p.edgeFilter = true;
            p.reuseShadowMap = true;
            break;
    }
    return p;
}

bool IsSoftwareRenderer(std::string_view name) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"}) {
        if (ContainsNoCase(name, word)) return true;
    }
    return false;
}

QualityLevel QualityForDevice(std::string_view rendererName, bool desktopGl) {
    if (IsSoftwareRenderer(rendererName)) return QualityLevel::Low;
    return desktopGl ? QualityLevel::High : QualityLevel::Medium;
}

std::optional<QualityLevel> QualityProbe::Feed(QualityLevel level, double frameMs) {
    if (settled) return std::nullopt;
    if (++seen <= kWarmupFrames) return std::nullopt;
    costs.push_back(frameMs);
    if (static_cast<int>(costs.size()) < kMeasuredFrames) return std::nullopt;
    auto middle = costs.begin() + static_cast<std::ptrdiff_t>(costs.size() / 2);
    std::nth_element(costs.begin(), middle, costs.end());
    lastMedian = *middle;
    costs.clear();
    seen = 0;
    if (lastMedian <= kBudgetMs || level == QualityLevel::Low) {
        settled = true;
        return std::nullopt;
    }
    return static_cast<QualityLevel>(static_cast<int>(level) - 1);
}

void QualityProbe::Restart() {
    seen = 0;
    settled = false;
    costs.clear();
}

}  // namespace verdant
