/*
 * Owns one run of the application search and keeps its results. AddPath starts a TFindThread at
 * most once. The thread's finished signal reaches onThreadFinished on this object's thread, which
 * copies the results, schedules the thread for deletion and emits done(). The destructor
 * interrupts and joins a thread that is still running, because the thread is a child object
 * destroyed along with this one.
 */
#include "input/TFileList.h"

#include "input/DesktopEntry.h"
#include "input/TFindThread.h"

#include <QStandardPaths>

TFileList::TFileList(const QString &FilterString, QObject *parent) : QObject(parent), m_filterString(FilterString)
{
}

TFileList::~TFileList()
{
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
    }
}

void TFileList::AddPath(const QStringList &Path1, const QString &Path2)
{
    if (m_thread || m_done)
        return;
    m_thread = new TFindThread(Path1, Path2, m_filterString, DesktopEntry::MessagesLocale(), this);
    connect(m_thread, &QThread::finished, this, &TFileList::onThreadFinished);
    m_thread->start();
}

void TFileList::AddStandardPaths()
{
    AddPath(SystemApplicationFolders(), UserApplicationFolder());
}

QStringList TFileList::SystemApplicationFolders()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The user's folder goes in separately as Path2, so it is removed from the system list here.
    folders.removeAll(UserApplicationFolder());
    return folders;
}

QString TFileList::UserApplicationFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

void TFileList::onThreadFinished()
{
    m_matches = m_thread->Results();
    m_thread->deleteLater();
    m_done = true;
    emit done();
}

void TFileList::DoFileExecute(const ApplicationMatch &chosen, const CommandLineRunner &runCommandLine, KeyState keys)
{
    if (runCommandLine)
        runCommandLine(chosen.runLine(), true, false, keys);
}
