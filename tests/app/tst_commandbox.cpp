// The command box widget over the command-input model, offscreen: keys reach
// the model, the model's line and selection show, the colour follows failed
// history entries, and the menus put back or run what is chosen.

#include "app/CommandBox.h"
#include "app/SuggestMenuWidget.h"
#include "input/AutoCompleter.h"
#include "input/InputFixture.h"
#include "support/FakeClipboard.h"

#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// Each slot builds its own Setup, so widgets, history and recorded runs never carry over between
// tests.
class TestCommandBox : public QObject {
    Q_OBJECT
private slots:
    void keysReachTheModelAndItsLineShows_data();
    void keysReachTheModelAndItsLineShows();
    void escapeNarrowsTheBoxAndTheNextKeyRestoresIt();
    void f1RunsHelpOnceAndKeepsTheLine();
    void failedHistoryEntryShowsRedUntilTheUserTypes();
    void ownersTextColourIsKeptAsTheNormalColour();
    void suggestionMenuDoublesAmpersandsAndPutsTheChoiceBack();
    void applicationMenuShowsCommandsAndRunsTheChoice();
    void middleButtonRunsTheLineAndEmptiesTheBox();
    void altSpaceAndCtrlTabAskTheWindow();
    void filePickerInsertsTheChosenFilesQuoted();
    void wheelWalksTheHistory();
    void changesFromOutsideReachTheModel();
    void typedPrefixGetsAProposalThatTabAcceptsInPart();
    void focusLeavesTheProposalSelected();

private:
    // Members are built in declaration order: the fixture and clipboard come first, then the
    // window, then the box as the window's child. The window deletes the box when it is destroyed,
    // and the window is destroyed before the fixture and clipboard the box was given. The
    // autocomplete flag is passed straight to CommandBox.
    struct Setup {
        explicit Setup(const QStringList &history = {}, const QStringList &magicWords = {}, bool autocomplete = false)
            : fixture(history, magicWords),
              box(new CommandBox({fixture.context, clipboard, fixture.store, fixture.runner(), &InputFixture::expand},
                                 &window, autocomplete))
        {
            // The window is 400 wide. The escape test expects the restored box width to be this
            // width minus kWidthMargin.
            window.resize(400, 40);
            box->setGeometry(4, 4, 100, 24);
            window.show();
        }
        InputFixture fixture;
        FakeClipboard clipboard;
        QWidget window;
        CommandBox *box;

        // With a zero-length selection, the caret is also placed at selStart, so verifyShown can
        // compare cursorPosition.
        void set(const QString &text, int selStart, int selLength = 0)
        {
            box->setText(text);
            box->setSelection(selStart, selLength);
            if (selLength == 0)
                box->setCursorPosition(selStart);
        }
        // The model and the widget agree on what is shown.
        void verifyShown(const QString &text, int selStart, int selLength) const
        {
            QCOMPARE(box->line().text(), text);
            QCOMPARE(box->line().selStart(), selStart);
            QCOMPARE(box->line().selLength(), selLength);
            QCOMPARE(box->text(), text);
            // The widget's selection length is checked through the selected text. Its start is
            // compared only when something is selected; otherwise the caret position must equal
            // selStart.
            QCOMPARE(int(box->selectedText().size()), selLength);
            if (selLength > 0)
                QCOMPARE(box->selectionStart(), selStart);
            else
                QCOMPARE(box->cursorPosition(), selStart);
        }
        // Returns the last suggestion menu found among the window's children, or null when there
        // is none.
        SuggestMenuWidget *menu() const
        {
            const auto menus = window.findChildren<SuggestMenuWidget *>();
            return menus.isEmpty() ? nullptr : menus.last();
        }
        // This is the palette colour that the failed-history tests expect to turn red and back.
        QColor textColor() const { return box->palette().color(QPalette::Text); }
    };
};

