/*
 * Checks how SuggestionLists builds prefix and contains completion lists from history, a MagicWord
 * library, built-in words and a folder tree, and how SuggestMenu caps and escapes its captions.
 * initTestCase creates the tree once: two folders whose names start with "Sys" and an empty
 * notes.txt. fixtureSources builds fresh sources around that tree's path for each call. The prefix
 * rows write "@" where the path goes, and prefixList puts the real path in before comparing, so
 * the expected lists do not depend on where QTemporaryDir put the tree.
 */
#include "input/SuggestMenu.h"
#include "input/SuggestionLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The prefix and contains lists of the suggestion menus and the menu model.
class TestSuggestionLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void prefixList_data();
    void prefixList();
    void containsList_data();
    void containsList();
    void emptyLineListsEveryMagicWordAndTheMenuShows51();
    void menuDoublesAmpersandsAndPutsThemBack();

private:
    // Kept for the whole test object so every row sees the same folders; QTemporaryDir removes it
    // when the object is destroyed.
    QTemporaryDir m_tree;
};

namespace {

// The sources overlap on purpose: "Calc" in history against "calc" in the library, and "quit" in
// both library and built-ins, so rows can check that duplicates differing only in case are
// dropped. The expander swaps "$VDPATH$", in any case, for the tree path.
CompletionSources fixtureSources(const QString &tree)
{
    CompletionSources sources;
    sources.history = {"notepad a.txt", "Calc", "cd /tmp", "notepad b.txt"};
    for (const char *word : {"calc,calculator", "notepad", "pad", "quit", "wordpad"})
        sources.library.append(NewMagicWord(QString::fromLatin1(word), QStringLiteral("x"), {}, {}, {}, 1));
    sources.builtins = {"add", "corner", "help", "hide", "jot", "quit", "savepos", "setup"};
    sources.homeFolder = tree;
    sources.expandCommandText = [tree](const QString &text) {
        return QString(text).replace(QStringLiteral("$VDPATH$"), tree, Qt::CaseInsensitive);
    };
    return sources;
}

}  // namespace

void TestSuggestionLists::initTestCase()
{
    QVERIFY(m_tree.isValid());
    QDir root(m_tree.path());
    QVERIFY(root.mkpath(QStringLiteral("System32")));
    QVERIFY(root.mkpath(QStringLiteral("SysWOW64")));
    QFile file(root.filePath(QStringLiteral("notes.txt")));
    // The file stays empty; only its name matters to the path rows.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestSuggestionLists::prefixList_data()
{
    QTest::addColumn<QString>("line");  // "@" stands for the fixture folder
    QTest::addColumn<int>("offers");
    QTest::addColumn<QStringList>("list");

    using namespace CompletionSource;
    QTest::newRow("history and MagicWords that start with the line, sorted")
        << "no" << All << QStringList{"notepad", "notepad a.txt", "notepad b.txt"};
    QTest::newRow("a text offered twice in other case is listed once, in the history's form")
        << "ca" << All << QStringList{"Calc"};
    QTest::newRow("built-in words take part and duplicate MagicWords are dropped")
        << "q" << All << QStringList{"quit"};
    QTest::newRow("only the sources whose bits are set") << "no" << int(MagicWords) << QStringList{"notepad"};
    QTest::newRow("files whose names contain the fragment, with the line in front")
        << "dir @/sys" << All << QStringList{"dir @/System32/", "dir @/SysWOW64/"};
    QTest::newRow("an expanded path lists in expanded form")
        << "$VDPATH$/not" << int(FileSystem) << QStringList{"@/notes.txt"};
    // All & ~FileSystem clears just the file-system bit, so the same line that listed two folders
    // above now lists nothing.
    QTest::newRow("no file system without its bit") << "dir @/sys" << (All & ~FileSystem) << QStringList();
}

void TestSuggestionLists::prefixList()
{
    QFETCH(QString, line);
    QFETCH(int, offers);
    QFETCH(QStringList, list);
    // Both sides get the substitution, so "dir @/sys" becomes a real path and the expected "dir
    // @/System32/" matches it.
    list.replaceInStrings(QStringLiteral("@"), m_tree.path());
    QCOMPARE(SuggestionLists::PrefixList(line.replace(u'@', m_tree.path()), offers, fixtureSources(m_tree.path())),
             list);
}

void TestSuggestionLists::containsList_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("list");

    QTest::newRow("MagicWords containing the line anywhere, the whole library scanned")
        << "pad" << QStringList{"notepad", "notepad a.txt", "notepad b.txt", "pad", "wordpad"};
    QTest::newRow("a MagicWord is listed by its first name") << "ulat" << QStringList{"calc"};
    QTest::newRow("neither built-in words nor files take part") << "setup" << QStringList();
}

void TestSuggestionLists::containsList()
{
    QFETCH(QString, line);
    // QTEST fetches the "list" column itself and compares it with the result.
    QTEST(SuggestionLists::ContainsList(line, fixtureSources(m_tree.path())), "list");
}

void TestSuggestionLists::emptyLineListsEveryMagicWordAndTheMenuShows51()
{
    CompletionSources sources;
    // Zero-padded numbers make name order equal numeric order, so "word00" comes first and the
    // 51st caption is "word50".
    for (int i = 0; i < 60; ++i)
        sources.library.append(NewMagicWord(QStringLiteral("word%1,alias").arg(i, 2, 10, QChar(u'0')),
                                            QStringLiteral("x"), {}, {}, {}, 1));
    const QStringList list = SuggestionLists::PrefixList(QString(), CompletionSource::MagicWords, sources);
    QCOMPARE(list.size(), 60);
    QCOMPARE(list.first(), QStringLiteral("word00"));
    const SuggestMenu menu(list);
    // The list holds all 60 names, but the menu keeps only kMaxItems captions, and the last one
    // checked shows where the cut falls.
    QCOMPARE(menu.captions().size(), SuggestMenu::kMaxItems);
    QCOMPARE(menu.captions().last(), QStringLiteral("word50"));
}

void TestSuggestionLists::menuDoublesAmpersandsAndPutsThemBack()
{
    // Each ampersand is doubled in the caption: "salt & pepper" becomes "salt && pepper" and
    // "a&&b" becomes "a&&&&b".
    const SuggestMenu menu({QStringLiteral("salt & pepper"), QStringLiteral("a&&b")});
    QCOMPARE(menu.captions(), (QStringList{"salt && pepper", "a&&&&b"}));
    CommandBoxText line;
    // Executing the captions in turn leaves the line holding the last one with its ampersands
    // halved back to "a&&b"; selStart 4 is that text's length, so the caret ends after the
    // inserted text.
    for (const QString &caption : menu.captions())
        SuggestMenu::DoSuggestExecute(line, caption);
    QCOMPARE(line.text(), QStringLiteral("a&&b"));
    QCOMPARE(line.selStart(), 4);
}

QTEST_GUILESS_MAIN(TestSuggestionLists)
#include "tst_suggestionlists.moc"
