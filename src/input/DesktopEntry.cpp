/*
 * Turns a desktop entry file into a DesktopEntry. Read checks that the path is a regular file
 * within kMaxFileSize, then hands its bytes to Parse. Parse decodes the bytes as UTF-8, collects
 * the unescaped key=value pairs of the [Desktop Entry] group into a hash, and fills the fields
 * from it. Name takes the first translation that matches the candidates built from the locale,
 * which MessagesLocale can supply. Command derives display text from Exec or URL.
 */
#include "input/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QStringView>

namespace {

const QLatin1String kMainGroup("Desktop Entry");
const QLatin1String kLinkType("Link");

// Turns a backslash and the next character into one character for s, n, t, r and backslash, so
// "a\sb" becomes "a b". Any other pair, such as "\;", is kept as both characters.
QString unescaped(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has no partner, so it is copied as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': text += u' '; break;
        case 'n': text += u'\n'; break;
        case 't': text += u'\t'; break;
        case 'r': text += u'\r'; break;
        case '\\': text += u'\\'; break;
        default:  // not an escape of the string type: keep it as written
            text += c;
            text += next;
        }
    }
    return text;
}

bool isTrue(const QString &value)
{
    // Only the exact lowercase "true" or "1" count; "True" or "yes" give false.
    return value == QLatin1String("true") || value == QLatin1String("1");
}

// The locale suffixes to try for a translated key, best first, as the freedesktop.org
// desktop-entry rules order them: lang_COUNTRY@MODIFIER, lang_COUNTRY,
// lang@MODIFIER, lang.
QStringList localeCandidates(const QString &localeName)
{
    // Example: "de_DE.UTF-8@euro" gives modifier "euro" and name "de_DE", so the candidates are
    // de_DE@euro, de_DE, de@euro, de. The modifier is split off before the encoding is cut.
    QString name = localeName;
    QString modifier;
    const qsizetype at = name.indexOf(u'@');
    if (at >= 0) {
        modifier = name.mid(at + 1);
        name.truncate(at);
    }
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // With no candidates, Parse keeps the untranslated Name.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    const qsizetype underscore = name.indexOf(u'_');
    const QString lang = underscore >= 0 ? name.left(underscore) : name;
    QStringList candidates;
    if (underscore >= 0 && !modifier.isEmpty())
        candidates.append(name + u'@' + modifier);
    if (underscore >= 0)
        candidates.append(name);
    if (!modifier.isEmpty())
        candidates.append(lang + u'@' + modifier);
    candidates.append(lang);
    return candidates;
}

}  // namespace

DesktopEntry DesktopEntry::Parse(const QByteArray &bytes, const QString &localeName)
{
    DesktopEntry entry;
    QHash<QString, QString> values;  // key as written, "Name[de]" included
    bool inMainGroup = false;
    const QString text = QString::fromUtf8(bytes);
    // Splitting on '\n' alone works for "\r\n" files too, because trimmed() removes the '\r'.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Any other group header stops collection until a [Desktop Entry] header appears
            // again.
            inMainGroup = line.sliced(1, line.size() - 2) == kMainGroup;
            // Once set, readable stays true even if later groups follow.
            entry.readable = entry.readable || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines outside the group, lines with no '=', and lines whose key would be empty
        // ("=x").
        if (!inMainGroup || equals <= 0)
            continue;
        // insert() replaces an existing key, so the last duplicate wins. The value is trimmed
        // before unescaping, so a trailing "\s" still yields a space.
        values.insert(line.left(equals).trimmed().toString(), unescaped(line.sliced(equals + 1).trimmed()));
    }
    // With no main group, every field keeps its default.
    if (!entry.readable)
        return entry;

    entry.Type = values.value(QStringLiteral("Type"));
    entry.Exec = values.value(QStringLiteral("Exec"));
    entry.URL = values.value(QStringLiteral("URL"));
    entry.NoDisplay = isTrue(values.value(QStringLiteral("NoDisplay")));
    entry.Hidden = isTrue(values.value(QStringLiteral("Hidden")));
    entry.Name = values.value(QStringLiteral("Name"));
    // The first candidate found wins; with none found, the plain Name stays.
    for (const QString &suffix : localeCandidates(localeName)) {
        const auto translated = values.constFind(QStringLiteral("Name[") + suffix + u']');
        if (translated != values.constEnd()) {
            entry.Name = *translated;
            break;
        }
    }
    return entry;
}

DesktopEntry DesktopEntry::Read(const QString &path, const QString &localeName)
{
    const QFileInfo info(path);
    // Only regular files: opening a pipe named like an entry would block.
    if (!info.isFile() || info.size() > kMaxFileSize)
        return DesktopEntry();
    // The read below is also capped at kMaxFileSize, in case the file grew after the size check.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DesktopEntry();
    return Parse(file.read(kMaxFileSize), localeName);
}

QString DesktopEntry::MessagesLocale()
{
    // A variable set but empty counts as unset, and the search moves to the next one.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString DesktopEntry::Command() const
{
    // A Link gives its URL, whatever Exec holds.
    if (Type == kLinkType)
        return URL;
    QString command;
    command.reserve(Exec.size());
    for (qsizetype i = 0; i < Exec.size(); ++i) {
        // A '%' at the end has no code after it and is kept.
        if (Exec.at(i) != u'%' || i + 1 == Exec.size()) {
            command += Exec.at(i);
            continue;
        }
        const QChar code = Exec.at(++i);
        // Example: "app %U --x" becomes "app  --x" here; simplified() then gives "app --x".
        if (code == u'%')
            command += code;
        // Any other field code stands for files, URLs or icons given at launch.
    }
    return command.simplified();
}
