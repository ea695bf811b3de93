#pragma once

#include <QString>

// The folder picker: a dialog that lets the user choose an existing folder
// below rootFolder, preselecting initialFolder when given. Returns the chosen
// folder or an empty text when cancelled. User-interface thread only.
class IFolderPicker {
public:
    virtual ~IFolderPicker() = default;
    virtual QString pickFolder(const QString &title, const QString &rootFolder, const QString &initialFolder) = 0;
};
