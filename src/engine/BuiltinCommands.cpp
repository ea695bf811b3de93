/*
 * Carries out the built-in words typed at the start of a command line and the "@...@" targets that
 * an entry's ExeName can name. RunIntrinsicWord looks the word up in the context's slBuiltins
 * list, ignoring case, and dispatches on its lower-cased form. RunTarget dispatches on the target
 * string. Both report the start to host.BuiltinStarted before acting. Window moves go through the
 * host and are copied into the context's settings when those exist. "@multi@" hands its lines to a
 * MultiCommandRunner, which feeds each line back through the command-line runner given to the
 * constructor.
 */
#include "engine/BuiltinCommands.h"

#include "engine/EngineStrings.h"
#include "engine/IEngineHost.h"
#include "engine/MainWindowPlacement.h"
#include "library/TMagicWord.h"
#include "platform/IClipboard.h"
#include "platform/IClock.h"
#include "platform/IDebugOutput.h"
#include "platform/IPowerSession.h"
#include "settings/VornadelContext.h"
#include "text/TextCodec.h"

#include <QFile>
#include <QLocale>

namespace {

// These constants are compared against the lower-cased slBuiltins entry. A word that is in
// slBuiltins but matches none of them is still reported as started, and RunIntrinsicWord returns
// true without doing anything.
const QString kAdd = QStringLiteral("add");
const QString kCorner = QStringLiteral("corner");
const QString kHelp = QStringLiteral("help");
const QString kHide = QStringLiteral("hide");
const QString kJot = QStringLiteral("jot");
const QString kQuit = QStringLiteral("quit");
const QString kSavePos = QStringLiteral("savepos");
const QString kSetup = QStringLiteral("setup");

const QString kFilePrefix = QStringLiteral("file:");

// The history's newest entry is the "add" line being run: its first word is
// "add" (an unrelated entry that merely starts with those letters stays).
bool isAddLine(const QString &entry)
{
    // For example "ADD notes" and "add" match, while "address" does not.
    return entry.compare(kAdd, Qt::CaseInsensitive) == 0 ||
           entry.startsWith(kAdd + QLatin1Char(' '), Qt::CaseInsensitive);
}

}  // namespace

// Each "@multi@" line runs through the same command-line runner with history recording on and
// quiet off, and with the key state the sequence was started with.
BuiltinCommands::BuiltinCommands(Services services, CommandLineRunner runCommandLine, BusyCheck dispatching)
    : m_services(services), m_runCommandLine(std::move(runCommandLine)),
      m_multi(
          services.scheduler,
          [this](const QString &line, KeyState keys) { m_runCommandLine(line, true, false, keys); },
          std::move(dispatching))
{
}

bool BuiltinCommands::RunIntrinsicWord(const QString &word, const QString &params)
{
    const QStringList &builtins = m_services.context.slBuiltins;
    const auto found = std::find_if(builtins.cbegin(), builtins.cend(), [&word](const QString &builtin) {
        return builtin.compare(word, Qt::CaseInsensitive) == 0;
    });
    if (found == builtins.cend())
        return false;
    const QString name = found->toLower();
    IEngineHost &host = m_services.host;
    // BuiltinStarted receives the raw params before the action runs, whatever the action then
    // does.
    host.BuiltinStarted(name, params);
    if (name == kAdd)
        Add(params);
    else if (name == kCorner)
        Corner();
    else if (name == kHelp)
        m_runCommandLine(EngineStrings::kHelpAddress, true, false, KeyState{});
    else if (name == kHide)
        Hide(params);
    else if (name == kJot)
        host.ShowJot();
    else if (name == kQuit)
        host.CloseMainWindow();
    else if (name == kSavePos)
        SavePos();
    else if (name == kSetup)
        Setup();
    return true;
}

