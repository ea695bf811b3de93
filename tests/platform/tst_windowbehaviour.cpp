/*
 * Tests the X11 window helpers in two groups: pure geometry and colour functions checked on fixed
 * data, and calls on real X windows that skip when no X server is reachable. netWmStates reads a
 * window's _NET_WM_STATE atoms straight from the server, so the checks see the property as stored
 * on the server rather than Qt's view of the window. The last test covers running offscreen, where
 * the helpers must still be callable and report no compositor.
 */
#include "platform/linux/LinuxWindowBehaviour.h"
#include "DesktopTestMain.h"

#include <QWidget>
#include <QWindow>

namespace {

// Asks for up to 64 32-bit units of the property; a missing reply or a property of another type
// gives an empty list. The value length is in bytes, so dividing it by 4 gives the number of
// atoms.
QList<xcb_atom_t> netWmStates(QWindow *window)
{
    xcb_connection_t *c = X11Connection::connection();
    auto reply = ownReply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, xcb_window_t(window->winId()), X11Connection::atom("_NET_WM_STATE"),
                         XCB_ATOM_ATOM, 0, 64),
        nullptr));
    QList<xcb_atom_t> states;
    if (!reply || reply->type != XCB_ATOM_ATOM)
        return states;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        states.append(atoms[i]);
    return states;
}

// The strip's own habit: the states go back on with every show.
class StripLikeWindow : public QWidget {
public:
    // Built with the strip's window flags and a size of 200x20; showEvent applies the skip states
    // again on every show.
    StripLikeWindow() : QWidget(nullptr, LinuxWindowBehaviour::stripWindowFlags(false, true)) { resize(200, 20); }

protected:
    void showEvent(QShowEvent *event) override
    {
        // Runs before the base showEvent on each show; the test below hides and shows the window
        // three times to prove the states are present each time.
        LinuxWindowBehaviour::skipTaskbarAndPager(windowHandle());
        QWidget::showEvent(event);
    }
};

bool hasSkipStates(QWindow *window)
{
    const QList<xcb_atom_t> states = netWmStates(window);
    return states.contains(X11Connection::atom("_NET_WM_STATE_SKIP_TASKBAR"))
           && states.contains(X11Connection::atom("_NET_WM_STATE_SKIP_PAGER"));
}

} // namespace

class TestWindowBehaviour : public QObject {
    Q_OBJECT
private slots:
    void roundedRegionCutsOnlyTheCorners_data();
    void roundedRegionCutsOnlyTheCorners();
    void ghostMaskDropsExactlyTheKeyColour();
    void opacityUsesTheLowEightBits_data();
    void opacityUsesTheLowEightBits();
    void skipTaskbarStatesSurviveHideAndShow();
    void compositorIsSeenThroughItsSelection();
    void helpersDoNothingWithoutX();
};

// All rows use a 200x20 region. With rounding 16 the corner pixels (0,0) and (199,19) fall
// outside, while the midpoints of the edges stay inside. Rounding 0 keeps the full rectangle, and
// rounding 60, larger than the height, still keeps the centre. The point at y=20 lies past the
// last row.
void TestWindowBehaviour::roundedRegionCutsOnlyTheCorners_data()
{
    QTest::addColumn<int>("rounding");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::newRow("top-left corner pixel is cut") << 16 << QPoint(0, 0) << false;
    QTest::newRow("bottom-right corner pixel is cut") << 16 << QPoint(199, 19) << false;
    QTest::newRow("middle of the top edge stays") << 10 << QPoint(100, 0) << true;
    QTest::newRow("middle of the left edge stays") << 10 << QPoint(0, 10) << true;
    QTest::newRow("no rounding keeps the corner") << 0 << QPoint(0, 0) << true;
    QTest::newRow("rounding beyond the height keeps the centre") << 60 << QPoint(100, 10) << true;
    QTest::newRow("nothing outside the window") << 10 << QPoint(100, 20) << false;
}

void TestWindowBehaviour::roundedRegionCutsOnlyTheCorners()
{
    QFETCH(int, rounding);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(LinuxWindowBehaviour::roundedRegion(QSize(200, 20), rounding).contains(point), inside);
}

