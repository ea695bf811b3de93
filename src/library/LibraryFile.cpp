#include "library/LibraryFile.h"

#include "library/IniFile.h"
#include "library/IniQuoting.h"
#include "library/LibraryWriteError.h"
#include "text/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <array>

namespace {

const QString kMaintainerAddress = QStringLiteral("bugs@vornadel.org");
const QString kDupeSuffix = QStringLiteral("_@@DUPE");
const QString kDupeSuffixLower = QStringLiteral("_@@dupe");
constexpr qint64 kReadChunkBytes = 1024 * 1024;

// The library's keys, in the order a section writes them.
enum Field { Filename, Path, Params, Notes, Guid, StartMode, UseRunAs, RunAsAny, Disable32BitRedir, UseCount, FieldCount };

const std::array<QString, FieldCount> &fieldKeys()
{
    static const std::array<QString, FieldCount> keys = {
        QStringLiteral("Filename"),  QStringLiteral("Path"),      QStringLiteral("Params"),
        QStringLiteral("Notes"),     QStringLiteral("GUID"),      QStringLiteral("StartMode"),
        QStringLiteral("UseRunAs"),  QStringLiteral("RunAsAny"),  QStringLiteral("Disable32BitRedir"),
        QStringLiteral("UseCount")};
    return keys;
}

int fieldOf(const QString &key)
{
    const auto &keys = fieldKeys();
    for (int field = 0; field < FieldCount; ++field) {
        if (keys[field].size() == key.size() && keys[field].compare(key, Qt::CaseInsensitive) == 0)
            return field;
    }
    return -1;
}

// Blank as the file's trimming rule sees it: nothing above U+0020.
bool isBlank(const QString &text)
{
    for (QChar ch : text) {
        if (ch.unicode() > 0x20)
            return false;
    }
    return true;
}

QString magicWordOfSection(const QString &sectionName)
{
    QString name = sectionName.toLower();
    if (name.endsWith(kDupeSuffixLower)) {
        const qsizetype comma = name.lastIndexOf(u',');
        name = comma < 0 ? QString() : name.left(comma);
    }
    return name;
}

TMagicWord entryOfSection(const IniFile::Section &section)
{
    // The last occurrence of each key wins, also across merged headers.
    std::array<const std::optional<QString> *, FieldCount> values{};
    for (const IniFile::Entry &entry : section.entries) {
        const int field = fieldOf(entry.key);
        if (field >= 0)
            values[field] = &entry.value;
    }
    auto text = [&values](Field field) { return values[field] ? values[field]->value_or(QString()) : QString(); };
    auto value = [&values](Field field) { return values[field] ? *values[field] : std::optional<QString>(); };

    TMagicWord entry;
    entry.MagicWord = magicWordOfSection(section.name);
    entry.ExeName = UnquoteIniValue(text(Filename));
    entry.Path = UnquoteIniValue(text(Path));
    entry.Params = UnquoteIniValue(text(Params));
    entry.Notes = UnquoteIniValue(text(Notes));
    entry.GUID = text(Guid).left(64);
    entry.StartMode = IniFile::toInteger(value(StartMode), 1);
    entry.RunAsAdmin = IniFile::toBool(value(UseRunAs), false);
    entry.RunAsAny = IniFile::toBool(value(RunAsAny), false);
    entry.Disable32BitRedir = IniFile::toBool(value(Disable32BitRedir), false);
    entry.UseCount = IniFile::toInteger(value(UseCount), 0);
    return entry;
}

QString quoted(const QString &value)
{
    return u'"' + value + u'"';
}

void appendLine(QString &text, const QString &line)
{
    text += IniFile::singleLine(line);
    text += QLatin1String("\r\n");
}

void appendSection(QString &text, const QString &name, const TMagicWord &entry)
{
    const auto &keys = fieldKeys();
    appendLine(text, u'[' + name + u']');
    appendLine(text, keys[Filename] + u'=' + quoted(entry.ExeName));
    if (!entry.Path.isEmpty())
        appendLine(text, keys[Path] + u'=' + quoted(entry.Path));
    if (!entry.Params.isEmpty())
        appendLine(text, keys[Params] + u'=' + quoted(entry.Params));
    if (!entry.Notes.isEmpty())
        appendLine(text, keys[Notes] + u'=' + quoted(entry.Notes));
    appendLine(text, keys[Guid] + u'=' + entry.GUID);
    appendLine(text, keys[StartMode] + u'=' + QString::number(entry.StartMode));
    if (entry.RunAsAdmin)
        appendLine(text, keys[UseRunAs] + QLatin1String("=-1"));
    if (entry.RunAsAny)
        appendLine(text, keys[RunAsAny] + QLatin1String("=-1"));
    if (entry.Disable32BitRedir)
        appendLine(text, keys[Disable32BitRedir] + QLatin1String("=-1"));
    if (entry.UseCount > 0)
        appendLine(text, keys[UseCount] + u'=' + QString::number(entry.UseCount));
}

QString nativePath(const QString &filename)
{
    return QDir::toNativeSeparators(filename);
}

}  // namespace

