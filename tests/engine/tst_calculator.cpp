/*
 * Tests the expression calculator through Calculate, which turns an expression into the command
 * box text. That text is "=" plus the result, a bare "=" when the expression is empty or fails, or
 * "Calculator failed: " plus a message when the result has no text. Each _data slot fills a table
 * of rows, and its partner slot fetches the columns and compares. Most rows use a fresh default
 * Calculator, so nothing carries over between rows. Result types are read by wrapping the
 * expression in TypeName(...), and locale output comes from a Calculator built with German
 * FormatSettings. Failure reasons are read from the Outcome of RunExpression.
 */
#include "engine/Calculator.h"
#include "engine/VbExpressionParser.h"

#include <QLocale>
#include <QTest>

// QTest runs every private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestCalculator : public QObject {
    Q_OBJECT
private slots:
    void evaluatesLikeTheLanguage_data();
    void evaluatesLikeTheLanguage();
    void keepsTheLanguagesResultTypes_data();
    void keepsTheLanguagesResultTypes();
    void writesTheLocaleDecimalSeparator_data();
    void writesTheLocaleDecimalSeparator();
    void resultsWithoutTextFailTheCalculator_data();
    void resultsWithoutTextFailTheCalculator();
    void rndFollowsTheLanguageSequence();
    void hugeOrDeepInputEndsWithoutCrashing_data();
    void hugeOrDeepInputEndsWithoutCrashing();
    void reportsWhyAnExpressionFailed();
};

namespace {

// An expression as the dispatch hands it over and the command box text after.
void addCase(const char *name, const QString &expression, const QString &boxText)
{
    // The values must follow the column order set up by addColumn in the calling _data slot:
    // expression first, then box text.
    QTest::newRow(name) << expression << boxText;
}

}  // namespace

