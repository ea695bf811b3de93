#pragma once

#include "platform/InstanceMessage.h"

#include <QObject>

// One running instance per user and display. The first start becomes the
// primary and listens; later starts hand their InstanceMessage to it and end.
// Only processes of the same user can reach the primary.
// User-interface thread only.
class ISingleInstance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ISingleInstance() override = default;

    // True when this process is (now) the primary and listens for messages.
    // Decides atomically: of several simultaneous starts exactly one wins; a
    // primary that died (even by a crash) never blocks the next start.
    virtual bool tryBecomePrimary() = 0;
    // For a process that is not the primary: delivers the message, waiting
    // (blocking, at most about two seconds) for a primary that is still
    // starting up. True once the primary confirmed receipt; false when no
    // primary answered, it refused the message, or the message is too large.
    virtual bool sendToPrimary(const InstanceMessage &message) = 0;

signals:
    void messageReceived(const InstanceMessage &message);
};
