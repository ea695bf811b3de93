/*
 * Turns command-box key, mouse and wheel events into edits of the shared CommandBoxText plus a
 * list of CommandBoxActions for the window to carry out. keyDown walks a shortcut table where the
 * first matching row acts, then falls through to rowSixteen for the rest. It records in m_swallow
 * whether the following keyPress must discard its character, so keyDown must run before keyPress
 * for each key. keyPress handles Escape, starts a completion search when typing at the end of the
 * line, and inserts printable characters. History moves go through the HistoryNavigator built over
 * the context's history list and position, and runs go through the runCommandLine service.
 */
#include "input/CommandKeyMap.h"

#include "input/AutoCompleter.h"
#include "input/LineEditing.h"
#include "input/SuggestMenu.h"
#include "input/SuggestionLists.h"
#include "platform/IClipboard.h"
#include "platform/IPerUserStore.h"
#include "settings/VornadelContext.h"

namespace {

const QChar kEscape = u'\x1b';
const QChar kCalculatorMark = u'=';
// The slot in a line template that Enter() replaces with the line, matched case-insensitively, so
// "%S" counts too.
const QLatin1String kTemplateSlot("%s");

// The keypad flag tells the keypad divide key from the main keyboard's slash, which has the same
// key code.
struct Modifiers {
    bool shift;
    bool ctrl;
    bool alt;
    bool keypad;

    explicit Modifiers(Qt::KeyboardModifiers m)
        : shift(m & Qt::ShiftModifier), ctrl(m & Qt::ControlModifier), alt(m & Qt::AltModifier),
          keypad(m & Qt::KeypadModifier)
    {
    }
    bool exactlyCtrl() const { return ctrl && !shift && !alt; }
    bool exactlyAlt() const { return alt && !ctrl && !shift; }
    bool exactlyShiftAlt() const { return shift && alt && !ctrl; }
    // The runner is given only Shift, Ctrl and Alt; the keypad flag is dropped.
    KeyState keys() const { return KeyState{shift, ctrl, alt}; }
};

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}

// The keys of the backslash and slash positions; with Shift held they report
// the shifted symbol. The numeric keypad's divide key is a different key.
bool isBackslashKey(int key, const Modifiers &m)
{
    return !m.keypad && (key == Qt::Key_Backslash || key == Qt::Key_Bar);
}

bool isSlashKey(int key, const Modifiers &m)
{
    return !m.keypad && (key == Qt::Key_Slash || key == Qt::Key_Question);
}

bool isKeypadDivide(int key, const Modifiers &m)
{
    return m.keypad && key == Qt::Key_Slash;
}

// Precondition: typed is not empty, which keyPress checks. Only the first UTF-16 unit is tested,
// so a surrogate pair counts as typed, while Backspace (0x08) or Ctrl+A (0x01) do not.
bool isTyped(const QString &typed)
{
    const char16_t c = typed.at(0).unicode();
    return c >= 0x20 && c != 0x7F;
}

CommandBoxAction action(CommandBoxAction::Kind kind, const QStringList &items = {}, const QString &text = {})
{
    return CommandBoxAction{kind, items, text};
}

}  // namespace

// m_history is built from m_services.context, which works because m_services is declared before
// m_history and so is initialised first.
CommandKeyMap::CommandKeyMap(CommandBoxText &line, Services services, AutoCompleter *completer)
    : m_line(line), m_services(std::move(services)), m_completer(completer),
      m_history(m_services.context.slHistory, m_services.context.iHistoryPos)
{
}

CompletionSources CommandKeyMap::sources() const
{
    return CompletionSources::take(m_services.context, m_services.expandCommandText);
}