void TestCalculator::evaluatesLikeTheLanguage_data()
{
    // QFETCH in the test slot looks these columns up by name and type, so renaming one here
    // without changing it there fails at run time.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("boxText");

    // The documented examples of the calculator line.
    addCase("a sum", "1+2", "=3");
    addCase("a power", "2^10", "=1024");
    addCase("C-style hexadecimal", "0xFF", "=255");
    addCase("a decimal comma made a point", "1.5*2", "=3");
    // An expression that yields nothing and one that raises an error both give the same bare "=",
    // so the box text alone cannot tell them apart.
    addCase("an empty expression leaves the equals sign alone", "", "=");
    addCase("a run-time error leaves the equals sign alone", "1/0", "=");
    // The box text without its "=" is itself a valid expression, so evaluating a result again
    // gives it back unchanged.
    addCase("a result evaluates to itself again", "3", "=3");
    addCase("a negative result evaluates to itself again", "-1.25", "=-1.25");

    // Precedence: ^, negation, * /, \, Mod, + -, &, comparisons, Not, And, Or, Xor, Eqv, Imp.
    addCase("power binds tighter than negation", "-2^2", "=-4");
    addCase("a negative exponent", "2^-1", "=0.5");
    // Worked: (2^3)^2 = 8^2 = 64, not 2^(3^2) = 512.
    addCase("powers group left to right", "2^3^2", "=64");
    addCase("product before sum", "2+3*4", "=14");
    addCase("subtraction groups left to right", "10-4-3", "=3");
    // Worked: the product 2*3 = 6 binds first, then 7\6 = 1.
    addCase("product before integer division", "7\\2*3", "=1");
    // Worked: 4\3 = 1 is taken first, then 10 Mod 1 = 0.
    addCase("integer division before Mod", "10 Mod 4\\3", "=0");
    // Worked: 7 Mod 3 = 1 is taken first, then 5+1 = 6.
    addCase("Mod before sum", "5+7 Mod 3", "=6");
    // Worked: 1+2 = 3 and 3+4 = 7 are summed first, and the & then joins their texts into "37".
    addCase("sums before concatenation", "1+2 & 3+4", "=37");
    addCase("arithmetic before comparison", "1+1=2", "=True");
    addCase("comparison before Not", "Not 1=2", "=True");
    // Worked: the And part 1=1 And 1=2 is False, and True Or False is True.
    addCase("And before Or", "1=1 Or 1=1 And 1=2", "=True");
    addCase("keywords ignore letter case", "sqr(16) MOD 3", "=1");

    // Division, rounding and the whole-number operators.
    addCase("slash gives a fraction", "7/2", "=3.5");
    // The quotient is a Double (see the type tests below), yet a whole value prints with no
    // decimal point.
    addCase("a whole quotient shows no point", "6/3", "=2");
    addCase("fifteen significant digits", "1/3", "=0.333333333333333");
    // The sum is not exactly 0.3 in binary; rounding the output to fifteen significant digits
    // hides the difference.
    addCase("binary noise is rounded away", "0.1+0.2", "=0.3");
    addCase("backslash truncates", "-7\\2", "=-3");
    // Worked: 7.5 rounds half to even to 8, and 8\2 = 4.
    addCase("backslash rounds its operands half to even first", "7.5\\2", "=4");
    addCase("half rounds down to even", "6.5\\1", "=6");
    // Worked: 5.5 rounds half to even to 6, and 6 Mod 3 = 0.
    addCase("Mod rounds its operands", "5.5 Mod 3", "=0");
    // Worked: the remainder takes the dividend's sign, so -7 Mod 3 is -1 and not 2.
    addCase("Mod keeps the dividend's sign", "-7 Mod 3", "=-1");
    addCase("integer division by zero", "5\\0", "=");
    addCase("Mod by zero", "5 Mod 0", "=");
    addCase("zero by zero", "0/0", "=");
    addCase("a Double overflow is an error", "1E308*10", "=");
    // 2147483647 is the Long maximum; the sum becomes a Double, which still prints in plain digits
    // because it has only ten of them.
    addCase("overflow promotes Long to Double", "2147483647+1", "=2147483648");
    addCase("exponent notation for large numbers", "1E20", "=1E+20");
    addCase("exponent notation for small numbers", "1/100000", "=1E-05");
    // Worked: the eighteen-digit literal keeps fifteen significant digits, and the last kept digit
    // rounds up from 5 to 6.
    addCase("large products keep fifteen digits", "123456789012345678", "=1.23456789012346E+17");
    addCase("Round halves to even downwards", "Round(2.5)", "=2");
    addCase("Round halves to even upwards", "Round(3.5)", "=4");
    addCase("Round on negative halves", "Round(-2.5)", "=-2");
    addCase("Round to decimals", "Round(2.567, 2)", "=2.57");
    addCase("Int floors negatives", "Int(-2.5)", "=-3");
    addCase("Fix truncates negatives", "Fix(-2.5)", "=-2");

    // Literals and radix text.
    addCase("four hex digits are a 16-bit number", "&hFFFF", "=-1");
    addCase("more hex digits are a Long", "&h10000", "=65536");
    addCase("octal literal", "&o17", "=15");
    addCase("hex literal too wide for a Long", "&h100000000", "=");
    addCase("Hex of an Integer uses 16 bits", "Hex(-1)", "=FFFF");
    // -32769 is below the Integer range, so it is a Long and Hex writes all 32 bits.
    addCase("Hex of a Long uses 32 bits", "Hex(-32769)", "=FFFF7FFF");
    // Worked: -1.5 rounds half to even to -2, whose 32-bit form is FFFFFFFE.
    addCase("Hex rounds a Double to a Long", "Hex(-1.5)", "=FFFFFFFE");
    // Worked: the 16-bit form of -1 has every bit set, which is 177777 in octal.
    addCase("Oct of an Integer", "Oct(-1)", "=177777");
    addCase("Oct of a positive number", "Oct(8)", "=10");

    // Math functions.
    addCase("square root", "Sqr(16)", "=4");
    addCase("square root of a negative", "Sqr(-1)", "=");
    addCase("logarithm of zero", "Log(0)", "=");
    // Results print with fifteen significant digits, so transcendental values are cut there.
    addCase("e", "Exp(1)", "=2.71828182845905");
    // Atn(1) is a quarter of pi, so multiplying by 4 gives pi to fifteen digits.
    addCase("pi from the arc tangent", "Atn(1)*4", "=3.14159265358979");
    addCase("absolute value", "Abs(-5)", "=5");
    addCase("sign", "Sgn(-3)", "=-1");

    // Conversions.
    addCase("CInt rounds half to even", "CInt(2.5)", "=2");
    addCase("CInt out of range", "CInt(32768)", "=");
    // Worked: 2147483647.5 rounds half to even to 2147483648, which is one past the Long maximum
    // and so fails.
    addCase("CLng rounding past the range", "CLng(2147483647.5)", "=");
    addCase("CByte of a negative", "CByte(-1)", "=");
    // Worked: 1.23456 keeps four decimals and rounds up to 1.2346.
    addCase("CCur keeps four decimals", "CCur(1.23456)", "=1.2346");
    addCase("CSng keeps seven digits", "CSng(1/3)", "=0.3333333");
    addCase("CBool of a number", "CBool(5)", "=True");
    addCase("CBool of text", "CBool(\"false\")", "=False");
    addCase("CDbl of text", "CDbl(\"1.5\")", "=1.5");
    // True converts to -1, so True+0 gives -1.
    addCase("True is minus one", "True+0", "=-1");
    // Not is bitwise on numbers, so inverting every bit of 0 gives -1.
    addCase("Not of zero", "Not 0", "=-1");

    // Logic on Booleans and bits.
    addCase("And of Booleans", "True And False", "=False");
    addCase("Xor of Booleans", "True Xor True", "=False");
    addCase("Imp of Booleans", "False Imp False", "=True");
    addCase("Eqv of Booleans", "True Eqv False", "=False");
    // Worked on bits: 6 is 110 and 3 is 011, so And gives 010 = 2, Or gives 111 = 7 and Xor gives
    // 101 = 5.
    addCase("And on bits", "6 And 3", "=2");
    addCase("Or on bits", "6 Or 3", "=7");
    addCase("Xor on bits", "6 Xor 3", "=5");
    // Worked: 5 Xor 3 is 6, and inverting all bits of 6 gives -7.
    addCase("Eqv on bits", "5 Eqv 3", "=-7");
    // Worked: Not 0 is -1, and -1 Or 5 keeps every bit set, giving -1.
    addCase("Imp on bits", "0 Imp 5", "=-1");
    // Null is not an error here, because one known operand is enough to decide And and Or.
    addCase("Null And False is False", "Null And False", "=False");
    addCase("Null Or True is True", "Null Or True", "=True");

    // Text.
    addCase("concatenation", "\"a\" & \"b\"", "=ab");
    addCase("concatenation of numbers", "1 & 2", "=12");
    // Plus joins two texts, converts a text to a number when the other side is a number, and fails
    // when that text is no number.
    addCase("plus joins two texts", "\"1\" + \"2\"", "=12");
    addCase("plus adds a text to a number", "\"1\" + 2", "=3");
    addCase("plus on text that is no number", "\"a\" + 1", "=");
    // A doubled quote inside a string literal stands for one quote character in the value.
    addCase("a doubled quote inside text", "\"say \"\"hi\"\"\"", "=say \"hi\"");
    addCase("Len of text", "Len(\"hello\")", "=5");
    // Len of a number measures its text, so 12345 gives 5.
    addCase("Len of a number's text", "Len(12345)", "=5");
    addCase("Left", "Left(\"hello\", 2)", "=he");
    addCase("Right", "Right(\"hello\", 3)", "=llo");
    addCase("Mid with a length", "Mid(\"hello\", 2, 3)", "=ell");
    addCase("Mid to the end", "Mid(\"hello\", 4)", "=lo");
    // A start position below 1 is an error, so the box shows only "=".
    addCase("Mid from position zero", "Mid(\"hello\", 0)", "=");
    addCase("UCase", "UCase(\"abc\")", "=ABC");
    addCase("LCase", "LCase(\"ABC\")", "=abc");
    addCase("Trim removes blanks only", "\"[\" & Trim(\"  x  \") & \"]\"", "=[x]");
    addCase("InStr", "InStr(\"hello\", \"l\")", "=3");
    // Worked: the search starts at position 4 and finds the second "l" there.
    addCase("InStr from a start", "InStr(4, \"hello\", \"l\")", "=4");
    addCase("InStr ignoring case", "InStr(1, \"HELLO\", \"l\", 1)", "=3");
    addCase("InStrRev", "InStrRev(\"hello\", \"l\")", "=4");
    addCase("Replace all", "Replace(\"a-b-c\", \"-\", \"+\")", "=a+b+c");
    // Worked: with a start of 3 the result begins at "b-c", and with at most one replacement it
    // becomes "bc".
    addCase("Replace returns the text from its start", "Replace(\"a-b-c\", \"-\", \"\", 3, 1)", "=bc");
    addCase("Space", "Space(3) & \"x\"", "=   x");
    // Only the first character of the text is repeated.
    addCase("String from text", "String(3, \"ab\")", "=aaa");
    addCase("String from a code", "String(2, 65)", "=AA");
    addCase("StrReverse", "StrReverse(\"abc\")", "=cba");
    addCase("Asc", "Asc(\"A\")", "=65");
    addCase("Chr", "Chr(65)", "=A");
    // Chr and Asc go through the ANSI code page, so 128 and its character map to each other, while
    // AscW returns the Unicode code point 8364 instead.
    addCase("Chr uses the ANSI code page", "Chr(128)", "=\u20AC");
    addCase("Asc uses the ANSI code page", "Asc(\"\u20AC\")", "=128");
    addCase("AscW gives the Unicode code", "AscW(\"\u20AC\")", "=8364");
    // Binary compares by code, so "a" (97) sorts after "B" (66); mode 1 ignores case, so "a" sorts
    // before "b".
    addCase("StrComp binary", "StrComp(\"a\", \"B\")", "=1");
    addCase("StrComp as text", "StrComp(\"a\", \"B\", 1)", "=-1");

    // Comparisons of numbers and text: literals decide how the other side converts.
    addCase("texts compare by code", "\"abc\" < \"abd\"", "=True");
    addCase("text comparison counts letter case", "\"a\" = \"A\"", "=False");
    // Both sides are literals, so the text "1" converts to a number and 1 = 1.
    addCase("two literals compare as numbers", "1 = \"1\"", "=True");
    addCase("a literal number makes the text a number", "CStr(1) < 2", "=True");
    // The literal "2" makes Len's result 2 compare as text, and "2" = "2" holds.
    addCase("a literal text makes the number text", "Len(\"ab\") = \"2\"", "=True");
    // Neither side is a literal, so the comparison falls to the rule that a number sorts before
    // any text.
    addCase("a computed number is less than computed text", "Len(\"a\") < CStr(0)", "=True");
    // The literal text cannot convert to a number, so the comparison is an error.
    addCase("a literal text that is no number", "1 = \"x\"", "=");

    // Empty, undeclared names and errors in the expression.
    addCase("Empty shows nothing", "Empty", "=");
    addCase("Empty counts as zero", "Empty + 1", "=1");
    // An undeclared name evaluates as Empty, which counts as 0 in arithmetic.
    addCase("an undeclared name is Empty", "undeclared + 1", "=1");
    addCase("calling an unknown name", "Foo(1)", "=");
    addCase("Nothing Is Nothing", "Nothing Is Nothing", "=True");
    addCase("a missing operand", "1+", "=");
    addCase("a missing closing parenthesis", "(1", "=");
    addCase("a surplus closing parenthesis", "1)", "=");
    addCase("two values side by side", "1 2", "=");
    addCase("an unterminated string", "\"abc", "=");
    addCase("an invalid character", "1 $ 2", "=");
    addCase("too few arguments", "Left(\"a\")", "=");
    addCase("too many arguments", "Len(1, 2)", "=");
    addCase("an operator keyword as a value", "And", "=");
    // The apostrophe starts a comment, so the rest of the line is ignored.
    addCase("a trailing comment", "1+2 ' three", "=3");
}

