// Entries set aside by a radius they wait on, on Count shelves, each a heap
// (quad_heap.h) in the order `TFirst`, least Key first, with a tree of
// winners over the shelves' fronts: the first front over any run of shelves is found, and
// kept when a shelf changes, in log2(Count) steps, however many shelves
// hold entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/placement/nearest/quad_heap.h"

namespace samplegen::nearest {

template <typename T, typename TFirst, std::size_t Count>
class TShelves {
  static_assert(Count >= 2 && (Count & (Count - 1)) == 0, "the tree is complete");
  static_assert(Count < 0xFFFF, "a shelf's number fits a node");

 public:
  static constexpr std::size_t None = Count;

  TShelves() { Clear(); }

  void Clear() {
    for (std::vector<T>& shelf : Shelf_) shelf.clear();
    Winner_.fill(None);
    FrontKey_.fill(0.0);
    Held_ = 0;
    Asked_ = {};
  }
  const T& Front(std::size_t shelf) const { return Shelf_[shelf].front(); }
  void Push(std::size_t shelf, const T& item) {
    HeapPush(Shelf_[shelf], item, TFirst{});
    ++Held_;
    Replay(shelf);
  }
  void Pop(std::size_t shelf) {
    HeapPop(Shelf_[shelf], TFirst{});
    --Held_;
    Replay(shelf);
  }
  // The shelf in [lo, hi) whose front leaves first; None when all are
  // empty. The last answer is kept until a shelf changes, as a search pops
  // mostly from elsewhere between two questions.
  std::size_t First(std::size_t lo, std::size_t hi) const {
    if (Held_ == 0) return None;
    if (Asked_.Valid && Asked_.Lo == lo && Asked_.Hi == hi) return Asked_.Answer;
    std::size_t best = None;
    for (std::size_t l = lo + Count, h = hi + Count; l < h; l >>= 1, h >>= 1) {
      if (l & 1) best = Better(best, Winner_[l++]);
      if (h & 1) best = Better(best, Winner_[--h]);
    }
    Asked_ = {true, lo, hi, best};
    return best;
  }

 private:
  std::size_t Better(std::size_t a, std::size_t b) const {
    if (a == None) return b;
    if (b == None) return a;
    return FrontKey_[b] < FrontKey_[a] ? b : a;
  }
  // The winners on the way from shelf's leaf to the root, played again.
  void Replay(std::size_t shelf) {
    Asked_.Valid = false;
    std::size_t node = shelf + Count;
    const bool empty = Shelf_[shelf].empty();
    Winner_[node] = static_cast<std::uint16_t>(empty ? None : shelf);
    if (!empty) FrontKey_[shelf] = Shelf_[shelf].front().Key;
    for (node >>= 1; node > 0; node >>= 1) {
      Winner_[node] = static_cast<std::uint16_t>(Better(Winner_[2 * node], Winner_[2 * node + 1]));
    }
  }

  std::array<std::vector<T>, Count> Shelf_;
  // Invariant: Winner_[Count + b] is b when shelf b holds an entry, else
  // None, and FrontKey_[b] is then its front's Key; every node below Count
  // holds the better of its two children's; Held_ counts the entries; a
  // valid Asked_ is First's answer for its run as the shelves stand.
  std::array<std::uint16_t, 2 * Count> Winner_;
  std::array<double, Count> FrontKey_;
  std::size_t Held_ = 0;
  struct TAsked {
    bool Valid = false;
    std::size_t Lo = 0, Hi = 0, Answer = None;
  };
  mutable TAsked Asked_;
};

}  // namespace samplegen::nearest
