#pragma once

#include <QByteArray>
#include <QString>

// The few keys of a desktop entry file (an application's ".desktop" file)
// that the application search needs, read from its [Desktop Entry] group:
// Type, Name (localised by Name[xx] for the messages locale, as the freedesktop.org
// desktop-entry rules match it), Exec, URL, NoDisplay and Hidden. Values
// lose the key-file escapes (\s \n \t \r \\). Lines that are not key=value
// pairs are ignored; of repeated keys the last counts. Files are outside
// input: anything in them gives some entry or an unreadable one, never more.
// A plain value; any thread.
class DesktopEntry {
public:
    // Larger files are not desktop entries; they are treated as unreadable.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    bool readable = false;  // a [Desktop Entry] group was found
    QString Type;
    QString Name;  // localised when a translation fits the locale
    QString Exec;
    QString URL;   // for Type=Link
    bool NoDisplay = false;
    bool Hidden = false;

    // localeName: the messages locale, "lang_COUNTRY.ENCODING@MODIFIER" with
    // any part but lang optional ("C" or empty: no translation).
    static DesktopEntry Parse(const QByteArray &bytes, const QString &localeName);
    // Parse() of a regular file no larger than kMaxFileSize; anything else
    // (missing, unreadable, a device or pipe, too large) is not readable.
    static DesktopEntry Read(const QString &path, const QString &localeName);
    // The messages locale of this process: LC_ALL, else LC_MESSAGES, else LANG.
    static QString MessagesLocale();

    // What the entry runs, for showing: Exec without its field codes (%f,
    // %U, ...; "%%" stays as "%"), or the URL of a link.
    QString Command() const;
};