CommandKeyMap::KeyDownResult CommandKeyMap::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    KeyDownResult result;
    // Reset on every key-down, so only the key that set it discards its character in keyPress.
    m_swallow = false;
    // Every key first restores the box width, so a box narrowed by Escape widens again on the next
    // key, even one a later row consumes.
    result.actions.append(action(CommandBoxAction::Kind::RestoreWidth));
    const Modifiers m(modifiers);
    auto consumed = [&] {
        result.consumed = true;
        m_swallow = true;
    };

    // Prefix suggestions from the sources the settings offer, or from all of them without
    // settings. An empty typed part shows no menu, but the key is still consumed.
    if ((key == Qt::Key_Down && m.shift) || (key == Qt::Key_F && m.exactlyAlt())) {
        const std::int32_t offers =
            m_services.context.oSettings ? m_services.context.oSettings->AutoCompleteOffers : CompletionSource::All;
        showSuggestions(offers, false, result.actions);
        consumed();
    } else if (key == Qt::Key_F && m.exactlyShiftAlt()) {
        showContainsSuggestions(result.actions);
        consumed();
    } else if (key == Qt::Key_K && m.exactlyCtrl()) {
        expandLine();
        consumed();
    } else if (key == Qt::Key_M && m.exactlyAlt()) {
        showSuggestions(CompletionSource::MagicWords, true, result.actions);
        consumed();
    } else if ((key == Qt::Key_Up && m.shift) || (key == Qt::Key_S && m.exactlyAlt())) {
        setLineToTypedPart();
        if (!m_line.isEmpty())
            result.actions.append(action(CommandBoxAction::Kind::StartApplicationSearch, {}, m_line.text()));
        consumed();
    } else if (key == Qt::Key_T && m.ctrl) {
        LineEditing::swapWords(m_line);
        consumed();
    } else if (key == Qt::Key_X && m.alt) {
        LineEditing::codeToggle(m_line);
        consumed();
    } else if (isBackslashKey(key, m) && m.ctrl) {
        convertSlashes(u'/', u'\\');
        consumed();
    } else if (isSlashKey(key, m) && m.ctrl) {
        convertSlashes(u'\\', u'/');
        consumed();
    } else if (isEnter(key)) {
        Enter(modifiers);
        consumed();
    } else if ((key == Qt::Key_Backspace || key == Qt::Key_Left) && m.ctrl) {
        LineEditing::wordLeft(m_line, m.shift);
        consumed();
    } else if (key == Qt::Key_Right && m.ctrl) {
        LineEditing::wordRight(m_line, m.shift, false);
        consumed();
    } else if (key == Qt::Key_Tab && m.exactlyCtrl()) {
        result.actions.append(action(CommandBoxAction::Kind::FocusJotOrSetup));
        m_swallow = true;
    } else if (key == Qt::Key_V && m.exactlyCtrl()) {
        Paste();
        consumed();
    } else if ((key == Qt::Key_F || key == Qt::Key_I) && m.exactlyCtrl()) {
        result.actions.append(action(CommandBoxAction::Kind::OpenFilePicker));
        consumed();
    } else {
        // Keys no row above matched, including F3, F4 and Ctrl+A/C/Delete, go to the second table.
        rowSixteen(key, modifiers, result);
    }
    return result;
}

void CommandKeyMap::expandLine()
{
    const QString expanded = m_services.expandCommandText ? m_services.expandCommandText(m_line.text())
                                                          : m_line.text();
    // An expansion too long to be used comes back empty; the line is kept then.
    m_line.setTextCaretAtEnd(expanded.isEmpty() ? m_line.text() : expanded);
}

