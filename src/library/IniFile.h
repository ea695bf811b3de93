#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The INI reader and writer shared by the library file, exchange files, the
// settings file and the per-user store.
//
// Reading (parse):
//  - lines split at CR LF, CR or LF, each trimmed of characters up to U+0020;
//  - empty lines and lines starting with ";" are ignored, as are lines before
//    the first section;
//  - "[name]" opens a section (name trimmed); names compare case-insensitively
//    and a repeated header continues the earlier section, listed once at its
//    first position;
//  - "key=value" splits at the first "="; the key loses trailing, the value
//    leading white space; a line without "=" is a key without a value, which
//    makes the key read as missing where it is the last occurrence;
//  - keys compare case-insensitively; the last occurrence wins.
//
// Writing keeps the file's own order: setValue() replaces a key in place (its
// last occurrence), appends a missing key at the end of its section and a
// missing section at the end of the file. Unknown sections and keys survive.
//
// Keys and section names should not contain line breaks, and keys should not
// contain "=" or begin with ";" or "[": the text form cannot hold them. When
// writing, a line break inside a name or value becomes a blank so that it can
// never open a line of its own (a forged key or section).
//
// Lookups are linear in the size of the file overall, also for files that
// repeat one section thousands of times.
//
// Not thread-safe, not even for const calls (lookups fill a cache); an
// instance belongs to one thread at a time.
class IniFile {
public:
    struct Entry {
        QString key;
        std::optional<QString> value;  // nullopt: a line without "="
    };
    struct Section {
        QString name;  // as first written
        QList<Entry> entries;
    };

    IniFile() = default;

    // Parses decoded text by the reading rules; never fails.
    static IniFile parse(const QString &text);

    // The lines of decoded text as the reading rules see them, before any
    // merging: each section header (its name trimmed) and each key line inside
    // a section. Views point into the scanned text. For readers that keep only
    // a few keys of large files.
    class LineVisitor {
    public:
        virtual ~LineVisitor() = default;
        virtual void section(QStringView name) = 0;
        // value: nullopt for a line without "=".
        virtual void entry(QStringView key, std::optional<QStringView> value) = 0;
    };
    static void scan(QStringView text, LineVisitor &visitor);

    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    // Keys of a section in order, each once (the spelling of its last occurrence).
    QStringList keys(const QString &section) const;

    // The value of the last occurrence; nullopt when the key or section is
    // missing or the last occurrence has no "=".
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal with optional sign, or hexadecimal with "0x"/"0X" or "$";
    // anything else (or out of the 32-bit range) gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    std::uint32_t readUnsigned(const QString &section, const QString &key, std::uint32_t defaultValue) const;
    // An integer read with default 0 or 1; true when non-zero.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // The rules of readInteger and readBool applied to a value already at hand
    // (nullopt reads as missing).
    static int toInteger(std::optional<QStringView> text, int defaultValue);
    static bool toBool(std::optional<QStringView> text, bool defaultValue);

    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes every occurrence of the key; false when there was none.
    bool removeKey(const QString &section, const QString &key);
    void ensureSection(const QString &section);

    // Each section as its header, its key lines and one empty line; lines end
    // with CR LF.
    QString toText() const;

    const QList<Section> &sections() const { return m_sections; }

    // The text with each CR and LF replaced by a blank, for writers of INI text.
    static QString singleLine(const QString &text);

    // The form under which the reader compares section names: trimmed of
    // characters up to U+0020 and case-folded. Two names with the same key
    // read back as one section.
    static QString sectionKey(QStringView name);

private:
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    qsizetype sectionIndex(QStringView name) const;
    qsizetype appendSection(const QString &name);
    // Index in the section's entries of the key's last occurrence, or -1.
    qsizetype lastEntryIndex(qsizetype section, QStringView key) const;
    void forgetKeyIndex(qsizetype section);

    QList<Section> m_sections;
    // Section key (sectionKey) -> index in m_sections.
    QHash<QString, qsizetype> m_sectionIndex;
    // For large sections only: case-folded key -> index of its last occurrence,
    // built on first lookup and dropped when the section changes.
    mutable QHash<qsizetype, QHash<QString, qsizetype>> m_keyIndex;
};

// Parses an integer by the reading rules; nullopt when it is not one.
std::optional<qint64> parseIniInteger(const QString &text);
std::optional<qint64> parseIniInteger(QStringView text);
