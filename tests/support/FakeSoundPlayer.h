/*
 * Records the name of each sound event played, in order, without playing anything.
 */
#pragma once

#include "platform/ISoundPlayer.h"

#include <QStringList>

class FakeSoundPlayer : public ISoundPlayer {
public:
    void playEvent(const QString &eventName) override { played.append(eventName); }

    QStringList played;
};
