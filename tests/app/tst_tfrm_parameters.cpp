/*
 * Tests the Dynamic Input window Tfrm_Parameters against a DynamicInputModel. Ask shows the window
 * and returns only after the window closes, so ask() queues a zero-delay timer that types and
 * sends key events to the combo box's line edit once Ask's event loop is running. The checks cover
 * which Enter and Escape sequences confirm or cancel, the history list with its clear entry, the
 * prompt label, and saving and restoring the window position through the context's settings. init
 * builds a fresh context, model and window before each test, seeding a saved position first, and
 * cleanup destroys the window before the context it was given.
 */
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include "settings/VornadelContext.h"
#include "windows/Tfrm_Parameters.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// One key event as the desktop delivers it to the focused combo box.
struct Key {
    // Type, key, modifiers and autoRepeat are copied into a QKeyEvent one to one, with no text.
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Set only for rows that imitate a held key repeating.
    bool autoRepeat = false;
};

// Press and release events are kept apart, so a row can send a release without its press, the way
// a key pressed before the window appeared would arrive.
const Key kEnterDown{QEvent::KeyPress, Qt::Key_Return};
const Key kEnterUp{QEvent::KeyRelease, Qt::Key_Return};
const Key kEscapeDown{QEvent::KeyPress, Qt::Key_Escape};
const Key kEscapeUp{QEvent::KeyRelease, Qt::Key_Escape};

} // namespace

// Registering Key also makes QList<Key> usable as a column type.
Q_DECLARE_METATYPE(Key)

class TestTfrmParameters : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void onlyAnEnterPressedInTheWindowConfirms_data();
    void onlyAnEnterPressedInTheWindowConfirms();
    void confirmedEntriesAreListedNewestFirst();
    void shiftEnterUsesTheEntryOnce();
    void theClearEntryAsksAndAlwaysCancels_data();
    void theClearEntryAsksAndAlwaysCancels();
    void thePromptShowsTheNotesWithAColon();
    void aSavedPositionOffTheScreenIsPulledBack();
    void thePositionIsKeptUntilTheSettingsAreGone();

  private:
    // Shows the prompt, types `text`, plays `keys`, and returns Ask's result;
    // a prompt still open after the keys is closed with Escape (false).
    bool ask(const QString &text, const QList<Key> &keys, const QString &prompt = QString());

    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    std::unique_ptr<VornadelContext> context;
    std::unique_ptr<Tfrm_Parameters> window;
    DynamicInputModel model;
    // Set inside the timer callback in ask(), telling whether the scripted keys alone closed the
    // window.
    bool stillOpenAfterKeys = false;
};

void TestTfrmParameters::init()
{
    // Resetting the notifier clears the prepared answers and the recorded questions left from the
    // last test.
    notifier = {};
    model = DynamicInputModel();
    context = std::make_unique<VornadelContext>(
        VornadelContext::Services{store, screen, clock, debug, notifier},
        QStringLiteral("/opt/vornadel/vornadel"), QStringLiteral("M/d/yyyy"));
    // The position is seeded before the window is built, because the window reads it when
    // constructed.
    context->oSettings->Frm_ParametersLeft = 300;
    context->oSettings->Frm_ParametersTop = 200;
    context->oSettings->Frm_ParametersWidth = 280;
    window = std::make_unique<Tfrm_Parameters>(Tfrm_Parameters::Services{*context, screen, debug, notifier},
                                               nullptr);
}

void TestTfrmParameters::cleanup()
{
    // The window is destroyed before the context it holds through its Services.
    window.reset();
    context.reset();
}

