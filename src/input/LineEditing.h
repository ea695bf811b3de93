#pragma once

#include "input/CommandBoxText.h"

#include <QString>
#include <QStringList>

// The command box's own editing moves: word steps, word swap, the code
// toggle and the rules that turn clipboard content into one line. Pure
// functions; user-interface thread by use, but safe on any thread.
namespace LineEditing {

// Ctrl+Left, Ctrl+Backspace, Shift+Tab: the caret walks back to just after
// the previous "/", " " or "\"; the character just before the caret is always
// passed over. With selectToEnd everything from the caret on is selected.
// Nothing happens on an empty line.
void wordLeft(CommandBoxText &line, bool selectToEnd);

// Ctrl+Right, Ctrl+Shift+Right, Tab: moves to just after the next separator
// ("/", "\", and a space only from just before the last "/" and "\" on, so
// that spaces inside a path do not stop it); a run of equal separators counts
// as one. extend: the selection grows to there. Otherwise the caret goes
// there, and with selectToEnd the rest of the line is selected.
void wordRight(CommandBoxText &line, bool extend, bool selectToEnd);

// Ctrl+T: the last two words trade places; quoted runs (double or single
// quotes) are one word. Words are written back with single spaces, quoted
// with doubled inner quotes when they hold a space, a control character or a
// double quote. Fewer than two words: nothing happens. Caret to the end.
void swapWords(CommandBoxText &line);
QStringList splitWords(const QString &text);
QString joinWords(const QStringList &words);

// Alt+X: hexadecimal digits just before the caret (at most six, value above
// 32) become the character with that code; otherwise the character before
// the caret becomes its code in upper-case hexadecimal (four digits for the
// basic plane). Codes beyond U+10FFFF use only as many trailing digits as
// form a valid code. Nothing happens with the caret at 0.
void codeToggle(CommandBoxText &line);

// What Paste inserts for this clipboard content: the text, then each file as
// a double-quoted path followed by a space; trimmed; a web address
// ("http..." or "www.") loses every tab, space and carriage return, anything
// else gets spaces for carriage returns; line feeds are dropped.
QString pastedLine(const QString &clipboardText, const QStringList &files);

// Each path in double quotes followed by a space, in order (what the file
// picker and a clipboard file list insert).
QString quotedPaths(const QStringList &paths);

}  // namespace LineEditing