void TestCalculator::evaluatesLikeTheLanguage()
{
    QFETCH(QString, expression);
    QFETCH(QString, boxText);
    // A fresh default Calculator per row keeps rows independent of each other.
    QCOMPARE(Calculator().Calculate(expression), boxText);
}

void TestCalculator::keepsTheLanguagesResultTypes_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("typeName");

    QTest::newRow("a small whole literal is an Integer") << "32767" << "Integer";
    QTest::newRow("a larger whole literal is a Long") << "32768" << "Long";
    QTest::newRow("a whole literal beyond Long is a Double") << "2147483648" << "Double";
    // The literal 32768 is already a Long before negation, so the result stays Long even though
    // -32768 would fit an Integer.
    QTest::newRow("negating a Long literal keeps it Long") << "-32768" << "Long";
    QTest::newRow("Integer sum in range stays Integer") << "32766+1" << "Integer";
    QTest::newRow("Integer overflow promotes to Long") << "32767+1" << "Long";
    // Worked: 40000 is above the Integer maximum of 32767, so the product is a Long.
    QTest::newRow("Integer product overflow promotes to Long") << "200*200" << "Long";
    QTest::newRow("Long overflow promotes to Double") << "2147483647+1" << "Double";
    // Worked: 300 is past the Byte range, so the sum becomes an Integer.
    QTest::newRow("Byte overflow promotes to Integer") << "CByte(200)+CByte(100)" << "Integer";
    QTest::newRow("a point makes a Double") << "1+1.5" << "Double";
    QTest::newRow("slash is always Double") << "6/3" << "Double";
    QTest::newRow("backslash gives a whole number") << "7\\7" << "Integer";
    QTest::newRow("power is always Double") << "2^2" << "Double";
    QTest::newRow("Single times Integer stays Single") << "CSng(1.5)*2" << "Single";
    QTest::newRow("Currency wins over Double") << "CCur(1)+1.5" << "Currency";
    QTest::newRow("text plus number is Double") << "\"1\"+1" << "Double";
    QTest::newRow("Boolean sum is Integer") << "True+True" << "Integer";
    QTest::newRow("And of Booleans stays Boolean") << "True And True" << "Boolean";
    QTest::newRow("comparison gives Boolean") << "1<2" << "Boolean";
    QTest::newRow("Round keeps a Double") << "Round(2.5)" << "Double";
    QTest::newRow("Int keeps an Integer") << "Int(5)" << "Integer";
    QTest::newRow("Len gives a Long") << "Len(\"x\")" << "Long";
}

