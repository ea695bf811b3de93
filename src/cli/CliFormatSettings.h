#pragma once

#include "cli/CliCommand.h"
#include "text/FormatSettings.h"

#include <optional>

// The format settings a command was asked for: a named locale (--locale), a
// Key=value file (--format-settings) or, with neither, the user's locale.
// On failure the message goes to io.err and exitCode is set (2 for an
// unknown locale, 1 for a file that cannot be read or parsed).
std::optional<FormatSettings> loadCliFormatSettings(const std::optional<QString> &localeName,
                                                    const std::optional<QString> &formatSettingsFile,
                                                    CliIo &io, int &exitCode);
