/*
 * Replaces %NAME% references in a string with environment values. expand scans for pairs of
 * percent signs, lets lookUp resolve the name between them, and copies an unknown reference as
 * written. The one-argument form passes the process environment.
 */
#include "text/EnvironmentExpansion.h"

#include <optional>

namespace EnvironmentExpansion {

namespace {

std::optional<QString> lookUp(const QString &name, const QProcessEnvironment &environment)
{
    // "%%" has an empty name, is never looked up, and stays as written.
    if (name.isEmpty())
        return std::nullopt;
    if (environment.contains(name))
        return environment.value(name);
    // Windows names ignore letter case; Linux names do not, so an exact match
    // wins and the first case-insensitive one is the fallback.
    const QStringList names = environment.keys();
    // Each reference that is not an exact match scans every key.
    for (const QString &candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return environment.value(candidate);
    }
    return std::nullopt;
}

}  // namespace

QString expand(const QString &text, const QProcessEnvironment &environment)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('%'), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0) {
            result.append(QStringView(text).mid(pos));
            break;
        }
        result.append(QStringView(text).mid(pos, open - pos));
        const QString name = text.mid(open + 1, close - open - 1);
        const std::optional<QString> value = lookUp(name, environment);
        result.append(value ? *value : text.mid(open, close - open + 1));
        // The scan resumes past the closing "%", so it can never open another reference.
        pos = close + 1;
    }
    return result;
}

QString expand(const QString &text)
{
    return expand(text, QProcessEnvironment::systemEnvironment());
}

}  // namespace EnvironmentExpansion
