#pragma once

#include "platform/IScreenSaver.h"

#include <QAbstractNativeEventFilter>
#include <QString>

// The screen saver state as the desktop announces it: ActiveChanged of
// org.freedesktop.ScreenSaver (KDE, Xfce, ...) and org.gnome.ScreenSaver,
// whose current answer is also asked once at start; otherwise the X server's
// own saver (MIT-SCREEN-SAVER notifications). Nothing here blocks.
// User-interface thread only.
class LinuxScreenSaver : public IScreenSaver, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit LinuxScreenSaver(QObject *parent = nullptr);
    ~LinuxScreenSaver() override;

    bool isRunning() const override;

private slots:
    void onActiveChanged(bool active);

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void watchDesktopService(const QString &service, const QStringList &paths, const QString &interface);
    void watchXServerSaver();
    void setDesktopSaverActive(bool active);
    void update();

    bool m_desktopSaverActive = false;
    bool m_xSaverActive = false;
    bool m_running = false;
    int m_xSaverFirstEvent = -1;
};
