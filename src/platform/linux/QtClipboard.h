#pragma once

#include "platform/IClipboard.h"

class QClipboard;

// The clipboard through Qt Gui (needs a QGuiApplication). File lists are
// offered as text/uri-list and as x-special/gnome-copied-files, which
// GNOME-family file managers read for pasting; RTF as text/rtf and
// application/rtf. User-interface thread.
class QtClipboard : public IClipboard {
public:
    QtClipboard();

    QString text() const override;
    QStringList fileList() const override;
    void setText(const QString &text) override;
    void setFileList(const QStringList &paths) override;
    void setRichText(const QByteArray &rtf) override;

    static inline const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
    static inline const QStringList kRichTextTypes = {QStringLiteral("text/rtf"),
                                                     QStringLiteral("application/rtf")};

private:
    QClipboard *m_clipboard;
};
