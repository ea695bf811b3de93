#pragma once

#include "engine/VbToken.h"

#include <QStringView>

// Splits expression text into tokens on demand, so that even a very long
// expression is read in one pass without a token list. Number literals get
// the language's types: whole numbers are Integer up to 32767, Long up to
// 2147483647 and Double beyond; "&H"/"&O" literals read their digits as 16
// or 32-bit two's complement; anything with a point or exponent is Double.
// A "'" starts a comment that runs to the end. Throws VbError for an
// unterminated string, an invalid character or a literal out of range.
// The source must outlive the lexer.
class VbLexer {
public:
    explicit VbLexer(QStringView source) : m_source(source) {}

    VbToken next();

private:
    QChar peek(qsizetype ahead = 0) const;
    void skipBlanks();
    VbToken number();
    VbToken radixNumber(int radix);
    VbToken text();
    VbToken identifier();
    VbToken symbol();

    QStringView m_source;
    qsizetype m_position = 0;
};
