#pragma once

#include "platform/IShell.h"

#include <QList>
#include <QString>

// Opening things through the desktop's registered applications (GIO). The
// started application is detached like DetachedProcess's children: a session
// of its own, /dev/null for standard input and output, reaped by GIO.
// Results are shellExecute codes. User-interface thread.
namespace GioLauncher {

// The default handler of the URL's scheme; 31 when there is none.
int openUrl(const QString &url, const QString &workingFolder);
// The default application for `mimeType`; 31 when there is none.
int openFile(const QString &path, const QString &mimeType, const QString &workingFolder);
// Runs a .desktop entry (an application, or a link to a URL).
int runDesktopEntry(const QString &path, const QString &workingFolder);

// The MIME type GIO's handlers are registered under for a URL's scheme
// ("x-scheme-handler/https").
QString schemeHandlerType(const QString &url);
// Applications registered for the type, the default first; when none is
// registered, every application the menus show, by name.
QList<ApplicationChoice> applicationsForType(const QString &mimeType);
// Opens `target` (a URL or an absolute path) with the application `id`;
// 31 when no such application exists.
int openWith(const QString &id, const QString &target, const QString &workingFolder);

}  // namespace GioLauncher
