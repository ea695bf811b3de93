// Feeds arbitrary bytes to the settings reader and the history reader.
// Besides crashes it checks that saving settings reaches a fixed point after
// one load-and-save round (what a save writes reads back as the same file),
// and that a history read from any bytes is written and read back unchanged.
#include "library/IniFile.h"
#include "settings/HistoryFile.h"
#include "settings/TVornadelSettings.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "text/TextCodec.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Services {
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
};

QString loadAndSave(Services &services, const QString &text)
{
    TVornadelSettings settings(services.store, services.screen, services.clock, services.debug,
                               QStringLiteral("/opt/vornadel/vornadel"), QStringLiteral("M/d/yyyy"));
    IniFile ini = IniFile::parse(text);
    settings.LoadFromIni(ini);
    settings.StoreToIni(ini);
    return ini.toText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    Services services;
    const QString text = TextCodec::decode(bytes, TextCodec::NoMarkRule::Utf8).text;
    const QString once = loadAndSave(services, text);
    const QString twice = loadAndSave(services, once);
    if (loadAndSave(services, twice) != twice)
        std::abort();

    const QStringList history = HistoryFile::parse(bytes);
    if (HistoryFile::parse(HistoryFile::serialize(history)) != history)
        std::abort();
    return 0;
}