void TestCalculator::keepsTheLanguagesResultTypes()
{
    QFETCH(QString, expression);
    QFETCH(QString, typeName);
    // The expression goes inside TypeName(...), so the box text is "=" plus the type name of the
    // result.
    QCOMPARE(Calculator().Calculate(QStringLiteral("TypeName(%1)").arg(expression)), QLatin1Char('=') + typeName);
}

void TestCalculator::writesTheLocaleDecimalSeparator_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("boxText");

    // A German locale writes a comma as the decimal separator for every numeric type.
    QTest::newRow("a Double") << "1.5*3" << "=4,5";
    QTest::newRow("a fraction below one") << "1/4" << "=0,25";
    QTest::newRow("exponent notation") << "1.5E-20" << "=1,5E-20";
    QTest::newRow("a Currency") << "CCur(1.25)" << "=1,25";
    QTest::newRow("a Single") << "CSng(1.5)" << "=1,5";
    QTest::newRow("a number joined to text") << "1.5 & \"\"" << "=1,5";
    // Text input reads with either the locale's comma or a point.
    QTest::newRow("text with the locale's separator reads as a number") << "CDbl(\"2,5\") * 2" << "=5";
    QTest::newRow("text with a point still reads as a number") << "CDbl(\"2.5\") * 2" << "=5";
    // Whole numbers get no thousands grouping, even though the German locale defines a group
    // separator.
    QTest::newRow("whole numbers are not grouped") << "1000000" << "=1000000";
}