QString BuiltinCommands::TargetOf(const QString &exeName)
{
    // The current locale does the lower-casing and kTargets holds lower-case names, so "@Copy@"
    // yields "@copy@". Anything else, such as "x@copy@", yields an empty string.
    const QString lowered = QLocale().toLower(exeName);
    return kTargets.contains(lowered) ? lowered : QString();
}

void BuiltinCommands::RunTarget(const QString &target, const TMagicWord &entry, const QString &typedParams,
                                KeyState keys)
{
    IEngineHost &host = m_services.host;
    const bool isCalendar = target == QLatin1String("@calendar@");
    // Only "@calendar@" reports the typed params; every other target reports and uses the entry's
    // stored Params.
    host.BuiltinStarted(target, isCalendar ? typedParams : entry.Params);
    if (target == QLatin1String("@shutdown@"))
        Shutdown();
    else if (target == QLatin1String("@standby@"))
        m_services.power.suspend();
    else if (target == QLatin1String("@hibernate@"))
        m_services.power.hibernate();
    else if (target == QLatin1String("@screensave@"))
        m_services.power.startScreenSaver();
    else if (target == QLatin1String("@setpos@"))
        SetPos(entry.Params);
    else if (isCalendar)
        host.ShowCalendar(typedParams);
    else if (target == QLatin1String("@copy@"))
        Copy(entry.Params);
    else if (target == QLatin1String("@multi@"))
        Multi(entry, keys);
}

void BuiltinCommands::Add(const QString &params)
{
    QStringList &history = m_services.context.slHistory;
    // When the newest history entry is the "add ..." line being run, it is cut down to the bare
    // word, so any typed argument does not stay in the history.
    if (!history.isEmpty() && isAddLine(history.constLast()))
        history.last() = kAdd;
    SetupNewMagicWord request;
    // Params made only of whitespace count as none. Otherwise the text becomes the new word's
    // shortcut, and focus goes to the filename field.
    if (!params.trimmed().isEmpty()) {
        request.Edit_Shortcut = params;
        request.focusFilename = true;
    }
    m_services.host.ShowSetupNewMagicWord(request);
}

void BuiltinCommands::Corner()
{
    IEngineHost &host = m_services.host;
    const MainWindowPlacement::Position corner =
        MainWindowPlacement::NearestCorner(host.MainMonitorWorkArea(), host.MainWindowGeometry());
    host.SetMainWindowTop(corner.top);
    host.SetMainWindowLeft(corner.left);
    if (TVornadelSettings *settings = m_services.context.oSettings.get()) {
        const MainWindowBounds moved = host.MainWindowGeometry();
        settings->MainLeft = moved.left;
        settings->MainTop = moved.top;
    }
}

void BuiltinCommands::Hide(const QString &params)
{
    TVornadelSettings *settings = m_services.context.oSettings.get();
    // "off" is checked before "auto", so "auto off" turns auto-hide off. Any other params,
    // including empty ones, hide the window now.
    if (params.contains(QLatin1String("off"), Qt::CaseInsensitive)) {
        if (settings)
            settings->bAutoHide = false;
    } else if (params.contains(QLatin1String("auto"), Qt::CaseInsensitive)) {
        if (settings)
            settings->bAutoHide = true;
    } else {
        m_services.host.DoHide();
    }
}

void BuiltinCommands::SavePos()
{
    const MainWindowBounds bounds = m_services.host.MainWindowGeometry();
    SetupNewMagicWord request;
    request.ensureVisible = false;
    request.Edit_Filename = EngineStrings::kSavePosFilename;
    // The Params take the same left,top,width form that "@setpos@" reads, for example
    // "100,50,640".
    request.Edit_Params = QStringLiteral("%1,%2,%3").arg(bounds.left).arg(bounds.top).arg(bounds.width);
    request.Edit_Notes = EngineStrings::kSavePosNotes;
    m_services.host.ShowSetupNewMagicWord(request);
}

