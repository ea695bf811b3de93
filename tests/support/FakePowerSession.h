/*
 * Stands in for power and session actions by appending the name of each call to requests, in
 * order.
 */
#pragma once

#include "platform/IPowerSession.h"

#include <QStringList>

// Records requests by name: "desktopShutdownDialog", "powerOff", "suspend",
// "hibernate", "startScreenSaver".
class FakePowerSession : public IPowerSession {
public:
    bool showDesktopShutdownDialog() override
    {
        requests.append(QStringLiteral("desktopShutdownDialog"));
        // The dialog request is recorded either way; hasDesktopDialog alone decides whether the
        // call reports that the dialog was shown.
        return hasDesktopDialog;
    }
    void powerOff() override { requests.append(QStringLiteral("powerOff")); }
    void suspend() override { requests.append(QStringLiteral("suspend")); }
    void hibernate() override { requests.append(QStringLiteral("hibernate")); }
    void startScreenSaver() override { requests.append(QStringLiteral("startScreenSaver")); }

    QStringList requests;
    bool hasDesktopDialog = false;
};
