// GLib's headers must come before Qt's: Qt defines "signals" as a macro.
#include <glib.h>

#include "platform/linux/XdgPerUserStore.h"

#include "library/IniFile.h"
#include "library/IniQuoting.h"
#include "text/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include "platform/AtomicFileWriter.h"
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

// The store file is configHome/vornadel/store.ini and the autostart entry is
// configHome/autostart/vornadel.desktop, both joined anew on each call.
const QString kStoreFolder = QStringLiteral("vornadel");
const QString kStoreFile = QStringLiteral("store.ini");
const QString kAutostartFile = QStringLiteral("autostart/vornadel.desktop");
constexpr const char *kDesktopGroup = "Desktop Entry";
// Milliseconds a StoreFileSession waits for the lock before it goes on unlocked, after which
// save() refuses to write.
constexpr int kLockWaitMs = 5000;

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// A key path becomes an INI section header, so it must be non-empty, on one line and free of
// blanks at its ends, which the file would not keep.
bool isStorableKeyPath(const QString &keyPath)
{
    return !keyPath.isEmpty() && !hasLineBreak(keyPath) && keyPath == keyPath.trimmed();
}

// A name also may hold no "=", which would split key from value, and may not begin with ";" or
// "[", which an INI line reads as a comment or a section header.
bool isStorableName(const QString &name)
{
    return !name.isEmpty() && !hasLineBreak(name) && name == name.trimmed() && !name.contains(u'=')
           && !name.startsWith(u';') && !name.startsWith(u'[');
}

// Both parts compare without case, so any spelling of the Run key and value name goes to the
// autostart entry instead of the INI file.
bool isRunValue(const QString &keyPath, const QString &name)
{
    return keyPath.compare(IPerUserStore::kRunKey, Qt::CaseInsensitive) == 0
           && name.compare(IPerUserStore::kRunValueName, Qt::CaseInsensitive) == 0;
}

// Empty stays bare: a value of two quotes would read back as itself.
QString quoteStoredValue(const QString &value)
{
    return value.isEmpty() ? value : u'"' + value + u'"';
}

// Creates the parent folders first, since neither the store folder nor the autostart folder has to
// exist yet.
bool writeAtomically(const QString &path, const QByteArray &data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return AtomicFileWriter::write(path, data, nullptr);
}

// A command line as the Run value holds it. The program writes its own path
// wrapped in double quotes, which is taken whole (a Linux path may itself
// hold quotes); anything else is split as a command line.
QStringList splitRunCommandLine(const QString &commandLine)
{
    // The size above 2 keeps a bare pair of quotes out of this branch and leaves it to
    // splitCommand; "\"/opt/x/vornadel\"" gives the single argument /opt/x/vornadel.
    if (commandLine.size() > 2 && commandLine.startsWith(u'"') && commandLine.endsWith(u'"'))
        return {commandLine.sliced(1, commandLine.size() - 2)};
    return QProcess::splitCommand(commandLine);
}