// F1 runs help and then continues, F3 becomes Up, and Alt+F4 is consumed and ends. Enter, keypad
// divide and every other function key then end without action. After those come Ctrl+A, Ctrl+C,
// Ctrl+Delete and plain Up/Down.
void CommandKeyMap::rowSixteen(int key, Qt::KeyboardModifiers modifiers, KeyDownResult &result)
{
    const Modifiers m(modifiers);
    // F1 runs help with any modifiers and is not consumed.
    if (key == Qt::Key_F1 && m_services.runCommandLine)
        m_services.runCommandLine(kHelpLine, true, false, m.keys());
    // Rewritten before the function-key check below, so F3 reaches the Up row and moves to an
    // older history entry.
    if (key == Qt::Key_F3)
        key = Qt::Key_Up;
    if (key == Qt::Key_F4 && m.alt) {
        result.consumed = true;  // the window is not closed by Alt+F4
        return;
    }
    if (isEnter(key) || isKeypadDivide(key, m) || isFunctionKey(key))
        return;

    if (key == Qt::Key_A && m.exactlyCtrl()) {
        m_swallow = true;
        m_line.selectAll();
    } else if (key == Qt::Key_C && m.exactlyCtrl()) {
        // Acts only with nothing selected; otherwise the key is not consumed and the edit's own
        // copy runs.
        if (m_line.selLength() == 0 && m_line.text().startsWith(kCalculatorMark)) {
            // A calculator result "=value" copies as the bare value.
            m_swallow = true;
            m_services.clipboard.setText(m_line.text().mid(1));
        }
    } else if (key == Qt::Key_Delete && m.ctrl) {
        m_swallow = true;
        // The line stays as it is unless entries were removed, so the edit's
        // own Ctrl+Delete must not run either.
        result.consumed = true;
        // Shift wipes the whole history but leaves the line as it is.
        if (m.shift) {
            m_services.context.WipeHistory();
        } else if (m_history.removeEntries(m_line.text()) > 0) {
            m_line.clear();
        }
    } else if (!m.alt && !m.ctrl && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        if (key == Qt::Key_Down)
            m_history.newer(m_line);
        else
            m_history.older(m_line);
        result.consumed = true;
    }
}

CommandKeyMap::KeyPressResult CommandKeyMap::keyPress(const QString &typed)
{
    KeyPressResult result;
    // A key without text changes nothing and is left to the edit.
    if (typed.isEmpty())
        return result;
    result.handled = true;
    // Reported handled even though it is dropped, so the edit does not type the character either.
    if (m_swallow)
        return result;

    // Escape first empties a non-empty line and narrows the box. On an empty line it returns to
    // the remembered window, or otherwise gives up the focus.
    if (typed.at(0) == kEscape) {
        if (!m_line.isEmpty()) {
            m_line.clear();
            result.actions.append(action(CommandBoxAction::Kind::NarrowWidth));
        } else if (m_previousWindowRemembered) {
            result.actions.append(action(CommandBoxAction::Kind::ActivatePreviousWindow));
        } else {
            result.actions.append(action(CommandBoxAction::Kind::ReleaseFocusToDesktop));
        }
        return result;
    }

    // Only typing at the end of the line moves the history position past the newest entry and
    // starts completion. For example, with "no" typed, "tepad" selected and "t" pressed, the
    // candidate is "not". The proposal comes back queued, and by then replaceSelection below has
    // made the line equal to the candidate.
    if (m_line.selectionEndsAtEnd()) {
        m_services.context.iHistoryPos = int(m_services.context.slHistory.size());
        if (m_completer)
            m_completer->start(m_line.typedPart() + typed);
    }
    // Any character reaching here clears the red failed-entry state, control characters included.
    m_line.setShowsFailedEntry(false);
    if (!isTyped(typed)) {
        result.handled = false;  // Backspace and the like: the edit acts on them
        return result;
    }
    // Characters beyond kMaxLength are dropped by replaceSelection.
    m_line.replaceSelection(typed);
    return result;
}

bool CommandKeyMap::dialogKey(int key, Qt::KeyboardModifiers modifiers, CommandBoxActions &actions)
{
    const Modifiers m(modifiers);
    if (key == Qt::Key_Space && m.alt) {
        actions.append(action(CommandBoxAction::Kind::ShowPopupMenu));
        return true;
    }
    // Shift+Tab moves a word left while extending the selection; Qt may report it as Backtab or as
    // Tab with Shift.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && m.shift)) {
        LineEditing::wordLeft(m_line, true);
        return true;
    }
    if (key == Qt::Key_Tab) {
        LineEditing::wordRight(m_line, false, true);
        return true;
    }
    return false;
}