LibraryFile::DiskRead LibraryFile::readFromDisk(const QString &filename, QByteArray &bytes,
                                                QString &errorMessage)
{
    bytes.clear();
    const QFileInfo info(filename);
    if (!info.exists())
        return DiskRead::Missing;
    const QString tooLarge =
        QStringLiteral("The file \"%1\" is larger than %2 MB.").arg(nativePath(filename)).arg(kMaxFileBytes >> 20);
    if (!info.isFile()) {
        errorMessage = QStringLiteral("\"%1\" is not a regular file.").arg(nativePath(filename));
        return DiskRead::Failed;
    }
    if (info.size() > kMaxFileBytes) {
        errorMessage = tooLarge;
        return DiskRead::Failed;
    }
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        errorMessage = QStringLiteral("Cannot open file \"%1\". %2").arg(nativePath(filename), file.errorString());
        return DiskRead::Failed;
    }
    bytes.reserve(info.size());
    while (true) {
        const QByteArray chunk = file.read(kReadChunkBytes);
        if (file.error() != QFileDevice::NoError) {
            errorMessage =
                QStringLiteral("Cannot read file \"%1\". %2").arg(nativePath(filename), file.errorString());
            return DiskRead::Failed;
        }
        if (chunk.isEmpty())
            return DiskRead::Read;
        bytes += chunk;
        if (bytes.size() > kMaxFileBytes) {
            bytes.clear();
            errorMessage = tooLarge;
            return DiskRead::Failed;
        }
    }
}

LibraryFile::ReadResult LibraryFile::readFile(const QString &filename)
{
    QByteArray bytes;
    QString errorMessage;
    switch (readFromDisk(filename, bytes, errorMessage)) {
    case DiskRead::Missing:
        return {};
    case DiskRead::Failed:
        return {{}, false, errorMessage};
    case DiskRead::Read:
        break;
    }
    return readBytes(bytes);
}

LibraryFile::ReadResult LibraryFile::readBytes(const QByteArray &bytes)
{
    const TextCodec::Decoded decoded = TextCodec::decode(bytes, TextCodec::NoMarkRule::Utf8ElseAnsi);
    ReadResult result;
    result.entries = entriesFromIni(IniFile::parse(decoded.text));
    if (!decoded.ok) {
        result.ok = false;
        result.errorMessage = decoded.errorMessage;
    }
    return result;
}

QList<TMagicWord> LibraryFile::entriesFromIni(const IniFile &ini)
{
    QList<TMagicWord> entries;
    entries.reserve(ini.sections().size());
    for (const IniFile::Section &section : ini.sections()) {
        TMagicWord entry = entryOfSection(section);
        if (!isBlank(entry.ExeName))
            entries.append(std::move(entry));
    }
    return entries;
}

QString LibraryFile::toText(const QList<TMagicWord> &entries)
{
    QString text;
    text.reserve(entries.size() * 128);
    // Names already written without a suffix, as the reader compares them: a
    // second section under any of them would be merged into the first on
    // reading, mixing two entries into one.
    QSet<QString> writtenNames;
    writtenNames.reserve(entries.size());
    int dupeCounter = 0;
    for (const TMagicWord &entry : entries) {
        if (isBlank(entry.MagicWord))
            continue;
        QString name = entry.MagicWord;
        const QString nameKey = IniFile::sectionKey(IniFile::singleLine(name));
        if (writtenNames.contains(nameKey))
            name += u',' + QString::number(++dupeCounter) + kDupeSuffix;
        else
            writtenNames.insert(nameKey);
        appendSection(text, name, entry);
    }
    return text;
}

QByteArray LibraryFile::encode(const QList<TMagicWord> &entries, bool bUTF8)
{
    const QString text = toText(entries);
    return bUTF8 ? TextCodec::encodeUtf8WithMark(text) : TextCodec::encodeAnsi(text);
}

void LibraryFile::writeFile(const QString &filename, const QByteArray &bytes)
{
    // Unbuffered, and every chunk checked: a buffered QSaveFile that fails
    // part-way (disk full, file-size limit) drops the error in its flush and
    // commits the truncated file over the old one.
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw LibraryWriteError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(filename), file.errorString()));
    }
    const auto writeFailed = [&] {
        return LibraryWriteError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(nativePath(filename), file.errorString()));
    };
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            throw writeFailed();
        written += count;
    }
    if (!file.commit())
        throw writeFailed();
}

QString LibraryFile::loadFailureMessage(const QString &errorMessage)
{
    return QStringLiteral("Vornadel Bug Found. Please report to ") + kMaintainerAddress + QStringLiteral("\r\r") +
           errorMessage;
}

TMagicWord LibraryFile::defaultLibraryEntry()
{
    return NewMagicWord(QStringLiteral("shutdown"), QStringLiteral("@shutdown@"), QString(), QString(),
                        QStringLiteral("Shutdown Windows"), 5);
}
