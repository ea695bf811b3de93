// vornadel-cli settings dump / save: the settings of a data folder as the
// program reads them, and a save that brings the file into the program's form.

#include "cli/CliCommand.h"
#include "cli/FixedScreenInfo.h"
#include "platform/SystemClock.h"
#include "platform/IClock.h"
#include "platform/IDebugOutput.h"
#include "platform/IScreenInfo.h"
#include "platform/linux/XdgPerUserStore.h"
#include "settings/SettingsFieldTexts.h"
#include "settings/TVornadelSettings.h"
#include "settings/VornadelContext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <optional>

namespace {

// Keeps the trace lines so that a failed save can say why.
class CollectingDebugOutput : public IDebugOutput {
public:
    void trace(const QString &line) override { lines.append(line); }
    QStringList lines;
};

struct SettingsOptions {
    QString action;
    QString folder;
    FixedScreenInfo screen;
    bool screenGiven = false;
};

std::optional<ScreenRect> parseRect(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const ScreenRect rect{values[0], values[1], values[2], values[3]};
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect;
}

// Reads the arguments; returns a message for a usage error.
QString parseOptions(const QStringList &args, SettingsOptions &options)
{
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            positional.append(arg);
            continue;
        }
        if (i + 1 >= args.size())
            return arg + QStringLiteral(" needs a value");
        const QString value = args[++i];
        if (arg == QLatin1String("--text-height")) {
            bool ok = false;
            options.screen.textHeightPixels = value.toInt(&ok);
            if (!ok || options.screen.textHeightPixels <= 0)
                return QStringLiteral("--text-height needs a positive number");
            continue;
        }
        const std::optional<ScreenRect> rect = parseRect(value);
        if (arg != QLatin1String("--desktop") && arg != QLatin1String("--workarea")
            && arg != QLatin1String("--screen"))
            return QStringLiteral("unknown option ") + arg;
        if (!rect)
            return arg + QStringLiteral(" needs L,T,R,B with R > L and B > T");
        if (arg == QLatin1String("--desktop"))
            options.screen.desktop = *rect;
        else if (arg == QLatin1String("--workarea"))
            options.screen.workArea = *rect;
        else {
            options.screen.screen = *rect;
            options.screenGiven = true;
        }
    }
    if (positional.size() != 2 || (positional[0] != QLatin1String("dump") && positional[0] != QLatin1String("save")))
        return QStringLiteral("expected 'dump DIR' or 'save DIR'");
    options.action = positional[0];
    options.folder = positional[1];
    // Without its own option the primary screen is the desktop's size.
    if (!options.screenGiven)
        options.screen.screen = {0, 0, options.screen.desktop.width(), options.screen.desktop.height()};
    return {};
}

// The program the log-on entry starts: kept as it is when there is one, so
// that saving from this tool never points it at the tool itself.
QString desktopProgramPath(const IPerUserStore &store)
{
    const auto run = store.readValue(IPerUserStore::kRunKey, IPerUserStore::kRunValueName);
    if (run && run->size() > 2 && run->startsWith(u'"') && run->endsWith(u'"'))
        return run->sliced(1, run->size() - 2);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vornadel");
}

int runSettings(const QStringList &args, CliIo &io)
{
    SettingsOptions options;
    const QString usageError = parseOptions(args, options);
    if (!usageError.isEmpty()) {
        io.err << "vornadel-cli settings: " << usageError << "\n";
        return CliExit::Usage;
    }
    if (!QFileInfo(options.folder).isDir()) {
        io.err << "vornadel-cli settings: not a folder: " << options.folder << "\n";
        return CliExit::Failure;
    }

    XdgPerUserStore store;
    SystemClock clock;
    CollectingDebugOutput debug;
    TVornadelSettings settings(store, options.screen, clock, debug, desktopProgramPath(store));
    const QString folder = QFileInfo(options.folder).absoluteFilePath();
    settings.UserDataPath = folder.endsWith(u'/') ? folder : folder + u'/';
    settings.UserZDSFile = settings.UserDataPath + VornadelContext::kLibraryFileName;
    settings.JotFilePath = settings.UserDataPath + VornadelContext::kJotFileName;
    settings.LoadFromFile();

    if (options.action == QLatin1String("dump")) {
        for (const auto &[name, text] : SettingsFieldTexts(settings))
            io.out << name << '=' << text << '\n';
        return CliExit::Success;
    }
    if (!settings.SaveToFile()) {
        for (const QString &line : debug.lines)
            io.err << "vornadel-cli settings: " << line << "\n";
        return CliExit::Failure;
    }
    return CliExit::Success;
}

const CliCommandRegistration registration{CliCommand{
    QStringLiteral("settings"),
    QStringLiteral(
        "  settings dump DIR [--desktop L,T,R,B] [--workarea L,T,R,B] [--screen L,T,R,B] [--text-height N]\n"
        "      print every setting of the data folder DIR as Name=value, in declaration order;\n"
        "      booleans true/false, colours decimal, fonts name,charset,colour,size,style,\n"
        "      lists comma-joined. Positions are normalised against the given screens\n"
        "      (defaults: desktop 0,0,1920,1080, work area 0,0,1920,1040, primary screen\n"
        "      the desktop's size, command-font text height 16)\n"
        "  settings save DIR [same options]\n"
        "      load DIR's Vornadel.ini, then write it back with every key, and update\n"
        "      the log-on entry and LastPersist in the per-user store"),
    runSettings}};

}  // namespace
