#pragma once

#include <QString>
#include <QStringList>

// Splitting a parameter string into program arguments the way Windows
// programs receive them (CommandLineToArgvW), so a line written for Windows
// means the same here and no shell ever parses what the user typed:
//   - blanks and tabs separate arguments;
//   - 2n backslashes before a quote give n backslashes, and the quote toggles
//     quoting; 2n+1 backslashes before a quote give n backslashes and a
//     literal quote; other backslashes are literal;
//   - in a run of quotes inside quotes, every third one (counting the one
//     that opened the quotes) is literal: "a""b" c gives a"b c.
// The text is all arguments after the program name. Pure; any thread.
namespace WindowsCommandLine {

QStringList splitArguments(const QString &params);

}  // namespace WindowsCommandLine
