#pragma once

#include "platform/IClipboard.h"

// Holds what was set, like a clipboard with one owner. Setting one kind clears
// the others, as the real clipboard does.
class FakeClipboard : public IClipboard {
public:
    QString text() const override { return plainText; }
    QStringList fileList() const override { return files; }
    void setText(const QString &text) override
    {
        clear();
        plainText = text;
        ++setCount;
    }
    void setFileList(const QStringList &paths) override
    {
        clear();
        files = paths;
        ++setCount;
    }
    void setRichText(const QByteArray &rtf) override
    {
        clear();
        richText = rtf;
        ++setCount;
    }

    QString plainText;
    QStringList files;
    QByteArray richText;
    int setCount = 0;

private:
    void clear()
    {
        plainText.clear();
        files.clear();
        richText.clear();
    }
};
