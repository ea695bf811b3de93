#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The text rules of the command engine that need nothing but their
// arguments. Pure; any thread.
namespace CommandLineText {

// A line split into its first word and the rest.
struct Split {
    QString word;
    QString params;
    bool operator==(const Split &) const = default;
};

// Whether a text (already expanded by the caller as it sees fit) names an
// existing file or folder.
using PathProbe = std::function<bool(const QString &line)>;

// Removes leading and trailing blanks and control characters (everything up
// to U+0020).
QString TrimLine(const QString &line);

// A leading "-" or "?" is a switch character: when the line is that character
// alone or its second character is not a blank, a blank is inserted after
// it, so a MagicWord named "-" or "?" gets the rest as parameters. "/" is not
// a switch here: on this system it begins an absolute path.
QString SeparateLeadingSwitch(const QString &line);

// SplitCommandLine: a line that names an existing file or folder (the probe
// decides) is all word. Otherwise the word ends at the first blank and the
// parameters are everything after that blank. A word that starts with a
// double quote is unquoted: "a b" c gives the word a b and the parameters c;
// an unclosed quote takes the rest of the line. Quotes inside the parameters
// are passed on unchanged.
Split SplitCommandLine(const QString &line, const PathProbe &namesExistingPath);

// True when any non-empty entry of `urlExtensions` occurs in the line,
// letter case included (a plain substring test).
bool LooksLikeURL(const QString &line, const QStringList &urlExtensions);

// UTF-8 bytes, a blank as "+", bytes of 128 and above and * # % < > + & as
// "%" with two upper-case hexadecimal digits, everything else unchanged.
QString URLEncodeParam(const QString &text);

}  // namespace CommandLineText
