#pragma once

#include "platform/ISingleInstance.h"

#include <QList>

// Primary or not as the test says; sent messages are recorded, and
// deliver() plays a message from a second start.
class FakeSingleInstance : public ISingleInstance {
    Q_OBJECT
public:
    bool tryBecomePrimary() override
    {
        ++primaryAttempts;
        return becomesPrimary;
    }
    bool sendToPrimary(const InstanceMessage &message) override
    {
        sent.append(message);
        return sendSucceeds;
    }
    void deliver(const InstanceMessage &message) { emit messageReceived(message); }

    bool becomesPrimary = true;
    bool sendSucceeds = true;
    int primaryAttempts = 0;
    QList<InstanceMessage> sent;
};
