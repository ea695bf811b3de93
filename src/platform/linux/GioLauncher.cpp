// GIO's headers must come before Qt's: they use `signals` as a field name.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/linux/GioLauncher.h"

#include "platform/linux/ShellTarget.h"

#include <QFile>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace GioLauncher {

namespace {

// Runs in the child between fork and exec: only async-signal-safe calls.
struct ChildSetup {
    // Points into a QByteArray owned by launch(), which outlives the launch call that runs
    // setUpChild.
    const char *workingFolder = nullptr;  // null: keep the folder GIO chose
};

// setsid puts the child in a session of its own. If chdir fails, the child simply stays in the
// folder GIO chose.
void setUpChild(gpointer data)
{
    const auto *setup = static_cast<const ChildSetup *>(data);
    setsid();
    if (setup->workingFolder)
        (void)chdir(setup->workingFolder);
}

// Unsupported operations map to NoAssociation and spawn out-of-memory to OutOfMemory. Every other
// error, including a null one, maps to AssociationIncomplete.
int codeForLaunchError(const GError *error)
{
    if (error && error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_SUPPORTED)
        return ShellCode::NoAssociation;
    if (error && error->domain == G_SPAWN_ERROR && error->code == G_SPAWN_ERROR_NOMEM)
        return ShellCode::OutOfMemory;
    // The registered application could not be started: its association is
    // broken rather than the target missing.
    return ShellCode::AssociationIncomplete;
}

QString uriFor(const QString &target)
{
    if (ShellTarget::isUrl(target))
        return target;
    return QString::fromUtf8(QUrl::fromLocalFile(target).toEncoded());
}

// An entry's own Path= key wins over the launch's working folder.
bool entryNamesItsFolder(GDesktopAppInfo *app)
{
    // g_autofree releases the string; an empty Path= counts as absent.
    g_autofree char *path = g_desktop_app_info_get_string(app, "Path");
    return path && *path;
}

// Builds a GList of duplicated UTF-8 strings, freed after the launch. Desktop-file applications go
// through the call that accepts a child-setup function and standard descriptors, so the session,
// folder and /dev/null rules apply to them. Other GAppInfo kinds use the plain launch call, where
// none of these apply. Returns Launched or the code from codeForLaunchError.
int launch(GAppInfo *app, const QStringList &uris, const QString &workingFolder)
{
    GList *uriList = nullptr;
    for (const QString &uri : uris)
        uriList = g_list_append(uriList, g_strdup(uri.toUtf8().constData()));
    g_autoptr(GAppLaunchContext) context = g_app_launch_context_new();
    g_autoptr(GError) error = nullptr;
    gboolean launched = FALSE;
    if (G_IS_DESKTOP_APP_INFO(app)) {
        auto *desktopApp = G_DESKTOP_APP_INFO(app);
        const QByteArray folder = QFile::encodeName(workingFolder);
        ChildSetup setup;
        // The launch folder is applied only when it is non-empty and the entry does not name its
        // own folder.
        if (!folder.isEmpty() && !entryNamesItsFolder(desktopApp))
            setup.workingFolder = folder.constData();
        // Opened close-on-exec and used for all three standard descriptors; this process's copy is
        // closed once the launch call returns.
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        // Without G_SPAWN_DO_NOT_REAP_CHILD GLib spawns through an
        // intermediate process, so the application is never our zombie.
        launched = g_desktop_app_info_launch_uris_as_manager_with_fds(
            desktopApp, uriList, context, G_SPAWN_SEARCH_PATH, setUpChild, &setup, nullptr, nullptr,
            devNull, devNull, devNull, &error);
        if (devNull >= 0)
            close(devNull);
    } else {
        launched = g_app_info_launch_uris(app, uriList, context, &error);
    }
    // Frees each duplicated string and then the list itself.
    g_list_free_full(uriList, g_free);
    return launched ? ShellCode::Launched : codeForLaunchError(error);
}

QString scheme(const QString &url)
{
    return url.left(url.indexOf(QLatin1Char(':'))).toLower();
}

// Applications not backed by a desktop file may have no ID; they get an empty ID.
ApplicationChoice choiceOf(GAppInfo *app)
{
    const char *id = g_app_info_get_id(app);
    return {QString::fromUtf8(g_app_info_get_display_name(app)), id ? QString::fromUtf8(id) : QString()};
}

// Keeps only applications that have an ID and that GIO says should be shown, sorted by name in the
// user's locale. Each listed GAppInfo is released after the copy.
QList<ApplicationChoice> everyShownApplication()
{
    QList<ApplicationChoice> choices;
    GList *all = g_app_info_get_all();
    for (GList *item = all; item; item = item->next) {
        auto *app = static_cast<GAppInfo *>(item->data);
        if (g_app_info_should_show(app) && g_app_info_get_id(app))
            choices.append(choiceOf(app));
    }
    g_list_free_full(all, g_object_unref);
    std::sort(choices.begin(), choices.end(), [](const ApplicationChoice &a, const ApplicationChoice &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return choices;
}

}  // namespace

int openUrl(const QString &url, const QString &workingFolder)
{
    // Looks up the default handler for the scheme's handler type; g_autoptr releases it when the
    // function returns.
    g_autoptr(GAppInfo) app = g_app_info_get_default_for_uri_scheme(scheme(url).toUtf8().constData());
    if (!app)
        return ShellCode::NoAssociation;
    return launch(app, {url}, workingFolder);
}

int openFile(const QString &path, const QString &mimeType, const QString &workingFolder)
{
    // FALSE: the application need not accept URIs, although launch() always passes one.
    g_autoptr(GAppInfo) app = g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE);
    if (!app)
        return ShellCode::NoAssociation;
    return launch(app, {uriFor(path)}, workingFolder);
}

// A Link entry must carry a non-empty URL that ShellTarget accepts as a URL, which is then opened
// through the scheme's default handler. Any other entry becomes an application info; a null result
// counts as BadFormat. Applications are launched with no URIs.
int runDesktopEntry(const QString &path, const QString &workingFolder)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    g_autoptr(GKeyFile) entry = g_key_file_new();
    if (!g_key_file_load_from_file(entry, encodedPath.constData(), G_KEY_FILE_NONE, nullptr))
        return ShellCode::BadFormat;
    g_autofree char *type = g_key_file_get_string(entry, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr);
    if (type && g_strcmp0(type, G_KEY_FILE_DESKTOP_TYPE_LINK) == 0) {
        g_autofree char *url = g_key_file_get_string(entry, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_URL, nullptr);
        if (!url || !*url)
            return ShellCode::BadFormat;
        const QString target = QString::fromUtf8(url);
        return ShellTarget::isUrl(target) ? openUrl(target, workingFolder)
                                          : ShellCode::BadFormat;
    }
    g_autoptr(GDesktopAppInfo) app = g_desktop_app_info_new_from_keyfile(entry);
    if (!app)
        return ShellCode::BadFormat;
    return launch(G_APP_INFO(app), {}, workingFolder);
}

