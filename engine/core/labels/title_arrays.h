#pragma once

// Growth and reuse of the arrays label renderers queue titles in. A frame may queue tens of
// thousands of titles and a map is drawn again and again, so the arrays grow by doubling (in
// whole steps of kTitleArrayStep entries) and keep their room from one render to the next.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace orvane::engine {

inline constexpr std::size_t kTitleArrayStep = 512;

// Makes room for one more entry in a full array: as many steps as it holds already, one at least,
// so that queueing n entries moves each queued one a few times at most rather than n / 512 times.
template <typename Entry>
void MakeRoomForOneMore(std::vector<Entry>& entries)
{
    if (entries.size() < entries.capacity())
        return;
    const std::size_t steps = std::max(entries.capacity() / kTitleArrayStep, std::size_t{1});
    entries.reserve(entries.capacity() + steps * kTitleArrayStep);
}

// Emptied arrays kept with their room for the next render's queues.
template <typename Entry>
class TGSpareTitleArrays {
public:
    // Empties the array and keeps it, unless it never held room.
    void Keep(std::vector<Entry>&& entries)
    {
        if (entries.capacity() == 0)
            return;
        entries.clear();
        spare_.push_back(std::move(entries));
    }

    // A kept array, or a new empty one when none is kept.
    std::vector<Entry> Take()
    {
        if (spare_.empty())
            return {};
        std::vector<Entry> entries = std::move(spare_.back());
        spare_.pop_back();
        return entries;
    }

private:
    std::vector<std::vector<Entry>> spare_;
};

}  // namespace orvane::engine
