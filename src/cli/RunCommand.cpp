// vornadel-cli run --dry-run: what a command line would do, against the
// library, settings and history of a data folder, without doing any of it.
// Every platform service and window is a recorder that prints one JSON object
// per action; nothing is launched, nothing touches the clipboard or the power
// state, and nothing is written to the data folder (it is read through a
// temporary copy).

#include "cli/CliCommand.h"
#include "cli/FixedScreenInfo.h"
#include "platform/SystemClock.h"
#include "cli/CliFormatSettings.h"
#include "engine/CommandEngine.h"
#include "engine/DynamicInputModel.h"
#include "engine/IEngineHost.h"
#include "engine/IEngineScheduler.h"
#include "platform/IClipboard.h"
#include "platform/IClock.h"
#include "platform/IDebugOutput.h"
#include "platform/IPowerSession.h"
#include "platform/IScreenInfo.h"
#include "platform/IShell.h"
#include "platform/ISoundPlayer.h"
#include "platform/IUserNotifier.h"
#include "platform/linux/XdgPerUserStore.h"
#include "settings/SpecialFolders.h"
#include "settings/VornadelContext.h"
#include "text/FormatSettings.h"
#include "text/MountTable.h"
#include "text/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <deque>
#include <optional>

namespace {

// Also the registry's --help text. It lists the action kinds that the recorders below print
// through ActionWriter.
const QString kUsage = QStringLiteral(
    "  run --dry-run [--data DIR] [--keys shift,ctrl,alt] [--answer TEXT]... [--clipboard TEXT]\n"
    "      [--code FILE=N]... [--quiet] [--no-history] [--locale NAME | --format-settings FILE] [--] LINE\n"
    "      show what running LINE would do with the library, settings and history of DIR\n"
    "      (default: the user's data folder), one JSON object per action: launch, prompt,\n"
    "      builtin, clipboard, alert, sound, message, window, calc, power, wait, debug, and\n"
    "      last the result with the history as it would stand. Answers are typed into the\n"
    "      Dynamic Input prompts in order (none left: the prompt is cancelled); questions\n"
    "      are answered No; a launch of FILE returns N, any other launch 42. DIR is only read.");

// Code returned by a launch of any file not named by --code.
constexpr int kDefaultLaunchCode = 42;

// ---- Output ---------------------------------------------------------------

class ActionWriter {
public:
    // One writer feeds io.out for every recorder below. The enabled flag lets runCommand silence
    // it while the data folder loads and switch it on just before the command line runs.
    explicit ActionWriter(QTextStream &out) : m_out(out) {}

    // Splices two compact documents: the closing brace is cut from {"action":...} and the opening
    // one from the fields. E.g. action sound with field event X gives {"action":"sound"} and
    // {"event":"X"}, joined as {"action":"sound","event":"X"}. With no fields, the rest is "{}"
    // minus its first character, so the line is just {"action":"sound"}. The fields come out in
    // QJsonObject's sorted key order.
    void write(const QString &action, QJsonObject fields)
    {
        if (!enabled)
            return;
        // "action" first, so that a reader sees the kind before the details.
        const QByteArray kind = QJsonDocument(QJsonObject{{QStringLiteral("action"), action}}).toJson(QJsonDocument::Compact);
        const QByteArray rest = QJsonDocument(fields).toJson(QJsonDocument::Compact);
        m_out << kind.chopped(1) << (fields.isEmpty() ? "" : ",") << rest.mid(1) << '\n';
    }

