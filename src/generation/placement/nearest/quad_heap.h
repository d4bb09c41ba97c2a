// A heap of four children a node, on a vector: half as deep as a binary
// heap, so that a push or a pop on a queue too large for the caches waits
// on half as many rows. `first(a, b)` says that a leaves before b; the
// front of the vector leaves next.
#pragma once

#include <cstddef>
#include <vector>

namespace samplegen::nearest {

inline constexpr std::size_t HeapArity = 4;

// Moves h[i] down until none of its children leaves before it.
template <typename T, typename TFirst>
void SiftDown(std::vector<T>& h, std::size_t i, TFirst first) {
  const std::size_t n = h.size();
  const T item = h[i];
  for (;;) {
    const std::size_t child = HeapArity * i + 1;
    if (child >= n) break;
    std::size_t next = child;
    const std::size_t end = child + HeapArity < n ? child + HeapArity : n;
    for (std::size_t c = child + 1; c < end; ++c) {
      if (first(h[c], h[next])) next = c;
    }
    if (!first(h[next], item)) break;
    h[i] = h[next];
    i = next;
  }
  h[i] = item;
}

template <typename T, typename TFirst>
void HeapMake(std::vector<T>& h, TFirst first) {
  if (h.size() < 2) return;
  // From the last node with children back to the root.
  for (std::size_t i = (h.size() - 2) / HeapArity + 1; i-- > 0;) SiftDown(h, i, first);
}

template <typename T, typename TFirst>
void HeapPush(std::vector<T>& h, const T& item, TFirst first) {
  std::size_t i = h.size();
  h.push_back(item);
  while (i > 0) {
    const std::size_t parent = (i - 1) / HeapArity;
    if (!first(item, h[parent])) break;
    h[i] = h[parent];
    i = parent;
  }
  h[i] = item;
}

// Takes out the front.
template <typename T, typename TFirst>
T HeapPop(std::vector<T>& h, TFirst first) {
  const T top = h.front();
  h.front() = h.back();
  h.pop_back();
  if (!h.empty()) SiftDown(h, 0, first);
  return top;
}

}  // namespace samplegen::nearest