// Only pixels exactly equal to the key are dropped; (17,0,0) differs from the key by one in red
// and stays visible.
void TestWindowBehaviour::ghostMaskDropsExactlyTheKeyColour()
{
    const QRgb key = qRgb(16, 0, 0);
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, key);
    image.setPixel(1, 0, qRgb(17, 0, 0));
    image.setPixel(2, 0, qRgb(0, 255, 255));
    image.setPixel(3, 0, key);
    const QRegion visible = LinuxWindowBehaviour::regionWithoutColour(image, key);
    QVERIFY(!visible.contains(QPoint(0, 0)));
    QVERIFY(visible.contains(QPoint(1, 0)));
    QVERIFY(visible.contains(QPoint(2, 0)));
    QVERIFY(!visible.contains(QPoint(3, 0)));
}

// Only the low eight bits count. 0x1FF has a low byte of 0xFF and gives 1.0, while 0x180 has a low
// byte of 0x80, which is 128, and gives 128/255.
void TestWindowBehaviour::opacityUsesTheLowEightBits_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<qreal>("opacity");
    QTest::newRow("opaque") << 255 << 1.0;
    QTest::newRow("invisible") << 0 << 0.0;
    QTest::newRow("bits above the low byte are ignored") << 0x1FF << 1.0;
    QTest::newRow("half") << 0x180 << 128 / 255.0;
}

void TestWindowBehaviour::opacityUsesTheLowEightBits()
{
    QFETCH(int, alpha);
    QFETCH(qreal, opacity);
    QCOMPARE(LinuxWindowBehaviour::opacityForAlpha(alpha), opacity);
}

void TestWindowBehaviour::skipTaskbarStatesSurviveHideAndShow()
{
    SKIP_WITHOUT_X11();
    StripLikeWindow strip;
    for (int round = 0; round < 3; ++round) {
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The states are polled rather than read once after exposure; the round number in the
        // message names the show that failed.
        QTRY_VERIFY2(hasSkipStates(strip.windowHandle()), qPrintable(QStringLiteral("show %1").arg(round + 1)));
        strip.hide();
        QTest::qWait(100);
    }
}

// A compositor is recognised by someone owning the _NET_WM_CM_S selection of the screen. A second
// client taking it must therefore turn compositorActive on, and disconnecting that client must
// turn it off again.
void TestWindowBehaviour::compositorIsSeenThroughItsSelection()
{
    SKIP_WITHOUT_X11();
    if (LinuxWindowBehaviour::compositorActive())
        QSKIP("a real compositor runs");
    // Stand in for a compositor: another client takes _NET_WM_CM_S<screen>.
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    const xcb_window_t owner = xcb_generate_id(other);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    xcb_create_window(other, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(X11Connection::screenNumber());
    auto atom = ownReply(xcb_intern_atom_reply(other, xcb_intern_atom(other, 0, name.size(), name.constData()), nullptr));
    xcb_set_selection_owner(other, owner, atom->atom, XCB_CURRENT_TIME);
    // A get-input-focus round trip makes the server process the window creation and the selection
    // change before the check; the reply itself is only freed.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    QVERIFY(LinuxWindowBehaviour::compositorActive());
    xcb_disconnect(other);
    // The server releases the selection when the owner's connection closes, which this check polls
    // for.
    QTRY_VERIFY(!LinuxWindowBehaviour::compositorActive());
}

void TestWindowBehaviour::helpersDoNothingWithoutX()
{
    // This test is meaningful only without X: the calls must return on an offscreen window and
    // report no compositor.
    if (X11Connection::isAvailable())
        QSKIP("runs offscreen only");
    QWidget window;
    window.show();
    LinuxWindowBehaviour::skipTaskbarAndPager(window.windowHandle());
    LinuxWindowBehaviour::reassertStayOnTop(window.windowHandle());
    QVERIFY(!LinuxWindowBehaviour::compositorActive());
}

VORNADEL_DESKTOP_TEST_MAIN(TestWindowBehaviour)
#include "tst_windowbehaviour.moc"
