#include "input/LineEditing.h"

#include <climits>

namespace LineEditing {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr int kMaxCodeDigits = 6;
constexpr char32_t kLowestConvertedCode = 33;  // codes up to 32 are spaces and controls

const QChar kQuote = u'"';

bool stopsWordLeft(QChar c)
{
    return c == u'/' || c == u' ' || c == u'\\';
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Spaces separate words only from this 0-based index on: just before the
// last occurrence of `c`; a character absent from the line sets no limit.
int spaceLimitFor(const QString &text, QChar c)
{
    const qsizetype last = text.lastIndexOf(c);
    return last < 0 ? INT_MIN : int(last) - 1;
}

QString characterFor(char32_t code)
{
    if (!QChar::requiresSurrogates(code))
        return QString(QChar(char16_t(code)));  // lone surrogate codes too, as typed
    const QChar pair[] = {QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code))};
    return QString(pair, 2);
}

// Replaces `length` characters at `start` and puts the caret after the new text.
void replaceRange(CommandBoxText &line, int start, int length, const QString &replacement)
{
    QString text = line.text();
    text.replace(start, length, replacement);
    line.setText(text);
    line.setSelStart(start + int(replacement.size()));
}

bool needsQuotes(const QString &word)
{
    for (const QChar c : word) {
        if (c == u' ' || c == kQuote || c.unicode() < 0x20)
            return true;
    }
    return false;
}

}  // namespace

void wordLeft(CommandBoxText &line, bool selectToEnd)
{
    if (line.isEmpty())
        return;
    const QString &text = line.text();
    int i = line.selStart() - 1;
    while (i > 0 && !stopsWordLeft(text.at(i - 1)))
        --i;
    if (selectToEnd)
        line.setSelection(i, CommandBoxText::kSelectToEnd);
    else
        line.setSelStart(i);
}

void wordRight(CommandBoxText &line, bool extend, bool selectToEnd)
{
    if (line.isEmpty())
        return;
    const QString &text = line.text();
    const int length = int(text.size());
    const int slashLimit = spaceLimitFor(text, u'/');
    const int backslashLimit = spaceLimitFor(text, u'\\');
    auto isSeparator = [&](int index) {
        const QChar c = text.at(index);
        if (c == u'/' || c == u'\\')
            return true;
        return c == u' ' && index >= slashLimit && index >= backslashLimit;
    };

    // d counts characters from 1: character d is text[d - 1], and position d
    // is just after it.
    int d = (extend ? line.selStart() + line.selLength() : line.selStart()) + 1;
    while (d < length && !isSeparator(d - 1))
        ++d;
    while (d < length && text.at(d) == text.at(d - 1))
        ++d;

    if (extend)
        line.setSelLength(d - line.selStart());
    else if (selectToEnd)
        line.setSelection(d, CommandBoxText::kSelectToEnd);
    else
        line.setSelStart(d);
}

QStringList splitWords(const QString &text)
{
    QStringList words;
    QString word;
    QChar quote;  // the open quote, or null outside quotes
    bool wordStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c != quote)
                word += c;
            else if (i + 1 < text.size() && text.at(i + 1) == quote)
                word += text.at(++i);  // a doubled quote stands for one
            else
                quote = QChar();
            continue;
        }
        if (c == u' ') {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
            wordStarted = false;
            continue;
        }
        // Only a quote that opens a word groups; an apostrophe inside a word is text.
        if (!wordStarted && (c == kQuote || c == u'\''))
            quote = c;
        else
            word += c;
        wordStarted = true;
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

QString joinWords(const QStringList &words)
{
    QStringList written;
    written.reserve(words.size());
    for (const QString &word : words) {
        if (needsQuotes(word))
            written.append(kQuote + QString(word).replace(kQuote, QStringLiteral("\"\"")) + kQuote);
        else
            written.append(word);
    }
    return written.join(u' ');
}

void swapWords(CommandBoxText &line)
{
    QStringList words = splitWords(line.text());
    if (words.size() < 2)
        return;
    words.swapItemsAt(words.size() - 2, words.size() - 1);
    line.setTextCaretAtEnd(joinWords(words));
}

void codeToggle(CommandBoxText &line)
{
    const int caret = line.selStart();
    if (caret == 0)
        return;
    const QString &text = line.text();

    int digits = 0;
    while (digits < kMaxCodeDigits && caret - digits - 1 >= 0 && isHexDigit(text.at(caret - digits - 1)))
        ++digits;
    for (; digits > 0; --digits) {
        const char32_t code = text.mid(caret - digits, digits).toUInt(nullptr, 16);
        if (code > kLastCodePoint)
            continue;  // too long for a code: try fewer digits
        if (code >= kLowestConvertedCode) {
            replaceRange(line, caret - digits, digits, characterFor(code));
            return;
        }
        break;
    }

    int start = caret - 1;
    char32_t code = text.at(start).unicode();
    if (text.at(start).isLowSurrogate() && start > 0 && text.at(start - 1).isHighSurrogate()) {
        --start;
        code = QChar::surrogateToUcs4(text.at(start), text.at(start + 1));
    }
    const QString hex = QString::number(code, 16).toUpper().rightJustified(4, u'0');
    replaceRange(line, start, caret - start, hex);
}

QString pastedLine(const QString &clipboardText, const QStringList &files)
{
    QString line = (clipboardText + quotedPaths(files)).trimmed();
    if (line.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
        || line.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        // A web address broken over lines is joined back together.
        line.remove(u'\t');
        line.remove(u' ');
        line.remove(u'\r');
    } else {
        line.replace(u'\r', u' ');
    }
    line.remove(u'\n');
    return line;
}

QString quotedPaths(const QStringList &paths)
{
    QString quoted;
    for (const QString &path : paths)
        quoted += kQuote + path + kQuote + u' ';
    return quoted;
}

}  // namespace LineEditing
