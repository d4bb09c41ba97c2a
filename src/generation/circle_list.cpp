#include "generation/circle_list.h"

#include <cmath>

namespace samplegen {

void TCircleList::AddCircle(int ordinal, double angle, double distance, double r) {
  auto* c = new TCircle;
  c->R = r;
  if (Head_ == nullptr) {
    c->Num = 1;
    Head_ = c;
    return;
  }
  const TPoint p = PointAlong(std::cos(angle), std::sin(angle), distance);
  c->X = p.X;
  c->Y = p.Y;
  c->Num = static_cast<std::uint8_t>(ordinal & 0xFF);
  TCircle* last = Head_;
  while (last->Next != nullptr) last = last->Next;
  last->Next = c;
}

void TCircleList::ClearCircles() {
  while (Head_ != nullptr) {
    TCircle* next = Head_->Next;
    delete Head_;
    Head_ = next;
  }
}

bool Overlaps(const TCircleList& list, double x, double y, double r) {
  for (const TCircle* c = list.Head(); c != nullptr; c = c->Next) {
    const double dx = c->X - x;
    const double dy = c->Y - y;
    if (c->R + r > std::sqrt(dx * dx + dy * dy)) return true;
  }
  return false;
}

}  // namespace samplegen
