/*
 * Builds FormatSettings from a QLocale or from Key=value text. fromLocale turns Qt's date and time
 * patterns into the Delphi-style language that DateTimeFormatter reads: tokenizeQtPattern splits a
 * pattern into literals, codes and zone markers, dropTimeZones removes the zones, and
 * delphiPatternFromQt writes the codes, turns the separator into "/" or ":" and quotes literal
 * letters. separatorOf and usesAmPm read the same token list. fromKeyValueText applies the lines
 * in order through applyKey and stops at the first bad one.
 */
#include "text/FormatSettings.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

// ---- Qt date/time patterns -> Delphi-style patterns ------------------------

enum class PatternKind { Date, Time };

struct QtToken {
    enum Kind { Literal, Code, Zone } kind;
    QString text;  // the literal character, or the Delphi-style code
};

// Runs are clamped so that no code reaches the formatter's format-expanding forms: "ddddd" becomes
// "dddd". Qt's h and H both give "h"; whether it shows 12-hour time comes from the AMPM code. "y"
// gives "yy", "yyy" and longer "yyyy"; "z" and "zz" give "z".
QString delphiCodeFor(QChar letter, int run, bool &isCode)
{
    isCode = true;
    switch (letter.unicode()) {
    case u'd':
        return QString(std::min(run, 4), u'd');
    case u'M':
        return QString(std::min(run, 4), u'm');
    case u'y':
        return run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case u'h':
    case u'H':
        return QString(std::min(run, 2), u'h');
    case u'm':
        return QString(std::min(run, 2), u'n');  // Delphi's "m" would read as month
    case u's':
        return QString(std::min(run, 2), u's');
    case u'z':
        return run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
    default:
        isCode = false;
        return {};
    }
}

