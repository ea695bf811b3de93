/*
 * Checks the model behind the parameter prompt of a MagicWord: the prompt label, the history of
 * entries ending in a clear-history entry, the Enter key-down/key-up handshake, the ways a prompt
 * cancels, and pulling saved bounds onto the desktop. The confirm helper shows the call order that
 * completes an entry: BeginPrompt, setText, KeyDownEnter, then KeyUpEnter. Position tests use
 * fixed screen rectangles or settings built on fake store, screen, clock and debug output.
 */
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"

#include "engine/DynamicInputModel.h"
#include "settings/TVornadelSettings.h"

#include <QTest>

using Result = DynamicInputModel::Result;
using Bounds = DynamicInputModel::Bounds;
Q_DECLARE_METATYPE(DynamicInputModel::Bounds)

class TestDynamicInputModel : public QObject {
    Q_OBJECT
private slots:
    void labelsThePrompt_data();
    void labelsThePrompt();
    void enterRemembersTheEntryNewestFirst();
    void shiftOrCtrlEnterUsesTheEntryOnce();
    void enterReleasedWithoutItsKeyDownDoesNotConfirm();
    void escapeAndOtherClosesCancel();
    void clearEntryAlwaysCancels_data();
    void clearEntryAlwaysCancels();
    void pullsBoundsOntoTheDesktop_data();
    void pullsBoundsOntoTheDesktop();
    void savesAndRestoresItsPlace();

private:
    // Confirmation takes a key down followed by its key up. A key up alone does not confirm, as a
    // later test shows.
    static void confirm(DynamicInputModel &model, const QString &text, bool shift = false)
    {
        model.BeginPrompt(QString());
        model.setText(text);
        model.KeyDownEnter(shift);
        model.KeyUpEnter();
    }
};

void TestDynamicInputModel::labelsThePrompt_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("label");
    // A colon is appended to the notes.
    QTest::newRow("notes get a colon") << "Search for" << "Search for:";
    QTest::newRow("leading blanks are kept") << "  Search" << "  Search:";
    // Empty or blank notes fall back to the default prompt.
    QTest::newRow("empty notes give the default prompt") << "" << "Enter parameters for the MagicWord:";
    QTest::newRow("blank notes give the default prompt") << " \t " << "Enter parameters for the MagicWord:";
}

void TestDynamicInputModel::labelsThePrompt()
{
    QFETCH(QString, prompt);
    QFETCH(QString, label);
    DynamicInputModel model;
    model.BeginPrompt(prompt);
    QCOMPARE(model.lblPrompt(), label);
}

void TestDynamicInputModel::enterRemembersTheEntryNewestFirst()
{
    DynamicInputModel model;
    // A fresh model lists only the clear-history entry.
    QCOMPARE(model.items(), QStringList{DynamicInputModel::kClearEntry});
    confirm(model, QStringLiteral("one"));
    QCOMPARE(model.result(), Result::Ok);
    QCOMPARE(model.s_DynamicInput(), QStringLiteral("one"));
    // After Ok the entry stays in the text box for the next showing.
    QCOMPARE(model.text(), QStringLiteral("one"));  // offered again next time
    confirm(model, QString());
    confirm(model, QStringLiteral("one"));
    // Each confirmed entry goes to the front, with duplicates and empty entries kept. The
    // clear-history entry stays last.
    QCOMPARE(model.items(),
             (QStringList{QStringLiteral("one"), QString(), QStringLiteral("one"), DynamicInputModel::kClearEntry}));
    QCOMPARE(model.s_DynamicInput(), QStringLiteral("one"));
}

void TestDynamicInputModel::shiftOrCtrlEnterUsesTheEntryOnce()
{
    DynamicInputModel model;
    // With shift, the entry is used for this run only: it is not added to the history and the text
    // box is emptied.
    confirm(model, QStringLiteral("secret"), true);
    QCOMPARE(model.result(), Result::Ok);
    QCOMPARE(model.s_DynamicInput(), QStringLiteral("secret"));
    QCOMPARE(model.text(), QString());
    QCOMPARE(model.items(), QStringList{DynamicInputModel::kClearEntry});
}

void TestDynamicInputModel::enterReleasedWithoutItsKeyDownDoesNotConfirm()
{
    DynamicInputModel model;
    model.BeginPrompt(QStringLiteral("x"));
    model.setText(QStringLiteral("typed"));
    model.KeyUpEnter();  // the Enter that launched the MagicWord
    QCOMPARE(model.result(), Result::Open);
    // The key up came without a key down, so no key down is recorded.
    QVERIFY(!model.bGotVK_RETURN_DOWN());
    model.KeyDownEnter(false);
    model.KeyUpEnter();
    QCOMPARE(model.result(), Result::Ok);
    // The next showing starts over.
    model.BeginPrompt(QStringLiteral("x"));
    QVERIFY(!model.bGotVK_RETURN_DOWN());
    QCOMPARE(model.result(), Result::Open);
}