// Each row gives a start line and caret, one key with its modifiers, and the expected line and
// selection. Ctrl+T on "copy a b" leaves the caret at the end, 8. Tab from 0 in "cd /usr/lib"
// lands on 4 and selects the 7 characters to the end. Shift+Tab from 11 lands on 8 and selects
// "lib". Ctrl+K ends with the caret at 15, the length of the expanded line. Alt+X replaces the two
// characters before the caret with one, so the caret goes from 3 to 2.
void TestCommandBox::keysReachTheModelAndItsLineShows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newSelStart");
    QTest::addColumn<int>("newSelLength");

    QTest::newRow("a typed character goes in at the caret")
        << "ab" << 1 << int(Qt::Key_X) << Qt::KeyboardModifiers() << "axb" << 2 << 0;
    QTest::newRow("Ctrl+T swaps the last two words")
        << "copy a b" << 3 << int(Qt::Key_T) << Qt::KeyboardModifiers(Qt::ControlModifier) << "copy b a" << 8 << 0;
    QTest::newRow("Ctrl+K expands the line")
        << "$VDPATH$/x" << 0 << int(Qt::Key_K) << Qt::KeyboardModifiers(Qt::ControlModifier) << "/opt/vornadel/x"
        << 15 << 0;
    QTest::newRow("Tab moves a word right and selects to the end")
        << "cd /usr/lib" << 0 << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "cd /usr/lib" << 4 << 7;
    QTest::newRow("Shift+Tab moves a word left and selects to the end")
        << "cd /usr/lib" << 11 << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "cd /usr/lib"
        << 8 << 3;
    QTest::newRow("Backspace is left to the edit")
        << "abc" << 3 << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << "ab" << 2 << 0;
    QTest::newRow("Ctrl+Backspace only moves a word left")
        << "cd /usr" << 7 << int(Qt::Key_Backspace) << Qt::KeyboardModifiers(Qt::ControlModifier) << "cd /usr"
        << 4 << 0;
    QTest::newRow("Ctrl+A selects the whole line")
        << "abc" << 1 << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "abc" << 0 << 3;
    QTest::newRow("Alt+X turns a code into its character")
        << "x41" << 3 << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::AltModifier) << "xA" << 2 << 0;
}

void TestCommandBox::keysReachTheModelAndItsLineShows()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, newText);
    QFETCH(int, newSelStart);
    QFETCH(int, newSelLength);

    Setup s;
    s.set(text, caret);
    QTest::keyClick(s.box, Qt::Key(key), modifiers);
    s.verifyShown(newText, newSelStart, newSelLength);
    // None of these keys runs the line.
    QVERIFY(s.fixture.runs.isEmpty());
}

// The first Escape empties the line and narrows the box without asking for the desktop. The second
// restores the width and asks for the desktop once. With a remembered previous window, a third
// Escape asks for that window instead.
void TestCommandBox::escapeNarrowsTheBoxAndTheNextKeyRestoresIt()
{
    Setup s;
    QSignalSpy back(s.box, &CommandBox::previousWindowRequested);
    QSignalSpy desktop(s.box, &CommandBox::desktopFocusRequested);
    s.set(QStringLiteral("abc"), 3);
    QTest::keyClick(s.box, Qt::Key_Escape);
    s.verifyShown(QString(), 0, 0);
    QCOMPARE(s.box->width(), CommandBox::kNarrowWidth);
    QCOMPARE(desktop.size(), 0);

    QTest::keyClick(s.box, Qt::Key_Escape);
    QCOMPARE(s.box->width(), s.window.width() - CommandBox::kWidthMargin);
    QCOMPARE(desktop.size(), 1);
    s.box->setPreviousWindowRemembered(true);
    QTest::keyClick(s.box, Qt::Key_Escape);
    QCOMPARE(back.size(), 1);
}

// Counts the key presses that reach a widget (passed on by a child too).
class KeyCounter : public QObject {
public:
    int keys = 0;
    // Only counts. Returning false lets every event go on to its target.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        return false;
    }
};