    // Off while the data folder loads: its own trace lines are not actions.
    bool enabled = false;

private:
    QTextStream &m_out;
};

// A missing answer is written as JSON null, so a cancelled prompt can be told apart from an empty
// answer.
QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// ---- Options --------------------------------------------------------------

struct RunOptions {
    bool dryRun = false;
    std::optional<QString> dataDir;
    KeyState keys;
    // Queue of --answer values in command-line order; DryRunHost takes them from the front.
    std::deque<QString> answers;
    QString clipboard;
    // Maps a file name to the code its launch returns, from --code. A later --code for the same
    // file replaces the earlier one.
    QHash<QString, int> codes;
    bool quiet = false;
    // Cleared by --no-history and passed on to RunCommandLine.
    bool recordInHistory = true;
    std::optional<QString> localeName;
    std::optional<QString> formatSettingsFile;
    QString line;
};

// Splits on commas, drops empty pieces, and compares trimmed, lower-cased names, so "Shift, CTRL"
// sets Shift and Ctrl. Keys are only ever set, so several --keys options add up. An unknown name
// stops parsing at once and is quoted as written.
QString parseKeys(const QString &text, KeyState &keys)
{
    for (const QString &key : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = key.trimmed().toLower();
        if (name == QLatin1String("shift"))
            keys.Shift = true;
        else if (name == QLatin1String("ctrl"))
            keys.Ctrl = true;
        else if (name == QLatin1String("alt"))
            keys.Alt = true;
        else
            return QStringLiteral("--keys takes shift, ctrl and alt, not '%1'").arg(key);
    }
    return {};
}

QString parseCode(const QString &text, QHash<QString, int> &codes)
{
    // The file may hold "=" itself; the code follows the last one.
    const qsizetype at = text.lastIndexOf(QLatin1Char('='));
    bool ok = false;
    // at > 0 rejects both a missing "=" (at is -1) and an empty file name such as "=5". toInt
    // rejects a non-number, including an empty code. E.g. "a=b=7" stores code 7 for file "a=b".
    const int code = at > 0 ? text.mid(at + 1).toInt(&ok) : 0;
    if (!ok)
        return QStringLiteral("--code needs FILE=N, not '%1'").arg(text);
    codes.insert(text.left(at), code);
    return {};
}

// Reads the arguments; returns a message for a usage error.
QString parseOptions(const QStringList &args, RunOptions &options)
{
    // Options that consume the next argument. The flags --dry-run, --quiet and --no-history are
    // matched before this list is consulted.
    static const QStringList kValueOptions = {
        QStringLiteral("--data"),   QStringLiteral("--keys"),   QStringLiteral("--answer"),
        QStringLiteral("--clipboard"), QStringLiteral("--code"), QStringLiteral("--locale"),
        QStringLiteral("--format-settings")};
    QStringList positional;
    // Same scheme as the format commands: one pass, "--" ends option parsing, and the first bad
    // value returns its message. Here --answer and --code accumulate instead of overwriting.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--")) {
            positional += args.mid(i + 1);
            break;
        }
        if (arg == QLatin1String("--dry-run")) {
            options.dryRun = true;
        } else if (arg == QLatin1String("--quiet")) {
            options.quiet = true;
        } else if (arg == QLatin1String("--no-history")) {
            options.recordInHistory = false;
        } else if (kValueOptions.contains(arg)) {
            if (i + 1 >= args.size())
                return arg + QStringLiteral(" needs a value");
            const QString value = args[++i];
            QString problem;
            if (arg == QLatin1String("--data"))
                options.dataDir = value;
            else if (arg == QLatin1String("--keys"))
                problem = parseKeys(value, options.keys);
            else if (arg == QLatin1String("--answer"))
                options.answers.push_back(value);
            else if (arg == QLatin1String("--clipboard"))
                options.clipboard = value;
            else if (arg == QLatin1String("--code"))
                problem = parseCode(value, options.codes);
            else if (arg == QLatin1String("--locale"))
                options.localeName = value;
            else
                options.formatSettingsFile = value;
            if (!problem.isEmpty())
                return problem;
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            // A single "-" or any text not starting with "--" counts toward the one LINE.
            return QStringLiteral("unknown option ") + arg;
        } else {
            positional.append(arg);
        }
    }
    if (options.localeName && options.formatSettingsFile)
        return QStringLiteral("--locale and --format-settings exclude each other");
    // The command line must arrive as one argument, so a LINE with spaces has to be quoted; two
    // unquoted words fail here.
    if (positional.size() != 1)
        return QStringLiteral("exactly one LINE is required (quote it)");
    options.line = positional.first();
    return {};
}

