#pragma once

// The rules the marker editor and the selection dialogs share about the SelectionTag flags of
// people and event types, and about the wording of the select and unselect dialogs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

// Whether every item has its flag set; a list without items counts as all, so that a set made
// over an empty genealogy takes whatever is imported later.
template <typename List>
bool AllTagged(const List& list)
{
    for (const auto* item : list)
        if (!item->SelectionTag)
            return false;
    return true;
}

template <typename List>
std::size_t CountTagged(const List& list)
{
    std::size_t count = 0;
    for (const auto* item : list)
        count += item->SelectionTag ? 1 : 0;
    return count;
}

// The flagged items in list order.
template <typename List>
auto TaggedItems(const List& list)
{
    std::vector<typename List::ItemType*> tagged;
    for (auto* item : list)
        if (item->SelectionTag)
            tagged.push_back(item);
    return tagged;
}

template <typename List>
void SetAllTags(const List& list, bool value)
{
    for (auto* item : list)
        item->SelectionTag = value;
}

// A dialog text for the other mode: towards unselect every "Select" becomes "Unselect" and every
// " select" becomes " unselect"; back towards select the reverse. Case-sensitive.
std::string RewriteSelectMode(std::string_view text, bool select);

// "2 selected".
std::string SelectedCountText(std::size_t count);

}  // namespace orvane::atlas
