/*
 * Builds the table of named constants once and answers case-insensitive lookups with a copy of the
 * stored value, or nothing.
 */
#include "engine/VbConstants.h"

#include <QHash>

namespace VbConstants {
namespace {

QHash<QString, VbValue> buildTable()
{
    // Latin-1 literals become String values. The NUL character is built from QChar(0) separately,
    // because a C string literal would stop before it.
    const auto text = [](const char *value) { return VbValue::fromString(QString::fromLatin1(value)); };
    return {
        {QStringLiteral("true"), VbValue::fromBool(true)},
        {QStringLiteral("false"), VbValue::fromBool(false)},
        {QStringLiteral("empty"), VbValue()},
        {QStringLiteral("null"), VbValue::null()},
        {QStringLiteral("nothing"), VbValue::nothing()},
        {QStringLiteral("vbcr"), text("\r")},
        {QStringLiteral("vblf"), text("\n")},
        {QStringLiteral("vbcrlf"), text("\r\n")},
        {QStringLiteral("vbnewline"), text("\r\n")},
        {QStringLiteral("vbtab"), text("\t")},
        {QStringLiteral("vbformfeed"), text("\f")},
        {QStringLiteral("vbverticaltab"), text("\v")},
        {QStringLiteral("vbnullchar"), VbValue::fromString(QString(QChar(0)))},
        {QStringLiteral("vbnullstring"), VbValue::fromString(QString())},
        {QStringLiteral("vbtrue"), VbValue::fromInteger(-1)},
        {QStringLiteral("vbfalse"), VbValue::fromInteger(0)},
        {QStringLiteral("vbusedefault"), VbValue::fromInteger(-2)},
        {QStringLiteral("vbbinarycompare"), VbValue::fromInteger(0)},
        {QStringLiteral("vbtextcompare"), VbValue::fromInteger(1)},
    };
}

}  // namespace

std::optional<VbValue> find(QStringView name)
{
    // Built on the first call. C++ makes this initialisation of a local static thread-safe.
    static const QHash<QString, VbValue> table = buildTable();
    // Every key is lowercase, so the name is lowered first: "vbCrLf" finds "vbcrlf".
    const auto found = table.constFind(name.toString().toLower());
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

}  // namespace VbConstants
