/*
 * Steps a 24-bit state for Rnd, reseeding from a negative argument's Single bits, and scales the
 * state into [0, 1).
 */
#include "engine/VbRandom.h"

#include <cstring>

double VbRandom::next(double number)
{
    if (number < 0) {
        const float single = float(number);
        quint32 bits = 0;
        std::memcpy(&bits, &single, sizeof bits);
        m_state = (bits + (bits >> 24)) & StateMask;
    }
    if (number != 0)
        m_state = (m_state * 0x43FD43FDu + 0xC39EC3u) & StateMask;
    return double(float(m_state) / float(StateMask + 1));
}
