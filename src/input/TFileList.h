#pragma once

#include "input/ApplicationMatch.h"
#include "input/CommandLineRunner.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TFindThread;

// One application search (Shift+Up, Alt+S): the desktop entries whose name
// contains FilterString, found by a TFindThread in the XDG application
// folders, for the result menu. done() comes on the user-interface thread
// when the search has ended; Matches() is valid from then on, in the order
// found. Destroying the list stops a search that still runs and waits for it.
//
// User-interface thread only.
class TFileList : public QObject {
    Q_OBJECT
public:
    explicit TFileList(const QString &FilterString, QObject *parent = nullptr);
    ~TFileList() override;

    // Starts the search of the system application folders (Path1, in order)
    // and then of the user's (Path2). Only one search per list.
    void AddPath(const QStringList &Path1, const QString &Path2);
    // AddPath with the folders of this session: $XDG_DATA_DIRS/applications
    // and $XDG_DATA_HOME/applications.
    void AddStandardPaths();

    static QStringList SystemApplicationFolders();
    static QString UserApplicationFolder();

    const QString &FilterString() const { return m_filterString; }
    bool IsDone() const { return m_done; }
    const QList<ApplicationMatch> &Matches() const { return m_matches; }

    // The click handler of a result item: runs the chosen entry through
    // RunCommandLine (recorded, not quiet). The command box is emptied
    // afterwards by the caller, whatever the result.
    static void DoFileExecute(const ApplicationMatch &chosen, const CommandLineRunner &runCommandLine,
                              KeyState keys);

signals:
    void done();

private:
    void onThreadFinished();

    QString m_filterString;
    QPointer<TFindThread> m_thread;
    QList<ApplicationMatch> m_matches;
    bool m_done = false;
};
