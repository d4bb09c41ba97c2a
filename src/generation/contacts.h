// Which circles of a sample touch: the pairs whose gap |C_i - C_j| - R_i -
// R_j is at most ContactShare of the sample's size, the largest |X| + |Y| +
// |R| of its circles. The continuous placement puts each circle within
// 2^-40 of that size of the circles it touches, so its contacts are all
// found, far inside this tolerance; circles that do not touch are farther
// apart than it but by the rarest chance.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace samplegen {

inline constexpr double ContactShare = 0x1p-30;  // 9.3e-10

// Circles i < j, counted from 0, in order of i, then j.
struct TContactPair {
  std::uint32_t First;
  std::uint32_t Second;
  bool operator==(const TContactPair&) const = default;
};

// The contacts of `count` circles, circles[k].X, .Y and .R.
template <typename TCircles>
std::vector<TContactPair> FindContacts(const TCircles& circles, std::size_t count) {
  std::vector<TContactPair> out;
  if (count < 2) return out;
  double size = 0.0, largest = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const auto& c = circles[k];
    size = std::max(size, std::fabs(c.X) + std::fabs(c.Y) + std::fabs(c.R));
    largest = std::max(largest, c.R);
  }
  const double tolerance = ContactShare * size;
  // Cells no narrower than the farthest two touching centres can be apart,
  // so that each pair lies in neighbouring cells; and not so narrow that a
  // cell's number overflows.
  const double cell = std::max({2.0 * largest + tolerance, 0x1p-40 * size, 1e-300});
  auto key = [](std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(y & 0xFFFFFFFF);
  };
  auto cellOf = [cell](double v) { return static_cast<std::int64_t>(std::floor(v / cell)); };
  // The circles by cell, sorted: a type of our own, so that nothing of the
  // standard library's instantiated for it leaves a shared library.
  struct TFiled {
    std::uint64_t Key;
    std::uint32_t Index;
  };
  std::vector<TFiled> filed;
  filed.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    filed.push_back(
        {key(cellOf(circles[k].X), cellOf(circles[k].Y)), static_cast<std::uint32_t>(k)});
  }
  auto byKey = [](const TFiled& a, const TFiled& b) {
    return a.Key != b.Key ? a.Key < b.Key : a.Index < b.Index;
  };
  std::sort(filed.begin(), filed.end(), byKey);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& a = circles[i];
    const std::int64_t cx = cellOf(a.X), cy = cellOf(a.Y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const std::uint64_t k = key(cx + dx, cy + dy);
        auto at = std::lower_bound(filed.begin(), filed.end(), TFiled{k, 0}, byKey);
        for (; at != filed.end() && at->Key == k; ++at) {
          const std::uint32_t j = at->Index;
          if (j <= i) continue;
          const auto& b = circles[j];
          const double gap =
              std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y)) - a.R - b.R;
          if (gap <= tolerance) out.push_back({static_cast<std::uint32_t>(i), j});
        }
      }
    }
  }
  std::sort(out.begin(), out.end(), [](const TContactPair& p, const TContactPair& q) {
    return p.First != q.First ? p.First < q.First : p.Second < q.Second;
  });
  return out;
}

}  // namespace samplegen
