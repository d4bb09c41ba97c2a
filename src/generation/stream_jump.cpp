#include "generation/stream_jump.h"

#include <algorithm>

namespace samplegen::jump {

const std::array<std::uint16_t, 134> CharacteristicTerms = {
    0,     1189,  1416,  1585,  1643,  1870,  2493,  2773,  3000,  3227,  3454,  3681,  3908,
    4135,  4362,  4753,  5661,  6337,  6569,  7129,  7477,  7525,  7583,  7752,  7979,  8206,
    9505,  9901,  9969,  10128, 10693, 10761, 10920, 11089, 11147, 11157, 11215, 11321, 11374,
    11384, 11485, 11611, 11712, 11717, 11838, 11881, 11944, 11997, 12277, 12335, 12393, 12504,
    12509, 12620, 12673, 12731, 12736, 12789, 12905, 12958, 12963, 13137, 13185, 13190, 13243,
    13301, 13412, 13528, 13533, 13639, 13697, 13760, 13813, 13866, 14093, 14151, 14209, 14320,
    14325, 14436, 14547, 14552, 14605, 14721, 14774, 14779, 14953, 15001, 15006, 15059, 15117,
    15228, 15344, 15349, 15455, 15513, 15576, 15629, 15682, 15909, 15967, 16025, 16136, 16141,
    16252, 16363, 16368, 16421, 16537, 16590, 16595, 16817, 16822, 16875, 16933, 17044, 17160,
    17271, 17329, 17445, 17498, 17725, 17783, 17841, 17952, 18068, 18179, 18237, 18406, 18633,
    18691, 18860, 19087, 19314};

namespace {

// The reduction below clears 64 bits of a product at a time, from the top:
// each term x^e of p under its lead sends those bits to e - Degree below
// where they were, and the highest, 19314, is 623 below the lead, so what a
// chunk writes lies wholly under it.
constexpr std::size_t Chunk = 64;
static_assert(Degree - 19314 >= Chunk, "a reduced chunk must not write into itself");

// A square has twice the words, and one more so that a 64-bit read or
// write at any bit stays inside.
using TWide = std::array<std::uint64_t, 2 * Words + 1>;

std::uint64_t BitsAt(const TWide& a, std::size_t bit) {
  const std::size_t w = bit / 64, o = bit % 64;
  return o == 0 ? a[w] : (a[w] >> o) | (a[w + 1] << (64 - o));
}

void XorAt(TWide& a, std::size_t bit, std::uint64_t v) {
  const std::size_t w = bit / 64, o = bit % 64;
  a[w] ^= v << o;
  if (o != 0) a[w + 1] ^= v >> (64 - o);
}

// The 32 bits of v at the even places of a 64-bit word: squaring over
// GF(2) sends x^i to x^(2i).
std::uint64_t Spread(std::uint64_t v) {
  v = (v | (v << 16)) & 0x0000ffff0000ffffull;
  v = (v | (v << 8)) & 0x00ff00ff00ff00ffull;
  v = (v | (v << 4)) & 0x0f0f0f0f0f0f0f0full;
  v = (v | (v << 2)) & 0x3333333333333333ull;
  return (v | (v << 1)) & 0x5555555555555555ull;
}

// a mod p, for a of degree below 2 Degree.
TPolynomial Reduced(TWide& a) {
  for (std::size_t k = Words; k-- > 0;) {
    const std::size_t at = Degree + k * Chunk;
    const std::uint64_t v = BitsAt(a, at);
    if (v == 0) continue;
    XorAt(a, at, v);  // x^Degree is the sum of the terms below it
    for (const std::uint16_t e : CharacteristicTerms) XorAt(a, at - Degree + e, v);
  }
  TPolynomial r;
  std::copy_n(a.begin(), Words, r.begin());
  return r;
}

TPolynomial Squared(const TPolynomial& g) {
  TWide a{};
  for (std::size_t i = 0; i < Words; ++i) {
    a[2 * i] = Spread(g[i] & 0xffffffffu);
    a[2 * i + 1] = Spread(g[i] >> 32);
  }
  return Reduced(a);
}

void TimesX(TPolynomial& g) {
  for (std::size_t i = Words; i-- > 1;) g[i] = (g[i] << 1) | (g[i - 1] >> 63);
  g[0] <<= 1;
  constexpr std::size_t LeadWord = Degree / 64, LeadBit = Degree % 64;
  if ((g[LeadWord] >> LeadBit & 1u) == 0) return;
  g[LeadWord] ^= std::uint64_t{1} << LeadBit;
  for (const std::uint16_t e : CharacteristicTerms) g[e / 64] ^= std::uint64_t{1} << (e % 64);
}

bool Bit(const TDrawCount& c, int i) {
  return ((i >= 64 ? c.High >> (i - 64) : c.Low >> i) & 1u) != 0;
}

}  // namespace

TPolynomial PowerOfX(TDrawCount count) {
  TPolynomial g{};
  g[0] = 1;
  int top = 127;
  while (top >= 0 && !Bit(count, top)) --top;
  for (int i = top; i >= 0; --i) {
    g = Squared(g);
    if (Bit(count, i)) TimesX(g);
  }
  return g;
}

std::array<std::uint32_t, TMersenneTwister::N> Advanced(
    const std::array<std::uint32_t, TMersenneTwister::N>& window, TDrawCount count) {
  constexpr std::size_t N = TMersenneTwister::N, M = TMersenneTwister::M;
  const TPolynomial g = PowerOfX(count);
  // Horner's rule: acc := T(acc) + g_i window, from the highest term down.
  // acc is a ring: its oldest word sits at `oldest`, and one step of T
  // writes the next word over it.
  std::array<std::uint32_t, N> acc{};
  std::size_t oldest = 0;
  std::size_t i = Degree;
  while (i-- > 0 && (g[i / 64] >> (i % 64) & 1u) == 0) {
  }
  for (++i; i-- > 0;) {
    const std::size_t second = oldest + 1 == N ? 0 : oldest + 1;
    const std::size_t middle = oldest + M < N ? oldest + M : oldest + M - N;
    acc[oldest] = TMersenneTwister::NextWord(acc[oldest], acc[second], acc[middle]);
    oldest = second;
    if ((g[i / 64] >> (i % 64) & 1u) == 0) continue;
    // Word k of the window (oldest first) meets word k of the ring.
    const std::size_t run = N - oldest;
    for (std::size_t k = 0; k < run; ++k) acc[oldest + k] ^= window[k];
    for (std::size_t k = run; k < N; ++k) acc[k - run] ^= window[k];
  }
  std::array<std::uint32_t, N> out;
  for (std::size_t k = 0; k < N; ++k) out[k] = acc[(oldest + k) % N];
  return out;
}

}  // namespace samplegen::jump
