// Feeds arbitrary bytes, decoded as a file would be, to the INI reader. Besides
// crashes it checks that writing the result and reading it back gives the same
// sections, keys and values, and that every key lookup agrees with a plain
// backwards search.
#include "library/IniFile.h"
#include "text/TextCodec.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool sameSections(const IniFile &a, const IniFile &b)
{
    if (a.sections().size() != b.sections().size())
        return false;
    for (qsizetype i = 0; i < a.sections().size(); ++i) {
        const IniFile::Section &left = a.sections()[i];
        const IniFile::Section &right = b.sections()[i];
        if (left.name != right.name || left.entries.size() != right.entries.size())
            return false;
        for (qsizetype j = 0; j < left.entries.size(); ++j) {
            if (left.entries[j].key != right.entries[j].key || left.entries[j].value != right.entries[j].value)
                return false;
        }
    }
    return true;
}

std::optional<QString> plainLookup(const IniFile::Section &section, const QString &key)
{
    for (qsizetype i = section.entries.size() - 1; i >= 0; --i) {
        if (section.entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return section.entries[i].value;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto rule = size % 2 ? TextCodec::NoMarkRule::Utf8 : TextCodec::NoMarkRule::Utf8ElseAnsi;
    const IniFile ini = IniFile::parse(TextCodec::decode(bytes, rule).text);

    for (const IniFile::Section &section : ini.sections()) {
        for (const QString &key : ini.keys(section.name)) {
            if (ini.value(section.name, key) != plainLookup(section, key))
                std::abort();
            ini.readInteger(section.name, key, 0);
        }
    }
    if (!sameSections(ini, IniFile::parse(ini.toText())))
        std::abort();
    return 0;
}
