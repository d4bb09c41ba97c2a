// The circles of the current sample, in the order in which they were placed.
//
// A hand-made singly linked list with a head link only: every operation walks
// it from the head and none keeps a pointer into it once it has returned, so a
// list emptied between two operations (the window's close handler may do that
// while a run yields) is simply an empty list to the next one.
#pragma once

#include <cstdint>

namespace samplegen {

struct TCircle {
  std::uint8_t Num = 0;  // ordinal; stored only
  double X = 0.0;        // centre, model units, y grows upwards
  double Y = 0.0;
  double R = 0.0;  // radius exactly as drawn; zero and negative kept
  TCircle* Next = nullptr;
};

class TCircleList {
 public:
  TCircleList() = default;
  TCircleList(const TCircleList&) = delete;
  TCircleList& operator=(const TCircleList&) = delete;
  ~TCircleList() { ClearCircles(); }

  const TCircle* Head() const { return Head_; }
  bool Empty() const { return Head_ == nullptr; }

  // Appends a circle of radius r at (cos(angle) * distance, sin(angle) * distance)
  // with the low 8 bits of the ordinal. On an empty list the circle goes to the
  // origin with Num 1 and ordinal, angle and distance are ignored.
  void AddCircle(int ordinal, double angle, double distance, double r);
  void ClearCircles();

 private:
  TCircle* Head_ = nullptr;
};

// True when the candidate circle overlaps a circle of the list. Touching is
// allowed: the test is R_i + r > |C_i - (x, y)|, evaluated in double.
bool Overlaps(const TCircleList& list, double x, double y, double r);

// The trial point at distance d along the angle, each coordinate rounded to a
// double. The march and the stored centre share it, so a stored centre is the
// very point that the march found free.
struct TPoint {
  double X;
  double Y;
};
inline TPoint PointAlong(double cosAngle, double sinAngle, double d) {
  return {cosAngle * d, sinAngle * d};
}

}  // namespace samplegen
