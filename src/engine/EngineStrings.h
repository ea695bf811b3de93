#pragma once

#include <QString>

// The command engine's entries of the program's string table: the texts the
// user sees and the debug lines that other tools look for.
namespace EngineStrings {

inline const QString kBuiltinWords = QStringLiteral("add,corner,help,hide,jot,quit,savepos,setup");
inline const QString kHelpAddress = QStringLiteral("https://www.vornadel.org/help/");

inline const QString kNetworkShareDenied = QStringLiteral(
    "Access to the specified file is denied.\r\r"
    "Note: Windows must first authenticate to network shares before Vornadel can access files.\r"
    "Open the share in Explorer once first.");

// The broken-MagicWord question: %1 the MagicWord, %2 the detail text.
inline const QString kBrokenMagicWord =
    QStringLiteral("The MagicWord %1 is broken.\r\r%2\r\rWould you like to edit the MagicWord?");
inline const QString kOutOfMemory = QStringLiteral("Out of memory.");
inline const QString kFileNotFound = QStringLiteral("File \"%1\" not found.");
inline const QString kPathNotFound = QStringLiteral("Path \"%1\" not found.");
inline const QString kAccessDenied = QStringLiteral("The operating system denied access to \"%1\".");
inline const QString kInvalidExe =
    QStringLiteral("File \"%1\" is invalid (non-Win32 .exe or error in .exe image).");
inline const QString kSharingViolation = QStringLiteral("Sharing violation accessing: \"%1\".");
inline const QString kNoAssociation = QStringLiteral("Windows doesn't know how to open: \"%1\".");
inline const QString kDdeError = QStringLiteral("DDE Error.");
inline const QString kUnknownFailure = QStringLiteral("Failure cause is unknown. Code: %1.");

inline const QString kConfirmShutdown = QStringLiteral("Are you sure you wish to Shutdown?");
inline const QString kSetPosSyntax =
    QStringLiteral("Syntax: \r\r\tExeName: @SETPOS@\r\tParameters: [#pixelsLeft],[#pixelsTop],[#width]");
inline const QString kInvalidInteger = QStringLiteral("'%1' is not a valid integer value");
inline const QString kSavePosFilename = QStringLiteral("@SETPOS@");
inline const QString kSavePosNotes =
    QStringLiteral("Move Vornadel to the x,y coordinates in the Parameters field, with width z");
// "@copy@" of a file that cannot be read: %1 the path, %2 the reason.
inline const QString kCopyFileFailed = QStringLiteral("File \"%1\" could not be loaded.\r\n%2");
// A "@multi@" chain that runs "@multi@" commands too deeply (usually itself):
// %1 the MagicWord, %2 the level limit.
inline const QString kMultiTooDeep = QStringLiteral(
    "The MagicWord %1 runs @multi@ commands nested more than %2 levels deep, "
    "probably calling itself. The remaining commands of the sequence were not run.");

// Debug lines: %1 the word or nothing, %2 the code.
inline const QString kTraceExecutionFailed = QStringLiteral("Execution of %1 failed: Result = %2");
inline const QString kTraceMagicWordFailed = QStringLiteral("MagicWord Execution has failed: Result = %1");
inline const QString kTraceSetupRequested = QStringLiteral("Vornadel > Setup requested at %1");

}  // namespace EngineStrings
