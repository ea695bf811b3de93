// Asc AscW Chr ChrW InStr InStrRev LCase Left Len LTrim Mid Replace Right
// RTrim Space StrComp String StrReverse Trim UCase.
#include "engine/VbConvert.h"
#include "engine/VbError.h"
#include "engine/VbFunctions.h"
#include "engine/VbOperators.h"
#include "text/TextCodec.h"

#include <algorithm>

namespace {

using Arguments = QList<VbValue>;

// Every text function converts its arguments through here, so numbers become text using the call's
// decimal separator.
QString textArgument(const VbValue &value, const VbCallContext &context)
{
    return VbConvert::toText(value, context.decimalSeparator);
}

qint64 wholeArgument(const VbValue &value, const VbCallContext &context)
{
    return VbConvert::toLong(value, context.decimalSeparator);
}

// A count or length argument: Null is an error, a negative one too.
qsizetype countArgument(const VbValue &value, const VbCallContext &context)
{
    const qint64 count = wholeArgument(value, context);
    if (count < 0)
        throw VbError::invalidCall();
    return qsizetype(count);
}

// A 1-based character position.
qsizetype positionArgument(const VbValue &value, const VbCallContext &context)
{
    const qint64 position = wholeArgument(value, context);
    if (position < 1)
        throw VbError::invalidCall();
    return qsizetype(position);
}

// 0 compares binary (letter case counts), 1 as text (ignoring case).
Qt::CaseSensitivity compareArgument(const VbValue &value, const VbCallContext &context)
{
    // Any other value, such as 2 or -1, raises Invalid call rather than falling back to a default.
    switch (wholeArgument(value, context)) {
    case 0: return Qt::CaseSensitive;
    case 1: return Qt::CaseInsensitive;
    default: throw VbError::invalidCall();
    }
}

VbValue lenFunction(const Arguments &arguments, VbCallContext &context)
{
    // Len(Null) is Null. Any other value is measured in UTF-16 units of its text form, so a
    // character outside the Basic Multilingual Plane counts as 2.
    if (arguments[0].isNull())
        return VbValue::null();
    return VbValue::fromLong(textArgument(arguments[0], context).size());
}

VbValue leftFunction(const Arguments &arguments, VbCallContext &context)
{
    // The count is checked before the Null test, so Left(Null, -1) raises an error instead of
    // giving Null.
    const qsizetype count = countArgument(arguments[1], context);
    if (arguments[0].isNull())
        return VbValue::null();
    // QString::left returns the whole text when count exceeds its length, so Left("ab", 5) is
    // "ab".
    return VbValue::fromString(textArgument(arguments[0], context).left(count));
}

VbValue rightFunction(const Arguments &arguments, VbCallContext &context)
{
    const qsizetype count = countArgument(arguments[1], context);
    if (arguments[0].isNull())
        return VbValue::null();
    return VbValue::fromString(textArgument(arguments[0], context).right(count));
}

VbValue midFunction(const Arguments &arguments, VbCallContext &context)
{
    const qsizetype start = positionArgument(arguments[1], context);
    // Without a length argument, -1 tells QString::mid to take everything to the end.
    const qsizetype length = arguments.size() > 2 ? countArgument(arguments[2], context) : -1;
    if (arguments[0].isNull())
        return VbValue::null();
    const QString text = textArgument(arguments[0], context);
    // A start past the end gives empty text; for example, Mid("abc", 5) is "".
    if (start > text.size())
        return VbValue::fromString(QString());
    // The 1-based start becomes 0-based: Mid("abcdef", 2, 3) takes mid(1, 3), giving "bcd".
    return VbValue::fromString(text.mid(start - 1, length));
}

// Instantiated once per case change or blank trimming, so all of them share one Null rule: Null
// in, Null out.
template <QString (*Change)(const QString &)>
VbValue textChange(const Arguments &arguments, VbCallContext &context)
{
    if (arguments[0].isNull())
        return VbValue::null();
    return VbValue::fromString(Change(textArgument(arguments[0], context)));
}

QString upper(const QString &text) { return text.toUpper(); }
QString lower(const QString &text) { return text.toLower(); }

// Only the blank counts as space here, not tabs or line breaks.
QString withoutLeadingBlanks(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char(' '))
        ++first;
    return text.mid(first);
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString withoutBlanks(const QString &text) { return withoutTrailingBlanks(withoutLeadingBlanks(text)); }

// InStr([start,] text, sought[, compare]): a start comes first only when
// three or four arguments are given.
VbValue inStrFunction(const Arguments &arguments, VbCallContext &context)
{
    // With three arguments the first is the start, not the compare mode; compare is read only as
    // the fourth argument.
    const bool hasStart = arguments.size() > 2;
    const qsizetype start = hasStart ? positionArgument(arguments[0], context) : 1;
    const VbValue &text = arguments[hasStart ? 1 : 0];
    const VbValue &sought = arguments[hasStart ? 2 : 1];
    const Qt::CaseSensitivity sensitivity =
        arguments.size() > 3 ? compareArgument(arguments[3], context) : Qt::CaseSensitive;
    // Start and compare are validated before this test, so a bad start raises an error even with
    // Null text.
    if (text.isNull() || sought.isNull())
        return VbValue::null();
    const QString haystack = textArgument(text, context);
    const QString needle = textArgument(sought, context);
    // A start past the end gives 0 before the empty-needle case is reached, so InStr(5, "abc", "")
    // is 0 while InStr(2, "abc", "") is 2.
    if (start > haystack.size())
        return VbValue::fromLong(0);
    if (needle.isEmpty())
        return VbValue::fromLong(start);
    // indexOf is 0-based and gives -1 on no match, so adding 1 yields the 1-based position or 0.
    // For example, InStr(3, "abcabc", "bc") finds index 4 and returns 5.
    return VbValue::fromLong(haystack.indexOf(needle, start - 1, sensitivity) + 1);
}

// InStrRev(text, sought[, start[, compare]]): the last match that ends at or
// before start; start -1 means the end of the text.
VbValue inStrRevFunction(const Arguments &arguments, VbCallContext &context)
{
    qint64 start = arguments.size() > 2 ? wholeArgument(arguments[2], context) : -1;
    // Zero and anything below -1 are rejected before the Null test; -1 is the only negative start
    // allowed.
    if (start == 0 || start < -1)
        throw VbError::invalidCall();
    const Qt::CaseSensitivity sensitivity =
        arguments.size() > 3 ? compareArgument(arguments[3], context) : Qt::CaseSensitive;
    if (arguments[0].isNull() || arguments[1].isNull())
        return VbValue::null();
    const QString haystack = textArgument(arguments[0], context);
    const QString needle = textArgument(arguments[1], context);
    if (start == -1)
        start = haystack.size();
    // Checked before the empty-needle case, so an empty sought string gives 0 past the end and
    // start itself otherwise.
    if (start > haystack.size())
        return VbValue::fromLong(0);
    if (needle.isEmpty())
        return VbValue::fromLong(start);
    // The latest 0-based index where a match can begin and still end at start. For
    // InStrRev("abcabc", "bc", 4) this is 4 - 2 = 2, lastIndexOf finds index 1, and the result is
    // 2.
    const qsizetype lastBegin = qsizetype(start) - needle.size();
    // A needle longer than start cannot fit before it, so there is no match.
    if (lastBegin < 0)
        return VbValue::fromLong(0);
    return VbValue::fromLong(haystack.lastIndexOf(needle, lastBegin, sensitivity) + 1);
}

// Replace(text, find, with[, start[, count[, compare]]]) gives the text from
// start on, with up to count matches replaced (-1: all).
VbValue replaceFunction(const Arguments &arguments, VbCallContext &context)
{
    const qsizetype start = arguments.size() > 3 ? positionArgument(arguments[3], context) : 1;
    const qint64 count = arguments.size() > 4 ? wholeArgument(arguments[4], context) : -1;
    // Only -1 is allowed below zero, and it means every match is replaced.
    if (count < -1)
        throw VbError::invalidCall();
    const Qt::CaseSensitivity sensitivity =
        arguments.size() > 5 ? compareArgument(arguments[5], context) : Qt::CaseSensitive;
    if (arguments[0].isNull())
        return VbValue::null();
    // Characters before start are dropped from the result, so Replace("abcabc", "a", "x", 3) gives
    // "cxbc".
    const QString text = textArgument(arguments[0], context).mid(start - 1);
    const QString find = textArgument(arguments[1], context);
    const QString replacement = textArgument(arguments[2], context);
    // An empty find or a count of 0 returns the tail unchanged, with no replacement made.
    if (find.isEmpty() || count == 0)
        return VbValue::fromString(text);
    QString result;
    qsizetype from = 0;
    qint64 replaced = 0;
    // Each search resumes after the previous match, so matches never overlap: Replace("aaaa",
    // "aa", "b") gives "bb". The loop stops once replaced reaches a positive count.
    for (qsizetype at = text.indexOf(find, 0, sensitivity); at >= 0 && (count < 0 || replaced < count);
         at = text.indexOf(find, from, sensitivity), ++replaced) {
        // The growth is checked before appending, so an oversized result raises the error before
        // the memory is used.
        VbOperators::checkTextLength(result.size() + (at - from) + replacement.size());
        result += QStringView(text).sliced(from, at - from);
        result += replacement;
        from = at + find.size();
    }
    VbOperators::checkTextLength(result.size() + (text.size() - from));
    result += QStringView(text).sliced(from);
    return VbValue::fromString(result);
}

VbValue repeated(qsizetype count, QChar character)
{
    VbOperators::checkTextLength(count);
    return VbValue::fromString(QString(count, character));
}

VbValue spaceFunction(const Arguments &arguments, VbCallContext &context)
{
    return repeated(countArgument(arguments[0], context), QLatin1Char(' '));
}

QChar ansiCharacter(qint64 code)
{
    // The code's low byte becomes a one-byte string decoded by TextCodec::decodeAnsi, and the
    // first character of the decoded text is used.
    return TextCodec::decodeAnsi(QByteArray(1, char(quint8(code)))).at(0);
}

// String(count, character): character is text (its first character) or a
// character code, taken modulo 256.
VbValue stringFunction(const Arguments &arguments, VbCallContext &context)
{
    const qsizetype count = countArgument(arguments[0], context);
    const VbValue &character = arguments[1];
    if (character.isNull())
        return VbValue::null();
    if (character.isString()) {
        // Empty text has no first character and raises an error.
        if (character.text().isEmpty())
            throw VbError::invalidCall();
        return repeated(count, character.text().at(0));
    }
    const qint64 code = wholeArgument(character, context);
    // Negative codes wrap into 0..255: -1 gives 255 through (-1 + 256) % 256, and 321 gives 65.
    return repeated(count, ansiCharacter(((code % 256) + 256) % 256));
}

// Reverses characters, keeping surrogate pairs in order.
VbValue strReverseFunction(const Arguments &arguments, VbCallContext &context)
{
    QString text = textArgument(arguments[0], context);
    // Reversing UTF-16 units turns each surrogate pair into low-then-high order; the loop swaps
    // such neighbours back and skips past the restored pair.
    std::reverse(text.begin(), text.end());
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i + 1].isHighSurrogate()) {
            std::swap(text[i], text[i + 1]);
            ++i;
        }
    }
    return VbValue::fromString(text);
}