QString schemeHandlerType(const QString &url)
{
    return QStringLiteral("x-scheme-handler/") + scheme(url);
}

// The default application comes first, then every registered one. Duplicates by ID and entries
// without an ID are dropped, so the default is not listed twice.
QList<ApplicationChoice> applicationsForType(const QString &mimeType)
{
    const QByteArray type = mimeType.toUtf8();
    QList<ApplicationChoice> choices;
    QSet<QString> seen;
    const auto add = [&](GAppInfo *app) {
        const ApplicationChoice choice = choiceOf(app);
        if (!choice.id.isEmpty() && !seen.contains(choice.id)) {
            seen.insert(choice.id);
            choices.append(choice);
        }
    };
    if (g_autoptr(GAppInfo) preferred = g_app_info_get_default_for_type(type.constData(), FALSE))
        add(preferred);
    GList *registered = g_app_info_get_all_for_type(type.constData());
    for (GList *item = registered; item; item = item->next)
        add(static_cast<GAppInfo *>(item->data));
    g_list_free_full(registered, g_object_unref);
    // With nothing registered for the type the chooser would be useless;
    // the Windows chooser then offers every program, and so do we.
    return choices.isEmpty() ? everyShownApplication() : choices;
}

int openWith(const QString &id, const QString &target, const QString &workingFolder)
{
    // Looks the ID up as a desktop-file ID; null when no such entry is found.
    g_autoptr(GDesktopAppInfo) app = g_desktop_app_info_new(id.toUtf8().constData());
    if (!app)
        return ShellCode::NoAssociation;
    return launch(G_APP_INFO(app), {uriFor(target)}, workingFolder);
}

}  // namespace GioLauncher
