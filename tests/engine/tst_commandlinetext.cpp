/*
 * Checks the helpers that prepare a typed command line: trimming, putting a blank after a leading
 * switch character, splitting into a leading word and its parameters, spotting URL-like text from
 * a list of endings, and URL-encoding parameters. Most tests are data-driven: each _data slot adds
 * named columns and rows, and the matching slot fetches them by name for every row.
 */
#include "engine/CommandLineText.h"

#include <QTest>

using namespace CommandLineText;

class TestCommandLineText : public QObject {
    Q_OBJECT
private slots:
    void trimsBlanksAndControlCharacters();
    void separatesLeadingSwitch_data();
    void separatesLeadingSwitch();
    void splitsCommandLine_data();
    void splitsCommandLine();
    void splitsExistingPathAsOneWord();
    void survivesHostileLines();
    void looksLikeURL_data();
    void looksLikeURL();
    void encodesURLParams_data();
    void encodesURLParams();
};

void TestCommandLineText::trimsBlanksAndControlCharacters()
{
    // The leading tab and blanks, the trailing CR and LF, and the 0x01 control character all go,
    // but the blank inside the line stays.
    QCOMPARE(TrimLine(QStringLiteral("\t  notepad x \r\n\x01")), QStringLiteral("notepad x"));
    // A line of only blanks and tabs trims to an empty string.
    QCOMPARE(TrimLine(QStringLiteral(" \t ")), QString());
    // A non-breaking space is text, not a blank.
    QCOMPARE(TrimLine(QStringLiteral("\u00A0a ")), QStringLiteral("\u00A0a"));
}

void TestCommandLineText::separatesLeadingSwitch_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // Only "?" and "-" are treated as switch characters here. A switch gets a blank after it even
    // when nothing follows, as the "?" row shows.
    QTest::newRow("question mark followed by a word gets a blank") << "?word" << "? word";
    QTest::newRow("question mark alone gets a blank") << "?" << "? ";
    QTest::newRow("question mark, blank and word stays") << "? word" << "? word";
    QTest::newRow("dash followed by a word gets a blank") << "-x" << "- x";
    // "/" is not a switch, so an absolute path reaches the splitter unchanged.
    QTest::newRow("slash begins an absolute path here") << "/usr/bin/xterm" << "/usr/bin/xterm";
    QTest::newRow("ordinary word stays") << "notes" << "notes";
}

void TestCommandLineText::separatesLeadingSwitch()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(SeparateLeadingSwitch(line), expected);
}

void TestCommandLineText::splitsCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("params");
    QTest::newRow("word alone") << "notes" << "notes" << "";
    QTest::newRow("word and params") << "g cheap flights" << "g" << "cheap flights";
    // Exactly one blank separates the word from the parameters, so "g   x" leaves two blanks at
    // the start of the parameters.
    QTest::newRow("extra blanks stay at the start of params") << "g   x" << "g" << "  x";
    QTest::newRow("quoted path with blanks and an option")
        << "\"/opt/My App/run\" -v" << "/opt/My App/run" << "-v";
    QTest::newRow("quoted word without blanks") << "\"run\" -v" << "run" << "-v";
    // A quoted part without a blank joins the text after it until the next blank: "ab" and cd
    // become "abcd".
    QTest::newRow("quote inside the word goes") << "\"ab\"cd e" << "abcd" << "e";
    QTest::newRow("unclosed quote takes the rest of the line") << "\"my app -v" << "my app -v" << "";
    QTest::newRow("unclosed quote without blank adds nothing") << "\"app" << "app" << "";
    // When the quoted part holds a blank, the word ends at the closing quote and the next
    // character is skipped. Here x goes and " c" is left.
    QTest::newRow("closing quote and the next character are dropped")
        << "\"a b\"x c" << "a b" << " c";
    // Only the leading word is unquoted. Quotes in the parameters reach the command as typed.
    QTest::newRow("quotes inside params are passed on") << "run \"a b\" c" << "run" << "\"a b\" c";
    QTest::newRow("lone quote") << "\"" << "" << "";
}

