#pragma once

#include <QProcessEnvironment>
#include <QString>

// %NAME% references expanded the way Windows expands them
// (ExpandEnvironmentStrings):
//   - at a "%", the name runs to the next "%"; a set variable (exact name
//     first, then ignoring letter case) is substituted, an unset one is copied
//     as written, percent signs included;
//   - either way the scan continues after the closing "%", so "%NOPE%HOME%"
//     stays unchanged;
//   - a "%" without a partner is literal, and substituted values are not
//     expanded again.
// No length limit is applied. Pure; any thread.
namespace EnvironmentExpansion {

QString expand(const QString &text, const QProcessEnvironment &environment);
// Against the process environment.
QString expand(const QString &text);

}  // namespace EnvironmentExpansion
