/*
 * Holds INI text as a list of sections, each an ordered list of key and optional-value entries,
 * beside a hash from case-folded section name to list index. scan splits text into lines and
 * reports headers and entries to a LineVisitor. parse builds the structure from it, merging
 * repeated headers and sharing copies of repeated short texts. Lookups ignore case and take the
 * last entry of a key, with a per-section key hash built lazily for large sections. setValue keeps
 * that hash current and removeKey drops it. toText writes everything back with CRLF line ends.
 */
#include "library/IniFile.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Sections up to this size are searched from the end; larger ones get a hash,
// so that a file repeating one section thousands of times stays linear.
constexpr qsizetype kKeyIndexThreshold = 16;

bool isIniBlank(QChar ch)
{
    // Every code unit up to and including space counts as blank, so tabs and other control
    // characters are trimmed as well.
    return ch.unicode() <= 0x20;
}

QStringView trimmedLeft(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isIniBlank(text[start]))
        ++start;
    return text.sliced(start);
}

QStringView trimmedRight(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && isIniBlank(text[end - 1]))
        --end;
    return text.first(end);
}

QStringView trimmedIni(QStringView text)
{
    return trimmedRight(trimmedLeft(text));
}

QString keyOf(QStringView key)
{
    // Both hashes are keyed by this folded form, so "GUID" and "guid" share one slot.
    return key.toString().toCaseFolded();
}

// Hands out one shared copy of texts that repeat line after line (key names,
// short values such as "1"), so a large file does not hold hundreds of
// thousands of separate copies of "GUID" and "StartMode".
class RecentTexts {
public:
    QString get(QStringView text)
    {
        // Slots never filled are null and never match. A hit returns the stored QString, whose
        // data is then shared rather than copied again.
        for (const QString &known : m_texts) {
            if (known.size() == text.size() && !known.isNull() && QStringView(known) == text)
                return known;
        }
        QString copy = text.toString();
        // The slots form a ring: the thirteenth distinct text overwrites the first one stored.
        m_texts[m_next] = copy;
        m_next = (m_next + 1) % m_texts.size();
        return copy;
    }

private:
    std::array<QString, 12> m_texts;
    std::size_t m_next = 0;
};

constexpr qsizetype kSharedValueMaxLength = 3;
// This caps the reservation in parse, where the count of '[' may be large and also counts brackets
// inside values.
constexpr qsizetype kMaxReservedSections = qsizetype(1) << 20;

int hexDigitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<qint64> parseDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    // The magnitude stays below 2^63 so that a sign can still be applied.
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (QChar ch : digits) {
        const int digit = hexDigitValue(ch);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // The check comes before multiplying. In base 10, magnitude 922337203685477580 may take
        // digit 7, giving 2^63 - 1, but digit 8 exceeds (limit - 8) / 10 and fails. For that
        // reason -9223372036854775808 cannot be read either.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    return qint64(magnitude);
}

}  // namespace

std::optional<qint64> parseIniInteger(const QString &text)
{
    return parseIniInteger(QStringView(text));
}

