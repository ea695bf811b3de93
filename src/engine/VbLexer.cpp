/*
 * Expression text is turned into tokens one at a time. next skips whitespace and chooses a reader
 * from the first character: number, radix number, string, identifier or symbol. Each reader moves
 * m_position past exactly what it consumed. Literal values and their subtypes are fixed here
 * rather than in the parser. A default-constructed token marks the end, and malformed input throws
 * VbError at the point where it is found.
 */
#include "engine/VbLexer.h"

#include "engine/VbConvert.h"
#include "engine/VbError.h"
#include "engine/VbNumberText.h"

#include <QLocale>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isRadixDigit(QChar c, int radix)
{
    if (radix == 8)
        return c >= QLatin1Char('0') && c <= QLatin1Char('7');
    return isAsciiDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

bool startsIdentifier(QChar c)
{
    return c.isLetter();
}

bool continuesIdentifier(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Leading zeros are dropped before the length test so that only significant digits count. For
// example, "0000000000123" is tested as "123". Ten digits always fit a qint64, and values up to
// 2147483647 go to fromWholeNumber with Integer as the starting type. A larger value such as
// 2147483648 is read as a C-locale Double.
VbValue wholeLiteral(QStringView digits)
{
    qsizetype first = 0;
    // The "+ 1" keeps the last digit, so "000" becomes "0" and not an empty view.
    while (first + 1 < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    const QStringView significant = digits.sliced(first);
    if (significant.size() <= 10) {
        const qint64 value = significant.toLongLong();
        if (value <= 2147483647)
            return VbValue::fromWholeNumber(value, VbValue::Type::Integer);
    }
    return VbConvert::checkedDouble(QLocale::c().toDouble(significant));
}

}  // namespace

// Past the end this returns a null QChar. That is neither a digit, a letter nor a quote, so
// callers can look ahead without checking bounds.
QChar VbLexer::peek(qsizetype ahead) const
{
    const qsizetype at = m_position + ahead;
    return at < m_source.size() ? m_source[at] : QChar();
}

void VbLexer::skipBlanks()
{
    while (m_position < m_source.size() && m_source[m_position].isSpace())
        ++m_position;
}

VbToken VbLexer::next()
{
    skipBlanks();
    const QChar c = peek();
    // A "'" ends the input just as the end of the text does. Moving to the end makes every later
    // call return the end token too.
    if (m_position >= m_source.size() || c == QLatin1Char('\'')) {
        m_position = m_source.size();
        return {};
    }
    // ".5" starts a number, but a lone "." falls through to symbol, which throws an
    // invalid-character error.
    if (isAsciiDigit(c) || (c == QLatin1Char('.') && isAsciiDigit(peek(1))))
        return number();
    // "&" followed by H or O starts a radix literal only when a valid digit follows. So "&H1F" is
    // a number, while "&Hx" gives the "&" symbol and then the identifier "Hx".
    if (c == QLatin1Char('&')) {
        const QChar kind = peek(1).toLower();
        if (kind == QLatin1Char('h') && isRadixDigit(peek(2), 16))
            return radixNumber(16);
        if (kind == QLatin1Char('o') && isRadixDigit(peek(2), 8))
            return radixNumber(8);
    }
    if (c == QLatin1Char('"'))
        return text();
    if (startsIdentifier(c))
        return identifier();
    return symbol();
}

// The literal is whole only when it has neither a point nor an exponent. For example, "12" is
// whole, while "12.", ".5" and "1E3" are not.
VbToken VbLexer::number()
{
    const qsizetype begin = m_position;
    bool whole = true;
    while (isAsciiDigit(peek()))
        ++m_position;
    if (peek() == QLatin1Char('.')) {
        whole = false;
        ++m_position;
        while (isAsciiDigit(peek()))
            ++m_position;
    }
    const QChar marker = peek().toLower();
    // The exponent is taken only if a digit follows the marker and its optional sign. For
    // "1.5E+3", signLength is 1 and the digit is checked at peek(2). In "2e" or "2e+", the "e" is
    // left for the next token.
    const qsizetype signLength = (peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) ? 1 : 0;
    if (marker == QLatin1Char('e') && isAsciiDigit(peek(1 + signLength))) {
        whole = false;
        m_position += 1 + signLength;
        while (isAsciiDigit(peek()))
            ++m_position;
    }
    const QStringView spelling = m_source.sliced(begin, m_position - begin);
    VbToken token{VbToken::Kind::Number, {}, {}};
    if (whole) {
        token.value = wholeLiteral(spelling);
    } else {
        // Fractional literals always use "." whatever the locale. Since the spelling is already
        // well formed, any status other than Ok is reported as overflow.
        const VbNumberText::Parsed parsed = VbNumberText::parse(spelling, QLatin1Char('.'));
        if (parsed.status != VbNumberText::Parsed::Status::Ok)
            throw VbError::overflow();
        token.value = VbValue::fromDouble(parsed.value);
    }
    return token;
}

// next has already checked that one valid digit follows the two-character prefix. The digit run is
// read greedily, so "&O78" stops before "8", which then becomes a separate number token. "&HFFFF"
// gives -1 and "&H10000" gives 65536. Nine or more significant hex digits overflow.
VbToken VbLexer::radixNumber(int radix)
{
    m_position += 2;
    const qsizetype begin = m_position;
    while (isRadixDigit(peek(), radix))
        ++m_position;
    qint64 value = 0;
    if (!VbNumberText::radixDigitsValue(m_source.sliced(begin, m_position - begin), radix, &value))
        throw VbError::overflow();
    return {VbToken::Kind::Number, {}, VbValue::fromWholeNumber(value, VbValue::Type::Integer)};
}

VbToken VbLexer::text()
{
    QString content;
    // This skips the opening quote. Each loop pass copies text up to the next quote, and a quote
    // directly after it counts as a doubled quote. For example, "a""b" yields a"b. A missing
    // closing quote throws unterminatedString.
    ++m_position;
    for (;;) {
        const qsizetype quote = m_source.indexOf(QLatin1Char('"'), m_position);
        if (quote < 0)
            throw VbError::unterminatedString();
        content += m_source.sliced(m_position, quote - m_position);
        m_position = quote + 1;
        if (peek() != QLatin1Char('"'))
            break;
        content += QLatin1Char('"');  // "" inside a string is one quote
        ++m_position;
    }
    return {VbToken::Kind::Text, {}, VbValue::fromString(content)};
}

VbToken VbLexer::identifier()
{
    const qsizetype begin = m_position;
    // Any Unicode letter may start a name, and after that letters, digits and underscores continue
    // it. The token keeps the original spelling, including its case.
    while (m_position < m_source.size() && continuesIdentifier(m_source[m_position]))
        ++m_position;
    return {VbToken::Kind::Identifier, m_source.sliced(begin, m_position - begin).toString(), {}};
}

// The character is consumed before the switch, so even the invalid-character error leaves the
// position past it.
VbToken VbLexer::symbol()
{
    const QChar c = peek();
    ++m_position;
    switch (c.unicode()) {
    case '(': return {VbToken::Kind::LeftParenthesis, {}, {}};
    case ')': return {VbToken::Kind::RightParenthesis, {}, {}};
    case ',': return {VbToken::Kind::Comma, {}, {}};
    case '+': case '-': case '*': case '/': case '\\': case '^': case '&':
        return {VbToken::Kind::Symbol, QString(c), {}};
    case '<': case '>': case '=': {
        // "<=", ">=", "<>" and the reversed spellings "=<", "=>", "><".
        const QChar second = peek();
        // "==" is not a pair, so it gives two "=" tokens. The reversed spellings are rewritten
        // below so that the parser only ever sees "<=", ">=" and "<>".
        const bool pairs = (second == QLatin1Char('=') && c != QLatin1Char('='))
                           || (c == QLatin1Char('=') && (second == QLatin1Char('<') || second == QLatin1Char('>')))
                           || (c == QLatin1Char('<') && second == QLatin1Char('>'))
                           || (c == QLatin1Char('>') && second == QLatin1Char('<'));
        if (!pairs)
            return {VbToken::Kind::Symbol, QString(c), {}};
        ++m_position;
        QString spelling = QString(c) + second;
        if (spelling == QLatin1String("=<"))
            spelling = QStringLiteral("<=");
        else if (spelling == QLatin1String("=>"))
            spelling = QStringLiteral(">=");
        else if (spelling == QLatin1String("><"))
            spelling = QStringLiteral("<>");
        return {VbToken::Kind::Symbol, spelling, {}};
    }
    default:
        break;
    }
    // Any other character reaches this point, for example "#", a lone ".", or an "&H" that no
    // digit follows.
    throw VbError::invalidCharacter();
}
