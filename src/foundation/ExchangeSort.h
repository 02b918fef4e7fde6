// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange sort's order in O(n log n).
//
// The exchange sort (for each position b, swap with every later entry that is
// smaller than the one now at b) sorts, and its order of equal keys is what
// machine files and distributed objects have always shown, so it must be kept
// to the element. Its scan is quadratic; this computes the same permutation
// without it. Why that works:
//
//  * Restricted to the entries with key <= v, the sort does exactly what it
//    would do to that subsequence alone, so the order of the entries with key v
//    follows from the subsequence where they are the largest ("V") and every
//    other entry is smaller ("L").
//  * In that subsequence a V moves only while it stands at the position being
//    settled: then it jumps to the first L after it. So, reading the
//    subsequence left to right and keeping R, the Vs met so far in their
//    current order: a V is appended to R, and every L met while R is not
//    empty turns R by one (its first goes last). R at the end is the order
//    of the key-v entries in the result.
//  * R is kept as a circle with a head index: appending is an insertion just
//    before the head, turning moves the head. The insertion indices are known
//    up front, so the final circle is built backwards with a tree of free
//    slots, and the numbers of smaller entries between Vs come from a tree of
//    counts over the positions of the keys already placed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

namespace exchange_sort_detail {

// Fenwick tree of counts over 0..n-1.
class TCountTree {
 public:
  explicit TCountTree(std::size_t n) : t_(n + 1, 0) {}
  void Fill() {  // every slot counts 1, in O(n)
    for (std::size_t i = 1; i < t_.size(); ++i) t_[i] = i & (~i + 1);
  }
  void Add(std::size_t i, std::ptrdiff_t d) {
    for (++i; i < t_.size(); i += i & (~i + 1)) t_[i] += d;
  }
  // Sum over [0, i).
  std::size_t Prefix(std::size_t i) const {
    std::ptrdiff_t s = 0;
    for (; i > 0; i -= i & (~i + 1)) s += t_[i];
    return std::size_t(s);
  }
  // The slot holding the k-th (from 0) counted entry.
  std::size_t Nth(std::size_t k) const {
    std::size_t pos = 0, step = 1;
    while (step * 2 < t_.size()) step *= 2;
    std::ptrdiff_t rest = std::ptrdiff_t(k);
    for (; step > 0; step /= 2) {
      if (pos + step < t_.size() && t_[pos + step] <= rest) {
        pos += step;
        rest -= t_[pos];
      }
    }
    return pos;
  }

 private:
  std::vector<std::ptrdiff_t> t_;
};

}  // namespace exchange_sort_detail

// order[i] is the index into `keys` of the entry that the exchange sort puts at
// position i. `less` must be a strict weak order over the keys.
template <class Key, class Less = std::less<>>
std::vector<std::size_t> ExchangeSortOrder(const std::vector<Key>& keys, Less less = {}) {
  const std::size_t n = keys.size();
  std::vector<std::size_t> byKey(n);
  std::iota(byKey.begin(), byKey.end(), std::size_t(0));
  // Stable: each run of equal keys lists its entries by position.
  std::stable_sort(byKey.begin(), byKey.end(),
                   [&](std::size_t a, std::size_t b) { return less(keys[a], keys[b]); });

  std::vector<std::size_t> order;
  order.reserve(n);
  exchange_sort_detail::TCountTree smaller(n);  // positions of the keys placed so far
  std::vector<std::size_t> insertAt, circle;
  for (std::size_t s = 0; s < n;) {
    std::size_t e = s + 1;
    while (e < n && !less(keys[byKey[s]], keys[byKey[e]])) ++e;
    const std::size_t c = e - s;
    const std::size_t* pos = byKey.data() + s;

    // Insertion index of each V into the circle, and the head at the end.
    insertAt.resize(c);
    std::size_t head = 0;
    for (std::size_t k = 0; k < c; ++k) {
      insertAt[k] = head;
      if (k > 0) ++head;  // the old head moved up behind the new entry
      const std::size_t next = k + 1 < c ? pos[k + 1] : n;
      const std::size_t turns = smaller.Prefix(next) - smaller.Prefix(pos[k] + 1);
      head = (head + turns) % (k + 1);
    }
    // Later insertions first: each takes the free slot its index names.
    circle.resize(c);
    exchange_sort_detail::TCountTree free(c);
    free.Fill();
    for (std::size_t k = c; k-- > 0;) {
      const std::size_t slot = free.Nth(insertAt[k]);
      circle[slot] = pos[k];
      free.Add(slot, -1);
    }
    for (std::size_t k = 0; k < c; ++k) order.push_back(circle[(head + k) % c]);
    for (std::size_t k = 0; k < c; ++k) smaller.Add(pos[k], 1);
    s = e;
  }
  return order;
}

// Puts `items` into the exchange sort's order of key(item) under `less`; the
// key of each item is taken once.
template <class T, class KeyFn, class Less = std::less<>>
void ExchangeSortBy(std::vector<T>& items, KeyFn key, Less less = {}) {
  using Key = std::decay_t<decltype(key(items.front()))>;
  std::vector<Key> keys;
  keys.reserve(items.size());
  for (const T& item : items) keys.push_back(key(item));
  const std::vector<std::size_t> order = ExchangeSortOrder(keys, less);
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (std::size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}
