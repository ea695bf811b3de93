#pragma once

#include "platform/IPerUserStore.h"

// The per-user store on an XDG desktop.
//
// Values live in one INI file, "$XDG_CONFIG_HOME/vornadel/store.ini" (default
// ~/.config), one section per key path written exactly as given
// ("[Software\Kestor Systems\Vornadel]") and one key per value name. Values
// are written in double quotes so that blanks at either end survive; a bare
// hand-written value reads as it is.
//
// The log-on Run value "Vornadel" under IPerUserStore::kRunKey is the XDG
// autostart entry "$XDG_CONFIG_HOME/autostart/vornadel.desktop": the entry's
// presence is the value, writing the value (a command line such as
// "\"/opt/x/vornadel\"") writes the entry with that program in Exec, deleting
// the value removes the file, and reading returns the Exec's program in
// double quotes. An entry with Hidden=true counts as absent.
//
// The configuration folder is looked up on every call, so the store follows
// HOME and XDG_CONFIG_HOME as they are now. Every write replaces its file
// atomically. Names or values that the file format cannot hold (line breaks,
// "=" in a name, blanks around a name) are refused. User-interface thread.
class XdgPerUserStore : public IPerUserStore {
public:
    // configHome: the folder standing for $XDG_CONFIG_HOME; empty means the
    // environment's.
    explicit XdgPerUserStore(const QString &configHome = QString());

    std::optional<QString> readValue(const QString &keyPath, const QString &name) const override;
    bool writeValue(const QString &keyPath, const QString &name, const QString &value) override;
    bool deleteValue(const QString &keyPath, const QString &name) override;
    bool ensureKey(const QString &keyPath) override;

    QString storeFilePath() const;
    QString autostartFilePath() const;

    // One argument of a desktop entry's Exec line, quoted and escaped by the
    // desktop-entry rules (before the key-file escape).
    static QString quoteExecArgument(const QString &argument);

private:
    QString configHome() const;
    std::optional<QString> readAutostart() const;
    bool writeAutostart(const QString &commandLine);
    bool removeAutostart();

    QString m_configHome;
};
