/*
 * Checks IniFile parsing, lookups, typed readers and text output. Each test parses text with
 * IniFile::parse and then reads it through value, keys, sectionNames or readInteger, readUnsigned,
 * readBool and readString. The writing tests change the parsed object with setValue, ensureSection
 * and removeKey before comparing toText. The rows pin down the rules: section and key names match
 * ignoring case, the last occurrence of a key wins, repeated headers merge at their first
 * position, and toText writes CR LF lines with a blank line after each section.
 */
#include "library/IniFile.h"

#include <QTest>

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readsByTheRules_data();
    void readsByTheRules();
    void repeatedHeaderIsListedOnceAtItsFirstPosition();
    void keysAreListedOnceInFirstOrderWithLastSpelling();
    void readsIntegers_data();
    void readsIntegers();
    void readsUnsignedAndBooleans_data();
    void readsUnsignedAndBooleans();
    void writingKeepsTheFileOrder();
    void removeKeyDropsEveryOccurrence();
    void lineBreaksInValuesCannotForgeLines();
    void thousandsOfRepeatedSectionsMergeIntoOne();
};

// A missing value is written as the null QString in the tables below.
static QString missing()
{
    return QString();
}

void TestIniFile::readsByTheRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // "\r\n" ends a single line, since b still parses on the line between the CR LF and the lone
    // LF.
    QTest::newRow("CR LF, lone CR and lone LF all end lines")
        << "[s]\r\na=1\rb=2\nc=3" << "s" << "b" << "2";
    // The \x01 after the header is a control character and is trimmed like the blanks.
    QTest::newRow("lines are trimmed of blanks and control characters")
        << "\t [s] \x01\r\n \t a=1 \t" << "s" << "a" << "1";
    // U+00A0 survives, so trimming only removes ordinary blanks and control characters.
    QTest::newRow("a no-break space is not trimmed")
        << QStringLiteral("[s]\na=\u00A0x") << "s" << "a" << QStringLiteral("\u00A0x");
    QTest::newRow("comment and blank lines are ignored")
        << "[s]\n\n;a=2\na=1\n  ;a=3" << "s" << "a" << "1";
    QTest::newRow("lines before the first section are ignored") << "a=1\n[s]" << "s" << "a" << missing();
    QTest::newRow("section names compare ignoring case and surrounding blanks")
        << "[ Main ]\na=1" << "MAIN" << "a" << "1";
    QTest::newRow("non-ASCII section names compare ignoring case")
        << QStringLiteral("[\u00C4rger]\na=1") << QStringLiteral("\u00E4RGER") << "a" << "1";
    QTest::newRow("keys compare ignoring case") << "[s]\nWidth=5" << "s" << "wIDTH" << "5";
    QTest::newRow("the last occurrence wins") << "[s]\na=1\nA=2" << "s" << "a" << "2";
    QTest::newRow("the last occurrence wins across a repeated header")
        << "[s]\na=1\n[t]\na=9\n[S]\na=2" << "s" << "a" << "2";
    QTest::newRow("the key loses trailing and the value leading blanks")
        << "[s]\n a \t=  x y" << "s" << "a" << "x y";
    QTest::newRow("the line splits at the first equals sign") << "[s]\na==b=c" << "s" << "a" << "=b=c";
    QTest::newRow("an empty value is not missing") << "[s]\na=" << "s" << "a" << "";
    // A bare "a" line makes the key read as missing, yet the keys test below still lists such a
    // key.
    QTest::newRow("a line without equals hides an earlier value") << "[s]\na=1\na" << "s" << "a" << missing();
    QTest::newRow("a later value shows again after a line without equals")
        << "[s]\na\na=3" << "s" << "a" << "3";
    QTest::newRow("an empty header is a section") << "[]\na=1" << "" << "a" << "1";
    QTest::newRow("a bracketed key with a value is a key line")
        << "[s]\n[x]=y" << "s" << "[x]" << "y";
    QTest::newRow("a missing section reads as missing") << "[s]\na=1" << "t" << "a" << missing();
    QTest::newRow("a missing key reads as missing") << "[s]\na=1" << "s" << "b" << missing();
}

void TestIniFile::readsByTheRules()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const std::optional<QString> value = IniFile::parse(text).value(section, key);
    // The branch depends on isNull, not isEmpty, so a row expecting "" still demands a present
    // value; QVERIFY2 prints the unexpected value on failure.
    if (expected.isNull()) {
        QVERIFY2(!value, qPrintable(value.value_or(QString())));
    } else {
        QVERIFY(value);
        QCOMPARE(*value, expected);
    }
}