bool TestTfrmParameters::ask(const QString &text, const QList<Key> &keys, const QString &prompt)
{
    stillOpenAfterKeys = false;
    // The callback needs Ask's event loop to run it, so the typing happens only after BeginPrompt
    // and Ask have shown the window.
    QTimer::singleShot(0, window.get(), [this, text, keys] {
        QWidget *target = window->c_Parameter->lineEdit();
        QTest::keyClicks(target, text);
        for (const Key &key : keys) {
            QKeyEvent event(key.type, key.key, key.modifiers, QString(), key.autoRepeat);
            QApplication::sendEvent(target, &event);
        }
        // Read before the forced Escape below, so the result can still tell apart a window the
        // keys closed from one closed afterwards.
        stillOpenAfterKeys = window->isVisible();
        if (stillOpenAfterKeys) {
            // A press and a release of Escape close any prompt the keys left open, so Ask always
            // returns and the test cannot hang.
            for (const Key &key : {kEscapeDown, kEscapeUp}) {
                QKeyEvent event(key.type, key.key, key.modifiers);
                QApplication::sendEvent(target, &event);
            }
        }
    });
    // The prompt must be set on the model before Ask shows the window.
    model.BeginPrompt(prompt);
    return window->Ask(model);
}

void TestTfrmParameters::onlyAnEnterPressedInTheWindowConfirms_data()
{
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("closedByTheKeys");
    // Only an Enter both pressed and released while the window is open confirms.
    QTest::newRow("Enter pressed and released: OK") << QList<Key>{kEnterDown, kEnterUp} << true << true;
    // A release whose press came before the window opened, like the Enter that launched the
    // prompt, is ignored.
    QTest::newRow("the launching Enter's release alone: stays open")
        << QList<Key>{kEnterUp} << false << false;
    // Auto-repeated presses and releases of a held Enter do not count as a fresh press either.
    QTest::newRow("its repeats while held and the release: stays open")
        << QList<Key>{{QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true},
                      {QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, true},
                      kEnterUp}
        << false << false;
    QTest::newRow("Escape released: cancelled") << QList<Key>{kEscapeDown, kEscapeUp} << false << true;
    // An Escape release cancels, even right after an Enter press.
    QTest::newRow("Enter down then Escape up: cancelled")
        << QList<Key>{kEnterDown, kEscapeUp} << false << true;
    QTest::newRow("the keypad's Enter confirms too")
        << QList<Key>{{QEvent::KeyPress, Qt::Key_Enter}, {QEvent::KeyRelease, Qt::Key_Enter}} << true << true;
}

void TestTfrmParameters::onlyAnEnterPressedInTheWindowConfirms()
{
    QFETCH(QList<Key>, keys);
    QFETCH(bool, confirmed);
    QFETCH(bool, closedByTheKeys);
    QCOMPARE(ask(QStringLiteral("report.txt"), keys), confirmed);
    QCOMPARE(stillOpenAfterKeys, !closedByTheKeys);
    QVERIFY(!window->isVisible());
    // A confirmed prompt leaves the typed text in the model.
    if (confirmed)
        QCOMPARE(model.s_DynamicInput(), QStringLiteral("report.txt"));
}

void TestTfrmParameters::confirmedEntriesAreListedNewestFirst()
{
    QVERIFY(ask(QStringLiteral("first"), {kEnterDown, kEnterUp}));
    model.setText(QString());
    QVERIFY(ask(QString(), {kEnterDown, kEnterUp}));
    QCOMPARE(model.s_DynamicInput(), QString());
    // An empty entry can be confirmed too, and the model's text is then empty.
    QVERIFY(ask(QStringLiteral("first"), {kEnterDown, kEnterUp}));

    QStringList shown;
    for (int i = 0; i < window->c_Parameter->count(); ++i)
        shown.append(window->c_Parameter->itemText(i));
    // Duplicates and the empty entry are both kept in the list, and the clear entry always stays
    // last.
    QCOMPARE(shown, (QStringList{"first", "", "first", DynamicInputModel::kClearEntry}));
    // The last entry stays in the field, to be offered again.
    QCOMPARE(window->c_Parameter->currentText(), QStringLiteral("first"));
}

void TestTfrmParameters::shiftEnterUsesTheEntryOnce()
{
    // Shift held on the Enter press confirms without adding the entry to the list.
    QVERIFY(ask(QStringLiteral("secret"), {{QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier}, kEnterUp}));
    QCOMPARE(model.s_DynamicInput(), QStringLiteral("secret"));
    QCOMPARE(window->c_Parameter->count(), 1);
    // Only the clear entry is left, and the field is emptied, so the entry is not offered again.
    QCOMPARE(window->c_Parameter->currentText(), QString());
}

