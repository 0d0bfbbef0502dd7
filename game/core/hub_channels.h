// Every event hub channel that has had a subscriber, and a way to give a small world beside the game (the
// reward reel's preview ride) a hub of its own: while a SideHub is entered, each channel publishes to and
// takes subscriptions for the side world's subscribers only; leaving puts the game's back. Subscriptions
// made either way dispose into the list they were made in, whichever is in place then.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

class HubChannels {
  public:
    // Exchanges the channel's subscriber list with `state` (empty: no subscribers).
    using Swap = void (*)(const void* channel, std::shared_ptr<void>& state);

    static void Add(const void* channel, Swap swap);
    static void Remove(const void* channel);
    static std::vector<std::pair<const void*, Swap>>& All();
};

class SideHub {
  public:
    SideHub() = default;
    ~SideHub();
    SideHub(const SideHub&) = delete;
    SideHub& operator=(const SideHub&) = delete;

    void Enter();
    void Leave();
    bool entered() const { return entered_; }

  private:
    void SwapAll();

    std::map<const void*, std::shared_ptr<void>> states_;  // the side world's lists, or the game's
    bool entered_ = false;
};

// Enters a side hub for the scope.
class SideHubScope {
  public:
    explicit SideHubScope(SideHub& hub) : hub_(hub) { hub_.Enter(); }
    ~SideHubScope() { hub_.Leave(); }
    SideHubScope(const SideHubScope&) = delete;
    SideHubScope& operator=(const SideHubScope&) = delete;

  private:
    SideHub& hub_;
};

}  // namespace qv
