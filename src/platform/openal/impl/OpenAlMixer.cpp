/*
 * Plays clips as numbered voices over a fixed pool of OpenAL sources. OpenDevice or OpenLoopback
 * builds the mixer and MakeSources fills the pool; Start then pairs an idle source with the clip's
 * shared buffer and returns an id that later calls look up. The Apply functions push a voice's
 * stored settings, combined with the volumes, the listener and the device pause, to its source.
 * EndFrame retires finished voices, then frees buffers whose clips are gone. Al calls act on
 * whichever context is current, so public calls that make them switch to this mixer's context
 * first.
 */
#include "platform/openal/impl/OpenAlMixer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// Lets a one-shot scaled above 1 be heard louder; OpenAL clamps at 1 by default.
constexpr float kMaxGain = 4.0f;
// OpenAL wants a positive pitch; a voice at pitch 0 is held instead (its clip time stands still too).
constexpr float kMinPitch = 1.0f / 256.0f;
// Start and Update clamp a voice's pitch to this, so a setting of 12 plays at 8.
constexpr float kMaxPitch = 8.0f;
// Counted per mixer: CheckAl logs ten failures and one closing notice, so a call that fails every
// frame cannot flood the log.
constexpr int kMaxErrorLines = 10;

// Gives null when the name is unknown, so callers test the result. A null device looks up
// functions needed before any device is open, as the loopback ones are.
template <typename Fn>
Fn AlcFunction(ALCdevice* device, const char* name) {
    return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

// Left-handed game space (z forward) to OpenAL's right-handed space (-z forward).
void ToAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

std::unique_ptr<OpenAlMixer> OpenAlMixer::OpenDevice(const std::string& deviceName, const MixerOptions& options,
                                                     std::string& whyNot) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        whyNot = deviceName.empty() ? "no audio device" : "no audio device '" + deviceName + "'";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        whyNot = "the audio device gave no context";
        return nullptr;
    }
    // From here the mixer owns the device and context, so the early return below needs no cleanup:
    // destroying the mixer closes both.
    std::unique_ptr<OpenAlMixer> mixer(new OpenAlMixer(device, context, options));
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        mixer->pauseDevice = AlcFunction<LPALCDEVICEPAUSESOFT>(device, "alcDevicePauseSOFT");
        mixer->resumeDevice = AlcFunction<LPALCDEVICERESUMESOFT>(device, "alcDeviceResumeSOFT");
        // Both functions or neither: pauseDevice alone is tested later to choose between pausing
        // the device and pausing voice by voice, and a pause needs its matching resume.
        if (!mixer->pauseDevice || !mixer->resumeDevice) mixer->pauseDevice = nullptr, mixer->resumeDevice = nullptr;
    }
    if (!mixer->MakeSources(whyNot)) return nullptr;
    return mixer;
}

std::unique_ptr<OpenAlMixer> OpenAlMixer::OpenLoopback(int rate, int channels, const MixerOptions& options,
                                                       std::string& whyNot) {
    // Any count other than 2 is laid out as mono, and renderChannels below uses the same test so
    // that Render sizes its output to match.
    const ALCint layout = channels == 2 ? ALC_STEREO_SOFT : ALC_MONO_SOFT;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        whyNot = "this OpenAL has no ALC_SOFT_loopback";
        return nullptr;
    }
    auto open = AlcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto supports = AlcFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    auto render = AlcFunction<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    if (!open || !supports || !render) {
        whyNot = "this OpenAL lacks the loopback functions";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        whyNot = "the loopback device did not open";
        return nullptr;
    }
    if (!supports(device, rate, layout, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        whyNot = "the loopback device cannot render float in " + std::to_string(channels) + " channels at " +
                 std::to_string(rate) + " Hz";
        return nullptr;
    }
    // HRTF and the limiter would colour the mix that the tests measure.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        whyNot = "the loopback device gave no context";
        return nullptr;
    }
    std::unique_ptr<OpenAlMixer> mixer(new OpenAlMixer(device, context, options));
    mixer->renderSamples = render;
    mixer->renderChannels = channels == 2 ? 2 : 1;
    if (!mixer->MakeSources(whyNot)) return nullptr;
    return mixer;
}

