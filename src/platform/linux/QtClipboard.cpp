/*
 * Wraps the application's QClipboard for text, file lists and RTF. When reading a file list, it
 * prefers the URL list and falls back to the gnome-copied-files payload only when the URLs yield
 * no local path. When writing, it puts both formats into one QMimeData so readers of either format
 * find the files. Each setter replaces the whole clipboard content.
 */
#include "platform/linux/QtClipboard.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

// Non-file URLs such as http ones are dropped, so a mixed list keeps only its local files, in
// their order.
QStringList localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // A uri-list's "#" comment lines arrive as empty URLs.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// "copy\nfile:///a\nfile:///b" (or "cut" first).
QStringList pathsFromGnomeCopiedFiles(const QByteArray &data)
{
    // The first line is the copy or cut verb and is dropped without checking which. Blank lines,
    // including the one after a trailing newline, are skipped.
    QList<QByteArray> lines = data.split('\n');
    if (!lines.isEmpty())
        lines.removeFirst();
    QList<QUrl> urls;
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty())
            urls.append(QUrl::fromEncoded(line.trimmed()));
    }
    return localPaths(urls);
}

}  // namespace

QtClipboard::QtClipboard() : m_clipboard(QGuiApplication::clipboard()) {}

QString QtClipboard::text() const
{
    const QMimeData *data = m_clipboard->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

QStringList QtClipboard::fileList() const
{
    const QMimeData *data = m_clipboard->mimeData();
    if (!data)
        return {};
    if (data->hasUrls()) {
        const QStringList paths = localPaths(data->urls());
        if (!paths.isEmpty())
            return paths;
    }
    if (data->hasFormat(kGnomeCopiedFiles))
        return pathsFromGnomeCopiedFiles(data->data(kGnomeCopiedFiles));
    return {};
}

void QtClipboard::setText(const QString &text)
{
    m_clipboard->setText(text);
}

void QtClipboard::setFileList(const QStringList &paths)
{
    QList<QUrl> urls;
    QByteArray gnomeList("copy");
    for (const QString &path : paths) {
        const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
        urls.append(url);
        gnomeList.append('\n').append(url.toEncoded());
    }
    // setMimeData hands ownership of this object to the clipboard.
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(kGnomeCopiedFiles, gnomeList);
    m_clipboard->setMimeData(data);
}

void QtClipboard::setRichText(const QByteArray &rtf)
{
    auto *data = new QMimeData;
    // The same bytes go under both RTF types, and no plain-text form is offered.
    for (const QString &type : kRichTextTypes)
        data->setData(type, rtf);
    m_clipboard->setMimeData(data);
}