void TestCalculator::writesTheLocaleDecimalSeparator()
{
    QFETCH(QString, expression);
    QFETCH(QString, boxText);
    // Only this slot passes FormatSettings; every other test uses the default settings of
    // Calculator().
    const Calculator calculator(FormatSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(calculator.Calculate(expression), boxText);
}

void TestCalculator::resultsWithoutTextFailTheCalculator_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("boxText");

    // Null and object results have no text, so the box gets the failure prefix and message instead
    // of "=".
    QTest::newRow("Null") << "Null" << "Calculator failed: Invalid use of Null";
    QTest::newRow("arithmetic with Null") << "Null + 1" << "Calculator failed: Invalid use of Null";
    QTest::newRow("an object") << "Nothing" << "Calculator failed: Type mismatch";
}

void TestCalculator::resultsWithoutTextFailTheCalculator()
{
    QFETCH(QString, expression);
    QFETCH(QString, boxText);
    QCOMPARE(Calculator().Calculate(expression), boxText);
}

void TestCalculator::rndFollowsTheLanguageSequence()
{
    // The random state lives in this one instance, so the calls below must run in this order;
    // adding or reordering a call changes every expected value after it.
    Calculator seeded;
    seeded.setRandomSeed(0x50000);  // the language's start without Randomize
    QCOMPARE(seeded.Calculate(QStringLiteral("Rnd")), QStringLiteral("=0.7055475"));
    QCOMPARE(seeded.Calculate(QStringLiteral("Rnd(0)")), QStringLiteral("=0.01953125"));
    QCOMPARE(seeded.Calculate(QStringLiteral("Rnd(-1)")), QStringLiteral("=0.224007"));
    // TypeName(Rnd) shows that Rnd produces a Single.
    QCOMPARE(seeded.Calculate(QStringLiteral("TypeName(Rnd)")), QStringLiteral("=Single"));

    // No seed is set here, so only the range and the repeatability of Rnd(-1) are checked, not
    // exact values.
    const Calculator unseeded;
    QCOMPARE(unseeded.Calculate(QStringLiteral("Rnd >= 0 And Rnd < 1 And Rnd(-1) = Rnd(-1)")),
             QStringLiteral("=True"));
}

