// For each circle, a list of circles that grows at its end, up to a bound,
// kept in blocks of a few items in one pool: a vector a circle would cost
// its header and, growing by doubling, half as much again of unused room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace samplegen::nearest {

class TNeighbours {
 public:
  void Clear() {
    Lists_.clear();
    Blocks_ = 0;  // the chunks are kept for the next lists
  }
  // A list for one more circle, empty.
  void AddList() { Lists_.push_back({}); }
  // Appends the item, unless the list already holds Room: it is then Full
  // for good, and its holder is left to look for itself.
  void Append(std::uint32_t list, std::uint32_t item) {
    TList& l = Lists_[list];
    if (l.Size >= Room) {
      l.Size = Room + 1;
      return;
    }
    const std::uint32_t at = l.Size % PerBlock;
    if (at == 0) {
      const std::uint32_t block = NewBlock();
      if (l.Size == 0) {
        l.First = block;
      } else {
        At(l.Last).Next = block;
      }
      l.Last = block;
    }
    At(l.Last).Item[at] = item;
    ++l.Size;
  }
  bool Full(std::uint32_t list) const { return Lists_[list].Size > Room; }
  // Calls visit(item) for the list's items in the order they came; stops
  // at, and returns, the first true visit returns.
  template <typename TVisit>
  bool Any(std::uint32_t list, TVisit&& visit) const {
    const TList& l = Lists_[list];
    std::uint32_t left = l.Size > Room ? Room : l.Size;
    for (std::uint32_t block = l.First; left > 0; block = At(block).Next) {
      const std::uint32_t n = left < PerBlock ? left : PerBlock;
      for (std::uint32_t k = 0; k < n; ++k) {
        if (visit(At(block).Item[k])) return true;
      }
      left -= n;
    }
    return false;
  }

 private:
  // A block is 64 bytes. A list of a circle among many small ones (those of
  // radius near zero gather around the origin, each near all the others)
  // would grow without end: Room bounds it.
  static constexpr std::uint32_t PerBlock = 15;
  static constexpr std::uint32_t Room = 4 * PerBlock;
  struct TBlock {
    std::uint32_t Item[PerBlock];
    std::uint32_t Next;
  };
  // Invariant: a list of Size <= Room items lies in ceil(Size / PerBlock)
  // blocks from First along Next, the last of them Last; Size is Room + 1
  // for a full one, whose items stay.
  struct TList {
    std::uint32_t First = 0;
    std::uint32_t Last = 0;
    std::uint32_t Size = 0;
  };
  std::vector<TList> Lists_;
  // Blocks by number, in chunks that never move: a pool grown by doubling
  // would hold the old and the new at once, half of it unused.
  static constexpr std::uint32_t ChunkBits = 10;
  TBlock& At(std::uint32_t block) {
    return Chunks_[block >> ChunkBits][block & ((1u << ChunkBits) - 1)];
  }
  const TBlock& At(std::uint32_t block) const {
    return Chunks_[block >> ChunkBits][block & ((1u << ChunkBits) - 1)];
  }
  std::uint32_t NewBlock() {
    if ((Blocks_ >> ChunkBits) == Chunks_.size()) {
      Chunks_.push_back(std::make_unique_for_overwrite<TBlock[]>(std::size_t{1} << ChunkBits));
    }
    return Blocks_++;
  }
  std::vector<std::unique_ptr<TBlock[]>> Chunks_;
  std::uint32_t Blocks_ = 0;  // in use, the first of them
};

}  // namespace samplegen::nearest
