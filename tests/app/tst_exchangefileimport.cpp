/*
 * Tests ExchangeFileImport::ImportAll, which reads magic words from an exchange file into the
 * context's list, saves the library to UserZDSFile and reports through the notifier. Before each
 * test, init builds a fresh temporary folder and context. The list starts with two words, "notes"
 * with a known GUID and "term". The exchange file has entries of the same names, and only "notes"
 * shares its GUID. The tests check the returned count, the resulting list, the saved file and the
 * single message.
 */
#include "app/AppStrings.h"
#include "app/ExchangeFileImport.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include "library/LibraryFile.h"
#include "library/TMagicWordList.h"
#include "settings/VornadelContext.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// kSameGuid is the GUID of the existing "notes". kOtherGuid differs from every GUID in the list,
// since "term" is added without one.
const QString kSameGuid = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString kOtherGuid = QStringLiteral("{22222222-2222-2222-2222-222222222222}");

// QVERIFY returns only from this helper, so a failed open is recorded as a failure while the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One "word=exe" line per entry, in list order, so the comparisons also check ordering.
QStringList describe(const TMagicWordList &list)
{
    QStringList lines;
    for (const TMagicWord &entry : list)
        lines.append(entry.MagicWord + QLatin1Char('=') + entry.ExeName);
    return lines;
}

} // namespace

class TestExchangeFileImport : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void everyMagicWordIsImportedAndTheLibrarySaved();
    void aMissingFileIsReportedAndNothingChanges();
    void aLibraryThatCannotBeSavedIsReported();

  private:
    std::unique_ptr<QTemporaryDir> folderOwner;
    QDir folder;
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    std::unique_ptr<VornadelContext> context;
    QString exchangeFile;
};

// The notifier member persists across tests, so its messages are cleared here. The old context is
// released before the old temporary folder is replaced and removed. The store is not reset.
void TestExchangeFileImport::init()
{
    notifier = {};
    context.reset();
    folderOwner = std::make_unique<QTemporaryDir>();
    folder = QDir(folderOwner->path());
    context = std::make_unique<VornadelContext>(
        VornadelContext::Services{store, screen, clock, debug, notifier},
        folder.filePath(QStringLiteral("vornadel")), QStringLiteral("M/d/yyyy"));
    // init does not create this library file, so a test can check whether an import wrote it.
    context->oSettings->UserZDSFile = folder.filePath(QStringLiteral("Vornadel.vdl"));
    context->oSettings->UseUTF8 = true;
    context->oMagicWords = std::make_unique<TMagicWordList>();
    TMagicWord notes = NewMagicWord(QStringLiteral("notes"), QStringLiteral("old-editor"), {}, {}, {}, 1);
    notes.GUID = kSameGuid;
    context->oMagicWords->Add(notes);
    context->oMagicWords->Add(NewMagicWord(QStringLiteral("term"), QStringLiteral("xterm"), {}, {}, {}, 1));

    exchangeFile = folder.filePath(QStringLiteral("Shared.zds"));
    // The exchange file starts with the UTF-8 byte order mark and uses CRLF line ends.
    writeFile(exchangeFile, QByteArray("\xEF\xBB\xBF") +
                                QStringLiteral("[notes]\r\nFilename=\"gedit\"\r\nGUID=%1\r\nStartMode=1\r\n"
                                               "[term]\r\nFilename=\"kitty\"\r\nGUID=%2\r\nStartMode=1\r\n")
                                    .arg(kSameGuid, kOtherGuid)
                                    .toUtf8());
}

void TestExchangeFileImport::everyMagicWordIsImportedAndTheLibrarySaved()
{
    // Both entries count as imported. "notes" is replaced in place with the new executable.
    // "kitty" is added after the existing "term" rather than replacing it.
    QCOMPARE(ExchangeFileImport::ImportAll(exchangeFile, *context, notifier), 2);

    // Same GUID and name: replaced; same name with another GUID: added.
    const QStringList expected{"notes=gedit", "term=xterm", "term=kitty"};
    QCOMPARE(describe(*context->oMagicWords), expected);
    TMagicWordList saved;
    // Reading the saved library back gives the same list. The single message is kImportedAll
    // filled with the count and then the file path.
    QVERIFY(saved.LoadFromFile(context->oSettings->UserZDSFile, true, nullptr));
    QCOMPARE(describe(saved), expected);
    QCOMPARE(notifier.messages, QStringList{AppStrings::kImportedAll.arg(2).arg(exchangeFile)});
}

void TestExchangeFileImport::aMissingFileIsReportedAndNothingChanges()
{
    const QString missing = folder.filePath(QStringLiteral("gone.zds"));
    // A missing file imports nothing and reports an error naming the path. The list keeps its two
    // entries and no library file is written.
    QCOMPARE(ExchangeFileImport::ImportAll(missing, *context, notifier), 0);
    QCOMPARE(notifier.messages, QStringList{QStringLiteral("Import Error: \"%1\" not found.").arg(missing)});
    QCOMPARE(context->oMagicWords->Count(), 2);
    QVERIFY(!QFileInfo::exists(context->oSettings->UserZDSFile));
}

void TestExchangeFileImport::aLibraryThatCannotBeSavedIsReported()
{
    // The library's folder is a file: nothing can be written there.
    writeFile(folder.filePath(QStringLiteral("blocked")), "x");
    // The save path goes through a regular file, so the library cannot be written there.
    context->oSettings->UserZDSFile = folder.filePath(QStringLiteral("blocked/Vornadel.vdl"));

    // The import still counts 2 and the list grows to 3 in memory, but the one message differs
    // from the success message.
    QCOMPARE(ExchangeFileImport::ImportAll(exchangeFile, *context, notifier), 2);
    QCOMPARE(context->oMagicWords->Count(), 3);
    QCOMPARE(notifier.messages.size(), 1);
    QVERIFY(notifier.messages.first() != AppStrings::kImportedAll.arg(2).arg(exchangeFile));
}

QTEST_GUILESS_MAIN(TestExchangeFileImport)
#include "tst_exchangefileimport.moc"
