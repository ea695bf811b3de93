/*
 * Splits a parameter string in one pass. Splitter walks the text with a cursor and hands blanks,
 * backslash runs and quote runs to their own handlers, which append to the current argument and
 * move the cursor themselves. Blanks count as separators only while the quote counter is 0.
 */
#include "text/WindowsCommandLine.h"

namespace WindowsCommandLine {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The quote state is one counter, as in the Windows parser: 0 outside quotes,
// 1 inside, and it runs up to 3 through a run of quotes, where the third quote
// is literal and the count starts again outside quotes.
class Splitter {
public:
    explicit Splitter(const QString &text) : m_text(text) {}

    QStringList run()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (isBlank(c) && m_quoteCount == 0)
                endArgument();
            else if (c == QLatin1Char('\\'))
                readBackslashes();
            else if (c == QLatin1Char('"'))
                readQuotes();
            else
                appendLiteral(c);
        }
        endArgument();
        return m_arguments;
    }

private:
    void appendLiteral(QChar c)
    {
        m_current.append(c);
        m_inArgument = true;
        ++m_pos;
    }

    // Adds the argument only if something was read into it, so repeated blanks add nothing while
    // "" adds an empty argument; it also steps over the blank.
    void endArgument()
    {
        if (m_inArgument)
            m_arguments.append(m_current);
        m_current.clear();
        m_inArgument = false;
        ++m_pos;
    }

    void readBackslashes()
    {
        qsizetype count = 0;
        while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\\')) {
            ++count;
            ++m_pos;
        }
        m_inArgument = true;
        // Three backslashes then a quote give one backslash and a literal quote; two backslashes
        // then a quote give one backslash, and the quote opens or closes quoting.
        const bool beforeQuote = m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"');
        if (!beforeQuote) {
            m_current.append(QString(count, QLatin1Char('\\')));
            return;
        }
        m_current.append(QString(count / 2, QLatin1Char('\\')));
        if (count % 2 == 1) {
            m_current.append(QLatin1Char('"'));
            ++m_pos;
            return;
        }
        readQuotes();
    }

    void readQuotes()
    {
        m_inArgument = true;
        ++m_quoteCount;
        ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"')) {
            if (++m_quoteCount == 3) {
                m_current.append(QLatin1Char('"'));
                m_quoteCount = 0;
            }
            ++m_pos;
        }
        // A run that stops at 2 was a closing quote, so quoting ends. In "a""b" the second quote
        // makes 2 and the third makes 3, which is literal and leaves the state outside quotes.
        if (m_quoteCount == 2)
            m_quoteCount = 0;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_quoteCount = 0;
    bool m_inArgument = false;
    QString m_current;
    QStringList m_arguments;
};

}  // namespace

QStringList splitArguments(const QString &params)
{
    return Splitter(params).run();
}

}  // namespace WindowsCommandLine
