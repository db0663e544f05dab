/*
 * Fits the world's registered tags to the camera, then dims those whose text on screen overlaps a
 * nearer one's. Arrange works in passes: size each tag and record its distance and pixel box, sort
 * by distance, then test each box against the nearer ones. The dimming is kept in each tag's
 * crowdAlpha, which carries the easing from frame to frame.
 */
#include "bots/NameTagCrowd.h"

#include "bots/NameTag.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace verdant {

void NameTagCrowd::Add(NameTag& tag) {
    // A tag listed twice would ease twice a frame.
    if (std::find(tags.begin(), tags.end(), &tag) == tags.end()) tags.push_back(&tag);
}

void NameTagCrowd::Remove(NameTag& tag) { tags.erase(std::remove(tags.begin(), tags.end(), &tag), tags.end()); }

bool NameTagCrowd::Box::Overlaps(const Box& other) const {
    return std::abs(x - other.x) < halfWidth + other.halfWidth && std::abs(y - other.y) < halfHeight + other.halfHeight;
}

int NameTagCrowd::GlyphCount(std::string_view text) {
    int n = 0;
    // "Zoë" is four bytes but counts 3.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // continuation bytes do not count
    return n;
}

void NameTagCrowd::ArrangeOnce(uint64_t frame, const Camera& camera, float deltaTime) {
    // Every enabled tag calls this each frame; a second pass would advance the easing by deltaTime
    // again.
    if (frame == arrangedFrame) return;
    arrangedFrame = frame;
    Arrange(camera, deltaTime);
}

void NameTagCrowd::Arrange(const Camera& camera, float deltaTime) {
    const Vec3 eye = camera.transform().position();
    placed.clear();
    const float pixelsPerMetreAtOne =
        static_cast<float>(camera.pixelHeight()) / (2.0f * std::tan(0.5f * camera.fieldOfView * kDeg2Rad));
    for (NameTag* tag : tags) {
        tag->Fit(eye, camera.fieldOfView);
        TextMesh* text = tag->label.Get();
        // Hidden tags cover nothing and keep their crowdAlpha until shown again. This check also
        // guarantees the label used in the last loop.
        if (!text || !text->enabled() || !text->isActiveAndEnabled()) continue;
        const Vec3 at = text->transform().position();
        const Vec3 screen = camera.WorldToScreenPoint(at);
        // A tag behind the camera gets no box but stays in the list, so its dimming still eases
        // back.
        Placed p{tag, Distance(eye, at), {}, screen.z > 0.0f};
        if (p.onScreen) {
            const float metres = tag->sizing.lineHeight * text->transform().lossyScale().x;
            // At 1080 pixels and 60 degrees a metre spans about 935 pixels at depth 1, so a 0.34 m
            // line at depth 10 is about 32 pixels high.
            const float pixels = metres * pixelsPerMetreAtOne / std::max(screen.z, 1e-3f);
            p.box = {screen.x, screen.y, 0.5f * pixels * widthPerGlyph * static_cast<float>(GlyphCount(text->text)),
                     0.5f * pixels};
        }
        placed.push_back(p);
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    const float step = easeSeconds > 0.0f ? deltaTime / easeSeconds : 1.0f;
    for (size_t i = 0; i < placed.size(); ++i) {
        bool behind = false;
        for (size_t j = 0; j < i && placed[i].onScreen && !behind; ++j) {
            // Only a clearly nearer tag covers: two bots side by side at one distance both read.
            behind = placed[j].onScreen && placed[j].distance < placed[i].distance - 0.5f &&
                     placed[j].box.Overlaps(placed[i].box);
        }
        NameTag& tag = *placed[i].tag;
        const float target = behind ? dimmedAlpha : 1.0f;
        const float most = step * (1.0f - dimmedAlpha);
        // With the defaults and a 0.02 s frame, most is 0.1 * 0.7 = 0.07, so full dimming takes
        // ten frames. A long frame cannot overshoot, as the change never exceeds the remaining
        // gap.
        const float change = std::clamp(target - tag.crowdAlpha, -most, most);
        tag.crowdAlpha += change;
        tag.label->color.a *= tag.crowdAlpha;
    }
}

}  // namespace verdant
