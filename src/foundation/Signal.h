// SPDX-License-Identifier: GPL-3.0-or-later
// TSignal: an event with any number of listeners. A document, its views, the
// object tree and tool windows all listen to the same panel, so one
// std::function per event is not enough.
//
// Subscribe returns a TConnection; the listener stays subscribed while the
// connection lives (or until Disconnect). Listeners may subscribe or drop
// their connection while the signal is being emitted: a listener added during
// an emission is called from the next one, a dropped one is not called again.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace signal_detail {
struct SlotBase {
  bool alive = true;
};
}  // namespace signal_detail

// Keeps one subscription alive; move-only. Outliving the signal is safe.
class TConnection {
 public:
  TConnection() = default;
  explicit TConnection(std::weak_ptr<signal_detail::SlotBase> s) : slot_(std::move(s)) {}
  TConnection(TConnection&&) noexcept = default;
  TConnection& operator=(TConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      slot_ = std::move(o.slot_);
    }
    return *this;
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  ~TConnection() { Disconnect(); }

  void Disconnect() {
    if (auto s = slot_.lock()) s->alive = false;
    slot_.reset();
  }
  bool Connected() const {
    auto s = slot_.lock();
    return s && s->alive;
  }

 private:
  std::weak_ptr<signal_detail::SlotBase> slot_;
};

template <typename... Args>
class TSignal {
 public:
  using Fn = std::function<void(Args...)>;

  TSignal() = default;
  TSignal(const TSignal&) = delete;
  TSignal& operator=(const TSignal&) = delete;

  [[nodiscard]] TConnection Subscribe(Fn fn) {
    auto s = std::make_shared<Slot>();
    s->fn = std::move(fn);
    slots_.push_back(s);
    return TConnection(s);
  }
  // For listeners that live as long as the signal's owner (tests, the owner itself).
  void SubscribeForever(Fn fn) { forever_.push_back(Subscribe(std::move(fn))); }

  void operator()(Args... args) {
    // Iterate over a copy of the count: listeners added now wait for the next emission.
    const std::size_t n = slots_.size();
    ++emitting_;
    for (std::size_t i = 0; i < n; ++i) {
      std::shared_ptr<Slot> s = slots_[i];  // keeps the slot while it runs
      if (s->alive && s->fn) s->fn(args...);
    }
    // Dropped slots leave only when no emission is walking the list.
    if (--emitting_ == 0) Prune();
  }

  bool Empty() const {
    for (const auto& s : slots_)
      if (s->alive) return false;
    return true;
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& s : slots_) n += s->alive ? 1 : 0;
    return n;
  }

 private:
  struct Slot : signal_detail::SlotBase {
    Fn fn;
  };
  void Prune() {
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
  }
  std::vector<std::shared_ptr<Slot>> slots_;
  std::vector<TConnection> forever_;
  int emitting_ = 0;
};
