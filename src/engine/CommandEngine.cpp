/*
 * Turns one command line into an action. RunCommandLine counts how deep calls are nested and hands
 * the line to Dispatch. Dispatch sends "=" lines to a fresh Calculator; any other line is recorded
 * in the history, split into word and parameters, and tried first as a built-in word, then as each
 * matching MagicWord, then through the shell fallback chain. MagicWord launches fill the entry's
 * placeholders ($C$, $D$, $I$, $W$) in its executable and parameter texts, ask the host's Dynamic
 * Input prompt for any that are left, and go through ShellLaunchExpanded like every other launch.
 * The fallback can re-enter RunCommandLine with "_DEFAULT" in front, and BuiltinCommands re-enters
 * it through the callback given in the constructor. Modal prompts can change the MagicWord library
 * while a launch is under way, so indices are checked again after them.
 */
#include "engine/CommandEngine.h"

#include "engine/Calculator.h"
#include "engine/EngineStrings.h"
#include "engine/IEngineHost.h"
#include "library/TMagicWordList.h"
#include "platform/IClipboard.h"
#include "platform/IDebugOutput.h"
#include "platform/IShell.h"
#include "platform/ISoundPlayer.h"
#include "settings/VornadelContext.h"
#include "text/EnvironmentExpansion.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// $C$ and $D$ are filled only in exact upper case. $I$ and $W$ are filled from typed parameters in
// any letter case, but are prompted for only in exact upper case.
const QString kPlaceholderClipboard = QStringLiteral("$C$");
const QString kPlaceholderDrive = QStringLiteral("$D$");
const QString kPlaceholderInput = QStringLiteral("$I$");
const QString kPlaceholderWebInput = QStringLiteral("$W$");
const QString kPlaceholderProgramFolder = QStringLiteral("$VDPATH$");
// The catch-all MagicWord: RunShellFallback puts it in front of a line that nothing else could
// run.
const QString kDefaultWord = QStringLiteral("_DEFAULT");
const QString kHttpPrefix = QStringLiteral("http://");

// Empty text is rejected before the file system is asked. Because ExpandCommandText returns empty
// for an overlong result, such results never count as existing paths.
bool namesExistingFileOrFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// A network share: "\\server\share" as Windows writes it, "//server/share"
// with this system's separator.
bool isNetworkPath(const QString &word)
{
    return word.startsWith(QLatin1String("\\\\")) || word.startsWith(QLatin1String("//"));
}

using ShellCode::succeeded;

// Shell codes meaning no application is registered for the file. RunShellFallback answers them
// with the open-with chooser instead of the later fallbacks.
bool isNoAssociation(int code)
{
    return code == ShellCode::AssociationIncomplete || code == ShellCode::NoAssociation ||
           code == ShellCode::NoAssociatedApp;
}

}  // namespace

// BuiltinCommands gets a callback into RunCommandLine, so built-ins run their lines through the
// full dispatch and depth count. It also gets a test of m_dispatchDepth, which is declared before
// m_builtins and is therefore already initialised when m_builtins is constructed.
CommandEngine::CommandEngine(Services services, QProcessEnvironment environment, FormatSettings numberFormat)
    : m_services(services), m_environment(std::move(environment)), m_numberFormat(std::move(numberFormat)),
      m_builtins({services.context, services.host, services.clipboard, services.power, services.scheduler},
                 [this](const QString &line, bool record, bool quiet, KeyState keys) {
                     return RunCommandLine(line, record, quiet, keys);
                 },
                 [this] { return m_dispatchDepth > 0; })
{
}

// ---- Dispatch ----

bool CommandEngine::RunCommandLine(const QString &rawLine, bool recordInHistory, bool quiet, KeyState keys)
{
    // Increments the depth for the whole dispatch and decrements it on every way out, nested calls
    // included. This way the test handed to BuiltinCommands is true only while some RunCommandLine
    // call is running.
    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &value) : depth(value) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_dispatchDepth);
    return Dispatch(rawLine, recordInHistory, quiet, keys);
}

