#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The system clipboard. Each set* call replaces the whole clipboard content.
// Called on the user-interface thread.
class IClipboard {
public:
    virtual ~IClipboard() = default;

    // The plain text offered, or empty.
    virtual QString text() const = 0;
    // The local files offered (full paths, in order), or empty.
    virtual QStringList fileList() const = 0;

    virtual void setText(const QString &text) = 0;
    // Offered as a file list that file managers paste as a copy.
    virtual void setFileList(const QStringList &paths) = 0;
    // RTF bytes, offered under the rich-text format (Windows "Rich Text
    // Format", text/rtf here) and nothing else.
    virtual void setRichText(const QByteArray &rtf) = 0;
};
