/*
 * Reports the playback volume of the ALSA "default" device by keeping one mixer handle and one
 * control element open between reads. open() creates them on first use and caches them. If opening
 * fails, it starts sinceFailedOpen_ and refuses further attempts for ten seconds. read() calls
 * open(), processes pending mixer events so the element's values follow outside changes, scales
 * each front channel through channelLevel and packs the two into one word. close() resets both
 * pointers together, so element_ is only used while mixer_ is open.
 */
#include "platform/linux/AlsaMixerVolume.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace {

// Pause, in milliseconds, after a failed open or a lost server before the next attempt to open the
// mixer.
constexpr qint64 kRetryAfterFailureMs = 10000;
// Top of a channel's scaled range; it fits in 16 bits so two channels pack into one 32-bit word.
constexpr std::uint32_t kChannelMax = 65535;

// Looks up the simple element of this name at index 0 and returns null unless it has a playback
// volume, so a control that only captures is not used.
snd_mixer_elem_t *findControl(snd_mixer_t *mixer, const char *name)
{
    snd_mixer_selem_id_t *id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name);
    snd_mixer_elem_t *element = snd_mixer_find_selem(mixer, id);
    return element && snd_mixer_selem_has_playback_volume(element) ? element : nullptr;
}

// Returns 0 when the channel is switched off, its volume cannot be read, or the range is empty
// (max <= min); otherwise it maps min..max onto 0..65535, rounding to nearest by adding half the
// range first: min -10, max 10, value 0 gives (10 * 65535 + 10) / 20 = 32768.
std::uint32_t channelLevel(snd_mixer_elem_t *element, snd_mixer_selem_channel_id_t channel, long min, long max)
{
    if (snd_mixer_selem_has_playback_switch(element)) {
        int on = 1;
        // If reading the switch fails, `on` stays 1 and the volume is used as if unmuted.
        if (snd_mixer_selem_get_playback_switch(element, channel, &on) == 0 && !on)
            return 0;
    }
    long value = min;
    if (snd_mixer_selem_get_playback_volume(element, channel, &value) != 0 || max <= min)
        return 0;
    // Clamping keeps value - min between 0 and max - min, so the result never exceeds 65535.
    value = std::clamp(value, min, max);
    return std::uint32_t((std::uint64_t(value - min) * kChannelMax + std::uint64_t(max - min) / 2) /
                         std::uint64_t(max - min));
}

// Without a card or sound server ALSA writes its complaints to stderr; the
// display only needs to know that there is no volume.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

}  // namespace

AlsaMixerVolume::~AlsaMixerVolume()
{
    close();
}

bool AlsaMixerVolume::open()
{
    if (mixer_)
        return true;
    if (sinceFailedOpen_.isValid() && !sinceFailedOpen_.hasExpired(kRetryAfterFailureMs))
        return false;
    // Silences ALSA's stderr messages only while opening; the handler is cleared again right
    // after.
    snd_lib_error_set_handler(ignoreAlsaError);
    // The steps short-circuit at the first failure. mixer_ may already be set by then, which is
    // why the failure path below calls close().
    const bool loaded = snd_mixer_open(&mixer_, 0) == 0 && snd_mixer_attach(mixer_, "default") == 0 &&
                        snd_mixer_selem_register(mixer_, nullptr, nullptr) == 0 && snd_mixer_load(mixer_) == 0;
    snd_lib_error_set_handler(nullptr);
    if (loaded) {
        // "Master" is preferred; "PCM" is tried only when there is no usable Master.
        element_ = findControl(mixer_, "Master");
        if (!element_)
            element_ = findControl(mixer_, "PCM");
        if (element_) {
            // A success clears the failure timer, so a later failure starts a fresh pause.
            sinceFailedOpen_.invalidate();
            return true;
        }
    }
    close();
    sinceFailedOpen_.start();
    return false;
}

void AlsaMixerVolume::close()
{
    if (mixer_)
        snd_mixer_close(mixer_);
    mixer_ = nullptr;
    element_ = nullptr;
}

std::optional<std::uint32_t> AlsaMixerVolume::read()
{
    if (!open())
        return std::nullopt;
    // A negative result is taken as a lost connection. Closing and restarting the timer makes
    // reads for the next ten seconds return empty without trying.
    if (snd_mixer_handle_events(mixer_) < 0) {  // the server went away
        close();
        sinceFailedOpen_.start();
        return std::nullopt;
    }
    long min = 0, max = 0;
    if (snd_mixer_selem_get_playback_volume_range(element_, &min, &max) != 0)
        return std::nullopt;
    const std::uint32_t left = channelLevel(element_, SND_MIXER_SCHN_FRONT_LEFT, min, max);
    // A mono control reports the same level for both halves.
    const std::uint32_t right = snd_mixer_selem_is_playback_mono(element_)
                                    ? left
                                    : channelLevel(element_, SND_MIXER_SCHN_FRONT_RIGHT, min, max);
    // Left 32768 and right 65535 pack as 0xFFFF8000.
    return left | (right << 16);
}
