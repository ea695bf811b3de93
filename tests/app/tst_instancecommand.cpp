/*
 * Tests the static helpers of InstanceCommand that move a command line from a second start of the
 * program to the running one. IsSwitch tells whether one argument is a given switch,
 * PassCommandLineText joins the arguments into the text that is sent, and Classify decides on the
 * receiving side whether that text is a file to import or a command to run. All three are called
 * without any instance, and each test is table-driven through QFETCH rows.
 */
#include "app/InstanceCommand.h"

#include <QDir>
#include <QTest>

// Registering Received lets it serve as a column type in the QTest data table.
Q_DECLARE_METATYPE(InstanceCommand::Received)

using Kind = InstanceCommand::Received::Kind;

class TestInstanceCommand : public QObject {
    Q_OBJECT
  private slots:
    void theSwitchesAreWholeArgumentsInAnyCase_data();
    void theSwitchesAreWholeArgumentsInAnyCase();
    void theCommandTextJoinsTheArguments_data();
    void theCommandTextJoinsTheArguments();
    void theReceiverImportsExchangeFilesAndRunsTheRest_data();
    void theReceiverImportsExchangeFilesAndRunsTheRest();
};

void TestInstanceCommand::theSwitchesAreWholeArgumentsInAnyCase_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("isNew");
    // A switch starts with '-' or '/', and the name after it may be in any case.
    QTest::newRow("-new") << "-new" << true;
    QTest::newRow("/NEW") << "/NEW" << true;
    QTest::newRow("-New") << "-New" << true;
    // These rows show that exactly one lead character is accepted and that the whole argument must
    // match, so a file name that merely contains "-new" is no switch.
    QTest::newRow("--new is something else") << "--new" << false;
    QTest::newRow("a file name holding -new") << "notes-new.txt" << false;
    QTest::newRow("new without a lead") << "new" << false;
}

void TestInstanceCommand::theSwitchesAreWholeArgumentsInAnyCase()
{
    QFETCH(QString, argument);
    QFETCH(bool, isNew);
    QCOMPARE(InstanceCommand::IsSwitch(argument, QStringLiteral("new")), isNew);
}

void TestInstanceCommand::theCommandTextJoinsTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    const QString program = QStringLiteral("/opt/vornadel/vornadel");
    // No arguments give an empty text, not a lone blank.
    QTest::newRow("no arguments: nothing") << QStringList{} << "";
    // Every kept argument is followed by one blank, including the last, and an argument with an
    // inner blank is not quoted, so "a b.txt" can no longer be told from two arguments.
    QTest::newRow("each argument with one blank") << QStringList{"notepad", "a b.txt"} << "notepad a b.txt ";
    // The -restart switch and the /new switch are dropped, so only the command to pass on remains.
    QTest::newRow("-restart and -new are left out")
        << QStringList{"-restart", "notepad", "/new"} << "notepad ";
    QTest::newRow("a file name holding -new is kept")
        << QStringList{"edit", "release-news.txt"} << "edit release-news.txt ";
    // Meeting the program's own name, either as the Windows executable or as the path given as the
    // second parameter, throws away every argument before it.
    QTest::newRow("the Windows program name drops what came before")
        << QStringList{"junk", "C:\\Tools\\VD.EXE", "calc"} << "calc ";
    QTest::newRow("this program's own path drops what came before")
        << QStringList{"junk", program, "calc"} << "calc ";
    // Only the exact program path resets the text; another path merely starting the same way is
    // passed on as an ordinary argument.
    QTest::newRow("another program of that name elsewhere is kept")
        << QStringList{"/usr/bin/vornadel-cli", "x"} << "/usr/bin/vornadel-cli x ";
}

void TestInstanceCommand::theCommandTextJoinsTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QCOMPARE(InstanceCommand::PassCommandLineText(arguments, QStringLiteral("/opt/vornadel/vornadel")), text);
}

void TestInstanceCommand::theReceiverImportsExchangeFilesAndRunsTheRest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<InstanceCommand::Received>("received");
    const QString home = QDir::homePath();
    // Text that is blank after trimming yields a default Received, whose kind is whatever
    // Received{} sets.
    QTest::newRow("blank: nothing") << "   " << InstanceCommand::Received{};
    QTest::newRow("a command is trimmed and run")
        << " notepad  " << InstanceCommand::Received{Kind::Run, "notepad"};
    // The .zds ending is matched in any case, and the trailing blank is trimmed before the path is
    // used.
    QTest::newRow("an absolute .zds path is imported")
        << "/tmp/Shared.ZDS " << InstanceCommand::Received{Kind::ImportFile, "/tmp/Shared.ZDS"};
    // A relative path is resolved against the folder passed as Classify's second argument, the
    // folder of the sending start.
    QTest::newRow("a relative one is found from the sender's folder")
        << "sub/mine.zds" << InstanceCommand::Received{Kind::ImportFile, "/home/ann/work/sub/mine.zds"};
    QTest::newRow("one below home") << "~/mine.zds"
                                    << InstanceCommand::Received{Kind::ImportFile, home + "/mine.zds"};
    // A name is needed before the extension, so text that is nothing but the extension is run as a
    // command.
    QTest::newRow("\".zds\" alone is too short: run")
        << ".zds" << InstanceCommand::Received{Kind::Run, ".zds"};
    QTest::newRow("a name ending otherwise is run")
        << "mine.zds.txt" << InstanceCommand::Received{Kind::Run, "mine.zds.txt"};
}

void TestInstanceCommand::theReceiverImportsExchangeFilesAndRunsTheRest()
{
    QFETCH(QString, text);
    QFETCH(InstanceCommand::Received, received);
    const InstanceCommand::Received actual =
        InstanceCommand::Classify(text, QStringLiteral("/home/ann/work"));
    // The kind and the text are compared one field at a time, with the kind compared as an int.
    QCOMPARE(int(actual.kind), int(received.kind));
    QCOMPARE(actual.text, received.text);
}

QTEST_GUILESS_MAIN(TestInstanceCommand)
#include "tst_instancecommand.moc"