OpenAlMixer::OpenAlMixer(ALCdevice* dev, ALCcontext* ctx, const MixerOptions& opts)
    : device(dev), context(ctx), options(opts) {
    MakeCurrent();
    const ALCchar* spec = alcGetString(device, ALC_DEVICE_SPECIFIER);
    name = spec ? spec : "?";
    canTellConnected = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    // Gain is ref / (ref + rolloff * (d - ref)), with d held between the reference and maximum
    // distance. With the default 4 and 80, a fully spatial mono voice 8 units away gets 4 / 8 =
    // 0.5, and from 80 units on it stays at 4 / 80 = 0.05.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alGetError();
}

// The order matters: a buffer cannot be deleted while a source uses it, so sources are stopped,
// detached and deleted before the buffers. The context is then released as current before it is
// destroyed, and the device closes last.
OpenAlMixer::~OpenAlMixer() {
    MakeCurrent();
    for (const Voice& v : voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    voices.clear();
    if (!pool.empty()) alDeleteSources(static_cast<ALsizei>(pool.size()), pool.data());
    for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
    buffers.clear();
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

bool OpenAlMixer::MakeSources(std::string& whyNot) {
    // Clears any earlier error, which would otherwise be taken for a failure of the first source
    // and end the loop with an empty pool.
    alGetError();
    for (int i = 0; i < options.sources; ++i) {
        ALuint s = 0;
        // Sources are made one at a time so that a partial result counts: asked for 32 on a device
        // that gives 16, the pool holds 16.
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;  // the device has no more: play with what we got
        alSourcef(s, AL_MAX_GAIN, kMaxGain);
        // A reference distance of 0 would make the inverse distance formula collapse, so it is
        // kept positive, and the maximum is kept from falling below the requested reference.
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(options.referenceDistance, 0.01f));
        alSourcef(s, AL_MAX_DISTANCE, std::max(options.maxDistance, options.referenceDistance));
        pool.push_back(s);
    }
    alGetError();
    if (pool.empty()) {
        whyNot = "the audio device gave no sources";
        return false;
    }
    // Reversed because TakeSource pops from the back: the first source made is the first one used.
    idle.assign(pool.rbegin(), pool.rend());
    return true;
}

void OpenAlMixer::MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

// Reading the error also clears it, so a failure is reported once, under the label of the first
// check after it. Callers that must not inherit an older error clear it beforehand.
bool OpenAlMixer::CheckAl(const char* what) {
    ALenum e = alGetError();
    if (e == AL_NO_ERROR) return true;
    if (errorsLogged < kMaxErrorLines) {
        const ALchar* text = alGetString(e);
        Log::Error(std::string("[OpenAlBackend] ") + what + " failed: " + (text ? text : "unknown error"));
        if (++errorsLogged == kMaxErrorLines) Log::Error("[OpenAlBackend] further OpenAL errors are not logged");
    }
    return false;
}

// The pointer goes stale as soon as voices gains or loses an entry, so use it before any Release
// or Start.
OpenAlMixer::Voice* OpenAlMixer::Find(VoiceId voice) {
    for (Voice& v : voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

const OpenAlMixer::Voice* OpenAlMixer::Find(VoiceId voice) const {
    for (const Voice& v : voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

bool OpenAlMixer::IsActive(VoiceId voice) const { return voice != kNoVoice && Find(voice) != nullptr; }

bool OpenAlMixer::TakeSource(ALuint& source) {
    if (idle.empty()) {
        // Every source sounds: cut the oldest one-shot (it is the most likely to be fading out
        // already); failing that the oldest clip that ends by itself. A loop (music, ambience)
        // is never cut for a passing sound.
        int victim = -1;
        // Pass 0 looks at one-shots only, pass 1 at whatever does not loop. With a loop of order
        // 3, a plain clip of order 5 and a one-shot of order 9, the one-shot goes although the
        // clip is older.
        for (int pass = 0; pass < 2 && victim < 0; ++pass) {
            for (size_t i = 0; i < voices.size(); ++i) {
                const Voice& v = voices[i];
                bool candidate = pass == 0 ? v.oneShot : !v.settings.loop;
                if (candidate && (victim < 0 || v.order < voices[static_cast<size_t>(victim)].order)) {
                    victim = static_cast<int>(i);
                }
            }
        }
        if (victim < 0) return false;
        // Release puts the victim's source at the back of idle, where the lines below pick it up.
        Release(static_cast<size_t>(victim));
    }
    source = idle.back();
    idle.pop_back();
    return true;
}

// Detaching the buffer here is what lets SweepBuffers delete it later. Erasing shifts the voices
// after index down by one, so indices and pointers taken earlier no longer hold.
void OpenAlMixer::Release(size_t index) {
    ALuint s = voices[index].source;
    alSourceRewind(s);  // stopped, and back to the initial state a new voice expects
    alSourcei(s, AL_BUFFER, 0);
    idle.push_back(s);
    voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void OpenAlMixer::Reap() {
    // Walks backwards because Release erases: the entries that shift have already been looked at.
    // Only AL_STOPPED counts as finished, so voices held before their first play (AL_INITIAL) or
    // paused keep their source.
    for (size_t i = voices.size(); i-- > 0;) {
        ALint state = AL_INITIAL;
        alGetSourcei(voices[i].source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) Release(i);
    }
}

// Returns the clip's buffer, uploading it on first use so that voices of one clip share it; 0
// means the upload failed. The map is keyed by address, which a new clip can reuse, hence the
// expiry test on a hit.
ALuint OpenAlMixer::BufferFor(const AudioClipPtr& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
        if (!it->second.clip.expired()) return it->second.buffer;
        // An old clip at the same address, gone now: its buffer is no one's.
        alDeleteBuffers(1, &it->second.buffer);
        buffers.erase(it);
    }
    std::vector<int16_t> pcm;
    ALenum format = AL_FORMAT_MONO16;
    if (clip->channels() <= 2) {
        pcm = clip->ToInt16();
        format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    } else {
        // Surround clips are folded to mono: the game makes none, but a stray one should still sound.
        int c = clip->channels();
        pcm.resize(static_cast<size_t>(clip->samples()));
        for (int f = 0; f < clip->samples(); ++f) {
            float sum = 0.0f;
            for (int ch = 0; ch < c; ++ch) sum += clip->GetSample(f, ch);
            // Averages the channels, then scales to 16 bits: four channels of 0.5, 0.5, 0 and 0
            // give 0.25 * 32768 = 8192. Full scale 1.0 gives 32768, one more than int16_t holds,
            // so the clamp brings it to 32767.
            float v = std::round(sum / static_cast<float>(c) * 32768.0f);
            pcm[static_cast<size_t>(f)] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        }
    }
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (!CheckAl("making a sound buffer")) return 0;
    // OpenAL copies the samples, so pcm may go out of scope afterwards.
    alBufferData(b, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    if (!CheckAl(("uploading '" + clip->name() + "'").c_str())) {
        alDeleteBuffers(1, &b);
        alGetError();
        return 0;
    }
    // Stored as a weak reference, so the cache does not keep a clip alive.
    buffers[clip.get()] = Buffer{clip, b};
    return b;
}

void OpenAlMixer::SweepBuffers() {
    // Voices hold their clips, so a clip nobody holds any more has no voice on its buffer.
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Multiplies voice, group and master volume; a group outside the table counts as 1. Volume 2 in a
// group at 0.5 under master 1 gives 1, while volume 10 at full group and master is cut to 4.
float OpenAlMixer::GainOf(const VoiceSettings& s) const {
    if (s.mute || !Finite(s.volume)) return 0.0f;
    int g = static_cast<int>(s.group);
    float group = g >= 0 && g < kAudioGroupCount ? groups[g] : 1.0f;
    return Clamp(s.volume * group * master, 0.0f, kMaxGain);
}

void OpenAlMixer::ApplyGain(const Voice& v) { alSourcef(v.source, AL_GAIN, GainOf(v.settings)); }

void OpenAlMixer::ApplyPlacement(const Voice& v) {
    float blend = Finite(v.settings.spatialBlend) ? Clamp01(v.settings.spatialBlend) : 0.0f;
    // OpenAL places mono buffers only; a stereo clip is heard as it is wherever it plays.
    if (blend <= 0.0f || v.clip->channels() != 1) {
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Rolloff 0 switches distance attenuation off. All three values are set in both branches,
        // since a voice can change its blend and a source passes from voice to voice.
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    // A part-spatial voice sits part way from the listener to its object: it is placed and
    // attenuated less than a fully spatial one.
    ALfloat p[3];
    // With the listener at x = 0, the object at x = 10 and blend 0.5, the voice sits at x = 5. At
    // reference distance 4 its distance gain is 4 / 5 = 0.8, against 4 / 10 = 0.4 when fully
    // spatial.
    ToAl(LerpUnclamped(listenerPosition, v.settings.position, blend), p);
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(v.source, AL_POSITION, p);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.0f);
}

// Can be called repeatedly: playing a source that already plays would restart it, so only initial
// or paused ones are played. A stopped source is left alone, so Update does not replay a clip that
// ended but was not reaped yet.
void OpenAlMixer::ApplyRun(const Voice& v) {
    // A device pause holds single voices only when the device itself cannot be paused.
    bool run = !v.paused && v.settings.pitch > 0.0f && !(devicePaused && !pauseDevice);
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (run) {
        if (state == AL_INITIAL || state == AL_PAUSED) alSourcePlay(v.source);
    } else if (state == AL_PLAYING) {
        alSourcePause(v.source);
    }
}

VoiceId OpenAlMixer::Start(const AudioClipPtr& clip, const VoiceSettings& settings, float startTime, bool oneShot) {
    if (!clip || clip->samples() == 0) return kNoVoice;
    MakeCurrent();
    alGetError();
    Reap();
    // Fetched before a source is taken, so a failed upload does not cut another voice.
    ALuint buffer = BufferFor(clip);
    if (!buffer) return kNoVoice;
    ALuint source = 0;
    if (!TakeSource(source)) {
        Log::Debug("[OpenAlBackend] every voice is a loop; '" + clip->name() + "' not played");
        return kNoVoice;
    }
    Voice v;
    v.id = nextId++;
    // After a wrap the id that means "no voice" is skipped.
    if (nextId == kNoVoice) nextId = 1;
    v.source = source;
    v.clip = clip;
    v.settings = settings;
    v.oneShot = oneShot;
    v.order = ++started;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, Clamp(settings.pitch, kMinPitch, kMaxPitch));
    ApplyGain(v);
    ApplyPlacement(v);
    if (Finite(startTime) && startTime > 0.0f) {
        // Worked out in double because float cannot hold every frame number past 16,777,216. Half
        // a second at 44100 Hz is frame 22050; a time past the end lands on the last frame.
        int frame = static_cast<int>(static_cast<double>(startTime) * clip->frequency());
        alSourcei(source, AL_SAMPLE_OFFSET, std::clamp(frame, 0, clip->samples() - 1));
    }
    // The voice joins the list before it plays, so that on an error Release can detach the source,
    // return it to idle and drop the entry in one step.
    voices.push_back(std::move(v));
    ApplyRun(voices.back());
    if (!CheckAl(("starting '" + clip->name() + "'").c_str())) {
        Release(voices.size() - 1);
        return kNoVoice;
    }
    return voices.back().id;
}

// An id that is no longer listed, because its voice finished or was cut, is ignored.
void OpenAlMixer::Stop(VoiceId voice) {
    for (size_t i = 0; i < voices.size(); ++i) {
        if (voices[i].id != voice) continue;
        MakeCurrent();
        Release(i);
        return;
    }
}

void OpenAlMixer::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v) return;
    MakeCurrent();
    v->paused = paused;
    ApplyRun(*v);
}

void OpenAlMixer::Update(VoiceId voice, const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v) return;
    MakeCurrent();
    v->settings = settings;
    alSourcei(v->source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    // Pitch 0 or below is set as kMinPitch here, but ApplyRun reads the unclamped setting and
    // holds the voice.
    alSourcef(v->source, AL_PITCH, Clamp(Finite(settings.pitch) ? settings.pitch : 1.0f, kMinPitch, kMaxPitch));
    ApplyGain(*v);
    ApplyPlacement(*v);
    ApplyRun(*v);
    CheckAl("updating a voice");
}

void OpenAlMixer::Seek(VoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v || !Finite(seconds)) return;
    MakeCurrent();
    ALint state = AL_INITIAL;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // A clip that ran out but was not retired yet starts again from the new time.
    if (state == AL_STOPPED) alSourceRewind(v->source);
    int frame = static_cast<int>(static_cast<double>(std::max(seconds, 0.0f)) * v->clip->frequency());
    // Set after the rewind, so that the play issued by ApplyRun begins at this frame. A paused
    // voice takes the new position and stays held.
    alSourcei(v->source, AL_SAMPLE_OFFSET, std::clamp(frame, 0, v->clip->samples() - 1));
    ApplyRun(*v);
    CheckAl("seeking a voice");
}

void OpenAlMixer::SetMasterVolume(float volume) {
    if (!Finite(volume)) return;
    MakeCurrent();
    // Master and group volumes stay within 0 to 1; only a voice's own volume can lift the gain
    // above 1.
    master = Clamp01(volume);
    for (const Voice& v : voices) ApplyGain(v);
}

void OpenAlMixer::SetGroupVolume(AudioGroup group, float volume) {
    int g = static_cast<int>(group);
    if (g < 0 || g >= kAudioGroupCount || !Finite(volume)) return;
    MakeCurrent();
    groups[g] = Clamp01(volume);
    for (const Voice& v : voices) {
        if (v.settings.group == group) ApplyGain(v);
    }
}

void OpenAlMixer::SetListener(Vec3 position, Quat rotation) {
    if (!Finite(position.x) || !Finite(position.y) || !Finite(position.z)) return;
    MakeCurrent();
    listenerPosition = position;
    ALfloat p[3];
    ToAl(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    ToAl(rotation * Vec3::forward, orientation);
    ToAl(rotation * Vec3::up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    // OpenAL itself tracks the listener for fully spatial voices. Part-spatial ones were placed
    // from the old listener position, so they must be placed again.
    for (const Voice& v : voices) {
        if (v.settings.spatialBlend > 0.0f && v.settings.spatialBlend < 1.0f) ApplyPlacement(v);
    }
    CheckAl("moving the listener");
}

void OpenAlMixer::SetDevicePaused(bool paused) {
    if (paused == devicePaused) return;
    MakeCurrent();
    devicePaused = paused;
    if (pauseDevice) {
        paused ? pauseDevice(device) : resumeDevice(device);
        if (alcGetError(device) == ALC_NO_ERROR) return;
        // The device refused: hold the voices one by one instead, from now on.
        pauseDevice = nullptr;
        resumeDevice = nullptr;
    }
    // Each voice keeps its own paused flag, so resuming the device does not wake one held through
    // SetPaused.
    for (const Voice& v : voices) ApplyRun(v);
}

void OpenAlMixer::EndFrame() {
    MakeCurrent();
    if (canTellConnected && !lostReported) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        if (!connected) {
            Log::Warning("[OpenAlBackend] the audio device '" + name + "' was lost; the game goes on silently");
            lostReported = true;
        }
    }
    // Reaping comes first: a finished voice may hold the last reference to its clip, whose buffer
    // can then go in the same frame.
    Reap();
    SweepBuffers();
}

// Each call advances the mix by the given frames; 256 frames in stereo return 512 floats.
std::vector<float> OpenAlMixer::Render(int frames) {
    if (!renderSamples || frames <= 0) return {};
    MakeCurrent();
    std::vector<float> out(static_cast<size_t>(frames) * static_cast<size_t>(renderChannels), 0.0f);
    renderSamples(device, out.data(), frames);
    return out;
}

}  // namespace verdant
