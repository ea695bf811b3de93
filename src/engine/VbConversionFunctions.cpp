// CBool CByte CCur CDbl CInt CLng CSng CStr, IsEmpty IsNull IsNumeric
// IsObject, TypeName VarType.
#include "engine/VbConvert.h"
#include "engine/VbFunctions.h"
#include "engine/VbNumberText.h"

namespace {

using Arguments = QList<VbValue>;

// Binds a conversion at compile time, so each table entry passes its single argument and the
// caller's decimal separator. arguments[0] exists because the evaluator checks the count before
// the body runs.
template <VbValue (*Conversion)(const VbValue &, QChar)>
VbValue conversion(const Arguments &arguments, VbCallContext &context)
{
    return Conversion(arguments[0], context.decimalSeparator);
}

// Wraps VbConvert's plain bool in a Boolean value; toTextValue does the same for text.
VbValue toBoolValue(const VbValue &value, QChar decimalSeparator)
{
    return VbValue::fromBool(VbConvert::toBool(value, decimalSeparator));
}

VbValue toTextValue(const VbValue &value, QChar decimalSeparator)
{
    return VbValue::fromString(VbConvert::toText(value, decimalSeparator));
}

VbValue isEmptyFunction(const Arguments &arguments, VbCallContext &)
{
    return VbValue::fromBool(arguments[0].isEmpty());
}

VbValue isNullFunction(const Arguments &arguments, VbCallContext &)
{
    return VbValue::fromBool(arguments[0].isNull());
}

VbValue isObjectFunction(const Arguments &arguments, VbCallContext &)
{
    return VbValue::fromBool(arguments[0].isObject());
}

VbValue isNumericFunction(const Arguments &arguments, VbCallContext &context)
{
    const VbValue &value = arguments[0];
    // Text counts as numeric only when it parses fully with the caller's decimal separator. Text
    // that overflows is not numeric, since its status is not Ok.
    if (value.isString())
        return VbValue::fromBool(VbNumberText::parse(value.text(), context.decimalSeparator).status
                                 == VbNumberText::Parsed::Status::Ok);
    // Empty counts as numeric. Any other non-text value counts only when isNumeric holds.
    return VbValue::fromBool(value.isEmpty() || value.isNumeric());
}

VbValue typeNameFunction(const Arguments &arguments, VbCallContext &)
{
    return VbValue::fromString(arguments[0].typeName());
}

VbValue varTypeFunction(const Arguments &arguments, VbCallContext &)
{
    return VbValue::fromInteger(arguments[0].varType());
}

}  // namespace

QList<VbFunction> VbFunctions::conversionFunctions()
{
    // Every entry takes exactly one argument, so the evaluator rejects any other count with error
    // 450 before a body runs.
    return {
        {"CBool", 1, 1, conversion<toBoolValue>},
        {"CByte", 1, 1, conversion<VbConvert::toByte>},
        {"CCur", 1, 1, conversion<VbConvert::toCurrency>},
        {"CDbl", 1, 1, conversion<VbConvert::toDoubleValue>},
        {"CInt", 1, 1, conversion<VbConvert::toInteger>},
        {"CLng", 1, 1, conversion<VbConvert::toLongValue>},
        {"CSng", 1, 1, conversion<VbConvert::toSingle>},
        {"CStr", 1, 1, conversion<toTextValue>},
        {"IsEmpty", 1, 1, isEmptyFunction},
        {"IsNull", 1, 1, isNullFunction},
        {"IsNumeric", 1, 1, isNumericFunction},
        {"IsObject", 1, 1, isObjectFunction},
        {"TypeName", 1, 1, typeNameFunction},
        {"VarType", 1, 1, varTypeFunction},
    };
}