bool CommandEngine::Dispatch(const QString &rawLine, bool recordInHistory, bool quiet, KeyState keys)
{
    // Kept as locals because RunMatchingMagicWords may switch them on, by reference, from an
    // entry's run-as flags.
    bool elevate = keys.Elevate();
    bool promptUser = keys.PromptUser();
    const QString line = CommandLineText::TrimLine(rawLine);
    if (line.isEmpty())
        return true;
    // Calculator lines skip the history and the splitting. Commas become points, so "=1,5*2" is
    // evaluated as 1.5*2; returning false tells the caller that the box now holds the result.
    if (line.startsWith(QLatin1Char('='))) {
        RunCalculator(line.mid(1).replace(QLatin1Char(','), QLatin1Char('.')));
        return false;
    }
    // The line is recorded before it runs, so a failure found later can mark this last entry
    // through MarkLastHistoryFailed.
    if (recordInHistory)
        m_services.context.RecordHistoryLine(line);

    // Splitting works on the switch-separated line, so "-x" gives the word "-" and the parameters
    // "x".
    const QString fullLine = CommandLineText::SeparateLeadingSwitch(line);
    const CommandLineText::Split split = SplitCommandLine(fullLine);
    QString word = split.word;
    const TVornadelSettings *settings = m_services.context.oSettings.get();
    // Unless bLimitCaseFolding is set, the word is lower-cased with the default locale before
    // matching. With no settings the word stays as typed, and the parameters always keep their
    // case.
    if (settings && !settings->bLimitCaseFolding)
        word = QLocale().toLower(word);

    // A built-in word wins over a MagicWord of the same name, and the shell is tried only when no
    // MagicWord matched.
    if (m_builtins.RunIntrinsicWord(word, split.params))
        return true;
    if (RunMatchingMagicWords(word, split.params, elevate, promptUser, quiet, keys) == MagicWordsOutcome::Done)
        return true;
    // The fallback gets the unsplit line so it can split it again and also test the whole line as
    // a path.
    return RunShellFallback(fullLine, recordInHistory, quiet, keys, elevate, promptUser);
}

CommandEngine::MagicWordsOutcome CommandEngine::RunMatchingMagicWords(const QString &word, QString params,
                                                                      bool &elevate, bool &promptUser,
                                                                      bool quiet, KeyState keys)
{
    // Without a loaded library no word can match, and the line goes on to the shell fallback.
    const TMagicWordList *library = m_services.context.oMagicWords.get();
    if (!library)
        return MagicWordsOutcome::NoneFound;
    bool found = false;
    const int count = library->Count();
    // A modal prompt may let the library change under us: re-check the size.
    for (int index = 0; index < count && index < library->Count(); ++index) {
        const TMagicWord entry = library->GetMagicWord(index);
        // Every matching entry runs, in list order, so several entries sharing one word all
        // launch.
        if (!MagicWordMatches(word, entry.MagicWord))
            continue;
        // An entry whose ExeName names a built-in target runs that target and ends the search, so
        // later matches are skipped.
        const QString target = BuiltinCommands::TargetOf(entry.ExeName);
        if (!target.isEmpty()) {
            m_builtins.RunTarget(target, entry, params, keys);
            return MagicWordsOutcome::Done;
        }
        // A cancelled prompt stops the remaining matches, while a failed launch is reported inside
        // LaunchMagicWord and the loop goes on. params is passed by reference, so once a
        // placeholder has used the typed parameters, later entries receive them empty.
        if (LaunchMagicWord(index, params, elevate, promptUser, quiet) == LaunchResult::Cancelled)
            return MagicWordsOutcome::Done;
        found = true;
    }
    // Any match, whether it launched or failed, counts as done, so the shell fallback runs only
    // when no entry matched at all.
    return found ? MagicWordsOutcome::Done : MagicWordsOutcome::NoneFound;
}

