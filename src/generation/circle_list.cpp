/*
 * Keeps placed circles in a linked list and tests candidates against them; AddCircle works out a
 * centre and leaves the linking to AddCircleAt.
 */
#include "generation/circle_list.h"

#include <atomic>
#include <cmath>

#include "generation/portable_math.h"

namespace samplegen {

void TCircleList::AddCircle(int ordinal, double angle, double distance, double r) {
  if (Head_ == nullptr) {
    AddCircleAt(ordinal, 0.0, 0.0, r);
    return;
  }
  const portable::TSinCos u = portable::SinCos(angle);
  const TPoint p = PointAlong(u.Cos, u.Sin, distance);
  AddCircleAt(ordinal, p.X, p.Y, r);
}

void TCircleList::AddCircleAt(int ordinal, double x, double y, double r) {
  auto* c = new TCircle;
  c->R = r;
  ++Count_;
  if (Head_ == nullptr) {
    c->Num = 1;
    Head_ = Tail_ = c;
    return;
  }
  c->X = x;
  c->Y = y;
  // Ordinals wrap: 300 is stored as 44.
  c->Num = static_cast<std::uint8_t>(ordinal & 0xFF);
  Tail_->Next = c;
  Tail_ = c;
}

void TCircleList::ClearCircles() {
  while (Head_ != nullptr) {
    TCircle* next = Head_->Next;
    delete Head_;
    Head_ = next;
  }
  Tail_ = nullptr;
  Count_ = 0;
  Stamp_ = NewStamp();
}

std::uint64_t TCircleList::NewStamp() {
  // Lists are made and cleared on several threads at once.
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough: the stamps need only be distinct, and no other data is published
  // through them.
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool Overlaps(const TCircleList& list, double x, double y, double r) {
  for (const TCircle* c = list.Head(); c != nullptr; c = c->Next) {
    const double dx = c->X - x;
    const double dy = c->Y - y;
    // Radii 2 and 1 with centres 3 apart give 3 > 3, false, so touching passes. A negative sum of
    // radii never overlaps, as the distance is at least 0.
    if (c->R + r > std::sqrt(dx * dx + dy * dy)) return true;
  }
  return false;
}

}  // namespace samplegen