std::optional<qint64> parseIniInteger(QStringView text)
{
    // One optional sign, then "$" or "0x" (any case) for hex, else decimal: "-$1F" is -31, "0X10"
    // is 16 and "+7" is 7. Nothing is trimmed here, so " 5", "" or a lone "-" gives no value.
    QStringView rest = text;
    bool negative = false;
    if (rest.startsWith(u'-') || rest.startsWith(u'+')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    std::optional<qint64> magnitude;
    if (rest.startsWith(u'$'))
        magnitude = parseDigits(rest.sliced(1), 16);
    else if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        magnitude = parseDigits(rest.sliced(2), 16);
    else
        magnitude = parseDigits(rest, 10);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

// A line break inside a name or value would start a line of its own when the
// file is read back.
QString IniFile::singleLine(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString line = text;
    // Each CR and each LF becomes one space, so a CRLF pair becomes two spaces.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

QString IniFile::sectionKey(QStringView name)
{
    // Names are trimmed and folded, so headers "[ Foo ]" and "[foo]" find the same section.
    return keyOf(trimmedIni(name));
}

void IniFile::scan(QStringView text, LineVisitor &visitor)
{
    bool inSection = false;
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype end = pos;
        // A line ends at CR or LF. A CR directly followed by LF counts as one break, while LF
        // followed by CR gives an empty line, which is skipped.
        while (end < size && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        const QStringView line = trimmedIni(QStringView(data + pos, end - pos));
        pos = end + 1;
        if (end < size && data[end] == u'\r' && pos < size && data[pos] == u'\n')
            ++pos;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // "[]" is a header with an empty name. A lone "[" is not a header and falls through to the
        // entry test.
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            visitor.section(trimmedIni(line.sliced(1, line.size() - 2)));
            inSection = true;
            continue;
        }
        // Lines before the first header are dropped. This also keeps Builder's m_current pointing
        // at a real section before any entry arrives.
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // A line without '=' becomes a key with no value, unlike "key=", whose value is empty.
        // toText writes each back the way it came.
        if (equals < 0)
            visitor.entry(line, std::nullopt);
        else
            visitor.entry(trimmedRight(line.first(equals)), trimmedLeft(line.sliced(equals + 1)));
    }
}

IniFile IniFile::parse(const QString &text)
{
    class Builder : public LineVisitor {
    public:
        explicit Builder(IniFile &ini) : m_ini(ini) {}

        void section(QStringView view) override
        {
            QString name = view.toString();
            // One hash lookup per header: operator[] adds a missing key. The
            // name is trimmed already; folding shares it when nothing changes.
            const qsizetype knownSections = m_ini.m_sectionIndex.size();
            // operator[] adds a missing key with value 0, and the change in size tells a new
            // section from a repeat. A repeated header such as [a] after [A] appends to the
            // earlier section, which keeps its first spelling.
            qsizetype &index = m_ini.m_sectionIndex[name.toCaseFolded()];
            if (m_ini.m_sectionIndex.size() != knownSections) {
                m_ini.m_sections.append(Section{std::move(name), {}});
                index = m_ini.m_sections.size() - 1;
            }
            m_current = index;
        }

        void entry(QStringView key, std::optional<QStringView> value) override
        {
            Entry entry;
            entry.key = m_keys.get(key);
            if (value)
                entry.value = value->size() <= kSharedValueMaxLength ? m_shortValues.get(*value) : value->toString();
            m_ini.m_sections[m_current].entries.append(std::move(entry));
        }

    private:
        IniFile &m_ini;
        qsizetype m_current = -1;
        RecentTexts m_keys;
        RecentTexts m_shortValues;
    };

    IniFile ini;
    // Counting '[' gives an upper bound on the number of headers, enough to reserve once for both
    // lists.
    const qsizetype headerCount = std::min(QStringView(text).count(u'['), kMaxReservedSections);
    ini.m_sections.reserve(headerCount);
    ini.m_sectionIndex.reserve(headerCount);
    Builder builder(ini);
    scan(text, builder);
    return ini;
}

qsizetype IniFile::sectionIndex(QStringView name) const
{
    return m_sectionIndex.value(sectionKey(name), -1);
}

qsizetype IniFile::appendSection(const QString &name)
{
    m_sections.append(Section{name, {}});
    const qsizetype index = m_sections.size() - 1;
    // There is no duplicate test here: setValue and ensureSection call this only after
    // sectionIndex found nothing.
    m_sectionIndex.insert(sectionKey(name), index);
    return index;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    const qsizetype index = sectionIndex(name);
    // The pointer refers into m_sections and may dangle once appendSection grows the list.
    return index < 0 ? nullptr : &m_sections[index];
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const qsizetype index = sectionIndex(name);
    return index < 0 ? nullptr : &m_sections[index];
}

qsizetype IniFile::lastEntryIndex(qsizetype section, QStringView key) const
{
    const QList<Entry> &entries = m_sections[section].entries;
    // Small sections are scanned from the end, so of duplicate keys the last one is found.
    if (entries.size() <= kKeyIndexThreshold) {
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            if (QStringView(entries[i].key).compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    auto cached = m_keyIndex.find(section);
    if (cached == m_keyIndex.end()) {
        // Inserting in ascending order lets a later duplicate overwrite an earlier one, so the
        // hash also yields the last index: entries X=1, x=2 give index 1. The hash stays cached
        // for the section until forgetKeyIndex drops it, which removal needs because it shifts
        // positions.
        QHash<QString, qsizetype> index;
        index.reserve(entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            index.insert(keyOf(entries[i].key), i);
        cached = m_keyIndex.insert(section, std::move(index));
    }
    return cached->value(keyOf(key), -1);
}

void IniFile::forgetKeyIndex(qsizetype section)
{
    m_keyIndex.remove(section);
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    names.reserve(m_sections.size());
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return sectionIndex(section) >= 0;
}

QStringList IniFile::keys(const QString &section) const
{
    const Section *found = findSection(section);
    if (!found)
        return {};
    // Each key appears once, at its first position, spelled as its last occurrence: Mode, Size,
    // MODE gives MODE, Size.
    QStringList result;
    QHash<QString, qsizetype> positionByKey;
    for (const Entry &entry : found->entries) {
        const QString key = keyOf(entry.key);
        const auto position = positionByKey.constFind(key);
        if (position == positionByKey.cend()) {
            positionByKey.insert(key, result.size());
            result.append(entry.key);
        } else {
            result[*position] = entry.key;
        }
    }
    return result;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype sectionAt = sectionIndex(section);
    if (sectionAt < 0)
        return std::nullopt;
    const qsizetype entryAt = lastEntryIndex(sectionAt, key);
    if (entryAt < 0)
        return std::nullopt;
    // A key written without '=' is found but has no value, so it reads as absent as well.
    return m_sections[sectionAt].entries[entryAt].value;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int IniFile::toInteger(std::optional<QStringView> text, int defaultValue)
{
    if (!text)
        return defaultValue;
    const std::optional<qint64> number = parseIniInteger(*text);
    // A value outside the int range, such as 3000000000, or any text that is not a number gives
    // the default.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return defaultValue;
    return int(*number);
}

bool IniFile::toBool(std::optional<QStringView> text, bool defaultValue)
{
    // Any non-zero integer is true; text that is not a number, such as "yes", keeps the default.
    return toInteger(text, defaultValue ? 1 : 0) != 0;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return toInteger(value(section, key), defaultValue);
}

std::uint32_t IniFile::readUnsigned(const QString &section, const QString &key,
                                    std::uint32_t defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    const std::optional<qint64> number = parseIniInteger(*text);
    // Negative numbers are refused even though they parse; "$FFFFFFFF" gives 4294967295.
    if (!number || *number < 0 || *number > qint64(std::numeric_limits<std::uint32_t>::max()))
        return defaultValue;
    return std::uint32_t(*number);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return toBool(value(section, key), defaultValue);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    qsizetype sectionAt = sectionIndex(section);
    if (sectionAt < 0)
        sectionAt = appendSection(section);
    QList<Entry> &entries = m_sections[sectionAt].entries;
    const qsizetype entryAt = lastEntryIndex(sectionAt, key);
    // Only the last entry of the key changes; earlier duplicates keep their values.
    if (entryAt >= 0) {
        entries[entryAt].value = value;
        return;
    }
    entries.append(Entry{key, value});
    // A cached key hash, if one exists, gets the new position, so it stays in step without a
    // rebuild.
    const auto cached = m_keyIndex.find(sectionAt);
    if (cached != m_keyIndex.end())
        cached->insert(keyOf(key), entries.size() - 1);
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const qsizetype sectionAt = sectionIndex(section);
    if (sectionAt < 0)
        return false;
    const qsizetype removed = m_sections[sectionAt].entries.removeIf([&key](const Entry &entry) {
        return QStringView(entry.key).compare(key, Qt::CaseInsensitive) == 0;
    });
    if (removed > 0)
        forgetKeyIndex(sectionAt);
    return removed > 0;
}

void IniFile::ensureSection(const QString &section)
{
    if (sectionIndex(section) < 0)
        appendSection(section);
}

QString IniFile::toText() const
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    for (const Section &section : m_sections) {
        // Every section is written, even one with no entries, and each ends with a blank line.
        text += u'[' + singleLine(section.name) + u']' + lineEnd;
        for (const Entry &entry : section.entries) {
            text += singleLine(entry.key);
            if (entry.value)
                text += u'=' + singleLine(*entry.value);
            text += lineEnd;
        }
        text += lineEnd;
    }
    return text;
}