struct KeyFileDeleter {
    void operator()(GKeyFile *file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// Takes ownership of a GLib-allocated UTF-8 string: copies it into a QString, then frees it.
QString takeGString(gchar *text)
{
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Reads and changes the store file under a lock, so that the desktop program
// and the command-line tool do not lose each other's changes.
class StoreFileSession {
public:
    explicit StoreFileSession(const QString &path) : m_path(path), m_lock(path + QStringLiteral(".lock"))
    {
        // The folder must exist before the lock file can be created in it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Reading goes on even when the lock is not won; m_locked only keeps save() from writing.
        m_locked = m_lock.tryLock(kLockWaitMs);
        QFile file(path);
        // A missing file leaves m_ini empty and still counts as readable, so the first write
        // creates the store; a file that exists but does not open marks the session unreadable.
        if (file.open(QIODevice::ReadOnly))
            m_ini = IniFile::parse(TextCodec::decode(file.readAll(), TextCodec::NoMarkRule::Utf8).text);
        else
            m_readable = !file.exists();
    }

    IniFile &ini() { return m_ini; }
    // A store that exists but cannot be read is never replaced.
    bool save() { return m_locked && m_readable && writeAtomically(m_path, m_ini.toText().toUtf8()); }

private:
    QString m_path;
    // Held for the session's whole life, since QLockFile unlocks in its destructor.
    QLockFile m_lock;
    bool m_locked = false;
    bool m_readable = true;
    // The whole file as read; callers change it here and save() writes it back in one piece.
    IniFile m_ini;
};

}  // namespace

XdgPerUserStore::XdgPerUserStore(const QString &configHome) : m_configHome(configHome) {}

QString XdgPerUserStore::configHome() const
{
    // An empty folder from the constructor means the environment's configuration folder, looked up
    // anew on each call.
    if (!m_configHome.isEmpty())
        return m_configHome;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString XdgPerUserStore::storeFilePath() const
{
    return configHome() + u'/' + kStoreFolder + u'/' + kStoreFile;
}

QString XdgPerUserStore::autostartFilePath() const
{
    return configHome() + u'/' + kAutostartFile;
}

std::optional<QString> XdgPerUserStore::readValue(const QString &keyPath, const QString &name) const
{
    if (isRunValue(keyPath, name))
        return readAutostart();
    // Reading takes no lock; a missing or unopenable file reads as an absent value.
    QFile file(storeFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const IniFile ini = IniFile::parse(TextCodec::decode(file.readAll(), TextCodec::NoMarkRule::Utf8).text);
    const std::optional<QString> value = ini.value(keyPath, name);
    if (!value)
        return std::nullopt;
    // A value written in quotes by quoteStoredValue comes back without them.
    return UnquoteIniValue(*value);
}

bool XdgPerUserStore::writeValue(const QString &keyPath, const QString &name, const QString &value)
{
    if (isRunValue(keyPath, name))
        return writeAutostart(value);
    // Refused before the file is touched, so nothing is written for a name or value the format
    // cannot hold.
    if (!isStorableKeyPath(keyPath) || !isStorableName(name) || hasLineBreak(value))
        return false;
    StoreFileSession session(storeFilePath());
    // A value " a " is stored as "\" a \"", so both blanks survive a read.
    session.ini().setValue(keyPath, name, quoteStoredValue(value));
    return session.save();
}

bool XdgPerUserStore::deleteValue(const QString &keyPath, const QString &name)
{
    if (isRunValue(keyPath, name))
        return removeAutostart();
    // No file means nothing to delete, which counts as success and creates no file.
    if (!QFileInfo::exists(storeFilePath()))
        return true;
    StoreFileSession session(storeFilePath());
    // An absent key also counts as deleted, and the file is not rewritten.
    if (!session.ini().removeKey(keyPath, name))
        return true;
    return session.save();
}

bool XdgPerUserStore::ensureKey(const QString &keyPath)
{
    // The Run key stands for the autostart folder, made when an entry is written.
    if (keyPath.compare(kRunKey, Qt::CaseInsensitive) == 0)
        return true;
    if (!isStorableKeyPath(keyPath))
        return false;
    StoreFileSession session(storeFilePath());
    // An existing section needs no write.
    if (session.ini().hasSection(keyPath))
        return true;
    session.ini().ensureSection(keyPath);
    return session.save();
}

std::optional<QString> XdgPerUserStore::readAutostart() const
{
    const QString path = autostartFilePath();
    // No entry file means the Run value is absent.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    KeyFilePtr keyFile(g_key_file_new());
    // An entry that exists but does not load still counts as present and reads as an empty program
    // in quotes.
    if (!g_key_file_load_from_file(keyFile.get(), QFile::encodeName(path).constData(), G_KEY_FILE_NONE, nullptr))
        return QStringLiteral("\"\"");
    // A missing or unparsable Hidden key reads as false, so only an explicit true hides the entry.
    if (g_key_file_get_boolean(keyFile.get(), kDesktopGroup, "Hidden", nullptr))
        return std::nullopt;
    gchar *exec = g_key_file_get_string(keyFile.get(), kDesktopGroup, "Exec", nullptr);
    if (!exec)
        return QStringLiteral("\"\"");
    gchar **argv = nullptr;
    QString program;
    // Only argv[0] is returned, further arguments are dropped, and "%%" turns back into the "%"
    // that quoteExecArgument doubled; when Exec does not parse, the program stays empty.
    if (g_shell_parse_argv(exec, nullptr, &argv, nullptr) && argv[0])
        program = QString::fromUtf8(argv[0]).replace(QStringLiteral("%%"), QStringLiteral("%"));
    // g_strfreev returns at once on null, so this holds when parsing failed.
    g_strfreev(argv);
    g_free(exec);
    return u'"' + program + u'"';
}

bool XdgPerUserStore::writeAutostart(const QString &commandLine)
{
    const QStringList arguments = splitRunCommandLine(commandLine);
    // An empty command line or an empty program is refused, and nothing is written.
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return false;
    QStringList exec;
    // Each argument is quoted for Exec here; g_key_file_set_string then adds the key-file escapes
    // on top.
    for (const QString &argument : arguments)
        exec.append(quoteExecArgument(argument));

    // A fresh key file is built each time, so an older entry with Hidden=true is replaced by one
    // without it.
    KeyFilePtr keyFile(g_key_file_new());
    GKeyFile *file = keyFile.get();
    g_key_file_set_string(file, kDesktopGroup, "Type", "Application");
    g_key_file_set_string(file, kDesktopGroup, "Name", "Vornadel");
    g_key_file_set_string(file, kDesktopGroup, "Comment", "Start Vornadel at log-in");
    g_key_file_set_string(file, kDesktopGroup, "Exec", exec.join(u' ').toUtf8().constData());
    g_key_file_set_string(file, kDesktopGroup, "Icon", "vornadel");
    g_key_file_set_boolean(file, kDesktopGroup, "Terminal", false);
    g_key_file_set_boolean(file, kDesktopGroup, "X-GNOME-Autostart-enabled", true);
    gsize length = 0;
    const QString text = takeGString(g_key_file_to_data(file, &length, nullptr));
    return writeAtomically(autostartFilePath(), text.toUtf8());
}

bool XdgPerUserStore::removeAutostart()
{
    const QString path = autostartFilePath();
    // Succeeds when the entry is already gone.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QString XdgPerUserStore::quoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral("\"'\\><~|&;$*?#()`");
    QString escapedPercent = argument;
    escapedPercent.replace(u'%', QStringLiteral("%%"));
    // An empty argument is quoted so that it still stands as an argument of its own.
    const bool needsQuotes = escapedPercent.isEmpty()
                             || std::any_of(escapedPercent.cbegin(), escapedPercent.cend(), [](QChar ch) {
                                    return ch.isSpace() || reserved.contains(ch);
                                });
    // An argument without blanks or reserved characters goes out bare, e.g. "50%" as "50%%".
    if (!needsQuotes)
        return escapedPercent;
    QString quoted = QStringLiteral("\"");
    for (QChar ch : escapedPercent) {
        // Inside the quotes only these four characters take a backslash: a$b becomes "a\$b" and
        // /opt/my app becomes "/opt/my app".
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\')
            quoted += u'\\';
        quoted += ch;
    }
    return quoted + u'"';
}
