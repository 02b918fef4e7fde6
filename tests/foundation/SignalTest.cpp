// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "foundation/Signal.h"

TEST(Signal, EveryListenerHearsUntilItsConnectionGoes) {
  TSignal<int> sig;
  std::string log;
  TConnection a = sig.Subscribe([&](int v) { log += "a" + std::to_string(v); });
  {
    TConnection b = sig.Subscribe([&](int v) { log += "b" + std::to_string(v); });
    sig(1);
  }
  sig(2);
  a.Disconnect();
  sig(3);
  EXPECT_EQ(log, "a1b1a2");
  EXPECT_TRUE(sig.Empty());
}

TEST(Signal, ListenersChangingTheListDuringAnEmission) {
  TSignal<> sig;
  std::string log;
  TConnection late, self, other;
  // `self` drops `other` and itself and adds `late`; `late` waits for the next emission.
  self = sig.Subscribe([&] {
    log += "s";
    other.Disconnect();
    late = sig.Subscribe([&] { log += "l"; });
    self.Disconnect();
  });
  other = sig.Subscribe([&] { log += "o"; });
  sig();
  sig();
  EXPECT_EQ(log, "sl");
  EXPECT_EQ(sig.ListenerCount(), 1u);
}

TEST(Signal, NestedEmissionCallsEachListenerOncePerEmission) {
  TSignal<int> sig;
  std::string log;
  TConnection a = sig.Subscribe([&](int depth) {
    log += "a" + std::to_string(depth);
    if (depth == 0) sig(1);
  });
  TConnection b = sig.Subscribe([&](int depth) { log += "b" + std::to_string(depth); });
  sig(0);
  EXPECT_EQ(log, "a0a1b1b0");
}

TEST(Signal, ConnectionMayOutliveItsSignal) {
  TConnection c;
  {
    TSignal<> sig;
    c = sig.Subscribe([] {});
    EXPECT_TRUE(c.Connected());
  }
  EXPECT_FALSE(c.Connected());
  c.Disconnect();
}
