// The SDL2 backend's sound: one device, a wave played to its end.
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/sdl2/sdl_backend_impl.h"

namespace fp::sdl {

// The device is opened once, in the format it prefers; every wave is converted to that format.
bool SdlBackend::OpenAudio() {
  if (m_audioDevice != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 2048;
  m_audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &m_audioSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (m_audioDevice == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return m_audioDevice != 0;
}

void SdlBackend::CloseAudio() {
  if (m_audioDevice == 0) return;
  SDL_CloseAudioDevice(m_audioDevice);
  m_audioDevice = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlBackend::PlayWave(const std::string& path, int& durationMs) {
  durationMs = 0;
  if (m_audioDevice == 0) return false;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) return false;
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq,
                                      m_audioSpec.format, m_audioSpec.channels, m_audioSpec.freq);
  if (built < 0) {
    SDL_FreeWAV(buffer);
    return false;
  }
  std::vector<Uint8> samples(static_cast<std::size_t>(length) *
                             static_cast<std::size_t>(cvt.len_mult));
  if (length > 0) std::memcpy(samples.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = samples.data();
  cvt.len = static_cast<int>(length);
  if (built > 0 && SDL_ConvertAudio(&cvt) != 0) return false;
  const uint32_t start = SDL_GetTicks();
  SDL_ClearQueuedAudio(m_audioDevice);
  if (SDL_QueueAudio(m_audioDevice, samples.data(),
                     static_cast<Uint32>(built > 0 ? cvt.len_cvt : cvt.len)) != 0)
    return false;
  SDL_PauseAudioDevice(m_audioDevice, 0);
  // Synchronous: the animation waits while the sound plays. An empty queue means the last
  // samples have gone to the device, which still has one buffer of them to sound.
  while (SDL_GetQueuedAudioSize(m_audioDevice) > 0) SDL_Delay(5);
  SDL_Delay(m_audioSpec.freq > 0
                ? 1000u * m_audioSpec.samples / static_cast<uint32_t>(m_audioSpec.freq) + 20u
                : 20u);
  SDL_PauseAudioDevice(m_audioDevice, 1);
  durationMs = static_cast<int>(SDL_GetTicks() - start);
  return true;
}

}  // namespace fp::sdl