bool CommandEngine::RunShellFallback(const QString &fullLine, bool recordInHistory, bool quiet, KeyState keys,
                                     bool elevate, bool promptUser)
{
    const int show = DefaultShowType();
    const CommandLineText::Split split = SplitCommandLine(fullLine);
    // First try: the split word as the file and the rest as parameters, with no working folder.
    const int code = ShellLaunch(split.word, split.params, QString(), show, elevate, promptUser);
    if (succeeded(code)) {
        if (!quiet)
            PlaySound(ISoundPlayer::kCommandSuccess);
        return true;
    }
    Trace(EngineStrings::kTraceExecutionFailed.arg(split.word).arg(code));

    // Access denied on a network path shows the share message, and with elevation requested it is
    // treated as a declined prompt. Otherwise it falls through to the remaining fallbacks.
    if (code == ShellCode::AccessDenied) {
        if (isNetworkPath(split.word)) {
            ShowNetworkShareMessage();
            return true;
        }
        if (elevate) {
            DeclinedElevation();
            return true;
        }
    } else if (isNoAssociation(code)) {
        // With no associated application the open-with chooser is offered, and the dispatch ends
        // without trying the later fallbacks.
        OpenWithDialog(split.word, split.params);
        return true;
    }

    // Second try: the whole line as one path, tested as typed without expansion (although the
    // launch then expands it). This catches, for example, a file name with blanks that the split
    // cut short.
    if (namesExistingFileOrFolder(fullLine) &&
        succeeded(ShellLaunch(fullLine, QString(), QString(), show, elevate, promptUser)))
        return true;

    if (m_services.context.oSettings && LooksLikeURL(fullLine)) {
        const int urlCode = ShellLaunch(kHttpPrefix + fullLine, QString(), QString(), show, elevate, promptUser);
        if (succeeded(urlCode) && !quiet)
            PlaySound(ISoundPlayer::kCommandSuccess);
        return true;
    }

    const TMagicWordList *library = m_services.context.oMagicWords.get();
    // A line that already starts with "_" (the "_DEFAULT" line itself) is
    // never handed on again, so the fallback cannot nest without end.
    if (library && library->Exists(kDefaultWord) && !fullLine.startsWith(QLatin1Char('_')))
        return RunCommandLine(kDefaultWord + QLatin1Char(' ') + fullLine, recordInHistory, quiet, keys);

    // Nothing handled the line: a red flash and the failure sound unless quiet, then the history
    // entry recorded in Dispatch is marked failed.
    if (!quiet) {
        m_services.host.ZDAlert(AlertColor::Red, 1);
        PlaySound(ISoundPlayer::kCommandFailure);
    }
    if (recordInHistory)
        m_services.context.MarkLastHistoryFailed();
    // Failures still return true; only calculator lines and "_DEFAULT" results can return false.
    return true;
}

bool CommandEngine::RunEventWord(const QString &word, const QString &data)
{
    // Only words the library holds are run, so an absent event word returns false instead of
    // reaching the shell fallback. With data, for example, "_STARTUP" and "x" become the line
    // "_STARTUP x", run without history and quietly.
    const TMagicWordList *library = m_services.context.oMagicWords.get();
    if (!library || !library->Exists(word))
        return false;
    const QString line = data.isEmpty() ? word : word + QLatin1Char(' ') + data;
    return RunCommandLine(line, false, true);
}

CommandLineText::Split CommandEngine::SplitCommandLine(const QString &line) const
{
    // The probe expands the text before asking the file system, so a line like "$VDPATH$/my
    // notes.txt" stays one word when that file exists.
    return CommandLineText::SplitCommandLine(
        line, [this](const QString &text) { return namesExistingFileOrFolder(ExpandCommandText(text)); });
}

bool CommandEngine::LooksLikeURL(const QString &line) const
{
    const TVornadelSettings *settings = m_services.context.oSettings.get();
    return settings && CommandLineText::LooksLikeURL(line, settings->slURLExts);
}

bool CommandEngine::RunIntrinsicWord(const QString &word, const QString &params)
{
    return m_builtins.RunIntrinsicWord(word, params);
}

void CommandEngine::RunCalculator(const QString &expression)
{
    // A fresh calculator each time: nothing survives from one line to the next.
    const Calculator calculator(m_numberFormat);
    // The result replaces the command box text, which is why Dispatch returns false for these
    // lines.
    m_services.host.SetCommandText(calculator.Calculate(expression));
}

// ---- Launching ----

