// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ExchangeSort.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// The quadratic sort whose order must be kept, literally.
template <class Key, class Less = std::less<>>
std::vector<std::size_t> LiteralOrder(const std::vector<Key>& keys, Less less = {}) {
  std::vector<std::size_t> idx(keys.size());
  std::iota(idx.begin(), idx.end(), std::size_t(0));
  for (std::size_t b = 0; b + 1 < idx.size(); ++b)
    for (std::size_t f = b + 1; f < idx.size(); ++f)
      if (less(keys[idx[f]], keys[idx[b]])) std::swap(idx[b], idx[f]);
  return idx;
}

std::string Show(const std::vector<int>& keys) {
  std::string s;
  for (int k : keys) s += std::to_string(k) + " ";
  return s;
}

TEST(ExchangeSort, SameOrderAsTheLiteralSortOnRandomKeys) {
  struct Case {
    const char* what;
    int distinct;  // keys drawn from 0..distinct-1
  };
  const Case cases[] = {{"all equal", 1}, {"two keys", 2}, {"many ties", 4},
                        {"some ties", 30}, {"few ties", 1 << 30}};
  const std::size_t sizes[] = {0, 1, 2, 3, 4, 5, 7, 10, 31, 200, 1500};
  std::mt19937 rng(20261221);
  for (const Case& c : cases) {
    std::uniform_int_distribution<int> draw(0, c.distinct - 1);
    for (std::size_t n : sizes) {
      const int rounds = n <= 10 ? 200 : n <= 200 ? 20 : 2;
      for (int round = 0; round < rounds; ++round) {
        std::vector<int> keys(n);
        for (int& k : keys) k = draw(rng);
        ASSERT_EQ(ExchangeSortOrder(keys), LiteralOrder(keys))
            << c.what << ", n = " << n << ": " << (n <= 31 ? Show(keys) : "");
      }
    }
  }
}

// Every sequence of up to 7 keys from 0..2: all tie patterns of small inputs.
TEST(ExchangeSort, SameOrderForEverySmallSequence) {
  for (std::size_t n = 0; n <= 7; ++n) {
    std::size_t total = 1;
    for (std::size_t i = 0; i < n; ++i) total *= 3;
    for (std::size_t code = 0; code < total; ++code) {
      std::vector<int> keys(n);
      std::size_t rest = code;
      for (int& k : keys) {
        k = int(rest % 3);
        rest /= 3;
      }
      ASSERT_EQ(ExchangeSortOrder(keys), LiteralOrder(keys)) << Show(keys);
    }
  }
}

// Inputs where the quadratic sort moves the most: long chains of swaps.
TEST(ExchangeSort, SameOrderOnShapedInputs) {
  const std::size_t n = 600;
  std::vector<std::vector<int>> inputs;
  std::vector<int> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = int(n - i);
  inputs.push_back(v);  // descending
  for (std::size_t i = 0; i < n; ++i) v[i] = int(n - i) / 7;
  inputs.push_back(v);  // descending in runs of equal keys
  for (std::size_t i = 0; i < n; ++i) v[i] = int(i % 5);
  inputs.push_back(v);  // a saw
  for (std::size_t i = 0; i < n; ++i) v[i] = i % 2 ? 0 : int(n - i);
  inputs.push_back(v);  // falling peaks between ties of the minimum
  for (std::size_t i = 0; i < n; ++i) v[i] = int(i / 10);
  inputs.push_back(v);  // ascending, sorted already
  for (const auto& keys : inputs) ASSERT_EQ(ExchangeSortOrder(keys), LiteralOrder(keys)) << Show(keys);
}

// The items move with their keys, under a caller's key and order.
TEST(ExchangeSort, SortsItemsByKeyAndOrder) {
  struct Item {
    double size;
    int id;
  };
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> draw(0, 5);
  std::vector<Item> items;
  for (int i = 0; i < 300; ++i) items.push_back({draw(rng) * 0.5, i});
  std::vector<double> keys;
  for (const Item& it : items) keys.push_back(it.size);
  const auto expected = LiteralOrder(keys, std::greater<>());

  ExchangeSortBy(items, [](const Item& it) { return it.size; }, std::greater<>());
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].id, int(expected[i])) << "at " << i;
}

}  // namespace
