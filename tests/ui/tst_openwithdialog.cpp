/*
 * Tests OpenWithDialog: it lists applications and preselects the first, and it disables Ok when
 * there is nothing to choose. chooseAndOpen asks a shell for the path's applications, runs the
 * dialog modally, and opens the path with the chosen application id. It returns that open call's
 * result, or nothing on cancel. The FakeShell records each query and open, and whenDialogOpens
 * answers the dialog from inside its event loop.
 */
#include "windows/OpenWithDialog.h"

#include "support/FakeShell.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QList<ApplicationChoice> kChoices = {{"Text Editor", "org.example.editor.desktop"},
                                           {"Viewer", "org.example.viewer.desktop"}};

// Answers the next modal dialog from inside its own event loop.
void whenDialogOpens(std::function<void(OpenWithDialog *)> answer)
{
    // A zero-delay timer fires only once the modal dialog's event loop runs, so the dialog is
    // already the active modal widget. A failed QVERIFY leaves only this lambda, and the test then
    // records the failure.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<OpenWithDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

}  // namespace

class TestOpenWithDialog : public QObject {
    Q_OBJECT
private slots:
    void preselectsTheDefaultApplication();
    void withNothingToChooseOffersNoOk();
    void opensWithTheChosenApplication();
    void cancellingOpensNothing();
};

void TestOpenWithDialog::preselectsTheDefaultApplication()
{
    OpenWithDialog dialog("/home/ann/notes.txt", kChoices);
    auto *list = dialog.findChild<QListWidget *>();
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("Text Editor"));
    // With no selection made yet, the chosen id is that of the first row.
    QCOMPARE(dialog.chosenApplicationId(), QString("org.example.editor.desktop"));
    list->setCurrentRow(1);
    QCOMPARE(dialog.chosenApplicationId(), QString("org.example.viewer.desktop"));
}

void TestOpenWithDialog::withNothingToChooseOffersNoOk()
{
    OpenWithDialog dialog("/home/ann/blob.bin", {});
    QVERIFY(dialog.chosenApplicationId().isEmpty());
    QVERIFY(!dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestOpenWithDialog::opensWithTheChosenApplication()
{
    FakeShell shell;
    shell.applications = kChoices;
    // chooseAndOpen must pass this value on, wrapped in an optional, as its result.
    shell.openWithCode = 42;
    whenDialogOpens([](OpenWithDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>();
        list->setCurrentRow(1);
        // Return activates the dialog's default button and accepts the row selected just above.
        QTest::keyClick(list, Qt::Key_Return);
    });
    QCOMPARE(OpenWithDialog::chooseAndOpen(shell, "/home/ann/notes.txt"), std::optional<int>(42));
    // The shell is asked exactly once, for the path being opened.
    QCOMPARE(shell.applicationQueries, QStringList{"/home/ann/notes.txt"});
    QCOMPARE(shell.openedWith.size(), 1);
    QCOMPARE(shell.openedWith.at(0), qMakePair(QString("org.example.viewer.desktop"), QString("/home/ann/notes.txt")));
}

void TestOpenWithDialog::cancellingOpensNothing()
{
    FakeShell shell;
    shell.applications = kChoices;
    whenDialogOpens([](OpenWithDialog *dialog) { dialog->reject(); });
    // A rejected dialog gives std::nullopt and no call to open anything.
    QCOMPARE(OpenWithDialog::chooseAndOpen(shell, "/home/ann/notes.txt"), std::nullopt);
    QVERIFY(shell.openedWith.isEmpty());
}

// QTEST_MAIN, unlike the GUI-less tests, creates the QApplication that widgets need.
QTEST_MAIN(TestOpenWithDialog)
#include "tst_openwithdialog.moc"
