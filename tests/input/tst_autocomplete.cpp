/*
 * Tests inline completion at two levels. The search helper runs one TAutoThread search
 * synchronously against hand-built CompletionSources and returns the proposed tail, which covers
 * source order and the file-system rules. AutoCompleter is tested on a CommandBoxText line: start
 * returns a sequence number, results arrive queued on the event loop, and applyProposal accepts a
 * tail only for the newest number and the text still typed. The last test types through
 * CommandKeyMap on a timer against a large history and checks that every applied proposal fits
 * what was typed at that moment.
 */
#include "InputFixture.h"
#include "input/AutoCompleter.h"
#include "input/CommandKeyMap.h"
#include "input/TAutoThread.h"
#include "support/FakeClipboard.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Inline completion: each source over fixtures, the order between sources,
// the file-system rules, and that only the newest proposal is ever applied.
class TestAutoComplete : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sources_data();
    void sources();
    void fileSystem_data();
    void fileSystem();
    void caseOfTheAppliedTail_data();
    void caseOfTheAppliedTail();
    void staleProposalsAreNeverApplied();
    void searchesRunOnWorkersAndComeBackQueued();
    void typingFastShowsOnlyTheNewestProposal();

private:
    QTemporaryDir m_tree;  // a folder with entries for the file-system source
};

namespace {

CompletionSources sourcesWith(const QStringList &history, const QStringList &magicWords,
                              const QStringList &builtins = {})
{
    CompletionSources sources;
    sources.history = history;
    for (const QString &word : magicWords)
        sources.library.append(NewMagicWord(word, QStringLiteral("x"), {}, {}, {}, 1));
    sources.builtins = builtins;
    return sources;
}

QString search(const QString &candidate, std::int32_t offers, const CompletionSources &sources)
{
    // The shared counter holds the same number, 1, that is passed to the thread.
    std::atomic<std::uint32_t> sequence{1};
    TAutoThread thread(candidate, 1, offers, sources, sequence, {});
    // The runnable lives on the stack, so it must not delete itself; Search is called directly on
    // this thread instead of through a pool.
    thread.setAutoDelete(false);
    thread.Search();
    return thread.NearestCommand;
}

bool makeFile(const QString &path, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    // ExeOwner is added to the existing permissions, which makes runme the only executable in bin.
    if (executable)
        return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return true;
}

}  // namespace

