/*
 * Holds a sound as interleaved float samples and converts it from and to 16-bit. Both factories go
 * through the constructor, which repairs bad input instead of refusing it, so the readers can
 * count on whole frames, finite samples and at least one channel.
 */
#include "platform/audio/AudioClip.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : clipName(std::move(name)), pcm(std::move(interleaved)), channelCount(channels), rate(frequency) {
    if (channelCount < 1) {
        Log::Error("[AudioClip] '" + clipName + "': " + std::to_string(channels) + " channels; using 1");
        channelCount = 1;
    }
    if (rate < 1) {
        Log::Error("[AudioClip] '" + clipName + "': sample rate " + std::to_string(frequency) + "; using 44100");
        rate = 44100;
    }
    // Integer division rounds down to whole frames: 7 samples in stereo give 7 / 2 * 2 = 6. The
    // channel count must be corrected before this, or zero would be a divisor.
    size_t whole = pcm.size() / static_cast<size_t>(channelCount) * static_cast<size_t>(channelCount);
    if (whole != pcm.size()) {
        Log::Warning("[AudioClip] '" + clipName + "': incomplete last frame dropped");
        pcm.resize(whole);
    }
    int bad = 0;
    for (float& s : pcm) {
        if (!std::isfinite(s)) {
            s = 0.0f;
            ++bad;
        }
    }
    if (bad > 0) Log::Warning("[AudioClip] '" + clipName + "': " + std::to_string(bad) + " broken samples silenced");
    frameCount = static_cast<int>(pcm.size() / static_cast<size_t>(channelCount));
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                                   int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(interleaved), channels, frequency);
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& interleaved,
                                                      int channels, int frequency) {
    std::vector<float> f(interleaved.size());
    // -32768 becomes exactly -1, while 32767 ends just below 1.
    for (size_t i = 0; i < interleaved.size(); ++i) f[i] = static_cast<float>(interleaved[i]) / 32768.0f;
    return Create(std::move(name), std::move(f), channels, frequency);
}

float AudioClip::GetSample(int frame, int channel) const {
    // Frames outside the clip read as silence. Inside it, frame 3, channel 1 of a stereo clip is
    // sample 3 * 2 + 1 = 7.
    if (frame < 0 || frame >= frameCount || channel < 0 || channel >= channelCount) return 0.0f;
    return pcm[static_cast<size_t>(frame) * static_cast<size_t>(channelCount) + static_cast<size_t>(channel)];
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        float v = std::round(pcm[i] * 32768.0f);
        // A sample of 1.0 scales to 32768, one more than int16_t holds, so it is clamped to 32767
        // before the cast.
        out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
    return out;
}

}  // namespace verdant