void TestCommandLineText::splitsCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(QString, params);
    // An empty probe means no path is checked, so only blanks and quotes decide the split.
    QCOMPARE(SplitCommandLine(line, {}), (Split{word, params}));
}

void TestCommandLineText::splitsExistingPathAsOneWord()
{
    // The probe accepts only the exact full line. When it accepts, the whole line is one word,
    // blanks included. Otherwise the usual split at the first blank applies.
    const auto probe = [](const QString &line) { return line == QLatin1String("/tmp/My Notes.txt"); };
    QCOMPARE(SplitCommandLine(QStringLiteral("/tmp/My Notes.txt"), probe),
             (Split{QStringLiteral("/tmp/My Notes.txt"), QString()}));
    QCOMPARE(SplitCommandLine(QStringLiteral("/tmp/My Notes.txt x"), probe),
             (Split{QStringLiteral("/tmp/My"), QStringLiteral("Notes.txt x")}));
}

void TestCommandLineText::survivesHostileLines()
{
    // 8192 quotes followed by 8192 blanks. The test only checks that the output never grows beyond
    // the input.
    const QString longLine = QString(8192, QLatin1Char('"')) + QString(8192, QLatin1Char(' '));
    const Split split = SplitCommandLine(longLine, {});
    QVERIFY(split.word.size() + split.params.size() <= longLine.size());
    // The character after a closing quote is dropped even when it is not a blank.
    QCOMPARE(SplitCommandLine(QStringLiteral("\"a \"b"), {}), (Split{QStringLiteral("a "), QString()}));
    QCOMPARE(SplitCommandLine(QStringLiteral("\"a b\""), {}), (Split{QStringLiteral("a b"), QString()}));
}

void TestCommandLineText::looksLikeURL_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("expected");
    QTest::newRow("host name with a listed ending") << "example.com" << true;
    QTest::newRow("listed ending in the middle") << "example.co.uk/path" << true;
    // Endings match anywhere in the text, so ".co" inside ".cob" makes a file name count as a URL.
    QTest::newRow("file name whose extension begins with a listed ending") << "report.cob" << true;
    QTest::newRow("letter case counts") << "EXAMPLE.COM" << false;
    QTest::newRow("no listed ending") << "notes.txt" << false;
}

void TestCommandLineText::looksLikeURL()
{
    QFETCH(QString, line);
    QFETCH(bool, expected);
    const QStringList extensions{QStringLiteral(".com"), QStringLiteral(".co"), QStringLiteral(".uk")};
    QCOMPARE(LooksLikeURL(line, extensions), expected);
    // Without endings, or with only an empty one, nothing counts as a URL.
    QVERIFY(!LooksLikeURL(line, {}));
    QVERIFY(!LooksLikeURL(line, {QString()}));
}

void TestCommandLineText::encodesURLParams_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A blank becomes "+" and "&" becomes "%26", so the text can sit inside a query value.
    QTest::newRow("blank and ampersand") << "salt & pepper" << "salt+%26+pepper";
    QTest::newRow("reserved characters") << "*#%<>+&" << "%2A%23%25%3C%3E%2B%26";
    // These characters pass through unencoded, so only a chosen set of characters is escaped.
    QTest::newRow("slash, question mark, equals and quote stay") << "a/b?c=\"d\"" << "a/b?c=\"d\"";
    // é becomes its two UTF-8 bytes C3 A9, and € becomes three, E2 82 AC.
    QTest::newRow("non-ASCII as UTF-8 bytes") << QStringLiteral("caf\u00E9 \u20AC")
                                             << "caf%C3%A9+%E2%82%AC";
    QTest::newRow("empty") << "" << "";
}

void TestCommandLineText::encodesURLParams()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(URLEncodeParam(text), expected);
}

QTEST_GUILESS_MAIN(TestCommandLineText)
#include "tst_commandlinetext.moc"