void TestAutoComplete::initTestCase()
{
    QVERIFY(m_tree.isValid());
    QDir root(m_tree.path());
    // Three names start with "Pro" so the rule that the last matching entry wins can be checked.
    for (const char *folder : {"Program Files", "Program Files (x86)", "ProgramData", "bin", "win"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    // runme is executable while runmez and runny are not, so "run" resolves to runme at once.
    QVERIFY(makeFile(root.filePath("bin/runme"), true));
    QVERIFY(makeFile(root.filePath("bin/runmez")));
    QVERIFY(makeFile(root.filePath("bin/runny")));
    QVERIFY(makeFile(root.filePath("win/notepad.exe")));
    QVERIFY(makeFile(root.filePath("win/notepad.txt")));
    QVERIFY(makeFile(root.filePath("win/notepadz")));
    QVERIFY(makeFile(root.filePath(".hidden")));
}

void TestAutoComplete::sources_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("magicWords");  // in library order
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<int>("offers");
    QTest::addColumn<QString>("tail");

    const QStringList builtins = VornadelContext::kBuiltinWords.split(u',');
    const QStringList history = {"nothing", "notepad c:\\x.txt"};
    const QStringList library = {"calc,calculator", "notepad"};
    const int all = CompletionSource::All;
    using namespace CompletionSource;

    // History is kept oldest first, so the newest entry is the last one, notepad c:\x.txt, and "n"
    // gets its tail rather than nothing's.
    QTest::newRow("the newest history entry comes first")
        << history << library << "n" << all << "otepad c:\\x.txt";
    // A MagicWord tail ends with a blank; the history tails in these rows do not.
    QTest::newRow("without the history bit the MagicWord completes, with a blank")
        << history << library << "n" << (all & ~History) << "otepad ";
    QTest::newRow("prefix tests ignore case") << history << library << "NOTE" << all << "pad c:\\x.txt";
    QTest::newRow("a MagicWord completes to its first name") << QStringList() << library << "ca" << all << "lc ";
    // calculator is calc's second name and only first names complete, so the tail is empty.
    QTest::newRow("a later alias does not complete") << QStringList() << library << "calcu" << MagicWords << "";
    QStringList longLibrary;
    // Zero-padding to three digits, w000 to w499, keeps text order equal to number order; "W25"
    // first meets w250, giving the tail "0 ".
    for (int i = 0; i < 500; ++i)
        longLibrary.append(QStringLiteral("w%1").arg(i, 3, 10, QChar(u'0')));
    QTest::newRow("the first match in a long sorted library is found")
        << QStringList() << longLibrary << "W25" << MagicWords << "0 ";
    QTest::newRow("nothing is found past the last entry") << QStringList() << longLibrary << "x" << MagicWords << "";
    QTest::newRow("built-in words complete in their own order") << QStringList() << QStringList() << "h" << all
                                                                << "elp";
    QTest::newRow("built-in words come after MagicWords")
        << QStringList() << QStringList{"hx"} << "h" << all << "x ";
    QTest::newRow("history comes before built-in words") << QStringList{"hello"} << QStringList() << "h" << all
                                                         << "ello";
    QTest::newRow("a source whose bit is clear is not asked")
        << QStringList{"hello"} << QStringList{"hx"} << "h" << int(FileSystem) << "";
    // A leading ~ marks a failed entry; it completes only a candidate that also starts with ~.
    QTest::newRow("a failed entry only matches a candidate with its ~")
        << QStringList{"~foo"} << QStringList() << "f" << int(History) << "";
    QTest::newRow("a failed entry completes a candidate with ~") << QStringList{"~foo"} << QStringList() << "~f"
                                                                 << int(History) << "oo";
    QTest::newRow("a candidate with a control character finds nothing")
        << QStringList{"no\bx"} << QStringList() << "no\b" << all << "";
    // The history entry he equals the candidate, so it yields no tail and the built-in words
    // supply "lp".
    QTest::newRow("an exact entry gives no tail and the next source is asked")
        << QStringList{"he"} << QStringList() << "he" << all << "lp";
}

void TestAutoComplete::sources()
{
    QFETCH(QStringList, history);
    QFETCH(QStringList, magicWords);
    QFETCH(QString, candidate);
    QFETCH(int, offers);
    const CompletionSources sources =
        sourcesWith(history, magicWords, VornadelContext::kBuiltinWords.split(u','));
    QTEST(search(candidate, offers, sources), "tail");
}

void TestAutoComplete::fileSystem_data()
{
    QTest::addColumn<QString>("candidate");  // "@" stands for the fixture folder
    QTest::addColumn<QString>("tail");

    // Program Files, Program Files (x86) and ProgramData all start with Pro; the last one,
    // ProgramData, is proposed with a slash as a folder.
    QTest::newRow("the last matching entry wins, a folder with a slash")
        << "@/Pro" << "gramData/";
    QTest::newRow("a path after a blank is completed") << "ls -l @/Program Files (" << "x86)/";
    QTest::newRow("letter case must match on this file system") << "@/pro" << "";
    // Only the part after the last blank is treated as a path; runme is executable and wins at
    // once.
    QTest::newRow("an executable met first wins at once") << "run @/bin/run" << "me";
    // notepad.exe ends in .exe, so it wins over notepad.txt and notepadz.
    QTest::newRow("a name ending in .exe wins at once") << "@/win/note" << "pad.exe";
    QTest::newRow("hidden entries take part") << "@/.hid" << "den";
    QTest::newRow("~/ is the home folder") << "cat ~/Program" << "Data/";
    // expandCommandText swaps $VDPATH$ for the tree path before the path is looked up.
    QTest::newRow("the line is expanded first") << "$VDPATH$/Program" << "Data/";
    QTest::newRow("a folder that cannot be read offers nothing") << "@/missing/x" << "";
    QTest::newRow("a slash inside a word starts no path") << "a/b" << "";
}

void TestAutoComplete::fileSystem()
{
    QFETCH(QString, candidate);
    CompletionSources sources;
    // homeFolder is the tree, so ~/Program looks inside the fixture folder.
    sources.homeFolder = m_tree.path();
    const QString tree = m_tree.path();
    sources.expandCommandText = [tree](const QString &text) {
        return QString(text).replace(QStringLiteral("$VDPATH$"), tree, Qt::CaseInsensitive);
    };
    // replace changes candidate in place, turning each @ into the fixture path before the search.
    QTEST(search(candidate.replace(u'@', m_tree.path()), CompletionSource::FileSystem, sources), "tail");
}

void TestAutoComplete::caseOfTheAppliedTail_data()
{
    QTest::addColumn<bool>("limitCaseFolding");
    QTest::addColumn<QString>("line");
    // The typed "no" stays; the history entry NoTePad supplies the tail TePad, kept as is or
    // lower-cased to tepad.
    QTest::newRow("with bLimitCaseFolding the tail keeps its case") << true << "noTePad";
    QTest::newRow("without it the tail is lower-cased") << false << "notepad";
}

void TestAutoComplete::caseOfTheAppliedTail()
{
    QFETCH(bool, limitCaseFolding);
    CommandBoxText line;
    AutoCompleter completer(line, [&] {
        CompletionSources sources = sourcesWith({"NoTePad"}, {});
        sources.limitCaseFolding = limitCaseFolding;
        return sources;
    });
    QSignalSpy applied(&completer, &AutoCompleter::proposalApplied);
    line.setTextCaretAtEnd(QStringLiteral("no"));
    completer.start(QStringLiteral("no"));
    completer.waitForSearches();
    // QTRY_COMPARE spins the event loop until the queued result is applied or the timeout passes.
    QTRY_COMPARE(applied.size(), 1);
    QTEST(line.text(), "line");
}

void TestAutoComplete::staleProposalsAreNeverApplied()
{
    CommandBoxText line;
    AutoCompleter completer(line, [] { return CompletionSources(); });
    line.setTextCaretAtEnd(QStringLiteral("ab"));
    // Each start issues a new number, so older is superseded as soon as newer exists.
    const std::uint32_t older = completer.start(QStringLiteral("a"));
    const std::uint32_t newer = completer.start(QStringLiteral("ab"));
    completer.waitForSearches();

    QVERIFY(!completer.applyProposal(older, QStringLiteral("a"), QStringLiteral("pple")));
    // newer is current, but the typed part is ab, not a.
    QVERIFY(!completer.applyProposal(newer, QStringLiteral("a"), QStringLiteral("pple")));  // line moved on
    QCOMPARE(line.text(), QStringLiteral("ab"));

    QVERIFY(completer.applyProposal(newer, QStringLiteral("ab"), QStringLiteral("out")));
    QCOMPARE(line.text(), QStringLiteral("about"));
    // The tail is selected after the typed part: the selection starts at 2 and covers the 3
    // characters of out.
    QCOMPARE(line.selStart(), 2);
    QCOMPARE(line.selLength(), 3);
}

void TestAutoComplete::searchesRunOnWorkersAndComeBackQueued()
{
    CommandBoxText line;
    AutoCompleter completer(line, [] { return sourcesWith({"notepad c:\\x.txt"}, {"notepad"}); });
    QSignalSpy applied(&completer, &AutoCompleter::proposalApplied);
    line.setTextCaretAtEnd(QStringLiteral("n"));
    const std::uint32_t fnum = completer.start(QStringLiteral("n"));
    // waitForSearches only waits for the worker; the result comes as a queued event, so the line
    // is unchanged right after.
    completer.waitForSearches();
    QCOMPARE(line.text(), QStringLiteral("n"));  // nothing before the event loop runs
    QTRY_COMPARE(applied.size(), 1);
    // The signal's first argument is the number that start returned.
    QCOMPARE(applied.at(0).at(0).value<std::uint32_t>(), fnum);
    QCOMPARE(line.text(), QStringLiteral("notepad c:\\x.txt"));
    QCOMPARE(line.selectedText(), QStringLiteral("otepad c:\\x.txt"));
}

void TestAutoComplete::typingFastShowsOnlyTheNewestProposal()
{
    // Every prefix of the target has a proposal: the rest of the target and "!".
    QString target;
    // a to z repeated to 200 characters; the 2000 filler lines before target plus ! give each
    // search real work.
    for (int i = 0; i < 200; ++i)
        target += QChar(u'a' + i % 26);
    QStringList history;
    for (int i = 0; i < 2000; ++i)
        history.append(QStringLiteral("filler line %1").arg(i));
    // The filler lines start with f, so only this entry starts with a prefix of the target, and
    // each proposal is the rest of the target plus !.
    history.append(target + u'!');

    InputFixture fixture(history);
    FakeClipboard clipboard;
    CommandBoxText line;
    AutoCompleter completer(line, [&] { return CompletionSources::take(fixture.context, {}); });
    CommandKeyMap keys(line, {fixture.context, clipboard, fixture.store, fixture.runner(), {}}, &completer);

    QString typed;
    int stale = 0;
    // stale counts any applied proposal whose number is not the newest or whose line no longer
    // matches what has been typed.
    connect(&completer, &AutoCompleter::proposalApplied, this, [&](std::uint32_t fnum) {
        // Whenever a proposal shows, it answers exactly what has been typed.
        if (fnum != completer.sequence() || line.typedPart() != typed
            || line.text() != typed + target.mid(typed.size()) + u'!')
            ++stale;
    });

    QEventLoop loop;
    QTimer typist;
    typist.setInterval(10);
    // Every 10 ms one more target character is typed as a key-down followed by a key press; after
    // the last one the local loop quits.
    connect(&typist, &QTimer::timeout, this, [&] {
        const QString character = target.mid(typed.size(), 1);
        keys.keyDown(Qt::Key_A, Qt::NoModifier);
        keys.keyPress(character);
        typed += character;
        if (typed.size() == target.size()) {
            typist.stop();
            loop.quit();
        }
    });
    typist.start();
    loop.exec();
    // Lets the last searches finish; their results still arrive through the event loop, which
    // QTRY_COMPARE runs.
    completer.waitForSearches();

    QTRY_COMPARE(line.text(), target + u'!');
    QCOMPARE(line.selectedText(), QStringLiteral("!"));
    QCOMPARE(stale, 0);
    // 200 characters typed and 200 searches started, so the newest number is 200.
    QCOMPARE(completer.sequence(), 200u);
}

QTEST_GUILESS_MAIN(TestAutoComplete)
#include "tst_autocomplete.moc"