void TestIniFile::repeatedHeaderIsListedOnceAtItsFirstPosition()
{
    // [B] merges into [b], which therefore holds x and y, 2 entries; [a] is empty but still
    // listed, between b and c.
    const IniFile ini = IniFile::parse("[b]\nx=1\n[a]\n[B]\ny=2\n[c]");
    QCOMPARE(ini.sectionNames(), QStringList({"b", "a", "c"}));
    QVERIFY(ini.hasSection("A"));
    QCOMPARE(ini.sections().first().entries.size(), 2);
}

void TestIniFile::keysAreListedOnceInFirstOrderWithLastSpelling()
{
    const IniFile ini = IniFile::parse("[s]\nalpha=1\nBeta=2\nALPHA=3\ngamma");
    // alpha is listed first because it appeared first, but in the spelling of its last occurrence,
    // "ALPHA"; "gamma" has no equals sign and is still a key.
    QCOMPARE(ini.keys("S"), QStringList({"ALPHA", "Beta", "gamma"}));
    QCOMPARE(ini.keys("none"), QStringList());
}

void TestIniFile::readsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "120" << 120;
    QTest::newRow("negative decimal") << "-7" << -7;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("0x prefix") << "0x1F" << 31;
    QTest::newRow("0X prefix, lower-case digits") << "0Xff" << 255;
    QTest::newRow("dollar prefix") << "$8000" << 0x8000;
    QTest::newRow("negative hexadecimal") << "-$10" << -16;
    // The cast turns the long long literal into int for the column; -2147483648 is INT_MIN and
    // still reads back.
    QTest::newRow("smallest 32-bit value") << "-2147483648" << int(-2147483648LL);
    // 2147483648 is one above INT_MAX, and 0xFFFFFFFF is 4294967295, so both fall back to the
    // default -99.
    QTest::newRow("above the 32-bit range gives the default") << "2147483648" << -99;
    QTest::newRow("hexadecimal above the signed range gives the default") << "0xFFFFFFFF" << -99;
    QTest::newRow("a word gives the default") << "abc" << -99;
    QTest::newRow("trailing text gives the default") << "12px" << -99;
    QTest::newRow("a fraction gives the default") << "1.5" << -99;
    QTest::newRow("a prefix without digits gives the default") << "0x" << -99;
    QTest::newRow("a sign alone gives the default") << "-" << -99;
    QTest::newRow("an empty value gives the default") << "" << -99;
    QTest::newRow("more digits than 64 bits hold give the default") << "99999999999999999999999" << -99;
}

void TestIniFile::readsIntegers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // The value is placed under key k of section s; -99 is the default, which none of the
    // successful rows produce.
    QCOMPARE(IniFile::parse("[s]\nk=" + text).readInteger("s", "k", -99), expected);
}

void TestIniFile::readsUnsignedAndBooleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("asUnsigned");
    QTest::addColumn<bool>("asBoolDefaultFalse");
    QTest::addColumn<bool>("asBoolDefaultTrue");

    QTest::newRow("one") << "1" << 1u << true << true;
    // "-1" does not fit the unsigned reader, which gives the default 7, yet readBool takes it as
    // true whatever its default.
    QTest::newRow("minus one, the library's true") << "-1" << 7u << true << true;
    QTest::newRow("hexadecimal one") << "0x1" << 1u << true << true;
    QTest::newRow("zero") << "0" << 0u << false << false;
    QTest::newRow("yes is not a number") << "yes" << 7u << false << true;
    // $FFFFFFFF reads as the largest unsigned value, but readBool returns its default in both
    // columns, as it does for "yes".
    QTest::newRow("largest unsigned value") << "$FFFFFFFF" << 0xFFFFFFFFu << false << true;
}

void TestIniFile::readsUnsignedAndBooleans()
{
    QFETCH(QString, text);
    QFETCH(uint, asUnsigned);
    QFETCH(bool, asBoolDefaultFalse);
    QFETCH(bool, asBoolDefaultTrue);
    const IniFile ini = IniFile::parse("[s]\nk=" + text);
    QCOMPARE(ini.readUnsigned("s", "k", 7u), asUnsigned);
    QCOMPARE(ini.readBool("s", "k", false), asBoolDefaultFalse);
    QCOMPARE(ini.readBool("s", "k", true), asBoolDefaultTrue);
    // A missing key yields the given default for booleans and strings alike.
    QCOMPARE(ini.readBool("s", "missing", true), true);
    QCOMPARE(ini.readString("s", "missing", "dflt"), QString("dflt"));
}

