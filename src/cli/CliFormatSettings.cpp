/*
 * Turns the command line's locale choice into FormatSettings. A named locale wins; failing that, a
 * Key=value file is decoded and parsed; with neither, the system locale is used. Each failure
 * prints one line to io.err, sets exitCode and yields no settings.
 */
#include "cli/CliFormatSettings.h"

#include "text/TextCodec.h"

#include <QFile>
#include <QLocale>

namespace {

// A name Qt cannot match gives the C locale, so C as the language counts as known only when C or
// POSIX was asked for by name.
bool isKnownLocale(const QString &name)
{
    const QLocale locale(name);
    return locale.language() != QLocale::C || name == QLatin1String("C") || name == QLatin1String("POSIX");
}

}  // namespace

std::optional<FormatSettings> loadCliFormatSettings(const std::optional<QString> &localeName,
                                                    const std::optional<QString> &formatSettingsFile,
                                                    CliIo &io, int &exitCode)
{
    if (localeName) {
        if (!isKnownLocale(*localeName)) {
            io.err << "vornadel-cli: unknown locale '" << *localeName << "'\n";
            exitCode = CliExit::Usage;
            return std::nullopt;
        }
        return FormatSettings::fromLocale(QLocale(*localeName));
    }
    if (!formatSettingsFile)
        return FormatSettings::fromLocale(QLocale::system());
    QFile file(*formatSettingsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "vornadel-cli: cannot read " << *formatSettingsFile << ": " << file.errorString() << "\n";
        exitCode = CliExit::Failure;
        return std::nullopt;
    }
    const TextCodec::Decoded decoded = TextCodec::decode(file.readAll(), TextCodec::NoMarkRule::Utf8);
    QString error;
    FormatSettings settings = FormatSettings::fromKeyValueText(decoded.text, &error);
    // The text is parsed even when decoding failed. The decoding message then replaces any parse
    // error, so it is the one reported.
    if (!decoded.ok)
        error = decoded.errorMessage;
    if (!error.isEmpty()) {
        io.err << "vornadel-cli: " << *formatSettingsFile << ": " << error << "\n";
        exitCode = CliExit::Failure;
        return std::nullopt;
    }
    return settings;
}