QChar firstCharacter(const VbValue &value, const VbCallContext &context)
{
    const QString text = textArgument(value, context);
    if (text.isEmpty())
        throw VbError::invalidCall();
    return text.at(0);
}

// Asc gives the code in the ANSI code page (Windows-1252), "?" for a
// character outside it.
VbValue ascFunction(const Arguments &arguments, VbCallContext &context)
{
    const QByteArray ansi = TextCodec::encodeAnsi(QString(firstCharacter(arguments[0], context)));
    // Only the first encoded byte is read, taken as unsigned so the result is 0..255.
    return VbValue::fromInteger(quint8(ansi.at(0)));
}

VbValue ascWFunction(const Arguments &arguments, VbCallContext &context)
{
    // The first UTF-16 unit is read as signed 16-bit, so codes above 32767 come out negative
    // (U+FFFF gives -1), and a surrogate pair yields its high half.
    return VbValue::fromInteger(qint16(firstCharacter(arguments[0], context).unicode()));
}

VbValue chrFunction(const Arguments &arguments, VbCallContext &context)
{
    const qint64 code = wholeArgument(arguments[0], context);
    if (code < 0 || code > 255)
        throw VbError::invalidCall();
    return VbValue::fromString(QString(ansiCharacter(code)));
}

VbValue chrWFunction(const Arguments &arguments, VbCallContext &context)
{
    const qint64 code = wholeArgument(arguments[0], context);
    // Negative codes down to -32768 are wrapped by adding 65536, so ChrW(-1) is U+FFFF, the
    // inverse of AscW's signed result.
    if (code < -32768 || code > 65535)
        throw VbError::invalidCall();
    return VbValue::fromString(QString(QChar(char16_t(code < 0 ? code + 65536 : code))));
}

