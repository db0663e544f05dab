// src/platform/audio/AudioClip.h
// A sound in memory: interleaved PCM frames at a sample rate, immutable once made and shared by
// every source that plays it. The game makes its sounds in code (see SoundSynth.h), so clips come
// from float samples; 16-bit samples are accepted too and converted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace verdant {

/// Immutable PCM audio shared by sources.
class AudioClip {
public:
    /// A clip of interleaved float samples in [-1, 1]. Bad input is logged and repaired: channels
    /// or a rate below 1 become 1 channel / 44100 Hz, an incomplete last frame is dropped and
    /// samples that are not finite become 0.
    AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

    /// A shared clip of float samples (see the constructor for bad input).
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                                   int frequency);
    /// A shared clip of 16-bit samples, converted to floats (32767 reads as just under 1).
    static std::shared_ptr<const AudioClip> FromInt16(std::string name, const std::vector<int16_t>& interleaved,
                                                      int channels, int frequency);

    /// The clip's name, as play records report it.
    const std::string& name() const { return clipName; }
    /// Number of interleaved channels.
    int channels() const { return channelCount; }
    /// Sample rate in frames per second.
    int frequency() const { return rate; }
    /// Number of frames (samples per channel).
    int samples() const { return frameCount; }
    /// Length in seconds: samples() / frequency().
    float length() const { return static_cast<float>(frameCount) / static_cast<float>(rate); }
    /// The interleaved samples.
    const std::vector<float>& data() const { return pcm; }
    /// One sample; 0 outside the clip.
    float GetSample(int frame, int channel) const;
    /// The samples as 16-bit integers, clamped to full scale (what a sound card back-end uploads).
    std::vector<int16_t> ToInt16() const;

private:
    std::string clipName;
    std::vector<float> pcm;
    int channelCount;
    int rate;
    int frameCount;
};

/// Clips are shared by sources and by the voices of the mixer.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace verdant
