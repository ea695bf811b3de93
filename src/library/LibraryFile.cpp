/*
 * Reads and writes the library text: readFromDisk fetches bytes under a size limit, the text is
 * decoded and scanned line by line by a collector that keeps only the library keys of each
 * section, and each section with a non-blank Filename becomes an entry. Writing builds the text
 * section by section, quoting text values, leaving out empty or default ones and giving repeated
 * names a numbered suffix that the reader strips again. The encoded bytes replace the file
 * atomically, and a failure is thrown as LibraryWriteError.
 */
#include "library/LibraryFile.h"

#include "library/IniFile.h"
#include "library/IniQuoting.h"
#include "library/LibraryWriteError.h"
#include "platform/AtomicFileWriter.h"
#include "text/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstdio>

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

// Maps a key to its Field, ignoring case, or gives -1 for a key the library does not use, which
// the collector then skips; the size test rejects most keys before the compare.
int fieldOf(QStringView key)
{
    const auto &keys = fieldKeys();
    for (int field = 0; field < FieldCount; ++field) {
        if (keys[field].size() == key.size() && keys[field].compare(key, Qt::CaseInsensitive) == 0)
            return field;
    }
    return -1;
}

// Blank as the file's trimming rule sees it: nothing above U+0020.
bool isBlank(QStringView text)
{
    for (QChar ch : text) {
        if (ch.unicode() > 0x20)
            return false;
    }
    return true;
}

// Recovers the MagicWord from a section name, always in lower case; a name ending in the dupe
// suffix is cut at its last comma, so "Calc,2_@@DUPE" gives "calc", and without a comma the result
// is empty.
QString magicWordOfSection(const QString &sectionName)
{
    QString name = sectionName.toLower();
    if (name.endsWith(kDupeSuffixLower)) {
        const qsizetype comma = name.lastIndexOf(u',');
        name = comma < 0 ? QString() : name.left(comma);
    }
    return name;
}

// The last value of each library key in one section (merged over repeated
// headers), as views into the decoded text.
struct SectionValues {
    QString name;  // as first written
    std::array<std::optional<QStringView>, FieldCount> values{};
};

// Keeps only what a library entry needs of each section, so that a large file
// is not first held as a complete INI structure.
class SectionCollector : public IniFile::LineVisitor {
public:
    explicit SectionCollector(qsizetype expectedSections)
    {
        m_sections.reserve(expectedSections);
        m_indexByKey.reserve(expectedSections);
    }

    void section(QStringView view) override
    {
        QString name = view.toString();
        // One hash lookup per header: operator[] adds a missing key.
        const qsizetype knownSections = m_indexByKey.size();
        qsizetype &index = m_indexByKey[name.toCaseFolded()];
        // A size change after operator[] means the name was new: it gets a fresh SectionValues at
        // the end, which keeps the order of first appearance, and the slot stores its index.
        // Otherwise the header continues the earlier section.
        if (m_indexByKey.size() != knownSections) {
            m_sections.append(SectionValues{std::move(name), {}});
            index = m_sections.size() - 1;
        }
        m_current = index;
    }

    // Overwrites, so the last line of a key wins and a later line without "=" clears the value
    // again; key lines only come inside a section, so m_current is set by then.
    void entry(QStringView key, std::optional<QStringView> value) override
    {
        const int field = fieldOf(key);
        if (field >= 0)
            m_sections[m_current].values[field] = value;
    }

    const QList<SectionValues> &sections() const { return m_sections; }

private:
    QList<SectionValues> m_sections;
    QHash<QString, qsizetype> m_indexByKey;
    qsizetype m_current = -1;
};

// Entries whose Filename is blank are dropped (nullopt).
std::optional<TMagicWord> entryOfSection(const SectionValues &section)
{
    auto text = [&section](Field field) { return section.values[field].value_or(QStringView()); };
    // Unquoting comes before the blank test, so a quoted blank such as "  " is dropped too; only
    // Filename decides whether the section is kept.
    const QStringView exeName = UnquoteIniValue(text(Filename));
    if (isBlank(exeName))
        return std::nullopt;

    TMagicWord entry;
    entry.MagicWord = magicWordOfSection(section.name);
    entry.ExeName = exeName.toString();
    entry.Path = UnquoteIniValue(text(Path)).toString();
    entry.Params = UnquoteIniValue(text(Params)).toString();
    entry.Notes = UnquoteIniValue(text(Notes)).toString();
    // GUID is taken as written, without unquoting, and cut to 64 characters.
    entry.GUID = text(Guid).left(64).toString();
    // Absent or unparsable values fall back to StartMode 1, UseCount 0 and false flags, the same
    // as a new entry's defaults.
    entry.StartMode = IniFile::toInteger(section.values[StartMode], 1);
    entry.RunAsAdmin = IniFile::toBool(section.values[UseRunAs], false);
    entry.RunAsAny = IniFile::toBool(section.values[RunAsAny], false);
    entry.Disable32BitRedir = IniFile::toBool(section.values[Disable32BitRedir], false);
    entry.UseCount = IniFile::toInteger(section.values[UseCount], 0);
    return entry;
}

// Appends text with any CR or LF turned into a blank: a line break inside a
// name or value would start a line of its own when the file is read back.
void appendSingleLine(QString &text, const QString &part)
{
    const qsizetype start = text.size();
    text += part;
    QChar *appended = text.data() + start;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (appended[i] == u'\r' || appended[i] == u'\n')
            appended[i] = u' ';
    }
}