std::optional<FormatSettings> loadFormatSettings(const RunOptions &options, CliIo &io, int &exitCode)
{
    return loadCliFormatSettings(options.localeName, options.formatSettingsFile, io, exitCode);
}

// ---- Services for loading the data folder ---------------------------------

// The user's store, read but never written.
class ReadOnlyStore : public IPerUserStore {
public:
    // Reads go to the real per-user store, so values kept there load as usual. Writes and deletes
    // report failure and change nothing, while ensureKey reports success without creating
    // anything.
    std::optional<QString> readValue(const QString &keyPath, const QString &name) const override
    {
        return m_store.readValue(keyPath, name);
    }
    bool writeValue(const QString &, const QString &, const QString &) override { return false; }
    bool deleteValue(const QString &, const QString &) override { return false; }
    bool ensureKey(const QString &) override { return true; }

private:
    XdgPerUserStore m_store;
};

class RecordingDebugOutput : public IDebugOutput {
public:
    explicit RecordingDebugOutput(ActionWriter &writer) : m_writer(writer) {}
    // Each trace becomes a debug action. While the writer is disabled during the load, these lines
    // are dropped.
    void trace(const QString &line) override { m_writer.write(QStringLiteral("debug"), {{"line", line}}); }

private:
    ActionWriter &m_writer;
};

// Messages of the load go to stderr; during the run they are actions.
class RecordingNotifier : public IUserNotifier {
public:
    RecordingNotifier(ActionWriter &writer, QTextStream &err) : m_writer(writer), m_err(err) {}
    void showMessage(const QString &text) override
    {
        // The writer's enabled flag also marks the phase. Before the run, messages are load
        // problems and go to stderr, with carriage returns turned into line breaks.
        if (m_writer.enabled) {
            m_writer.write(QStringLiteral("message"), {{"text", text}});
            return;
        }
        QString readable = text;
        m_err << "vornadel-cli run: " << readable.replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
    }
    // Answers No in every case. A question asked during the load is neither printed nor recorded,
    // because the writer is still off.
    bool askYesNo(const QString &text, bool) override
    {
        m_writer.write(QStringLiteral("message"), {{"text", text}, {"question", true}, {"answer", "No"}});
        return false;
    }

private:
    ActionWriter &m_writer;
    QTextStream &m_err;
};

// ---- The recording platform ----------------------------------------------

class DryRunShell : public IShell {
public:
    // Holds its own copy of the --code map.
    DryRunShell(ActionWriter &writer, QHash<QString, int> codes) : m_writer(writer), m_codes(std::move(codes)) {}

    int shellExecute(const ShellExecuteRequest &request) override
    {
        // Looks the code up by the exact file string of the request, so a --code entry must match
        // the file as the engine passes it.
        int code = m_codes.value(request.file, kDefaultLaunchCode);
        // A run-as-user launch asks the request's askUserName callback for a name. No callback, no
        // answer or an empty answer turns the code into ShellCode::AccessDenied, which is both
        // recorded and returned.
        if (request.verb == ShellExecuteRequest::kVerbRunAsUser) {
            const std::optional<QString> user = request.askUserName ? request.askUserName() : std::nullopt;
            if (!user || user->isEmpty())
                code = ShellCode::AccessDenied;
        }
        m_writer.write(QStringLiteral("launch"), {{"file", request.file},
                                                  {"params", request.params},
                                                  {"folder", request.folder},
                                                  {"show", request.showCommand},
                                                  {"verb", request.verb},
                                                  {"code", code}});
        return code;
    }
    QList<ApplicationChoice> applicationsFor(const QString &) override { return {}; }
    // Records the target and application and returns kDefaultLaunchCode; --code does not apply
    // here.
    int openWith(const QString &applicationId, const QString &target) override
    {
        m_writer.write(QStringLiteral("launch"), {{"file", target}, {"with", applicationId}, {"code", 42}});
        return kDefaultLaunchCode;
    }
    // Reads this process's /proc/self/mountinfo to find the mount point of the path. The canonical
    // path follows symbolic links; a path that does not exist has an empty canonical path, so the
    // path as given is looked up instead. An unreadable mount table gives an empty result.
    QString driveOf(const QString &path) const override
    {
        QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
        if (!mountInfo.open(QIODevice::ReadOnly))
            return QString();
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return MountTable::mountPointOf(mountInfo.readAll(), canonical.isEmpty() ? path : canonical);
    }

private:
    ActionWriter &m_writer;
    QHash<QString, int> m_codes;
};