QString CommandEngine::ExpandCommandText(const QString &text) const
{
    // The program folder comes in before %NAME% expansion. ProgramFolder has its trailing slashes
    // removed, so "$VDPATH$/x" gives a single separator.
    QString expanded = text;
    if (expanded.contains(kPlaceholderProgramFolder, Qt::CaseInsensitive))
        expanded.replace(kPlaceholderProgramFolder, ProgramFolder(), Qt::CaseInsensitive);
    expanded = EnvironmentExpansion::expand(expanded, m_environment);
    // The limit is checked after both expansions, and an overlong result becomes empty.
    if (expanded.size() > kMaxExpandedLength)
        return QString();
    return expanded;
}

int CommandEngine::ShellLaunch(const QString &file, const QString &params, const QString &folder, int show,
                               bool elevate, bool promptUser)
{
    // Each text is expanded and length-limited on its own, so one overlong part empties only that
    // part.
    return ShellLaunchExpanded(ExpandCommandText(file), ExpandCommandText(params), ExpandCommandText(folder),
                               show, elevate, promptUser);
}

int CommandEngine::ShellLaunchExpanded(const QString &file, const QString &params, const QString &folder,
                                       int show, bool elevate, bool promptUser)
{
    // The run count rises for every launch attempt, failed ones included, but only when settings
    // are loaded.
    if (TVornadelSettings *settings = m_services.context.oSettings.get())
        ++settings->iCommandsRunCount;
    ShellExecuteRequest request;
    // promptUser wins over elevate. With neither set, the verb keeps the request's default.
    if (promptUser)
        request.verb = ShellExecuteRequest::kVerbRunAsUser;
    else if (elevate)
        request.verb = ShellExecuteRequest::kVerbRunAs;
    request.file = file;
    request.params = params;
    request.folder = folder;
    request.showCommand = show;
    // The user-name question is left to the shell, which calls back into the host with this file.
    // The lambda captures file by value.
    request.askUserName = [this, file] { return m_services.host.AskUserName(file); };
    return m_services.shell.shellExecute(request);
}

QString CommandEngine::ClipboardText() const
{
    // Files copied to the clipboard follow any plain text, each quoted and followed by a blank.
    // For example, the text a and the file /x/y give a"/x/y" with a trailing blank.
    QString text = m_services.clipboard.text();
    for (const QString &path : m_services.clipboard.fileList())
        text += QLatin1Char('"') + path + QLatin1String("\" ");
    return text;
}

QString CommandEngine::ProgramDrive() const
{
    // The drive is taken from the shell's view of the program's path, not from the folder text.
    return m_services.shell.driveOf(m_services.context.ProgramPath());
}