void appendNumberLine(QString &text, Field field, qint32 number)
{
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", int(number));
    text += fieldKeys()[field];
    text += u'=';
    text += QLatin1StringView(digits, length);
    text += QLatin1String("\r\n");
}

// The quotes keep leading and trailing blanks of the value, which the reader would otherwise trim,
// and the reader's unquoting removes exactly this pair: a value already in quotes gets a second
// pair and reads back with its own quotes.
void appendKeyLine(QString &text, Field field, const QString &value, bool quote)
{
    text += fieldKeys()[field];
    text += u'=';
    if (quote)
        text += u'"';
    appendSingleLine(text, value);
    if (quote)
        text += u'"';
    text += QLatin1String("\r\n");
}

// A set flag is written as -1, which toBool reads as true because it is non-zero; a clear flag
// writes no line and reads back as the default false.
void appendFlagLine(QString &text, Field field, bool set)
{
    if (!set)
        return;
    text += fieldKeys()[field];
    text += QLatin1String("=-1\r\n");
}

// Filename, GUID and StartMode are always written; empty texts, clear flags and a UseCount not
// above zero are left out, and the reader supplies its defaults for them.
void appendSection(QString &text, const QString &name, const QString &suffix, const TMagicWord &entry)
{
    text += u'[';
    appendSingleLine(text, name);
    text += suffix;
    text += QLatin1String("]\r\n");
    appendKeyLine(text, Filename, entry.ExeName, true);
    if (!entry.Path.isEmpty())
        appendKeyLine(text, Path, entry.Path, true);
    if (!entry.Params.isEmpty())
        appendKeyLine(text, Params, entry.Params, true);
    if (!entry.Notes.isEmpty())
        appendKeyLine(text, Notes, entry.Notes, true);
    appendKeyLine(text, Guid, entry.GUID, false);
    appendNumberLine(text, StartMode, entry.StartMode);
    appendFlagLine(text, UseRunAs, entry.RunAsAdmin);
    appendFlagLine(text, RunAsAny, entry.RunAsAny);
    appendFlagLine(text, Disable32BitRedir, entry.Disable32BitRedir);
    if (entry.UseCount > 0)
        appendNumberLine(text, UseCount, entry.UseCount);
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
    // Directories, FIFOs and devices are refused here, so the read loop below cannot wait on a
    // pipe or run without end.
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
        // The error is checked before the empty-chunk test, so a failed read is not taken for the
        // end of the file.
        if (file.error() != QFileDevice::NoError) {
            errorMessage =
                QStringLiteral("Cannot read file \"%1\". %2").arg(nativePath(filename), file.errorString());
            return DiskRead::Failed;
        }
        if (chunk.isEmpty())
            return DiskRead::Read;
        bytes += chunk;
        // Checked again while reading, because the file can grow after it was measured.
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
    // Entries are taken from the decoded text whatever decoded.ok says; a decoding problem only
    // marks the result and passes its message on.
    const TextCodec::Decoded decoded = TextCodec::decode(bytes, TextCodec::NoMarkRule::Utf8ElseAnsi);
    ReadResult result;
    result.entries = entriesFromText(decoded.text);
    if (!decoded.ok) {
        result.ok = false;
        result.errorMessage = decoded.errorMessage;
    }
    return result;
}

QList<TMagicWord> LibraryFile::entriesFromText(const QString &text)
{
    // Every section starts with "[", which bounds their number.
    SectionCollector collector(std::min<qsizetype>(QStringView(text).count(u'['), qsizetype(1) << 20));
    IniFile::scan(text, collector);
    QList<TMagicWord> entries;
    entries.reserve(collector.sections().size());
    for (const SectionValues &section : collector.sections()) {
        if (std::optional<TMagicWord> entry = entryOfSection(section))
            entries.append(std::move(*entry));
    }
    return entries;
}

QString LibraryFile::toText(const QList<TMagicWord> &entries)
{
    QString text;
    text.reserve(entries.size() * 96);
    // Names already written without a suffix, as the reader compares them: a
    // second section under any of them would be merged into the first on
    // reading, mixing two entries into one.
    QSet<QString> writtenNames;
    writtenNames.reserve(entries.size());
    QString previousName;
    int dupeCounter = 0;
    for (const TMagicWord &entry : entries) {
        // A blank name would give a header whose trimmed name is empty, so such entries are not
        // written.
        if (isBlank(entry.MagicWord))
            continue;
        // The common case, an exact repeat of the name before, needs no lookup.
        bool duplicate = entry.MagicWord == previousName;
        if (!duplicate) {
            // The key goes through singleLine as the written header does, so names that differ
            // only in case, outer blanks or line breaks count as one: "Calc" then "calc " gives
            // [Calc] and [calc ,1_@@DUPE].
            const QString nameKey = IniFile::sectionKey(IniFile::singleLine(entry.MagicWord));
            duplicate = writtenNames.contains(nameKey);
            if (!duplicate) {
                writtenNames.insert(nameKey);
                // previousName only ever holds a name already in writtenNames, so the exact-match
                // shortcut cannot mark a new name as a duplicate.
                previousName = entry.MagicWord;
            }
        }
        // dupeCounter runs over the whole file, so each suffix is distinct: "a", "A", "a" give
        // [a], [A,1_@@DUPE] and [a,2_@@DUPE], and the reader turns each back into "a".
        const QString suffix = duplicate ? u',' + QString::number(++dupeCounter) + kDupeSuffix : QString();
        appendSection(text, entry.MagicWord, suffix, entry);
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
    QString error;
    if (!AtomicFileWriter::write(filename, bytes, &error))
        throw LibraryWriteError(error);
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
