// The Mersenne twister's jump ahead. Its transition T is linear over GF(2)
// on the 19937 bits that decide the future (the top bit of the oldest word
// and the 623 words after it), with the characteristic polynomial p of
// degree 19937. By Cayley-Hamilton, T^E = g(T) for g = x^E mod p, so the
// window E draws on is g(T) applied to today's window: the sum of T^i of
// the window over the terms x^i of g, evaluated by Horner's rule. x^E mod p
// costs one squaring per bit of E; the evaluation, 19937 steps of T.
//
// Claims the code rests on:
//  1. The lower 31 bits of the oldest word never reach a later word (the
//     recurrence reads only its top bit), so T sends them to 0 and p(T) of
//     any window lies among them. g(T) and T^E then differ there alone:
//     x^E = q p + g gives T^E - g(T) = q(T) p(T), and q(T) keeps those
//     bits among themselves.
//  2. A window whose every word has been given out (the engine's Next_ at
//     624) never gives out those bits again: the next word is made from the
//     window, and the oldest word leaves it. So jumping such a window is
//     exact for every draw that follows.
#pragma once

#include <array>
#include <cstdint>

#include "generation/random_stream.h"

namespace samplegen::jump {

inline constexpr std::size_t Degree = 19937;
inline constexpr std::size_t Words = (Degree + 63) / 64;

// A polynomial over GF(2) of degree below Degree: bit i of word i / 64
// is the coefficient of x^(i mod 64 + 64 (i / 64)).
using TPolynomial = std::array<std::uint64_t, Words>;

// The exponents of p below its leading term x^19937, in increasing order.
// p is the minimal polynomial of any output bit's sequence (Berlekamp-Massey
// over 2 * 19937 draws gives it; the tests do so), which for this generator
// is its characteristic polynomial.
extern const std::array<std::uint16_t, 134> CharacteristicTerms;

// x^count mod p.
TPolynomial PowerOfX(TDrawCount count);

// The window of 624 words, oldest first, as T applied `count` times leaves
// it, but for the bits of claim 1.
std::array<std::uint32_t, TMersenneTwister::N> Advanced(
    const std::array<std::uint32_t, TMersenneTwister::N>& window, TDrawCount count);

}  // namespace samplegen::jump