QString CommandEngine::ProgramFolder() const
{
    QString folder = m_services.context.ProgramFolder();
    // Trailing slashes are removed so "$VDPATH$/file" never doubles the separator. A folder of "/"
    // alone becomes empty.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool CommandEngine::FillPlaceholdersFromParams(LaunchString &text, const QString &typedParams) const
{
    // Empty typed parameters leave every placeholder for the prompt step.
    if (typedParams.isEmpty())
        return false;
    if (!text.Contains(kPlaceholderWebInput, Qt::CaseInsensitive) &&
        !text.Contains(kPlaceholderInput, Qt::CaseInsensitive))
        return false;
    // $W$ is filled before $I$, and every occurrence of each gets the same typed text, tagged
    // Origin::Typed. For example, the typed text "a b&c" fills $W$ with "a+b%26c" and $I$ with "a
    // b&c".
    text.ReplaceAll(kPlaceholderWebInput, Qt::CaseInsensitive, CommandLineText::URLEncodeParam(typedParams),
                    LaunchString::Origin::Typed);
    text.ReplaceAll(kPlaceholderInput, Qt::CaseInsensitive, typedParams, LaunchString::Origin::Typed);
    // Returning true lets FillEntryPlaceholders clear typedParams, so they are not appended again.
    return true;
}

bool CommandEngine::PromptPlaceholders(LaunchString &text, const QString &prompt)
{
    // Matching here is exact-case, so a lower-case "$i$" that typed parameters did not fill is
    // left in place without a prompt. There is one prompt per occurrence, each replacing only the
    // first one found.
    while (text.Contains(kPlaceholderInput, Qt::CaseSensitive)) {
        // Cancelling any prompt abandons the whole launch; the partly filled text is dropped by
        // LaunchMagicWord.
        if (!AskDynamicInput(prompt))
            return false;
        text.ReplaceFirst(kPlaceholderInput, Qt::CaseSensitive, m_dynamicInput.s_DynamicInput(),
                          LaunchString::Origin::Verbatim);
    }
    while (text.Contains(kPlaceholderWebInput, Qt::CaseSensitive)) {
        if (!AskDynamicInput(prompt))
            return false;
        text.ReplaceFirst(kPlaceholderWebInput, Qt::CaseSensitive,
                          CommandLineText::URLEncodeParam(m_dynamicInput.s_DynamicInput()),
                          LaunchString::Origin::Verbatim);
    }
    return true;
}

bool CommandEngine::AskDynamicInput(const QString &prompt)
{
    // Prepares the shared model with this label before the dialog. The answer is read from
    // m_dynamicInput only after a confirmed dialog.
    m_dynamicInput.BeginPrompt(prompt);
    return m_services.host.ShowDynamicInput(m_dynamicInput);
}

bool CommandEngine::FillEntryPlaceholders(LaunchString &text, QString &typedParams, const QString &prompt)
{
    // $C$ and $D$ are filled first. The clipboard and the drive are read again for each text this
    // is called on.
    if (text.Contains(kPlaceholderClipboard, Qt::CaseSensitive))
        text.ReplaceAll(kPlaceholderClipboard, Qt::CaseSensitive, ClipboardText(), LaunchString::Origin::Verbatim);
    if (text.Contains(kPlaceholderDrive, Qt::CaseSensitive))
        text.ReplaceAll(kPlaceholderDrive, Qt::CaseSensitive, ProgramDrive(), LaunchString::Origin::Verbatim);
    // typedParams is emptied only when it filled a placeholder. The executable text is filled
    // first, so it can use them up and leave none for the parameter text.
    if (FillPlaceholdersFromParams(text, typedParams))
        typedParams.clear();
    // Prompts come last, for whatever $I$ and $W$ the typed parameters did not fill.
    return PromptPlaceholders(text, prompt);
}

CommandEngine::LaunchResult CommandEngine::LaunchMagicWord(int index, QString &typedParams, bool &elevate,
                                                           bool &promptUser, bool quiet)
{
    // The library is dereferenced without a check; RunMatchingMagicWords calls this only with a
    // loaded library and an index inside it. The entry is held by value, so prompts that change
    // the library do not change this launch.
    TMagicWordList *library = m_services.context.oMagicWords.get();
    const TMagicWord entry = library->GetMagicWord(index);
    LaunchString exe(entry.ExeName);
    // The executable text is filled before the parameters, so typed parameters go to its
    // placeholders first.
    if (!FillEntryPlaceholders(exe, typedParams, entry.Notes))
        return LaunchResult::Cancelled;
    LaunchString params(entry.Params);
    if (!FillEntryPlaceholders(params, typedParams, entry.Notes))
        return LaunchResult::Cancelled;

    // Entry flags can only add to the held keys, and asking for another user turns elevation off.
    // The results reach the caller through the references.
    elevate = elevate || entry.RunAsAdmin;
    promptUser = promptUser || entry.RunAsAny;
    if (promptUser)
        elevate = false;

    // The entry's parameters and the typed ones are joined as they are: an
    // entry whose Params should stand apart ends them with a blank.
    params.Append(typedParams, LaunchString::Origin::Typed);
    // The texts are already expanded here, so ShellLaunchExpanded is used instead of ShellLaunch
    // to avoid expanding them a second time. limited applies the same kMaxExpandedLength rule
    // ExpandCommandText applies.
    const auto expand = [this](const QString &text) { return ExpandCommandText(text); };
    const auto limited = [](const QString &text) {
        return text.size() > kMaxExpandedLength ? QString() : text;
    };
    const int code = ShellLaunchExpanded(limited(exe.Expanded(expand)), limited(params.Expanded(expand)),
                                         ExpandCommandText(entry.Path), entry.StartMode, elevate, promptUser);
    if (succeeded(code)) {
        if (!quiet)
            PlaySound(ISoundPlayer::kCommandSuccess);
        // The prompts were modal: count on the entry only if it is still there.
        if (index < library->Count() && library->GetMagicWord(index).GUID == entry.GUID)
            ++library->GetMagicWord(index).UseCount;
        return LaunchResult::Launched;
    }
    Trace(EngineStrings::kTraceMagicWordFailed.arg(code));
    // Access denied on an elevated launch is treated as a declined elevation prompt. Any other
    // failure offers to edit the entry, with the failure sound even when quiet.
    if (elevate && code == ShellCode::AccessDenied)
        DeclinedElevation();
    else
        ReportBrokenMagicWord(entry, code);
    return LaunchResult::Failed;
}

void CommandEngine::ReportBrokenMagicWord(const TMagicWord &entry, int code)
{
    IEngineHost &host = m_services.host;
    // The alert and the sound come before the modal question; answering yes opens Setup on this
    // entry by its name.
    host.ZDAlert(AlertColor::Red, 1);
    PlaySound(ISoundPlayer::kCommandFailure);
    const QString question =
        EngineStrings::kBrokenMagicWord.arg(entry.MagicWord, BrokenMagicWordDetail(code, entry.ExeName));
    if (host.AskYesNo(question, QuestionKind::Error))
        host.ShowSetupEditMagicWord(entry.MagicWord);
}

QString CommandEngine::BrokenMagicWordDetail(int code, const QString &exeName)
{
    // Any code not listed gets the unknown-failure text showing the number.
    switch (code) {
    case ShellCode::OutOfResources:
    case ShellCode::OutOfMemory:
        return EngineStrings::kOutOfMemory;
    case ShellCode::FileNotFound:
        return EngineStrings::kFileNotFound.arg(exeName);
    case ShellCode::PathNotFound:
        return EngineStrings::kPathNotFound.arg(exeName);
    case ShellCode::AccessDenied:
        return EngineStrings::kAccessDenied.arg(exeName);
    case ShellCode::BadFormat:
        return EngineStrings::kInvalidExe.arg(exeName);
    case ShellCode::SharingViolation:
        return EngineStrings::kSharingViolation.arg(exeName);
    case ShellCode::AssociationIncomplete:
    case ShellCode::NoAssociation:
    case ShellCode::NoAssociatedApp:
        return EngineStrings::kNoAssociation.arg(exeName);
    case ShellCode::DdeTimeout:
    case ShellCode::DdeFail:
    case ShellCode::DdeBusy:
        return EngineStrings::kDdeError;
    default:
        return EngineStrings::kUnknownFailure.arg(code);
    }
}

void CommandEngine::OpenWithDialog(const QString &word, const QString &params)
{
    // The chooser opens the file alone: the parameters have no place in an
    // "open with" of a document.
    Q_UNUSED(params);
    // The shell lists candidate applications for the file. Only a non-empty choice from the host's
    // chooser opens it.
    const QList<ApplicationChoice> applications = m_services.shell.applicationsFor(word);
    const std::optional<QString> chosen = m_services.host.ChooseApplication(word, applications);
    if (chosen && !chosen->isEmpty())
        m_services.shell.openWith(*chosen, word);
}

void CommandEngine::ShowNetworkShareMessage()
{
    m_services.host.ShowMessage(EngineStrings::kNetworkShareDenied);
}

// ---- Helpers ----

int CommandEngine::DefaultShowType() const
{
    const TVornadelSettings *settings = m_services.context.oSettings.get();
    // Without settings the show type is 1.
    return settings ? int(settings->DefaultShowType) : 1;
}

void CommandEngine::PlaySound(const QString &event)
{
    m_services.sound.playEvent(event);
}

void CommandEngine::Trace(const QString &line)
{
    m_services.context.services().debug.trace(line);
}

void CommandEngine::DeclinedElevation()
{
    IEngineHost &host = m_services.host;
    // A yellow flash and no sound: a declined elevation is reported neither as a failure nor as a
    // broken entry.
    host.ZDAlert(AlertColor::Yellow, 1);
    host.ByeUser();
    host.HiUser();
}