void TestCalculator::hugeOrDeepInputEndsWithoutCrashing_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("boxText");

    // Exactly MaxNesting levels still evaluate; the ten-thousand rows go past it and must end in a
    // bare "=" without crashing.
    const int limit = VbExpressionParser::MaxNesting;
    QTest::newRow("parentheses at the nesting limit")
        << QString(limit, u'(') + u'1' + QString(limit, u')') << "=1";
    QTest::newRow("ten thousand parentheses") << QString(10000, u'(') + u'1' + QString(10000, u')') << "=";
    QTest::newRow("ten thousand unclosed parentheses") << QString(10000, u'(') << "=";
    QTest::newRow("ten thousand signs") << QString(10000, u'-') + u'1' << "=";
    QTest::newRow("ten thousand nested calls")
        << QStringLiteral("Abs(").repeated(10000) + u'1' + QString(10000, u')') << "=";
    // Worked: 500000 copies of "1+" plus a final "1" make a line of 1000001 characters, and the
    // sum is 500001.
    QTest::newRow("a million-character sum") << QStringLiteral("1+").repeated(500000) + u'1' << "=500001";
    QTest::newRow("a million-character text")
        << u'"' + QString(999998, u'a') + u'"' << u'=' + QString(999998, u'a');
    QTest::newRow("a text too long to build") << "String(100000000, \"a\")" << "=";
    // Worked: each Space gives ten million characters, and joining them would need twenty million.
    QTest::newRow("doubling text past the limit") << "Space(10000000) & Space(10000000)" << "=";
}

void TestCalculator::hugeOrDeepInputEndsWithoutCrashing()
{
    QFETCH(QString, expression);
    QFETCH(QString, boxText);
    QCOMPARE(Calculator().Calculate(expression), boxText);
}

void TestCalculator::reportsWhyAnExpressionFailed()
{
    const Calculator calculator;
    // RunExpression returns an Outcome with status, message and text, where Calculate returns only
    // the box text.
    const Calculator::Outcome division = calculator.RunExpression(QStringLiteral("1/0"));
    QCOMPARE(division.status, Calculator::Outcome::Status::ScriptError);
    QCOMPARE(division.message, QStringLiteral("Division by zero"));

    const Calculator::Outcome syntax = calculator.RunExpression(QStringLiteral("(1"));
    QCOMPARE(syntax.status, Calculator::Outcome::Status::ScriptError);
    QCOMPARE(syntax.message, QStringLiteral("Expected ')'"));

    // 300 levels of parentheses go past the parser's nesting limit and report "Out of stack
    // space".
    const Calculator::Outcome nesting = calculator.RunExpression(QString(300, u'(') + u'1' + QString(300, u')'));
    QCOMPARE(nesting.message, QStringLiteral("Out of stack space"));

    // An empty expression is not an error; it is a Value with empty text, which Calculate shows as
    // a bare "=".
    const Calculator::Outcome empty = calculator.RunExpression(QString());
    QCOMPARE(empty.status, Calculator::Outcome::Status::Value);
    QCOMPARE(empty.text, QString());
}

// This builds main around a QCoreApplication without a GUI, and the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