// F1 runs "help" once and leaves the line and caret unchanged. No key press reaches the window, so
// the box consumes F1 instead of passing it on.
void TestCommandBox::f1RunsHelpOnceAndKeepsTheLine()
{
    Setup s;
    KeyCounter window;
    s.window.installEventFilter(&window);
    s.set(QStringLiteral("ls"), 2);
    QTest::keyClick(s.box, Qt::Key_F1);
    QCOMPARE(s.fixture.runs.size(), 1);
    QCOMPARE(s.fixture.runs.at(0).line, QStringLiteral("help"));
    s.verifyShown(QStringLiteral("ls"), 2, 0);
    QCOMPARE(window.keys, 0);
}

// A history entry written with a leading "~" is shown without it and in red. Up walks from the
// newest entry to older ones, and Down walks back. Typing into a red line keeps the text and
// appends the character, but restores the normal colour.
void TestCommandBox::failedHistoryEntryShowsRedUntilTheUserTypes()
{
    Setup s({QStringLiteral("~broken cmd"), QStringLiteral("good")});
    const QColor normal = s.textColor();
    QVERIFY(normal != QColor(255, 0, 0));

    QTest::keyClick(s.box, Qt::Key_Up);
    s.verifyShown(QStringLiteral("good"), 4, 0);
    QCOMPARE(s.textColor(), normal);

    QTest::keyClick(s.box, Qt::Key_Up);
    s.verifyShown(QStringLiteral("broken cmd"), 10, 0);
    QCOMPARE(s.textColor(), QColor(255, 0, 0));

    QTest::keyClick(s.box, Qt::Key_Down);
    s.verifyShown(QStringLiteral("good"), 4, 0);
    QCOMPARE(s.textColor(), normal);

    QTest::keyClick(s.box, Qt::Key_Up);
    QCOMPARE(s.textColor(), QColor(255, 0, 0));
    QTest::keyClick(s.box, Qt::Key_S);
    s.verifyShown(QStringLiteral("broken cmds"), 11, 0);
    QCOMPARE(s.textColor(), normal);
}

// A text colour the owner sets before any history is shown becomes the normal colour. Red shows
// over it, but cmdFontColor keeps the owner's colour, and that colour comes back afterwards.
void TestCommandBox::ownersTextColourIsKeptAsTheNormalColour()
{
    Setup s({QStringLiteral("~broken")});
    QPalette colors = s.box->palette();
    colors.setColor(QPalette::Text, Qt::darkGreen);
    s.box->setPalette(colors);
    QCOMPARE(s.box->cmdFontColor(), QColor(Qt::darkGreen));

    QTest::keyClick(s.box, Qt::Key_Up);
    QCOMPARE(s.textColor(), QColor(255, 0, 0));
    QCOMPARE(s.box->cmdFontColor(), QColor(Qt::darkGreen));
    QTest::keyClick(s.box, Qt::Key_Down);
    QCOMPARE(s.textColor(), QColor(Qt::darkGreen));
}

void TestCommandBox::suggestionMenuDoublesAmpersandsAndPutsTheChoiceBack()
{
    Setup s({QStringLiteral("r&d report")}, {QStringLiteral("r&d"), QStringLiteral("rm")});
    s.set(QStringLiteral("r"), 1);
    // QTRY_VERIFY processes events while it polls, so the menu may become visible after the key
    // handler has returned.
    QTest::keyClick(s.box, Qt::Key_Down, Qt::ShiftModifier);
    SuggestMenuWidget *menu = s.menu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList captions;
    for (QAction *item : menu->actions())
        captions << item->text();
    // Magic words and history entries starting with "r" are listed with each "&" doubled, since a
    // single "&" in a Qt menu caption marks a shortcut.
    QCOMPARE(captions, (QStringList{"r&&d", "r&&d report", "rm"}));

    // Choosing the history entry puts its text back with the caret at the end, 10, and runs
    // nothing. Only Return then runs the line and empties the box.
    menu->actions().at(1)->trigger();
    s.verifyShown(QStringLiteral("r&d report"), 10, 0);
    QVERIFY2(s.fixture.runs.isEmpty(), "choosing a suggestion runs nothing");

    QTest::keyClick(s.box, Qt::Key_Return);
    QCOMPARE(s.fixture.runs.size(), 1);
    QCOMPARE(s.fixture.runs.at(0).line, QStringLiteral("r&d report"));
    s.verifyShown(QString(), 0, 0);
}

