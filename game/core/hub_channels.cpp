#include "game/core/hub_channels.h"

#include <algorithm>

namespace qv {

std::vector<std::pair<const void*, HubChannels::Swap>>& HubChannels::All() {
    // Never destroyed: channels held in statics unregister at exit, in no order we choose.
    static auto* channels = new std::vector<std::pair<const void*, Swap>>();
    return *channels;
}

void HubChannels::Add(const void* channel, Swap swap) {
    All().emplace_back(channel, swap);
}

void HubChannels::Remove(const void* channel) {
    auto& all = All();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& c) { return c.first == channel; }),
              all.end());
}

SideHub::~SideHub() {
    if (entered_) Leave();
}

void SideHub::Enter() {
    if (entered_) return;
    SwapAll();
    entered_ = true;
}

void SideHub::Leave() {
    if (!entered_) return;
    SwapAll();
    entered_ = false;
}

void SideHub::SwapAll() {
    // The same exchange both ways: a channel first subscribed to inside the side world swaps in an empty
    // list on the way out, which is what the game had for it.
    for (const auto& [channel, swap] : HubChannels::All()) swap(channel, states_[channel]);
}

}  // namespace qv
