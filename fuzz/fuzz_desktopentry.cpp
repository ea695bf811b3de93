// Feeds arbitrary bytes to the desktop entry reader, under a locale picked by
// the first byte. Besides crashes it checks that nothing is invented: an
// entry without its group has no fields, and the shown command is never
// longer than what it was made from.
#include "input/DesktopEntry.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const QStringList locales = {"C", "de_DE.UTF-8", "sr_RS@latin", "pt_BR", "", "x@", "_@.", "de"};
    const QString locale = locales.at(data[0] % locales.size());
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const DesktopEntry entry = DesktopEntry::Parse(bytes, locale);
    if (!entry.readable && (!entry.Name.isEmpty() || !entry.Exec.isEmpty() || entry.Hidden || entry.NoDisplay))
        std::abort();
    const QString command = entry.Command();
    if (command.size() > std::max(entry.Exec.size(), entry.URL.size()))
        std::abort();
    return 0;
}
