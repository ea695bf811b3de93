/*
 * Answers screen queries from Qt's primary screen, turning QRects into ScreenRect edges. Text
 * heights are measured with QFontMetrics, and swapped mouse buttons are read from the X pointer
 * mapping.
 */
#include "platform/linux/LinuxScreenInfo.h"

#include "platform/linux/X11Connection.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace {

ScreenRect toScreenRect(const QRect &rect)
{
    // Right and bottom are computed as x + width and y + height: a 1920x1080 screen at the origin
    // gives {0, 0, 1920, 1080}.
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QFont toQFont(const FontSpec &spec)
{
    QFont font(spec.name);
    // A size of zero or less keeps QFont's default point size.
    if (spec.size > 0)
        font.setPointSize(spec.size);
    font.setBold(spec.style & FontSpec::Bold);
    font.setItalic(spec.style & FontSpec::Italic);
    font.setUnderline(spec.style & FontSpec::Underline);
    font.setStrikeOut(spec.style & FontSpec::StrikeOut);
    return font;
}

}  // namespace

ScreenRect LinuxScreenInfo::virtualDesktop() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toScreenRect(screen->virtualGeometry()) : ScreenRect{};
}

ScreenRect LinuxScreenInfo::primaryWorkArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toScreenRect(screen->availableGeometry()) : ScreenRect{};
}

ScreenRect LinuxScreenInfo::primaryScreen() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Only the size is taken, so the rectangle starts at (0, 0) wherever the primary screen sits
    // in the virtual desktop.
    const QSize size = screen->geometry().size();
    return {0, 0, size.width(), size.height()};
}

int LinuxScreenInfo::textHeight(const FontSpec &font, const QString &) const
{
    // The text argument is ignored; the height is the font's line height.
    return QFontMetrics(toQFont(font)).height();
}

bool LinuxScreenInfo::mouseButtonsSwapped() const
{
    xcb_connection_t *connection = X11Connection::connection();
    if (!connection)
        return false;
    const auto reply =
        ownReply(xcb_get_pointer_mapping_reply(connection, xcb_get_pointer_mapping(connection), nullptr));
    // With no connection, no reply or an empty map, the buttons count as not swapped.
    if (!reply || xcb_get_pointer_mapping_map_length(reply.get()) < 1)
        return false;
    // A left-handed mapping sends the first physical button to logical button 3.
    constexpr std::uint8_t kRightButton = 3;
    return xcb_get_pointer_mapping_map(reply.get())[0] == kRightButton;
}
