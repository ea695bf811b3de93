/*
 * Shows messages and yes/no questions as QMessageBox windows, and sends them to the debug trace
 * instead once endSession() has run. Every modal box goes through runBox, which keeps it on top
 * and stores the innermost open box in m_openBox so that endSession can reject it. When nested
 * boxes return, they restore the outer pointer. showNotice builds a non-modal box that deletes
 * itself on close and is not tracked.
 */
#include "app/DesktopUserNotifier.h"

#include "app/AppStrings.h"
#include "app/StripStyle.h"
#include "platform/IDebugOutput.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(DesktopUserNotifier::Icon icon)
{
    switch (icon) {
    case DesktopUserNotifier::Icon::Warning:
        return QMessageBox::Warning;
    case DesktopUserNotifier::Icon::Question:
        return QMessageBox::Question;
    case DesktopUserNotifier::Icon::Information:
        // Information falls through to the shared return below, which also covers any value
        // outside the listed cases.
        break;
    }
    return QMessageBox::Information;
}

} // namespace

DesktopUserNotifier::DesktopUserNotifier(IDebugOutput &debug) : m_debug(debug) {}

void DesktopUserNotifier::showMessage(const QString &text)
{
    showMessage(text, Icon::Information);
}

bool DesktopUserNotifier::askYesNo(const QString &text, bool defaultYes)
{
    return askYesNo(text, defaultYes, Icon::Question);
}

void DesktopUserNotifier::showMessage(const QString &text, Icon icon)
{
    if (m_sessionEnded) {
        m_debug.trace(text);
        return;
    }
    QMessageBox box(boxIcon(icon), AppStrings::kApplicationTitle, StripStyle::WithNativeLineBreaks(text),
                    QMessageBox::Ok);
    runBox(box);
}

bool DesktopUserNotifier::askYesNo(const QString &text, bool defaultYes, Icon icon)
{
    if (m_sessionEnded) {
        m_debug.trace(text);
        return false;
    }
    QMessageBox box(boxIcon(icon), AppStrings::kApplicationTitle, StripStyle::WithNativeLineBreaks(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Escape and the close button answer No, so a dismissed box is never read as Yes.
    box.setEscapeButton(QMessageBox::No);
    return runBox(box) == QMessageBox::Yes;
}

void DesktopUserNotifier::showNotice(const QString &text)
{
    if (m_sessionEnded) {
        m_debug.trace(text);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Information, AppStrings::kApplicationTitle,
                                StripStyle::WithNativeLineBreaks(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setModal(false);
    box->show();
}

int DesktopUserNotifier::runBox(QMessageBox &box)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Saved so that a box opened while another is showing hands the pointer back to the outer box
    // when it ends, and endSession rejects whichever box is then innermost.
    QPointer<QMessageBox> outer = m_openBox;
    m_openBox = &box;
    const int answer = box.exec();
    m_openBox = outer;
    return answer;
}

void DesktopUserNotifier::endSession()
{
    m_sessionEnded = true;
    // The QPointer turns null when its box is destroyed, so a box that has already closed is not
    // touched; after reject(), any answer other than Yes counts as No.
    if (m_openBox)
        m_openBox->reject();
}
