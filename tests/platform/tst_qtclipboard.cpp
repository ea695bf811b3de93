/*
 * Checks QtClipboard on top of the application's QClipboard. Text, rich text and file lists
 * written through it must appear in the expected MIME formats, and file lists placed there by
 * others must read back as local paths. init clears the shared clipboard so no test sees the
 * previous test's data.
 */
#include "platform/linux/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

// Runs on the offscreen platform, whose clipboard lives in this process.
class TestQtClipboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void roundTripsText();
    void offersFileListsToFileManagers();
    void readsFileLists_data();
    void readsFileLists();
    void offersRichTextUnderItsFormatOnly();
    void eachSetReplacesTheContent();
};

void TestQtClipboard::init()
{
    QGuiApplication::clipboard()->clear();
}

void TestQtClipboard::roundTripsText()
{
    QtClipboard clipboard;
    // CRLF line ends come back unchanged, and text is not taken for a file list.
    clipboard.setText("two\r\nlines");
    QCOMPARE(clipboard.text(), QString("two\r\nlines"));
    QVERIFY(clipboard.fileList().isEmpty());
}

void TestQtClipboard::offersFileListsToFileManagers()
{
    QtClipboard clipboard;
    clipboard.setFileList({"/tmp/a b.txt", "/tmp/c#d.txt"});
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // Paths go out both as standard URLs and in the GNOME copied-files format.
    QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c#d.txt")}));
    // That format is "copy" followed by one percent-encoded URL per line with no trailing newline:
    // the space becomes %20 and '#' becomes %23.
    QCOMPARE(data->data(QtClipboard::kGnomeCopiedFiles),
             QByteArray("copy\nfile:///tmp/a%20b.txt\nfile:///tmp/c%23d.txt"));
    QCOMPARE(clipboard.fileList(), (QStringList{"/tmp/a b.txt", "/tmp/c#d.txt"}));
}

void TestQtClipboard::readsFileLists_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("files");

    // Comment lines and non-file URLs are dropped, and %20 decodes back to a space.
    QTest::newRow("a uri-list without its comment lines and other URLs")
        << "text/uri-list" << QByteArray("# comment\r\nfile:///x/1.txt\r\nhttps://example.org/\r\nfile:///x/2%20b\r\n")
        << QStringList{"/x/1.txt", "/x/2 b"};
    // A "cut" list is read like a "copy" one, with no text/uri-list present at all.
    QTest::newRow("a GNOME file list alone")
        << QString(QtClipboard::kGnomeCopiedFiles) << QByteArray("cut\nfile:///x/moved\n")
        << QStringList{"/x/moved"};
    QTest::newRow("only web links give no files")
        << "text/uri-list" << QByteArray("https://example.org/\r\n") << QStringList{};
}

void TestQtClipboard::readsFileLists()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, files);
    // The clipboard takes ownership of this QMimeData, so it is not deleted here.
    auto *data = new QMimeData;
    data->setData(format, content);
    QGuiApplication::clipboard()->setMimeData(data);
    QCOMPARE(QtClipboard().fileList(), files);
}

void TestQtClipboard::offersRichTextUnderItsFormatOnly()
{
    const QByteArray rtf("{\\rtf1\\ansi {\\b bold} plain}");
    QtClipboard clipboard;
    clipboard.setRichText(rtf);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->data("text/rtf"), rtf);
    QCOMPARE(data->data("application/rtf"), rtf);
    // RTF is not offered as plain text, so text() stays empty.
    QVERIFY(!data->hasText());
    QVERIFY(clipboard.text().isEmpty());
}

void TestQtClipboard::eachSetReplacesTheContent()
{
    QtClipboard clipboard;
    clipboard.setFileList({"/tmp/a"});
    clipboard.setText("now text");
    // setText replaced the file list rather than adding beside it.
    QVERIFY(clipboard.fileList().isEmpty());
    QCOMPARE(clipboard.text(), QString("now text"));
}

// QTEST_MAIN with Qt GUI creates the QGuiApplication the clipboard needs.
QTEST_MAIN(TestQtClipboard)
#include "tst_qtclipboard.moc"
