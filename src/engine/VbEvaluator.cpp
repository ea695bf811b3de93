/*
 * Executes a compiled program's flat instruction list against one value stack. Push copies a
 * constant. Unary replaces the top value. Binary pops the right operand and overwrites the left
 * with the result. Call pops its arguments and pushes the result. CallUnknown throws 13 with the
 * stored name.
 */
#include "engine/VbEvaluator.h"

#include "engine/VbError.h"
#include "engine/VbOperators.h"

namespace VbEvaluator {
namespace {

VbValue call(const VbFunction &function, const QList<VbValue> &arguments, VbCallContext &context)
{
    // Checked before the body runs, so a body may read arguments up to minArguments-1 without
    // checking.
    if (arguments.size() < function.minArguments || arguments.size() > function.maxArguments)
        throw VbError::wrongArgumentCount(QString::fromLatin1(function.name));
    return function.body(arguments, context);
}

QList<VbValue> takeArguments(QList<VbValue> &stack, int count)
{
    // Takes the top count values in source order: for a stack [a, b, c] and count 2, it returns
    // [b, c] and leaves [a].
    QList<VbValue> arguments = stack.sliced(stack.size() - count);
    stack.resize(stack.size() - count);
    return arguments;
}

}  // namespace

VbValue run(const VbProgram &program, VbCallContext &context)
{
    QList<VbValue> stack;
    for (const VbInstruction &instruction : program.code) {
        switch (instruction.kind) {
        case VbInstruction::Kind::Push:
            stack.append(program.constants[instruction.index]);
            break;
        case VbInstruction::Kind::Unary:
            stack.last() = VbOperators::unary(VbOperators::Unary(instruction.op), stack.last(),
                                              context.decimalSeparator);
            break;
        case VbInstruction::Kind::Binary: {
            const VbValue right = stack.takeLast();
            // The literal flags the parser recorded travel to the operators alongside the values.
            const VbOperators::Operands operands{stack.last(), right, instruction.leftIsLiteral,
                                                 instruction.rightIsLiteral};
            stack.last() = VbOperators::binary(VbOperators::Binary(instruction.op), operands,
                                               context.decimalSeparator);
            break;
        }
        case VbInstruction::Kind::Call: {
            const QList<VbValue> arguments = takeArguments(stack, instruction.argumentCount);
            stack.append(call(*program.functions[instruction.index], arguments, context));
            break;
        }
        case VbInstruction::Kind::CallUnknown:
            throw VbError::typeMismatch(program.unknownNames[instruction.index]);
        }
    }
    // A blank source compiles to no code, so the result is Empty.
    return stack.isEmpty() ? VbValue() : stack.last();
}

}  // namespace VbEvaluator