void TestTfrmParameters::theClearEntryAsksAndAlwaysCancels_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("itemsAfter");
    QTest::newRow("answered No: the list stays") << false << 2;
    QTest::newRow("answered Yes: only the clear entry is left") << true << 1;
}

void TestTfrmParameters::theClearEntryAsksAndAlwaysCancels()
{
    QFETCH(bool, yes);
    QFETCH(int, itemsAfter);
    QVERIFY(ask(QStringLiteral("kept"), {kEnterDown, kEnterUp}));
    model.setText(DynamicInputModel::kClearEntry);
    // The notifier's next answer to a question is prepared here.
    notifier.answers = {yes};

    // Picking the clear entry and pressing Enter closes the window without the release, and Ask
    // returns false whatever the answer is.
    QVERIFY(!ask(QString(), {kEnterDown}));
    QVERIFY(!stillOpenAfterKeys);
    QCOMPARE(notifier.questions, QStringList{DynamicInputModel::kClearQuestion});
    QCOMPARE(notifier.questionDefaults, QList<bool>{false});
    // Answering No keeps "kept" plus the clear entry, 2 items; answering Yes leaves the clear
    // entry alone, 1 item.
    QCOMPARE(window->c_Parameter->count(), itemsAfter);
}

void TestTfrmParameters::thePromptShowsTheNotesWithAColon()
{
    QString shownForNotes;
    QString shownForBlank;
    // Queued before ask() queues its own timer, so this read runs first, after the window is shown
    // and before any typing.
    QTimer::singleShot(0, window.get(), [&] { shownForNotes = window->lblPrompt->text(); });
    ask(QString(), {}, QStringLiteral("  File to open"));
    QTimer::singleShot(0, window.get(), [&] { shownForBlank = window->lblPrompt->text(); });
    ask(QString(), {}, QStringLiteral("   "));
    // Leading blanks in the notes are kept and a colon is added; notes that are only blanks fall
    // back to kDefaultPrompt.
    QCOMPARE(shownForNotes, QStringLiteral("  File to open:"));
    QCOMPARE(shownForBlank, DynamicInputModel::kDefaultPrompt);
    QCOMPARE(window->windowTitle(), QStringLiteral("Dynamic Input"));
}

void TestTfrmParameters::aSavedPositionOffTheScreenIsPulledBack()
{
    context->oSettings->Frm_ParametersLeft = 5000;
    context->oSettings->Frm_ParametersWidth = 100;
    // The window reads the changed settings when it is built; the member window built in init is
    // unaffected.
    Tfrm_Parameters farAway({*context, screen, debug, notifier}, nullptr);
    QCOMPARE(farAway.width(), DynamicInputModel::kMinWidth);
    // The width of 100 is raised to kMinWidth, and x is pulled back with the same 3 pixels past
    // the right edge as KeepOnScreen, while the top of 200 stays.
    QCOMPARE(farAway.x(), 1920 - DynamicInputModel::kMinWidth + 3);
    QCOMPARE(farAway.y(), 200);
}

void TestTfrmParameters::thePositionIsKeptUntilTheSettingsAreGone()
{
    window->move(410, 320);
    window->resize(333, window->height());
    window->SavePosition();
    // SavePosition copies the window's x, y and width into the settings.
    QCOMPARE(context->oSettings->Frm_ParametersLeft, 410);
    QCOMPARE(context->oSettings->Frm_ParametersTop, 320);
    QCOMPARE(context->oSettings->Frm_ParametersWidth, 333);

    // Freeing the program objects removes the settings that SavePosition writes into.
    context->FreeProgramObjects();
    window->SavePosition();
    // Without settings, SavePosition writes only the kSavedTooLateTrace line, exactly once.
    QCOMPARE(debug.lines().count(DynamicInputModel::kSavedTooLateTrace), 1);
}

QTEST_MAIN(TestTfrmParameters)
#include "tst_tfrm_parameters.moc"