CommandBoxActions CommandKeyMap::mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // The runner's result is ignored: the line is emptied even when there is no runner. Every
    // button restores the width.
    if (button == Qt::MiddleButton) {
        if (m_services.runCommandLine)
            m_services.runCommandLine(m_line.text(), true, false, Modifiers(modifiers).keys());
        m_line.clear();
    }
    return {action(CommandBoxAction::Kind::RestoreWidth)};
}

CommandBoxActions CommandKeyMap::textChanged() const
{
    return {action(CommandBoxAction::Kind::RestoreWidth)};
}

void CommandKeyMap::wheel(bool up)
{
    if (up)
        m_history.older(m_line);
    else
        m_history.newer(m_line);
}

void CommandKeyMap::Enter(Qt::KeyboardModifiers modifiers)
{
    const Modifiers m(modifiers);
    if (m.exactlyCtrl() || m.exactlyAlt()) {
        // Ctrl+Alt+Enter has no template: the line runs as typed.
        const QString lineTemplate = m.exactlyCtrl() ? webTemplate() : kAltEnterTemplate;
        // setText puts the caret at 0, but the line is usually cleared right after the run.
        m_line.setText(QString(lineTemplate).replace(kTemplateSlot, m_line.text(), Qt::CaseInsensitive));
    }
    if (!m_services.runCommandLine)
        return;
    if (m_services.runCommandLine(m_line.text(), !m.shift, false, m.keys()))
        m_line.clear();
}

QString CommandKeyMap::webTemplate() const
{
    const std::optional<QString> stored = m_services.store.readValue(kQuickCompleteKey, kQuickCompleteValue);
    if (stored && !stored->isEmpty())
        return *stored;
    return kDefaultWebTemplate;
}

// Drops the selected proposal. kCaretToEnd is clamped to the line's length, so the caret lands at
// its end.
void CommandKeyMap::setLineToTypedPart()
{
    m_line.setText(m_line.typedPart());
    m_line.setSelStart(CommandBoxText::kCaretToEnd);
}

// evenWhenEmpty lets Alt+M show the MagicWords menu for an empty line. The other callers stop
// there.
void CommandKeyMap::showSuggestions(std::int32_t offers, bool evenWhenEmpty, CommandBoxActions &actions)
{
    setLineToTypedPart();
    if (m_line.isEmpty() && !evenWhenEmpty)
        return;
    const QStringList list = SuggestionLists::PrefixList(m_line.text(), offers, sources());
    actions.append(action(CommandBoxAction::Kind::ShowSuggestions, SuggestMenu(list).captions()));
}

void CommandKeyMap::showContainsSuggestions(CommandBoxActions &actions)
{
    setLineToTypedPart();
    if (m_line.isEmpty())
        return;
    const QStringList list = SuggestionLists::ContainsList(m_line.text(), sources());
    actions.append(action(CommandBoxAction::Kind::ShowSuggestions, SuggestMenu(list).captions()));
}

void CommandKeyMap::convertSlashes(QChar from, QChar to)
{
    if (m_line.isEmpty())
        Paste();
    m_line.setTextCaretAtEnd(QString(m_line.text()).replace(from, to));
}

// Nothing is inserted when the pasted line comes back empty, so the selection survives.
void CommandKeyMap::Paste()
{
    const QString pasted = LineEditing::pastedLine(m_services.clipboard.text(), m_services.clipboard.fileList());
    if (!pasted.isEmpty())
        m_line.replaceSelection(pasted);
}

void CommandKeyMap::insertPickedFiles(const QStringList &paths)
{
    // An empty choice, such as a cancelled picker, leaves the line and its selection untouched.
    if (!paths.isEmpty())
        m_line.replaceSelection(LineEditing::quotedPaths(paths));
}

void CommandKeyMap::chooseSuggestion(const QString &caption)
{
    SuggestMenu::DoSuggestExecute(m_line, caption);
}
