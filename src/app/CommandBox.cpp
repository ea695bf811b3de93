/*
 * A line edit that mirrors its text and selection into the model m_line and leaves every key,
 * mouse and wheel decision to m_keyMap. Each event handler follows the same order. pullFromEdit
 * copies the edit's state into m_line, the key map acts on it, and render writes the result back.
 * perform then carries out the returned actions, such as resizing, opening menus, starting
 * searches or emitting requests to the window. m_rendering is set while render writes into the
 * edit, so the edit's own change signals are not read back into the model.
 */
#include "app/CommandBox.h"

#include "app/SuggestMenuWidget.h"
#include "input/AutoCompleter.h"
#include "input/TFileList.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// The text colour used while m_line shows a failed entry; otherwise the owner's CmdFont colour is
// used.
constexpr QRgb kFailedEntryColor = qRgb(255, 0, 0);

// Reads the modifiers at the time of the call, because a menu choice arrives through a signal and
// has no key event to read them from.
KeyState keysHeldNow()
{
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return KeyState{held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                    held.testFlag(Qt::AltModifier)};
}

}  // namespace

// The completer takes m_line and m_services, and the key map takes the completer, so these members
// must be declared in that order. Without autocomplete, the key map gets a null completer.
CommandBox::CommandBox(const CommandKeyMap::Services &services, QWidget *parent, bool autocomplete)
    : QLineEdit(parent), m_services(services),
      m_completer(autocomplete ? std::make_unique<AutoCompleter>(
                                     m_line,
                                     [&context = m_services.context, expand = m_services.expandCommandText] {
                                         // The sources are taken again on each call, through a
                                         // reference to the context and a copy of the expand
                                         // function.
                                         return CompletionSources::take(context, expand);
                                     })
                               : nullptr),
      m_keyMap(m_line, m_services, m_completer.get()),
      m_cmdFontColor(palette().color(QPalette::Text))
{
    setFrame(false);
    setMaxLength(CommandBoxText::kMaxLength);
    if (m_completer)
        connect(m_completer.get(), &AutoCompleter::proposalApplied, this, &CommandBox::render);
    // Changes made from outside (the owner clearing the box, a calculator
    // result) reach the model at once, so that a late proposal is judged
    // against what the box really shows.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Without this guard, render's own setText and setSelection would feed a half-written
        // state back into m_line.
        if (!m_rendering)
            pullFromEdit();
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (!m_rendering)
            pullFromEdit();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!m_rendering)
            pullFromEdit();
    });
}

CommandBox::~CommandBox()
{
    // Running searches reference the line; they end before it goes.
    if (m_completer)
        m_completer->waitForSearches();
}

// Blocks until the completer's running searches end; it does nothing without a completer.
void CommandBox::waitForCompletion()
{
    if (m_completer)
        m_completer->waitForSearches();
}

// Lets the key map step through the history on the model, then shows the result.
void CommandBox::historyWheel(bool up)
{
    pullFromEdit();
    m_keyMap.wheel(up);
    render();
}

void CommandBox::paste()
{
    pullFromEdit();
    m_keyMap.Paste();
    render();
}

void CommandBox::setApplicationFolders(const QStringList &systemFolders, const QString &userFolder)
{
    m_applicationFolders = std::make_pair(systemFolders, userFolder);
}