class DryRunSoundPlayer : public ISoundPlayer {
public:
    explicit DryRunSoundPlayer(ActionWriter &writer) : m_writer(writer) {}
    void playEvent(const QString &eventName) override
    {
        m_writer.write(QStringLiteral("sound"), {{"event", eventName}});
    }

private:
    ActionWriter &m_writer;
};

class DryRunClipboard : public IClipboard {
public:
    // text() returns the --clipboard value for the whole run. The setters only record, so a
    // command that sets and then reads the clipboard still sees the starting text.
    DryRunClipboard(ActionWriter &writer, QString text) : m_writer(writer), m_text(std::move(text)) {}
    QString text() const override { return m_text; }
    QStringList fileList() const override { return {}; }
    void setText(const QString &text) override
    {
        m_writer.write(QStringLiteral("clipboard"), {{"format", "text"}, {"text", text}});
    }
    void setFileList(const QStringList &paths) override
    {
        m_writer.write(QStringLiteral("clipboard"), {{"format", "files"}, {"files", QJsonArray::fromStringList(paths)}});
    }
    void setRichText(const QByteArray &rtf) override
    {
        // RTF bytes are shown as Latin-1 text.
        m_writer.write(QStringLiteral("clipboard"), {{"format", "rtf"}, {"text", QString::fromLatin1(rtf)}});
    }

private:
    ActionWriter &m_writer;
    QString m_text;
};

class DryRunPowerSession : public IPowerSession {
public:
    explicit DryRunPowerSession(ActionWriter &writer) : m_writer(writer) {}
    // As if the desktop offered its own dialog: the dry run never asks.
    bool showDesktopShutdownDialog() override
    {
        request(QStringLiteral("desktopShutdownDialog"));
        // Reports the dialog as shown once the request is recorded.
        return true;
    }
    void powerOff() override { request(QStringLiteral("powerOff")); }
    void suspend() override { request(QStringLiteral("suspend")); }
    void hibernate() override { request(QStringLiteral("hibernate")); }
    void startScreenSaver() override { request(QStringLiteral("startScreenSaver")); }

private:
    void request(const QString &name) { m_writer.write(QStringLiteral("power"), {{"request", name}}); }
    ActionWriter &m_writer;
};

// Pauses are printed and pass at once: run() drains them in order.
class DryRunScheduler : public IEngineScheduler {
public:
    // runAfter records the delay as a wait action and queues the work. Nothing queued runs until
    // runCommand calls drain after the command line returns.
    explicit DryRunScheduler(ActionWriter &writer) : m_writer(writer) {}
    void runAfter(int delayMs, std::function<void()> work) override
    {
        m_writer.write(QStringLiteral("wait"), {{"ms", delayMs}});
        m_pending.push_back(std::move(work));
    }
    // Runs first in, first out. Each item is removed before it runs, so work that schedules more
    // work appends to the same queue and is run by this loop. E.g. with A queued, and A scheduling
    // B: A runs, B is appended, B runs, and the queue is empty.
    void drain()
    {
        while (!m_pending.empty()) {
            std::function<void()> work = std::move(m_pending.front());
            m_pending.pop_front();
            work();
        }
    }

private:
    ActionWriter &m_writer;
    std::deque<std::function<void()>> m_pending;
};

class DryRunHost : public IEngineHost {
public:
    // The host keeps its own copy of the answers. The window bounds start from the loaded settings
    // and then follow the engine's changes.
    DryRunHost(ActionWriter &writer, std::deque<QString> answers, MainWindowBounds window)
        : m_writer(writer), m_answers(std::move(answers)), m_window(window)
    {
    }