void TestIniFile::writingKeepsTheFileOrder()
{
    // The input holds a comment line, Width and width in one section, a bare key, and a second
    // [GENERAL] header further down.
    IniFile ini = IniFile::parse(";c\r\n[General]\r\nUnknown=x\r\nWidth=1\r\nwidth=2\r\nbare\r\n"
                                 "[Main]\r\nLeft=3\r\n[GENERAL]\r\nTop=4\r\n");
    // The last occurrence "width=2" is updated in place and keeps its spelling, giving "width=20";
    // "Width=1" stays as it was.
    ini.setValue("general", "WIDTH", "20");
    // The new key goes to the end of the merged General section, after Top=4, which moved up from
    // the repeated header.
    ini.setValue("General", "Height", "30");
    ini.setValue("Main", "bare", "no");
    // Jot does not exist, so it is appended after Main; ensureSection adds the empty [Setup],
    // while "main" finds the existing Main and adds nothing.
    ini.setValue("Jot", "Color", "5");
    ini.ensureSection("Setup");
    ini.ensureSection("main");

    // The leading comment line is gone, [GENERAL] is merged into [General], and each header keeps
    // its first spelling.
    QCOMPARE(ini.toText(), QString("[General]\r\nUnknown=x\r\nWidth=1\r\nwidth=20\r\nbare\r\nTop=4\r\n"
                                   "Height=30\r\n\r\n"
                                   "[Main]\r\nLeft=3\r\nbare=no\r\n\r\n"
                                   "[Jot]\r\nColor=5\r\n\r\n"
                                   "[Setup]\r\n\r\n"));
    // Re-parsing reads Width as 20 because width=20 is the last occurrence.
    QCOMPARE(IniFile::parse(ini.toText()).readInteger("General", "Width", 0), 20);
}

void TestIniFile::removeKeyDropsEveryOccurrence()
{
    IniFile ini = IniFile::parse("[s]\na=1\nb=2\nA=3");
    // Both a=1 and A=3 go at once; a second call finds nothing and returns false, as does a
    // missing section.
    QVERIFY(ini.removeKey("S", "a"));
    QVERIFY(!ini.removeKey("s", "a"));
    QVERIFY(!ini.removeKey("none", "a"));
    QCOMPARE(ini.toText(), QString("[s]\r\nb=2\r\n\r\n"));
}

void TestIniFile::lineBreaksInValuesCannotForgeLines()
{
    IniFile ini;
    ini.setValue("s", "TimeFormat", "h:nn\r\n[Evil]\r\nkey=1");
    const IniFile reread = IniFile::parse(ini.toText());
    QCOMPARE(reread.sectionNames(), QStringList({"s"}));
    // Each CR and each LF becomes a space, so "h:nn\r\n" turns into "h:nn" and two spaces, the
    // value stays on one line, and no [Evil] section appears.
    QCOMPARE(reread.value("s", "TimeFormat"), std::optional<QString>("h:nn  [Evil]  key=1"));
}

void TestIniFile::thousandsOfRepeatedSectionsMergeIntoOne()
{
    QString text;
    // 20000 headers of one name, each with its own keyN and a shared key: one merged section with
    // 20001 keys.
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("[Same]\nkey%1=%1\nshared=%1\n").arg(i);
    IniFile ini = IniFile::parse(text);
    QCOMPARE(ini.sectionNames().size(), 1);
    QCOMPARE(ini.keys("same").size(), count + 1);
    // Every 997th key is checked, so entries from the start, middle and end of the merge are
    // covered.
    for (int i = 0; i < count; i += 997)
        QCOMPARE(ini.readInteger("SAME", QStringLiteral("KEY%1").arg(i), -1), i);
    // shared was last written in pass 19999, and the last occurrence wins.
    QCOMPARE(ini.readInteger("same", "shared", -1), count - 1);
    ini.setValue("same", "added", "1");
    QCOMPARE(ini.readInteger("same", "ADDED", -1), 1);
    QVERIFY(ini.removeKey("same", "key5"));
    // Removing key5 leaves the value of key6, the key right after it, unchanged.
    QCOMPARE(ini.readInteger("same", "key6", -1), 6);
    QVERIFY(!ini.value("same", "key5"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
