#pragma once

#include <QString>

// The desktop program's entries of the string table: texts the user sees and
// the debug lines other tools look for.
namespace AppStrings {

inline const QString kApplicationTitle = QStringLiteral("Vornadel");

// Importing an exchange file handed over by a second start: %1 the path.
inline const QString kImportNotFound = QStringLiteral("Import Error: \"%1\" not found.");
// %1 how many, %2 the path.
inline const QString kImportedAll =
    QStringLiteral("%1 MagicWord(s) from \"%2\" were added to your library.\r\r"
                   "The import window is not available yet, so every MagicWord in the file was imported.");

// A window the engine asked for that this version does not have: %1 its name.
inline const QString kWindowNotAvailable = QStringLiteral("The %1 window is not available yet.");
inline const QString kSetupWindowName = QStringLiteral("Setup");
inline const QString kJotWindowName = QStringLiteral("Jot");
inline const QString kCalendarWindowName = QStringLiteral("calendar");

// Hiding without a tray icon: %1 the bring-up hotkey ("Win+Q").
inline const QString kHiddenWithHotkey = QStringLiteral(
    "Vornadel is hidden and has no tray icon here.\r\rPress %1, or start Vornadel again, to bring it back.");
inline const QString kHiddenWithoutHotkey =
    QStringLiteral("Vornadel is hidden and has no tray icon here.\r\rStart Vornadel again to bring it back.");

inline const QString kExitMenuItem = QStringLiteral("E&xit");

// A second start whose command the running instance did not take.
inline const QString kInstanceDidNotAnswer =
    QStringLiteral("vornadel: another Vornadel is running but did not take the command; start with -new to "
                   "run a second one.");

// Debug lines.
inline const QString kTraceFormDestroyEnter = QStringLiteral("Vornadel::FormDestroy:Enter");
inline const QString kTraceFormDestroyExit = QStringLiteral("Vornadel::FormDestroy:Exit");
inline const QString kTraceHousekeeping = QStringLiteral("Vornadel::Housekeeping");

} // namespace AppStrings
