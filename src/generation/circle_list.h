// The circles of the current sample, in the order in which they were placed.
//
// A hand-made singly linked list: no operation keeps a pointer into it once it
// has returned, so a list emptied between two operations (the window's close
// handler may do that while a run yields) is simply an empty list to the next
// one. The list itself keeps its tail and count, so that appending to a list
// of thousands costs no walk.
#pragma once

#include <cstddef>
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

  // The circles in placement order, for range-for and the writers.
  class TIterator {
   public:
    using value_type = TCircle;
    using difference_type = std::ptrdiff_t;
    TIterator() = default;
    explicit TIterator(const TCircle* at) : At_(at) {}
    const TCircle& operator*() const { return *At_; }
    const TCircle* operator->() const { return At_; }
    TIterator& operator++() {
      At_ = At_->Next;
      return *this;
    }
    TIterator operator++(int) {
      TIterator was = *this;
      At_ = At_->Next;
      return was;
    }
    bool operator==(const TIterator& o) const { return At_ == o.At_; }
    bool operator!=(const TIterator& o) const { return At_ != o.At_; }

   private:
    const TCircle* At_ = nullptr;
  };
  TIterator begin() const { return TIterator(Head_); }
  TIterator end() const { return TIterator(); }

  const TCircle* Head() const { return Head_; }
  const TCircle* Tail() const { return Tail_; }
  bool Empty() const { return Head_ == nullptr; }
  std::size_t Count() const { return Count_; }
  // Changes whenever circles may have gone: no two lists, nor one list
  // before and after ClearCircles, share a stamp, so equal stamps and a
  // count no smaller mean the circles seen then are still the first ones.
  std::uint64_t Stamp() const { return Stamp_; }

  // Appends a circle of radius r at (cos(angle) * distance, sin(angle) * distance)
  // with the low 8 bits of the ordinal. On an empty list the circle goes to the
  // origin with Num 1 and ordinal, angle and distance are ignored.
  void AddCircle(int ordinal, double angle, double distance, double r);
  // Appends a circle of radius r centred at (x, y) exactly; on an empty list
  // it too goes to the origin with Num 1.
  void AddCircleAt(int ordinal, double x, double y, double r);
  void ClearCircles();

 private:
  static std::uint64_t NewStamp();

  // Invariant: Tail_ is the last circle (null when empty), Count_ the number
  // of circles; Stamp_ was taken afresh at construction and at each clearing.
  TCircle* Head_ = nullptr;
  TCircle* Tail_ = nullptr;
  std::size_t Count_ = 0;
  std::uint64_t Stamp_ = NewStamp();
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