void BuiltinCommands::Setup()
{
    const auto &services = m_services.context.services();
    // The trace line carries the clock's tick count at the time of the request.
    services.debug.trace(EngineStrings::kTraceSetupRequested.arg(services.clock.tickCount()));
    m_services.host.ShowSetup();
}

void BuiltinCommands::Shutdown()
{
    // When the desktop's own shutdown dialog is shown, nothing more happens here. Otherwise the
    // user is asked, and answering no puts focus back on the command box.
    if (m_services.power.showDesktopShutdownDialog())
        return;
    IEngineHost &host = m_services.host;
    host.QuestionBeep();
    if (host.AskYesNo(EngineStrings::kConfirmShutdown, QuestionKind::Confirmation))
        m_services.power.powerOff();
    else
        host.FocusCommandBox();
}

void BuiltinCommands::SetPos(const QString &params)
{
    IEngineHost &host = m_services.host;
    const QStringList items = MainWindowPlacement::SetPosItems(params);
    if (items.size() != 2 && items.size() != 3) {
        host.ShowMessage(EngineStrings::kSetPosSyntax);
        return;
    }
    // Each value takes effect as soon as it is read: a bad item stops the
    // rest, keeping what was already applied.
    const auto readItem = [&](int index) {
        const std::optional<int> value = MainWindowPlacement::ParseInteger(items.at(index));
        if (!value)
            host.ShowMessage(EngineStrings::kInvalidInteger.arg(items.at(index)));
        return value;
    };
    const std::optional<int> left = readItem(0);
    if (!left)
        return;
    host.SetMainWindowLeft(*left);
    const std::optional<int> top = readItem(1);
    if (!top)
        return;
    host.SetMainWindowTop(*top);
    TVornadelSettings *settings = m_services.context.oSettings.get();
    if (settings) {
        // The settings are written only after both left and top parse. A bad width later still
        // leaves these stored values in place.
        settings->MainLeft = *left;
        settings->MainTop = *top;
    }
    if (items.size() < 3)
        return;
    const std::optional<int> width = readItem(2);
    if (!width)
        return;
    // The stored width is the value SetMainWindowWidth returns, which may differ from the value
    // requested.
    const int resulting = host.SetMainWindowWidth(*width);
    if (settings)
        settings->MainWidth = resulting;
}

void BuiltinCommands::Copy(const QString &params)
{
    // The prefix is matched ignoring case, so "FILE:/tmp/a.txt" copies the file at "/tmp/a.txt".
    if (params.startsWith(kFilePrefix, Qt::CaseInsensitive)) {
        CopyFile(params.mid(kFilePrefix.size()));
        return;
    }
    QString text = params;
    // The two characters backslash and n become CR LF, so "a\nb" typed literally becomes two lines
    // on the clipboard.
    text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    m_services.clipboard.setText(text);
}

void BuiltinCommands::CopyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A failure to open or read the file puts the error text on the clipboard instead of
        // showing a message.
        m_services.clipboard.setText(EngineStrings::kCopyFileFailed.arg(path, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_services.clipboard.setText(EngineStrings::kCopyFileFailed.arg(path, file.errorString()));
        return;
    }
    // ".rtf" files go to the clipboard as raw rich-text bytes. All other files are decoded to text
    // through TextCodec using the Utf8ElseAnsi rule.
    if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        m_services.clipboard.setRichText(bytes);
    else
        m_services.clipboard.setText(TextCodec::decode(bytes, TextCodec::NoMarkRule::Utf8ElseAnsi).text);
}

void BuiltinCommands::Multi(const TMagicWord &entry, KeyState keys)
{
    // Start returns false when the sequence would nest too deep. The message names the entry's
    // MagicWord and the depth limit kMaxDepth.
    if (!m_multi.Start(entry.Params, keys)) {
        m_services.host.ShowMessage(
            EngineStrings::kMultiTooDeep.arg(entry.MagicWord).arg(MultiCommandRunner::kMaxDepth));
    }
}
