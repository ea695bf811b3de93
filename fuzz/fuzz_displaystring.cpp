// Display strings are the user's own text: expansion and formatting must
// finish on anything, including unterminated tokens and huge inputs. The
// first byte picks today's date and the locale; the rest is the string.

#include "engine/DisplayString.h"
#include "settings/TVornadelSettings.h"

#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeSystemInfo.h"

#include <QLocale>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static FakePerUserStore store;
    static FakeScreenInfo screen;
    static FakeDebugOutput debug;
    static const FormatSettings monthFirst = FormatSettings::fromLocale(QLocale(QStringLiteral("en_US")));
    static const FormatSettings dayFirst = FormatSettings::fromLocale(QLocale(QStringLiteral("de_DE")));

    const std::uint8_t selector = data[0];
    FakeClock clock;
    clock.current = QDateTime(QDate(2024 + selector % 4, 1 + selector % 12, 1 + selector % 28), QTime(23, 59, 59));
    TVornadelSettings settings(store, screen, clock, debug, QString(), QStringLiteral("M/d/yy"));
    settings.iWeekAdjust = int(std::int8_t(selector));
    FakeSystemInfo system;
    system.power = PowerStatus{0, 0, selector % 101};
    DisplayString display(settings, system, clock, QStringLiteral("HOST\"1"), QStringLiteral("user's"),
                          (selector & 0x80) ? dayFirst : monthFirst);

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    (void)display.dateText(text);
    (void)display.timeText(text);
    return 0;
}
