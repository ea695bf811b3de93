#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <optional>

struct _snd_mixer;
struct _snd_mixer_elem;

// The main playback volume of the ALSA "default" device (with the usual
// plugins, the PulseAudio/PipeWire sink): the "Master" control, else "PCM".
// The mixer stays open between reads and follows volume changes; when it
// cannot be opened (no card, no sound server) another try is made only after
// a pause, so a display refreshing twice a second does not keep knocking.
// User-interface thread only.
class AlsaMixerVolume {
public:
    AlsaMixerVolume() = default;
    ~AlsaMixerVolume();
    AlsaMixerVolume(const AlsaMixerVolume &) = delete;
    AlsaMixerVolume &operator=(const AlsaMixerVolume &) = delete;

    // Left channel in the low 16 bits, right in the high 16, each scaled to
    // 0..65535 and 0 while muted. Empty when no mixer can be read.
    std::optional<std::uint32_t> read();

private:
    bool open();
    void close();

    _snd_mixer *mixer_ = nullptr;
    _snd_mixer_elem *element_ = nullptr;
    QElapsedTimer sinceFailedOpen_;
};
