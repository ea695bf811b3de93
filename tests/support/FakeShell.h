/*
 * Stands in for the shell's launch, open-with and drive services. It records each call and returns
 * scripted results.
 */
#pragma once

#include "platform/IShell.h"

#include <QHash>
#include <QStringList>

// Records every launch; answers from `codes` by file name (42 otherwise).
// A "runasuser" launch asks the request's askUserName and records the answer.
class FakeShell : public IShell {
public:
    int shellExecute(const ShellExecuteRequest &request) override
    {
        requests.append(request);
        if (request.verb == ShellExecuteRequest::kVerbRunAsUser) {
            // With no askUserName callback the name counts as absent; an empty string is recorded
            // for it either way, so userNames stays in step with run-as-user requests.
            const std::optional<QString> name = request.askUserName ? request.askUserName() : std::nullopt;
            userNames.append(name.value_or(QString()));
            // An absent or empty name ends the launch as AccessDenied before codes is consulted.
            if (!name || name->isEmpty())
                return ShellCode::AccessDenied;
        }
        // Codes are looked up by the request's file and default to ShellCode::Launched.
        return codes.value(request.file, ShellCode::Launched);
    }
    QList<ApplicationChoice> applicationsFor(const QString &target) override
    {
        applicationQueries.append(target);
        return applications;
    }
    int openWith(const QString &applicationId, const QString &target) override
    {
        openedWith.append({applicationId, target});
        return openWithCode;
    }
    // Paths missing from drives map to defaultDrive, which starts empty.
    QString driveOf(const QString &path) const override { return drives.value(path, defaultDrive); }

    QList<ShellExecuteRequest> requests;
    QHash<QString, int> codes;
    QStringList userNames;

    QList<ApplicationChoice> applications;
    QStringList applicationQueries;
    QList<QPair<QString, QString>> openedWith;  // (application id, target)
    int openWithCode = ShellCode::Launched;

    QHash<QString, QString> drives;
    QString defaultDrive;
};