bool CommandBox::event(QEvent *event)
{
    // Tab and Alt+Space are dialog keys: they must not move the focus away
    // from the only focusable control of the window.
    if (event->type() == QEvent::KeyPress && dialogKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QLineEdit::event(event);
}

bool CommandBox::dialogKey(QKeyEvent *event)
{
    const int key = event->key();
    // Backtab is Shift+Tab, so it counts as Tab here.
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Ctrl+Tab is a key-down row of its own (Jot or Setup).
    if (!(tab && !event->modifiers().testFlag(Qt::ControlModifier)) && key != Qt::Key_Space)
        return false;
    pullFromEdit();
    CommandBoxActions actions;
    // When the key map declines the key, QLineEdit::event handles it as usual.
    if (!m_keyMap.dialogKey(key, event->modifiers(), actions))
        return false;
    event->accept();
    // The edit shows the model's new state before the actions run.
    render();
    perform(actions);
    return true;
}

void CommandBox::keyPressEvent(QKeyEvent *event)
{
    pullFromEdit();
    // A consumed key-down is never offered to keyPress or to QLineEdit.
    const CommandKeyMap::KeyDownResult down = m_keyMap.keyDown(event->key(), event->modifiers());
    render();
    perform(down.actions);
    if (down.consumed) {
        event->accept();
        return;
    }
    const CommandKeyMap::KeyPressResult press = m_keyMap.keyPress(event->text());
    render();
    perform(press.actions);
    if (press.handled) {
        event->accept();
        return;
    }
    // The text is kept from before, so textChanged runs only when the default editing really
    // changed it; an arrow key, for example, does not.
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    // F1 already ran "help"; passed on to the window it would run twice.
    if (event->key() == Qt::Key_F1)
        event->accept();
    pullFromEdit();
    if (text() != before)
        perform(m_keyMap.textChanged());
}

void CommandBox::mousePressEvent(QMouseEvent *event)
{
    pullFromEdit();
    const CommandBoxActions actions = m_keyMap.mouseDown(event->button(), event->modifiers());
    render();
    perform(actions);
    if (event->button() == Qt::MiddleButton) {
        event->accept();  // the line ran; no selection paste on top of it
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CommandBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Also swallows the release that matches the middle-button press taken above.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CommandBox::wheelEvent(QWheelEvent *event)
{
    // Each wheel event moves one history step, whatever its size: a delta of +120 or +15 both move
    // up once.
    const int turn = event->angleDelta().y();
    if (turn != 0)
        historyWheel(turn > 0);
    event->accept();
}

void CommandBox::focusInEvent(QFocusEvent *event)
{
    // Entering the box keeps its selection (a Tab focus would select all).
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&plain);
    // Puts the model's text and selection back into the edit after the focus change.
    render();
}

void CommandBox::focusOutEvent(QFocusEvent *event)
{
    // The selection (a proposal) stays visible while the box is unfocused.
    const int start = m_line.selStart();
    const int length = m_line.selLength();
    QLineEdit::focusOutEvent(event);
    m_line.setSelection(start, length);
    render();
}

void CommandBox::changeEvent(QEvent *event)
{
    // The m_rendering check keeps the palette that applyTextColor sets itself from being taken as
    // the owner's colour.
    if (event->type() == QEvent::PaletteChange && !m_rendering) {
        // The owner set its colours: that text colour is the CmdFont colour.
        m_cmdFontColor = palette().color(QPalette::Text);
        applyTextColor();
    }
    QLineEdit::changeEvent(event);
}

void CommandBox::pullFromEdit()
{
    if (m_line.text() != text())
        m_line.setText(text());
    // A selection is recorded as its lower end and length; with no selection, the caret is
    // recorded as a zero-length selection.
    if (hasSelectedText())
        m_line.setSelection(selectionStart(), int(selectedText().size()));
    else
        m_line.setSelStart(cursorPosition());
}

void CommandBox::render()
{
    m_rendering = true;
    if (text() != m_line.text())
        setText(m_line.text());
    // A zero length means a plain caret at selStart.
    if (m_line.selLength() > 0)
        setSelection(m_line.selStart(), m_line.selLength());
    else
        setCursorPosition(m_line.selStart());
    applyTextColor();
    m_rendering = false;
}

void CommandBox::applyTextColor()
{
    const QColor wanted = m_line.showsFailedEntry() ? QColor(kFailedEntryColor) : m_cmdFontColor;
    // Returning when the colour already matches avoids a setPalette, and with it a PaletteChange
    // event.
    if (palette().color(QPalette::Text) == wanted)
        return;
    // The flag is saved and restored because this runs both inside render, where it is already
    // set, and from changeEvent, where it is not.
    const bool wasRendering = m_rendering;
    m_rendering = true;
    QPalette colors = palette();
    colors.setColor(QPalette::Text, wanted);
    setPalette(colors);
    m_rendering = wasRendering;
}

void CommandBox::perform(const CommandBoxActions &actions)
{
    using Kind = CommandBoxAction::Kind;
    // Actions run in the order the key map listed them.
    for (const CommandBoxAction &action : actions) {
        switch (action.kind) {
        case Kind::RestoreWidth:
            setWidthFromOwner();
            break;
        case Kind::NarrowWidth:
            resize(kNarrowWidth, height());
            break;
        case Kind::ShowSuggestions:
            showSuggestions(action.items);
            break;
        case Kind::StartApplicationSearch:
            startApplicationSearch(action.text);
            break;
        case Kind::ShowPopupMenu:
            emit popupMenuRequested();
            break;
        case Kind::FocusJotOrSetup:
            emit focusJotOrSetupRequested();
            break;
        case Kind::OpenFilePicker:
            openFilePicker();
            break;
        case Kind::ActivatePreviousWindow:
            emit previousWindowRequested();
            break;
        case Kind::ReleaseFocusToDesktop:
            emit desktopFocusRequested();
            break;
        }
    }
}

void CommandBox::setWidthFromOwner()
{
    // Without a parent the width is left unchanged.
    if (parentWidget())
        resize(parentWidget()->width() - kWidthMargin, height());
}

void CommandBox::showSuggestions(const QStringList &captions)
{
    SuggestMenuWidget *menu = SuggestMenuWidget::forSuggestions(captions, window());
    // The captions are captured by value, so the chosen index maps to the list that was shown.
    connect(menu, &SuggestMenuWidget::chosen, this, [this, captions](int index) {
        m_keyMap.chooseSuggestion(captions.at(index));
        render();
    });
    menu->popupAtOwnerCorner();
}

void CommandBox::startApplicationSearch(const QString &filter)
{
    // Each search lives until its own menu is shown; a newer one does not
    // stop it.
    auto *search = new TFileList(filter, this);
    connect(search, &TFileList::done, this, [this, search] { showApplications(search); });
    // Folders given to setApplicationFolders replace the standard paths.
    if (m_applicationFolders)
        search->AddPath(m_applicationFolders->first, m_applicationFolders->second);
    else
        search->AddStandardPaths();
}

void CommandBox::showApplications(TFileList *search)
{
    const QList<ApplicationMatch> matches = search->Matches();
    // The matches are copied first, and deleteLater defers deleting the search until control
    // returns to the event loop.
    search->deleteLater();
    SuggestMenuWidget *menu = SuggestMenuWidget::forApplications(matches, window());
    connect(menu, &SuggestMenuWidget::chosen, this, [this, matches](int index) {
        // The chosen program runs with the modifiers held at the moment of choice, and the line is
        // then emptied.
        TFileList::DoFileExecute(matches.at(index), m_services.runCommandLine, keysHeldNow());
        m_line.clear();
        render();
    });
    menu->popupAtOwnerCorner();
}

void CommandBox::openFilePicker()
{
    auto *dialog = new QFileDialog(window(), kFilePickerTitle, QString(), kFilePickerFilter);
    // The dialog deletes itself when closed; open() returns at once and the result arrives through
    // filesSelected.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // Links are handed on as themselves, not as what they point to.
    dialog->setOption(QFileDialog::DontResolveSymlinks);
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList &paths) {
        // The box may have changed while the dialog was open, so the model is refreshed before the
        // files are inserted.
        pullFromEdit();
        m_keyMap.insertPickedFiles(paths);
        render();
    });
    dialog->open();
}