void TestCommandBox::applicationMenuShowsCommandsAndRunsTheChoice()
{
    Setup s;
    QTemporaryDir folders;
    const QString system = folders.filePath(QStringLiteral("system/applications"));
    const QString user = folders.filePath(QStringLiteral("user/applications"));
    // Both folders exist, but only the system folder holds an entry.
    QVERIFY(QDir().mkpath(system) && QDir().mkpath(user));
    QFile entry(system + QStringLiteral("/mail.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Mail & News\nExec=thunderbird\n");
    entry.close();
    s.box->setApplicationFolders({system}, user);

    s.set(QStringLiteral("mail"), 4);
    // With "mail" typed, Alt+S lists matching application entries as name, a tab, then the Exec
    // command, with "&" doubled in the name.
    QTest::keyClick(s.box, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(s.menu() && s.menu()->isVisible());
    SuggestMenuWidget *menu = s.menu();
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Mail && News\tthunderbird"));

    menu->actions().at(0)->trigger();
    QCOMPARE(s.fixture.runs.size(), 1);
    // Choosing an entry runs the quoted path of its .desktop file, as a recorded, non-quiet run,
    // and empties the box.
    QCOMPARE(s.fixture.runs.at(0).line, QLatin1Char('"') + entry.fileName() + QLatin1Char('"'));
    QVERIFY(s.fixture.runs.at(0).record);
    QVERIFY(!s.fixture.runs.at(0).quiet);
    s.verifyShown(QString(), 0, 0);
}

void TestCommandBox::middleButtonRunsTheLineAndEmptiesTheBox()
{
    Setup s;
    // The run reports failure, but the box must still be emptied.
    s.fixture.runResult = false;  // emptied whatever the result
    s.set(QStringLiteral("ls -l"), 2);
    // A middle click runs the whole line whatever the caret position, and the run is recorded.
    QTest::mouseClick(s.box, Qt::MiddleButton);
    QCOMPARE(s.fixture.runs.size(), 1);
    QCOMPARE(s.fixture.runs.at(0).line, QStringLiteral("ls -l"));
    QVERIFY(s.fixture.runs.at(0).record);
    s.verifyShown(QString(), 0, 0);
}

// Both keys only emit a request to the window. The line and caret stay as they were.
void TestCommandBox::altSpaceAndCtrlTabAskTheWindow()
{
    Setup s;
    QSignalSpy popup(s.box, &CommandBox::popupMenuRequested);
    QSignalSpy jot(s.box, &CommandBox::focusJotOrSetupRequested);
    s.set(QStringLiteral("abc"), 1);
    QTest::keyClick(s.box, Qt::Key_Space, Qt::AltModifier);
    QTest::keyClick(s.box, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(popup.size(), 1);
    QCOMPARE(jot.size(), 1);
    s.verifyShown(QStringLiteral("abc"), 1, 0);
}

void TestCommandBox::filePickerInsertsTheChosenFilesQuoted()
{
    Setup s;
    s.set(QStringLiteral("edit X"), 5, 1);
    // Ctrl+F opens a file dialog as a child of the window, with the given title, a multi-file
    // choice of existing files, and symlinks left unresolved.
    QTest::keyClick(s.box, Qt::Key_F, Qt::ControlModifier);
    auto *dialog = s.window.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), CommandBox::kFilePickerTitle);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    QVERIFY(dialog->testOption(QFileDialog::DontResolveSymlinks));
    // Emitting filesSelected directly supplies the choice without running the dialog.
    emit dialog->filesSelected({QStringLiteral("/tmp/a b.txt"), QStringLiteral("/tmp/c")});
    // The selected "X" at (5, 1) is replaced by each path in quotes, each followed by a space. The
    // caret then sits at 5 + 14 + 1 + 8 + 1 = 29, the end of the line.
    s.verifyShown(QStringLiteral("edit \"/tmp/a b.txt\" \"/tmp/c\" "), 29, 0);
    // Closes the dialog, which is still open.
    dialog->reject();
}

void TestCommandBox::wheelWalksTheHistory()
{
    Setup s({QStringLiteral("first"), QStringLiteral("second")});
    auto turn = [&](int delta) {
        // A vertical wheel event at (5, 5) with an angle delta of delta, sent synchronously to the
        // box.
        QWheelEvent wheel(QPointF(5, 5), s.box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s.box, &wheel);
    };
    // A positive turn steps to older entries: first the newest, "second", then "first". A negative
    // turn steps back toward the newest. Stepping forward past the newest entry empties the line.
    turn(120);
    s.verifyShown(QStringLiteral("second"), 6, 0);
    turn(120);
    s.verifyShown(QStringLiteral("first"), 5, 0);
    turn(-120);
    s.verifyShown(QStringLiteral("second"), 6, 0);
    s.box->historyWheel(false);
    s.verifyShown(QString(), 0, 0);
}

void TestCommandBox::changesFromOutsideReachTheModel()
{
    Setup s;
    // setText, selectAll and clear called on the widget are mirrored into the model. setText
    // leaves the caret at the end, 4.
    s.box->setText(QStringLiteral("= 42"));
    s.verifyShown(QStringLiteral("= 42"), 4, 0);
    s.box->selectAll();
    s.verifyShown(QStringLiteral("= 42"), 0, 4);
    s.box->clear();
    s.verifyShown(QString(), 0, 0);
}

void TestCommandBox::typedPrefixGetsAProposalThatTabAcceptsInPart()
{
    // With autocomplete on and one history entry, typing "n" proposes the rest of that entry.
    Setup s({QStringLiteral("notepad /tmp/x.txt")}, {}, true);
    QSignalSpy applied(s.box->completer(), &AutoCompleter::proposalApplied);
    QTest::keyClick(s.box, Qt::Key_N);
    // The proposal is applied after the key handler returns, so the test waits for the signal.
    QTRY_COMPARE(applied.size(), 1);
    // The typed "n" stays unselected and the proposed 17 characters are selected.
    s.verifyShown(QStringLiteral("notepad /tmp/x.txt"), 1, 17);

    QTest::keyClick(s.box, Qt::Key_Tab);
    // Tab accepts the proposal up to the next word: the caret moves past "notepad /" to 9, and the
    // remaining 9 characters stay selected.
    s.verifyShown(QStringLiteral("notepad /tmp/x.txt"), 9, 9);
    // Return runs the whole shown line, including the still-selected part.
    QTest::keyClick(s.box, Qt::Key_Return);
    QCOMPARE(s.fixture.runs.size(), 1);
    QCOMPARE(s.fixture.runs.at(0).line, QStringLiteral("notepad /tmp/x.txt"));
}

void TestCommandBox::focusLeavesTheProposalSelected()
{
    Setup s;
    QLineEdit other(&s.window);
    other.setGeometry(4, 30, 50, 20);
    other.show();
    s.window.activateWindow();
    s.box->setFocus();
    QTRY_VERIFY(s.box->hasFocus());
    s.set(QStringLiteral("notepad"), 1, 6);
    other.setFocus();
    QTRY_VERIFY(other.hasFocus());
    s.verifyShown(QStringLiteral("notepad"), 1, 6);

    // Focus with a Tab reason, which for a plain QLineEdit would select the whole text, must keep
    // the selection (1, 6) unchanged.
    s.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(s.box->hasFocus());
    s.verifyShown(QStringLiteral("notepad"), 1, 6);
}

QTEST_MAIN(TestCommandBox)
#include "tst_commandbox.moc"