VbValue strCompFunction(const Arguments &arguments, VbCallContext &context)
{
    const Qt::CaseSensitivity sensitivity =
        arguments.size() > 2 ? compareArgument(arguments[2], context) : Qt::CaseSensitive;
    if (arguments[0].isNull() || arguments[1].isNull())
        return VbValue::null();
    // QString::compare orders by character code values, not by locale, and ignores case only in
    // text mode.
    const int order = QString::compare(textArgument(arguments[0], context), textArgument(arguments[1], context),
                                       sensitivity);
    // Any negative or positive difference is reduced to -1 or 1.
    return VbValue::fromInteger(order < 0 ? -1 : (order > 0 ? 1 : 0));
}

}  // namespace

// Handlers read arguments by index without bounds checks and rely on the two counts in each row.
// For example, Left reads arguments[1] and is listed as 2, 2.
QList<VbFunction> VbFunctions::textFunctions()
{
    return {
        {"Asc", 1, 1, ascFunction},
        {"AscW", 1, 1, ascWFunction},
        {"Chr", 1, 1, chrFunction},
        {"ChrW", 1, 1, chrWFunction},
        {"InStr", 2, 4, inStrFunction},
        {"InStrRev", 2, 4, inStrRevFunction},
        {"LCase", 1, 1, textChange<lower>},
        {"Left", 2, 2, leftFunction},
        {"Len", 1, 1, lenFunction},
        {"LTrim", 1, 1, textChange<withoutLeadingBlanks>},
        {"Mid", 2, 3, midFunction},
        {"Replace", 3, 6, replaceFunction},
        {"Right", 2, 2, rightFunction},
        {"RTrim", 1, 1, textChange<withoutTrailingBlanks>},
        {"Space", 1, 1, spaceFunction},
        {"StrComp", 2, 3, strCompFunction},
        {"String", 2, 2, stringFunction},
        {"StrReverse", 1, 1, strReverseFunction},
        {"Trim", 1, 1, textChange<withoutBlanks>},
        {"UCase", 1, 1, textChange<upper>},
    };
}
