#pragma once

#include <QtGlobal>

// The generator behind Rnd: the language's 24-bit linear congruential
// sequence, so Rnd(-1) and other negative seeds repeat the language's
// numbers. A new generator starts where the caller's seed puts it.
// Not thread-safe; one per evaluation.
class VbRandom {
public:
    explicit VbRandom(quint32 seed) : m_state(seed & StateMask) {}

    // Rnd(number): a negative number reseeds from its Single bit pattern and
    // then steps, zero repeats the last result, a positive number steps.
    double next(double number);

private:
    static constexpr quint32 StateMask = 0xFFFFFF;
    quint32 m_state;
};
