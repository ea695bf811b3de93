#pragma once

#include "platform/IGlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class IDebugOutput;
#include <xcb/xcb_keysyms.h>

// Hotkeys as passive key grabs on the X root window, one per keycode and
// combination of the lock modifiers (Caps, Num, Scroll), so the lock keys
// never matter. A grab another client holds answers BadAccess, which is
// "registration failed". The grabs are taken again when the keyboard mapping
// changes. Without an X connection every registration fails.
// User-interface thread only.
class LinuxGlobalHotkeys : public IGlobalHotkeys, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit LinuxGlobalHotkeys(IDebugOutput &debug, QObject *parent = nullptr);
    ~LinuxGlobalHotkeys() override;

    bool registerHotkey(int id, int modifiers, int virtualKey) override;
    void unregisterHotkey(int id) override;
    bool setCapturedWinKeys(int bringUpId, bool winQ, bool winR, bool winSpace) override;

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
        bool operator==(const Grab &) const = default;
    };
    struct Binding {
        int id;
        int modifiers;
        int virtualKey;
        bool isCapture;
        QList<Grab> grabs; // empty while the binding could not be grabbed
    };
    struct ModifierMasks {
        std::uint16_t alt = 0;
        std::uint16_t win = 0;
        std::uint16_t numLock = 0;
        std::uint16_t scrollLock = 0;
    };

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    bool handleKeyPress(std::uint8_t keycode, std::uint16_t state, std::uint32_t time);
    bool handleKeyRelease(std::uint8_t keycode, std::uint32_t time);

    bool addBinding(Binding binding);
    void removeBindings(const std::function<bool(const Binding &)> &which);
    bool grabBinding(Binding &binding);
    void releaseGrabs(const QList<Grab> &grabs);
    bool grabAllLockVariants(const Grab &grab);
    void ungrabAllLockVariants(const Grab &grab);
    QList<std::uint16_t> lockVariants() const;
    QList<std::uint8_t> keycodesFor(int virtualKey) const;
    std::optional<std::uint16_t> x11Modifiers(int modifiers) const;

    void readKeyboardMapping();
    void regrabAll();

    IDebugOutput &m_debug;
    xcb_key_symbols_t *m_keySymbols = nullptr;
    ModifierMasks m_masks;
    int m_xkbFirstEvent = -1;
    QList<Binding> m_bindings;
    QHash<quint32, int> m_grabUsers; // Grab key -> number of bindings using it
    QSet<std::uint8_t> m_heldKeycodes;
    QHash<std::uint8_t, std::uint32_t> m_lastPressTime;
    QHash<std::uint8_t, std::uint32_t> m_lastReleaseTime;
    QTimer m_regrabTimer;
};
