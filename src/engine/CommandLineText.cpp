/*
 * Text rules for the command engine: trimming a line, separating a leading switch character,
 * splitting a line into word and parameters with quote handling, testing for web-address endings
 * and URL-encoding typed input. Nothing is kept between calls; the only outside input is the path
 * probe that SplitCommandLine receives.
 */
#include "engine/CommandLineText.h"

namespace CommandLineText {

namespace {

const QChar kBlank = QLatin1Char(' ');
const QChar kQuote = QLatin1Char('"');

bool isBlankOrControl(QChar c)
{
    // Tabs, newlines and the other C0 controls count as blanks; U+007F and the non-breaking space
    // do not.
    return c.unicode() <= 0x20;
}

// The word of a split that started with a double quote.
Split unquoteWord(QString word, QString params, bool hadBlank)
{
    // Drops the opening quote. A closing quote inside the word ends it and only that quote goes,
    // so "a"b gives ab.
    word.remove(0, 1);
    const qsizetype closing = word.indexOf(kQuote);
    if (closing >= 0) {
        word.remove(closing, 1);
        return {word, params};
    }
    // With no closing quote in the word, the word resumes across the blank up to the first quote
    // in params.
    const qsizetype quoteInParams = params.indexOf(kQuote);
    if (quoteInParams < 0) {
        // An unclosed quote takes the rest of the line; a line without any
        // blank has no rest to join.
        if (hadBlank)
            word += kBlank + params;
        return {word, QString()};
    }
    // For "a b" c: word is a and params is b" c; the quote sits at 1, so the word becomes a b and
    // params becomes mid(3), which is c. For "a b" alone, mid past the end gives empty params.
    word += kBlank + params.left(quoteInParams);
    // The closing quote and the character after it (normally a blank) go.
    params = params.mid(quoteInParams + 2);
    return {word, params};
}

}  // namespace

QString TrimLine(const QString &line)
{
    qsizetype first = 0;
    qsizetype last = line.size() - 1;
    // For an all-blank line, first passes last and the result is empty.
    while (first <= last && isBlankOrControl(line.at(first)))
        ++first;
    while (last >= first && isBlankOrControl(line.at(last)))
        --last;
    return line.mid(first, last - first + 1);
}

QString SeparateLeadingSwitch(const QString &line)
{
    if (line.isEmpty())
        return line;
    const QChar first = line.at(0);
    if (first != QLatin1Char('-') && first != QLatin1Char('?'))
        return line;
    // For example, "-x" becomes "- x", "?" becomes "? ", and "- x" is left as it is.
    if (line.size() == 1 || line.at(1) != kBlank)
        return QString(line).insert(1, kBlank);
    return line;
}

Split SplitCommandLine(const QString &line, const PathProbe &namesExistingPath)
{
    // When a probe is given, it sees the whole line first, so a path with blanks that exists is
    // never split.
    if (namesExistingPath && namesExistingPath(line))
        return {line, QString()};
    const qsizetype blank = line.indexOf(kBlank);
    const QString word = blank < 0 ? line : line.left(blank);
    const QString params = blank < 0 ? QString() : line.mid(blank + 1);
    // Only a quote at the start of the word triggers unquoting; the third argument says whether
    // there were parameters to rejoin.
    if (word.startsWith(kQuote))
        return unquoteWord(word, params, blank >= 0);
    return {word, params};
}

bool LooksLikeURL(const QString &line, const QStringList &urlExtensions)
{
    for (const QString &extension : urlExtensions) {
        // An empty entry would make every line an address.
        if (!extension.isEmpty() && line.contains(extension, Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString URLEncodeParam(const QString &text)
{
    static const char kHex[] = "0123456789ABCDEF";
    // The UTF-8 bytes are encoded, so one non-ASCII character gives several %XX groups; é gives
    // %C3%A9.
    const QByteArray bytes = text.toUtf8();
    QString encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value == ' ') {
            encoded += QLatin1Char('+');
        } else if (value >= 128 || QByteArrayView("*#%<>+&").contains(byte)) {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(kHex[value >> 4]);
            encoded += QLatin1Char(kHex[value & 0x0F]);
        } else {
            encoded += QLatin1Char(byte);
        }
    }
    return encoded;
}

}  // namespace CommandLineText