    void ZDAlert(std::uint32_t alertColor, int howLong) override
    {
        // The colour is written as an integer. A name is added only when it equals AlertColor::Red
        // or AlertColor::Yellow.
        QJsonObject fields{{"colour", qint64(alertColor)}, {"duration", howLong}};
        if (alertColor == AlertColor::Red)
            fields.insert(QStringLiteral("name"), QStringLiteral("red"));
        else if (alertColor == AlertColor::Yellow)
            fields.insert(QStringLiteral("name"), QStringLiteral("yellow"));
        m_writer.write(QStringLiteral("alert"), fields);
    }
    void HiUser() override { mainWindow(QStringLiteral("HiUser")); }
    void ByeUser() override { mainWindow(QStringLiteral("ByeUser")); }
    void DoHide() override { mainWindow(QStringLiteral("DoHide")); }
    void CloseMainWindow() override { mainWindow(QStringLiteral("close")); }
    void FocusCommandBox() override { mainWindow(QStringLiteral("focusCommandBox")); }
    void SetCommandText(const QString &text) override { m_writer.write(QStringLiteral("calc"), {{"text", text}}); }
    MainWindowBounds MainWindowGeometry() const override { return m_window; }
    // Fixed to match FixedScreenInfo's work area.
    ScreenRect MainMonitorWorkArea() const override { return {0, 0, 1920, 1040}; }
    // Each setter updates the stored bounds before recording, so a later MainWindowGeometry call
    // sees the new value. SetMainWindowWidth returns the width unchanged.
    void SetMainWindowLeft(int left) override
    {
        m_window.left = left;
        m_writer.write(QStringLiteral("window"), {{"window", "main"}, {"left", left}});
    }
    void SetMainWindowTop(int top) override
    {
        m_window.top = top;
        m_writer.write(QStringLiteral("window"), {{"window", "main"}, {"top", top}});
    }
    int SetMainWindowWidth(int width) override
    {
        m_window.width = width;
        m_writer.write(QStringLiteral("window"), {{"window", "main"}, {"width", width}});
        return width;
    }

    void ShowSetup() override { m_writer.write(QStringLiteral("window"), {{"window", "setup"}}); }
    // Only the fields the request carries appear in the record; focus is added only when
    // focusFilename is set.
    void ShowSetupNewMagicWord(const SetupNewMagicWord &request) override
    {
        QJsonObject fields{{"window", "setup"}, {"request", "new"}};
        const auto field = [&fields](const char *name, const std::optional<QString> &value) {
            if (value)
                fields.insert(QLatin1String(name), *value);
        };
        field("Edit_Shortcut", request.Edit_Shortcut);
        field("Edit_Filename", request.Edit_Filename);
        field("Edit_Params", request.Edit_Params);
        field("Edit_Notes", request.Edit_Notes);
        if (request.focusFilename)
            fields.insert(QStringLiteral("focus"), QStringLiteral("Edit_Filename"));
        m_writer.write(QStringLiteral("window"), fields);
    }
    void ShowSetupEditMagicWord(const QString &magicWord) override
    {
        m_writer.write(QStringLiteral("window"), {{"window", "setup"}, {"request", "edit"}, {"MagicWord", magicWord}});
    }
    void ShowJot() override { m_writer.write(QStringLiteral("window"), {{"window", "jot"}}); }
    void ShowCalendar(const QString &dateText) override
    {
        m_writer.write(QStringLiteral("window"), {{"window", "calendar"}, {"date", dateText}});
    }

