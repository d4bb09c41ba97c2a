// Every margin of the placement's argument (fast_placer.cpp), in one place,
// with the relations between them that the argument rests on. K bounds every
// magnitude a march meets; Delta = MarginFactor K^2 is the margin.
#pragma once

namespace samplegen {

// The margin: Delta = MarginFactor K^2.
inline constexpr double MarginFactor = 1e-9;

// How far rounding can move a computed squared distance, over K^2, and how
// far computing q, p and the crossings' square roots can move F; both "more
// than two orders of magnitude inside Delta / 2".
inline constexpr double RoundingBound = 1e-13;
inline constexpr double ProjectionBound = 1e-12;
static_assert(100 * RoundingBound < MarginFactor / 2);
static_assert(100 * ProjectionBound < MarginFactor / 2);

// Trial points with F between rho^2 - Delta and rho^2 + Delta are tested
// exactly: from rho^2 - Delta that is a band of ExactBand Delta.
inline constexpr double ExactBand = 2.0;

// The rotated direction is taken afresh every Reseed directions; each
// rotation is off by less than RotationError rad, so it stays within
// DirectionError of the exact direction, which moves a point by at most
// DirectionError K: inside the grid's ReachPad K.
inline constexpr int Reseed = 64;
inline constexpr double RotationError = 1e-15;
inline constexpr double DirectionError = 1e-12;
// A grid reach is padded by ReachPad times itself and K, for the rotated
// direction's error.
inline constexpr double ReachPad = 1e-9;
static_assert(Reseed * RotationError < DirectionError);
static_assert(DirectionError < ReachPad);

// A stretch (stretch_bound.h) is taken StretchShort rad short: far above the
// rounding of its sines, cosines and arc tangent (a few 1e-16 rad), of the
// sweep's h - h0 (an ulp of 8), and the rotated direction's DirectionError. The rounding of kappa
// moves the squared distance it stands for by a few ulps of K^2, far inside the Delta / 2 that rho
// |rho| - Delta keeps from the exact test's threshold.
inline constexpr double StretchShort = 1e-11;
static_assert(DirectionError < StretchShort);

// The coverage certificate (coverage.h, claim [8] of fast_placer.cpp). A
// circle certifies a cell for a radius above G - R + CoverMargin (G + |R| +
// top level + 1): far above the few ulps by which G, the exact test's
// distance and R + r are rounded. A cell's farthest point is padded by
// CoverPad of its outer radius, for its computed corners (on a unit vector
// turned cell by cell and taken afresh every CoverReseed cells, off by well
// under 1e-13), and a certified distance is taken
// CoverPad of itself short, for the trial point's distance from the origin,
// which exceeds the trial distance by at most 2^-51 of it. A trial point's
// angle lies within 1e-15 of its direction's; its sectors are taken for
// every angle within CoverAngle of it.
inline constexpr double CoverMargin = 1e-9;
inline constexpr double CoverPad = 1e-12;
inline constexpr double CoverAngle = 1e-9;
inline constexpr int CoverReseed = 64;
static_assert(CoverPad > 0x1p-48 && CoverMargin > 0x1p-40 && CoverAngle > 0x1p-40);

}  // namespace samplegen