void TestDynamicInputModel::escapeAndOtherClosesCancel()
{
    DynamicInputModel model;
    model.BeginPrompt(QString());
    // Escape acts on key up. Closing the prompt any other way also cancels.
    model.KeyUpEscape();
    QCOMPARE(model.result(), Result::Cancel);
    model.BeginPrompt(QString());
    model.Closed();
    QCOMPARE(model.result(), Result::Cancel);
}

void TestDynamicInputModel::clearEntryAlwaysCancels_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("itemsLeft");
    // Yes leaves only the clear-history entry. No keeps "a", "b" and the clear-history entry.
    QTest::newRow("answered yes, the history is emptied") << true << 1;
    QTest::newRow("answered no, the history stays") << false << 3;
}

void TestDynamicInputModel::clearEntryAlwaysCancels()
{
    QFETCH(bool, yes);
    QFETCH(int, itemsLeft);
    DynamicInputModel model;
    confirm(model, QStringLiteral("a"));
    confirm(model, QStringLiteral("b"));
    model.BeginPrompt(QString());
    model.setText(DynamicInputModel::kClearEntry);
    // Choosing the clear-history entry asks a question. The answer decides only the history; the
    // key up that follows still cancels, and s_DynamicInput keeps the last confirmed "b".
    QCOMPARE(model.KeyDownEnter(false), DynamicInputModel::EnterOutcome::ClearEntryChosen);
    model.AnswerClearQuestion(yes);
    model.KeyUpEnter();
    QCOMPARE(model.result(), Result::Cancel);
    QCOMPARE(model.items().size(), itemsLeft);
    QCOMPARE(model.items().constLast(), DynamicInputModel::kClearEntry);
    QCOMPARE(model.s_DynamicInput(), QStringLiteral("b"));
}

void TestDynamicInputModel::pullsBoundsOntoTheDesktop_data()
{
    QTest::addColumn<Bounds>("saved");
    QTest::addColumn<Bounds>("expected");
    QTest::newRow("on screen stays") << Bounds{100, 100, 280, 55} << Bounds{100, 100, 280, 55};
    QTest::newRow("far right ends 3 px beyond the work area")
        << Bounds{5000, 100, 280, 55} << Bounds{1920 - 280 + 3, 100, 280, 55};
    // Widths below 150 become 150.
    QTest::newRow("too narrow becomes 150") << Bounds{100, 100, 90, 55} << Bounds{100, 100, 150, 55};
    QTest::newRow("far left goes to the work area's left") << Bounds{-900, 100, 280, 55}
                                                           << Bounds{0, 100, 280, 55};
    QTest::newRow("below the desktop sits on the work area's bottom")
        << Bounds{100, 3000, 280, 55} << Bounds{100, 1040 - 55 + 1, 280, 55};
    QTest::newRow("above the desktop goes to the top") << Bounds{100, -500, 280, 55} << Bounds{100, 0, 280, 55};
}

void TestDynamicInputModel::pullsBoundsOntoTheDesktop()
{
    QFETCH(Bounds, saved);
    QFETCH(Bounds, expected);
    // The work area is 40 px shorter than the desktop, and the vertical limits come from it.
    const ScreenRect desktop{0, 0, 1920, 1080};
    const ScreenRect workArea{0, 0, 1920, 1040};
    QCOMPARE(DynamicInputModel::EnsureVisible(saved, desktop, workArea), expected);
}

void TestDynamicInputModel::savesAndRestoresItsPlace()
{
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    TVornadelSettings settings(store, screen, clock, debug, QStringLiteral("/opt/vornadel/vornadel"));
    // SavePosition stores the bounds as given, without pulling them onto the screen or widening
    // them.
    DynamicInputModel::SavePosition(&settings, Bounds{5000, 40, 100, 55}, debug);
    QCOMPARE(settings.Frm_ParametersLeft, 5000);
    QCOMPARE(settings.Frm_ParametersWidth, 100);
    // Restoring uses the height passed in, raises the width to 150 and then pulls x back: 1920 -
    // 150 + 3 = 1773.
    QCOMPARE(DynamicInputModel::RestoredBounds(settings, 55, screen.desktop, screen.workArea),
             (Bounds{1920 - 150 + 3, 40, 150, 55}));

    // Without settings nothing is saved, and only the kSavedTooLateTrace line is written to the
    // debug output.
    DynamicInputModel::SavePosition(nullptr, Bounds{1, 2, 300, 55}, debug);
    QCOMPARE(debug.lines(), QStringList{DynamicInputModel::kSavedTooLateTrace});
}

QTEST_GUILESS_MAIN(TestDynamicInputModel)
#include "tst_dynamicinputmodel.moc"