    // Plays the prompt from the answer queue. With no answer left it presses Escape and returns
    // false. Otherwise it types the answer, presses Enter, answers the clear question when Enter
    // chose clearing, and releases Enter. The return value is the model's own result, so a typed
    // answer can still end false. The clear question goes through AskYesNo, so it is recorded and
    // answered No.
    bool ShowDynamicInput(DynamicInputModel &model) override
    {
        const std::optional<QString> answer = nextAnswer();
        m_writer.write(QStringLiteral("prompt"), {{"text", model.lblPrompt()}, {"answer", optionalText(answer)}});
        if (!answer) {
            model.KeyUpEscape();
            return false;
        }
        model.setText(*answer);
        if (model.KeyDownEnter(false) == DynamicInputModel::EnterOutcome::ClearEntryChosen)
            model.AnswerClearQuestion(AskYesNo(DynamicInputModel::kClearQuestion, QuestionKind::Confirmation));
        model.KeyUpEnter();
        return model.result() == DynamicInputModel::Result::Ok;
    }
    void ShowMessage(const QString &text) override { m_writer.write(QStringLiteral("message"), {{"text", text}}); }
    // Every question is recorded and answered No.
    bool AskYesNo(const QString &text, QuestionKind) override
    {
        m_writer.write(QStringLiteral("message"), {{"text", text}, {"question", true}, {"answer", "No"}});
        return false;
    }
    void QuestionBeep() override { m_writer.write(QStringLiteral("sound"), {{"beep", "question"}}); }
    // Records the offered application names and chooses none.
    std::optional<QString> ChooseApplication(const QString &target,
                                             const QList<ApplicationChoice> &applications) override
    {
        QJsonArray offered;
        for (const ApplicationChoice &choice : applications)
            offered.append(choice.name);
        m_writer.write(QStringLiteral("window"),
                       {{"window", "open-with"}, {"target", target}, {"applications", offered}});
        return std::nullopt;
    }
    // Takes from the same queue as ShowDynamicInput, so --answer values must follow the order in
    // which prompts and user-name questions come up. An empty queue gives no name.
    std::optional<QString> AskUserName(const QString &file) override
    {
        const std::optional<QString> answer = nextAnswer();
        m_writer.write(QStringLiteral("prompt"),
                       {{"text", QStringLiteral("User name for %1:").arg(file)}, {"answer", optionalText(answer)}});
        return answer;
    }
    void BuiltinStarted(const QString &name, const QString &arguments) override
    {
        m_writer.write(QStringLiteral("builtin"), {{"name", name}, {"arguments", arguments}});
    }

private:
    // Pops the front answer, or gives none when the queue is empty.
    std::optional<QString> nextAnswer()
    {
        if (m_answers.empty())
            return std::nullopt;
        QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void mainWindow(const QString &request)
    {
        m_writer.write(QStringLiteral("window"), {{"window", "main"}, {"request", request}});
    }

    ActionWriter &m_writer;
    std::deque<QString> m_answers;
    MainWindowBounds m_window;
};

// ---- The run --------------------------------------------------------------

// The desktop program beside this tool: its folder is "$VDPATH$" and holds
// "Vornadel.local" and "DefaultMagic.zds".
QString desktopProgramPath()
{
    // Built from this executable's folder, so it points at the program installed beside the tool.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vornadel");
}

// The data folder the desktop program would use.
QString userDataFolder(VornadelContext &context)
{
    // The context's own resolution comes first; when it gives an empty path, the Vornadel folder
    // under GetSpecialFolder(6) is used.
    const QString resolved = context.ResolveDataFolder();
    if (!resolved.isEmpty())
        return resolved;
    return GetSpecialFolder(6) + QStringLiteral("/Vornadel/");
}

// Copies the files the load reads, so that nothing is ever written to DIR.
bool copyDataFiles(const QString &from, const QString &to, CliIo &io)
{
    // Copies the settings, library and history files. A file that is absent is skipped, so the
    // load sees it as missing too. A failed copy of an existing file stops the run and is reported
    // as unreadable.
    for (const QString &name : {TVornadelSettings::kSettingsFileName, VornadelContext::kLibraryFileName,
                                VornadelContext::kHistoryFileName}) {
        const QString source = QDir(from).filePath(name);
        if (QFileInfo::exists(source) && !QFile::copy(source, QDir(to).filePath(name))) {
            io.err << "vornadel-cli run: cannot read " << source << "\n";
            return false;
        }
    }
    return true;
}

// The order matters: options, the --dry-run check, format settings, the context, a temporary copy
// of the data, the load with the writer off, the recorders and engine, the run with the writer on,
// the queued waits, and the result line last.
int runCommand(const QStringList &args, CliIo &io)
{
    RunOptions options;
    if (const QString problem = parseOptions(args, options); !problem.isEmpty()) {
        io.err << "vornadel-cli run: " << problem << "\n";
        return CliExit::Usage;
    }
    // Without --dry-run it is a usage error (2), raised before anything is loaded.
    if (!options.dryRun) {
        io.err << "vornadel-cli run: only --dry-run is supported from the command line; "
                  "commands run for real in the desktop program\n";
        return CliExit::Usage;
    }
    int exitCode = CliExit::Success;
    // Loaded before any output, so a bad locale or file ends the run with its own exit code and no
    // JSON.
    const std::optional<FormatSettings> numberFormat = loadFormatSettings(options, io, exitCode);
    if (!numberFormat)
        return exitCode;

    ActionWriter writer(io.out);
    ReadOnlyStore store;
    FixedScreenInfo screen;
    SystemClock clock;
    RecordingDebugOutput debug(writer);
    RecordingNotifier notifier(writer, io.err);
    // The context loads through the read-only store and the recording notifier and debug output.
    // The writer is still disabled, so load traces are dropped and load messages go to stderr.
    VornadelContext context({store, screen, clock, debug, notifier}, desktopProgramPath());

    // Only a --data folder is checked. The default folder is used even if it is absent; then no
    // files are copied and the load starts from an empty folder.
    const QString dataDir = options.dataDir ? *options.dataDir : userDataFolder(context);
    if (options.dataDir && !QFileInfo(dataDir).isDir()) {
        io.err << "vornadel-cli run: not a folder: " << dataDir << "\n";
        return CliExit::Failure;
    }
    // The temporary folder and its copies are removed when copy goes out of scope at the end of
    // the run.
    QTemporaryDir copy;
    if (!copy.isValid()) {
        io.err << "vornadel-cli run: cannot make a temporary folder: " << copy.errorString() << "\n";
        return CliExit::Failure;
    }
    if (!copyDataFiles(dataDir, copy.path(), io))
        return CliExit::Failure;
    // LoadAll gets the copy's path with a trailing slash, never DIR itself.
    context.LoadAll(copy.path() + QLatin1Char('/'));

    // oSettings is read after LoadAll, so the main window bounds come from the copied settings
    // file.
    const TVornadelSettings &settings = *context.oSettings;
    DryRunShell shell(writer, options.codes);
    DryRunSoundPlayer sound(writer);
    DryRunClipboard clipboard(writer, options.clipboard);
    DryRunPowerSession power(writer);
    DryRunScheduler scheduler(writer);
    DryRunHost host(writer, options.answers,
                    {settings.MainLeft, settings.MainTop, settings.MainWidth, settings.MainHeight});
    // The engine sees the real process environment but the recording platform. numberFormat comes
    // from --locale, from --format-settings or from the system locale.
    CommandEngine engine({context, shell, sound, clipboard, power, scheduler, host},
                         QProcessEnvironment::systemEnvironment(), *numberFormat);

    // From here on, every service call is printed as an action.
    writer.enabled = true;
    const bool result = engine.RunCommandLine(options.line, options.recordInHistory, options.quiet, options.keys);
    // Delayed work runs only now, after RunCommandLine has returned, so its actions follow the
    // immediate ones.
    scheduler.drain();
    // The history is read after draining, so it shows the list as the whole run left it.
    writer.write(QStringLiteral("result"),
                 {{"value", result}, {"history", QJsonArray::fromStringList(context.slHistory)}});
    // Exits 0 whatever RunCommandLine returned; the result value is in the last JSON line.
    return CliExit::Success;
}

// Registers "run" with the usage text shown above.
const CliCommandRegistration registration{CliCommand{QStringLiteral("run"), kUsage, runCommand}};

}  // namespace
