/*
 * Shows a DynamicInputModel in a modal tool window: Ask binds the model, renders its prompt, items
 * and text, and runs the dialog. Key events from the combo box, its line edit and the dialog
 * itself pass through one filter that acts only on Enter and Escape. Enter's press hands the typed
 * text to the model, and each release lets the model decide whether the dialog ends as accepted or
 * rejected. Every close goes through done, which runs once per prompt, tells the model, saves the
 * position and may fade out first.
 */
#include "windows/Tfrm_Parameters.h"

#include "platform/IDebugOutput.h"
#include "platform/IScreenInfo.h"
#include "platform/IUserNotifier.h"
#include "settings/VornadelContext.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 6;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

Tfrm_Parameters::Tfrm_Parameters(Services services, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_services(services)
{
    setWindowTitle(DynamicInputModel::kCaption);
    setModal(true);
    setSizeGripEnabled(false);
    setMinimumSize(DynamicInputModel::kMinWidth, DynamicInputModel::kMinHeight);
    setMaximumSize(DynamicInputModel::kMaxWidth, DynamicInputModel::kMaxHeight);

    lblPrompt = new QLabel(this);
    lblPrompt->setTextFormat(Qt::PlainText);
    lblPrompt->setText(DynamicInputModel::kDefaultPrompt);

    c_Parameter = new QComboBox(this);
    c_Parameter->setEditable(true);
    c_Parameter->setInsertPolicy(QComboBox::NoInsert);
    c_Parameter->setDuplicatesEnabled(true);
    QFont comboFont(QStringLiteral("Tahoma"));
    comboFont.setPixelSize(13);
    c_Parameter->setFont(comboFont);
    c_Parameter->addItems(DynamicInputModel().items());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(lblPrompt, 0, Qt::AlignTop);
    layout->addStretch(1);
    layout->addWidget(c_Parameter, 0, Qt::AlignBottom);
    setFocusProxy(c_Parameter);

    // The form previews every key before the combo box acts on it.
    c_Parameter->installEventFilter(this);
    c_Parameter->lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(c_Parameter, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // Edits made while no model is bound, or after closing began, reach no model.
        if (m_model && !m_closing)
            m_model->setText(text);
    });

    // Starts at the design size because the restored bounds are computed from the current height;
    // without settings, the window keeps this size and place.
    resize(kDesignWidth, kDesignHeight);
    if (const TVornadelSettings *settings = m_services.context.oSettings.get()) {
        applyBounds(DynamicInputModel::RestoredBounds(*settings, height(), m_services.screen.virtualDesktop(),
                                                      m_services.screen.primaryWorkArea()));
    }
}

bool Tfrm_Parameters::Ask(DynamicInputModel &model)
{
    m_model = &model;
    m_closing = false;
    renderModel();
    EnsureVisible();
    // A faded close leaves the opacity at 0, so it is reset before each showing.
    setWindowOpacity(1.0);
    exec();
    // Unbinding makes the filter and the edit handler ignore events until the next Ask.
    m_model = nullptr;
    return model.result() == DynamicInputModel::Result::Ok;
}

void Tfrm_Parameters::renderModel()
{
    if (!m_model)
        return;
    lblPrompt->setText(m_model->lblPrompt());
    const QString text = m_model->text();
    // Blocked so that clearing and refilling the combo box do not send editTextChanged, with
    // intermediate text, back into the model.
    const QSignalBlocker blocker(c_Parameter);
    c_Parameter->clear();
    c_Parameter->addItems(m_model->items());
    c_Parameter->setEditText(text);
}

void Tfrm_Parameters::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EnsureVisible();
    raise();
    activateWindow();
    c_Parameter->setFocus();
}

bool Tfrm_Parameters::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return handleKey(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

bool Tfrm_Parameters::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    if (!isEnter(key) && key != Qt::Key_Escape)
        return false;
    // Enter and Escape never reach the combo box or the dialog's own
    // handling (no default button, no beep). A held key's repeats are not
    // new presses: the Enter that launched the MagicWord may still be down.
    if (event->isAutoRepeat() || !m_model || m_closing)
        return true;
    if (event->type() == QEvent::KeyPress) {
        if (isEnter(key))
            onEnterDown(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        return true;
    }
    // The release decides: the model may set Ok or Cancel, which closes the dialog, or neither,
    // which leaves it open.
    if (key == Qt::Key_Escape)
        m_model->KeyUpEscape();
    else
        m_model->KeyUpEnter();
    if (m_model->result() == DynamicInputModel::Result::Ok)
        finish(QDialog::Accepted);
    else if (m_model->result() == DynamicInputModel::Result::Cancel)
        finish(QDialog::Rejected);
    return true;
}

void Tfrm_Parameters::onEnterDown(bool ctrlOrShiftHeld)
{
    m_model->setText(c_Parameter->currentText());
    // When the model reports that clearing was chosen, the user's yes/no answer goes to the model,
    // the refreshed items are shown, and the prompt closes as rejected whatever the answer.
    if (m_model->KeyDownEnter(ctrlOrShiftHeld) == DynamicInputModel::EnterOutcome::ClearEntryChosen) {
        m_model->AnswerClearQuestion(m_services.notifier.askYesNo(DynamicInputModel::kClearQuestion, false));
        renderModel();
        finish(QDialog::Rejected);
        return;
    }
    renderModel();
}

void Tfrm_Parameters::finish(int result)
{
    done(result);
}

void Tfrm_Parameters::done(int result)
{
    // A second call, such as from a key or a close request during the fade, is ignored until Ask
    // resets the flag.
    if (m_closing)
        return;
    m_closing = true;
    if (m_model)
        m_model->Closed();
    SavePosition();
    if (!m_fadeOnClose || !isVisible()) {
        QDialog::done(result);
        return;
    }
    // The animation is a child of the dialog and deletes itself when stopped; only its finished
    // signal actually closes the dialog.
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this, result] { QDialog::done(result); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void Tfrm_Parameters::SavePosition()
{
    DynamicInputModel::SavePosition(m_services.context.oSettings.get(), bounds(), m_services.debug);
}

void Tfrm_Parameters::EnsureVisible()
{
    applyBounds(DynamicInputModel::EnsureVisible(bounds(), m_services.screen.virtualDesktop(),
                                                 m_services.screen.primaryWorkArea()));
}

DynamicInputModel::Bounds Tfrm_Parameters::bounds() const
{
    return {x(), y(), width(), height()};
}

void Tfrm_Parameters::applyBounds(const DynamicInputModel::Bounds &bounds)
{
    move(bounds.left, bounds.top);
    // Only left, top and width come from the bounds; the height stays as it is.
    resize(bounds.width, height());
}
