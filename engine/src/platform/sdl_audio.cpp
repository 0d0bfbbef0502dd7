/*
 * Plays the game's mix through SDL's default output device and decodes WAV files into 16-bit
 * clips. A device is opened paused and stays silent until Start gives the mixer the rate SDL
 * granted and unpauses it; from then on SDL's audio thread calls back for each block of frames
 * until the destructor closes the device. Starting and quitting the audio subsystem both happen
 * under the lock shared by SDL subsystem users. WAV loading needs no open device.
 */
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "platform/sdl_subsystems.h"

namespace qv {

namespace {
constexpr int BUFFER_FRAMES = 1024;  // ~21 ms at 48 kHz: low enough for effects, safe against underruns
}

// Reads only the environment variable, so the answer is available before SDL audio starts; an
// unset variable gives false.
bool SdlAudioDevice::DriverIsDummy() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, int sampleRate, std::string& error) {
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(SdlSubsystemsLock());
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!started) {
        error = std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer. The object lives on the heap, so moving the unique_ptr out to
    // the caller leaves the address valid.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request. SDL converts format and channel count itself if
    // the hardware differs, which is why Callback can count on float stereo.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = std::string("no audio device opened: ") + SDL_GetError();
        // device_ is still 0 here, so the destructor skips its clean-up and the subsystem has to
        // be quit by hand.
        std::lock_guard<std::mutex> lock(SdlSubsystemsLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->device_ = id;
    device->sampleRate_ = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->name_ = std::string("SDL ") + (driver ? driver : "?") + " " + std::to_string(have.freq) + " Hz";
    return device;
}

void SdlAudioDevice::Start() {
    // The rate goes in before unpausing, so the first block is already rendered at the device's
    // own rate.
    mixer_.SetSampleRate(sampleRate_);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        std::lock_guard<std::mutex> lock(SdlSubsystemsLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    float* out = reinterpret_cast<float*>(stream);
    // One stereo float frame is 8 bytes, so a block of 8192 bytes holds 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    device->mixer_.Render(out, frames);
    // The mixer leaves headroom to the data; a pile-up of loud voices is clipped here rather than wrapped.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// --- WAV files -------------------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        error = path + ": not a WAV file SDL can read (" + SDL_GetError() + ")";
        return nullptr;
    }
    // Mono stays mono; files with more than two channels are folded down to stereo.
    const int channels = std::min<int>(wav.channels, 2);
    // 44100 and 48000 Hz are kept as they are; any other rate, say 22050, is resampled to the
    // mixer's default.
    const int rate = wav.freq == 44100 || wav.freq == 48000 ? wav.freq : AudioMixer::DEFAULT_SAMPLE_RATE;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, channels, rate) < 0) {
        error = path + ": cannot convert its audio format (" + SDL_GetError() + ")";
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate result: 8-bit
    // samples widened to 16 bits need at least twice the file's bytes.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = path + ": conversion failed (" + SDL_GetError() + ")";
        return nullptr;
    }
    // len_cvt is filled in only by a conversion; data already in the target form keeps its loaded
    // length.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    if (samples.empty()) {
        error = path + ": holds no audio";
        return nullptr;
    }
    // The clip is named after the file without folder or extension: "sfx/jump.wav" becomes "jump".
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), rate, channels,
                                       std::move(samples));
}

}  // namespace qv