// Splits a Qt pattern into literal characters and codes. Qt quotes literal
// text in single quotes, with '' for a quote character.
QList<QtToken> tokenizeQtPattern(const QString &pattern)
{
    QList<QtToken> tokens;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        // Outside quotes "''" is one quote character. Inside quoted text "''" is also a quote, and
        // an unterminated quote takes the rest of the pattern.
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                tokens.append({QtToken::Literal, QStringLiteral("'")});
                i += 2;
                continue;
            }
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        tokens.append({QtToken::Literal, QStringLiteral("'")});
                        ++i;
                        continue;
                    }
                    break;
                }
                tokens.append({QtToken::Literal, QString(pattern[i])});
            }
            // Steps over the closing quote.
            ++i;
            continue;
        }
        // "a", "A", "ap" and "AP" (in any mix of case) all become one AMPM code.
        if (c == u'A' || c == u'a') {
            i += (i + 1 < pattern.size() && (pattern[i + 1] == u'P' || pattern[i + 1] == u'p')) ? 2 : 1;
            tokens.append({QtToken::Code, QStringLiteral("AMPM")});
            continue;
        }
        qsizetype end = i;
        while (end < pattern.size() && pattern[end] == c)
            ++end;
        const int run = int(end - i);
        // A run of "t" of any length is one zone marker.
        if (c == u't') {
            tokens.append(QtToken{QtToken::Zone, QString()});
            i = end;
            continue;
        }
        bool isCode = false;
        const QString code = delphiCodeFor(c, run, isCode);
        if (isCode) {
            tokens.append({QtToken::Code, code});
            i = end;
        } else {
            // A letter that is no code is emitted alone, so "xx" gives two literal tokens.
            tokens.append({QtToken::Literal, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool isLiteral(const QList<QtToken> &tokens, qsizetype i, QChar c)
{
    return i >= 0 && i < tokens.size() && tokens[i].kind == QtToken::Literal && tokens[i].text == QString(c);
}

bool isBlank(const QList<QtToken> &tokens, qsizetype i)
{
    return i >= 0 && i < tokens.size() && tokens[i].kind == QtToken::Literal && tokens[i].text.at(0).isSpace();
}

// Our formatter has no time-zone code: drop the zone with its brackets and
// the blank that set it apart.
void dropTimeZones(QList<QtToken> &tokens)
{
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != QtToken::Zone)
            continue;
        qsizetype first = i, last = i;
        // Worked through "hh:mm:ss (t)": the brackets are taken, then the blank before them,
        // leaving "hh:mm:ss". For "t hh:mm" the blank after the zone goes instead.
        if (isLiteral(tokens, i - 1, u'(') && isLiteral(tokens, i + 1, u')'))
            --first, ++last;
        if (isBlank(tokens, first - 1))
            --first;
        else if (isBlank(tokens, last + 1))
            ++last;
        tokens.remove(first, last - first + 1);
        // The loop resumes at the token that now sits where the removed span began.
        i = first - 1;
    }
}

// Characters our formatter would read as codes are quoted.
bool needsQuoting(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'/' || u == u':' || u == u'"' ||
           u == u'\'';
}

// Qt "dd.MM.yyyy" with separator "." gives "dd/mm/yyyy"; Qt "d 'de' MMMM" gives d "de" mmmm, with
// neighbouring quotable letters sharing one pair of double quotes.
QString delphiPatternFromQt(const QString &qtPattern, PatternKind kind, QChar separator)
{
    QList<QtToken> tokens = tokenizeQtPattern(qtPattern);
    dropTimeZones(tokens);
    const QChar separatorCode = kind == PatternKind::Date ? QChar(u'/') : QChar(u':');
    QString out;
    bool inQuote = false;
    auto closeQuote = [&] {
        if (inQuote)
            out += u'"';
        inQuote = false;
    };
    for (const QtToken &token : tokens) {
        if (token.kind == QtToken::Code) {
            closeQuote();
            out += token.text;
            continue;
        }
        const QChar c = token.text.at(0);
        // Every literal equal to the separator becomes the code, so "d. MMMM yyyy" with separator
        // "." gives "d/ mmmm yyyy", which writes the separator there as well.
        if (!separator.isNull() && c == separator) {
            closeQuote();
            out += separatorCode;
        } else if (c == u'"') {
            closeQuote();
            // The formatter copies single-quoted text as written, so this writes one literal
            // double quote.
            out += QStringLiteral("'\"'");
        } else if (needsQuoting(c)) {
            if (!inQuote)
                out += u'"';
            inQuote = true;
            out += c;
        } else {
            closeQuote();
            out += c;
        }
    }
    closeQuote();
    // Trims blanks left at either end, for example after a dropped zone.
    return out.trimmed();
}

// Qt has no separator query: take the first character between codes, a
// non-blank one when there is any.
QChar separatorOf(const QString &qtPattern)
{
    QChar blank;
    for (const QtToken &token : tokenizeQtPattern(qtPattern)) {
        if (token.kind != QtToken::Literal)
            continue;
        const QChar c = token.text.at(0);
        if (c.isLetterOrNumber() || c.category() == QChar::Other_Format || c == u'\'' || c == u'"')
            continue;
        if (!c.isSpace())
            return c;
        if (blank.isNull())
            blank = c;
    }
    return blank;
}

bool usesAmPm(const QString &qtPattern)
{
    for (const QtToken &token : tokenizeQtPattern(qtPattern)) {
        if (token.kind == QtToken::Code && token.text == QLatin1String("AMPM"))
            return true;
    }
    return false;
}

QChar firstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

// ---- Key=value text ---------------------------------------------------------

template <std::size_t N>
bool readNameList(const QString &value, std::array<QString, N> &names)
{
    const QStringList items = value.split(u',');
    if (items.size() != qsizetype(N))
        return false;
    for (std::size_t i = 0; i < N; ++i)
        names[i] = items[qsizetype(i)].trimmed();
    return true;
}

bool readSeparator(const QString &value, QChar &separator)
{
    if (value.size() > 1)
        return false;
    // An empty value gives a null separator, which the formatter writes as nothing and
    // parseShortDate replaces with "/".
    separator = value.isEmpty() ? QChar() : value.at(0);
    return true;
}

// Applies one key; returns an empty string or what was wrong with the value.
QString applyKey(FormatSettings &settings, const QString &key, const QString &value)
{
    const auto is = [&](const char *name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const QString notOneCharacter = QStringLiteral("must be one character or empty");
    if (is("ShortDateFormat"))
        settings.ShortDateFormat = value;
    else if (is("LongDateFormat"))
        settings.LongDateFormat = value;
    else if (is("ShortTimeFormat"))
        settings.ShortTimeFormat = value;
    else if (is("LongTimeFormat"))
        settings.LongTimeFormat = value;
    else if (is("TimeAMString"))
        settings.TimeAMString = value;
    else if (is("TimePMString"))
        settings.TimePMString = value;
    else if (is("DateSeparator"))
        return readSeparator(value, settings.DateSeparator) ? QString() : notOneCharacter;
    else if (is("TimeSeparator"))
        return readSeparator(value, settings.TimeSeparator) ? QString() : notOneCharacter;
    else if (is("DecimalSeparator"))
        return readSeparator(value, settings.DecimalSeparator) ? QString() : notOneCharacter;
    else if (is("ThousandSeparator"))
        return readSeparator(value, settings.ThousandSeparator) ? QString() : notOneCharacter;
    else if (is("ShortMonthNames"))
        return readNameList(value, settings.ShortMonthNames) ? QString() : QStringLiteral("needs 12 names");
    else if (is("LongMonthNames"))
        return readNameList(value, settings.LongMonthNames) ? QString() : QStringLiteral("needs 12 names");
    else if (is("ShortDayNames"))
        return readNameList(value, settings.ShortDayNames) ? QString() : QStringLiteral("needs 7 names");
    else if (is("LongDayNames"))
        return readNameList(value, settings.LongDayNames) ? QString() : QStringLiteral("needs 7 names");
    else
        return QStringLiteral("unknown key");
    // Reached after the plain string assignments, which cannot fail.
    return {};
}

}  // namespace

FormatSettings FormatSettings::fromLocale(const QLocale &locale)
{
    FormatSettings settings;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);
    settings.DateSeparator = separatorOf(shortDate);
    // Formats like the C locale's "d MMM yyyy" have only blanks; a blank
    // separator would make the default "m/d" read as "13 12".
    if (settings.DateSeparator.isNull() || settings.DateSeparator.isSpace())
        settings.DateSeparator = u'/';
    settings.TimeSeparator = separatorOf(shortTime);
    if (settings.TimeSeparator.isNull())
        settings.TimeSeparator = u':';
    settings.ShortDateFormat = delphiPatternFromQt(shortDate, PatternKind::Date, settings.DateSeparator);
    settings.LongDateFormat =
        delphiPatternFromQt(locale.dateFormat(QLocale::LongFormat), PatternKind::Date, settings.DateSeparator);
    settings.ShortTimeFormat = delphiPatternFromQt(shortTime, PatternKind::Time, settings.TimeSeparator);
    settings.LongTimeFormat = delphiPatternFromQt(longTime, PatternKind::Time, settings.TimeSeparator);
    // A 24-hour locale has no AM/PM texts of its own, so "ampm" shows nothing
    // there rather than English letters.
    const bool twelveHour = usesAmPm(shortTime) || usesAmPm(longTime);
    settings.TimeAMString = twelveHour ? locale.amText() : QString();
    settings.TimePMString = twelveHour ? locale.pmText() : QString();
    for (int month = 1; month <= 12; ++month) {
        settings.ShortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat);
        settings.LongMonthNames[month - 1] = locale.monthName(month, QLocale::LongFormat);
    }
    for (int index = 0; index < 7; ++index) {
        // Index 0 is Sunday, matching the Sunday-first dayIndex in DateTimeFormatter.
        const int qtDay = index == 0 ? 7 : index;  // Qt counts from Monday
        settings.ShortDayNames[index] = locale.dayName(qtDay, QLocale::ShortFormat);
        settings.LongDayNames[index] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    settings.DecimalSeparator = firstChar(locale.decimalPoint(), u'.');
    // A locale with no group separator leaves a null character.
    settings.ThousandSeparator = firstChar(locale.groupSeparator(), QChar());
    return settings;
}

FormatSettings FormatSettings::fromKeyValueText(const QString &text, QString *error)
{
    FormatSettings settings;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Allows CRLF text.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        // The first "=" splits, so a value may itself contain "=".
        const qsizetype equals = line.indexOf(u'=');
        // A line without "=" reports its whole trimmed text as the key.
        const QString key = equals < 0 ? trimmed : line.left(equals).trimmed();
        const QString problem = equals < 0 ? QStringLiteral("expected Key=value")
                                           : applyKey(settings, key, line.mid(equals + 1));
        if (!problem.isEmpty()) {
            // Line numbers count from 1 and include blank and comment lines.
            if (error)
                *error = QStringLiteral("line %1: %2: %3").arg(i + 1).arg(key, problem);
            // Keys applied on earlier lines are dropped as well; the caller gets default settings.
            return FormatSettings();
        }
    }
    if (error)
        error->clear();
    return settings;
}
