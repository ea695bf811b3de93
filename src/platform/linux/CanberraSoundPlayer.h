#pragma once

#include "platform/ISoundPlayer.h"

struct ca_context;

// Sound events through libcanberra and the XDG sound theme. An event name
// maps to the event ID "vornadel-" + the name in lower case with blanks as
// dashes:
//   "Command Success"  -> vornadel-command-success
//   "Command Failure"  -> vornadel-command-failure
//   "Jot TextDrop"     -> vornadel-jot-textdrop
//   "Cuckoo"           -> vornadel-cuckoo
//   "Clipboard Change" -> vornadel-clipboard-change
// The user assigns a sound by placing a file of that name, e.g.
// ~/.local/share/sounds/freedesktop/stereo/vornadel-cuckoo.oga (the theme's
// fallback also finds "vornadel-command.oga" for both command events and
// "vornadel.oga" for all). No file: nothing plays. No sound server: nothing
// plays and nothing is reported. User-interface thread.
class CanberraSoundPlayer : public ISoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    void playEvent(const QString &eventName) override;

    static QString eventId(const QString &eventName);

private:
    ca_context *m_context = nullptr;
};
