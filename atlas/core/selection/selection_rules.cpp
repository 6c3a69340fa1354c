/*
 * Rewrites dialog wording between selecting and unselecting, and builds the selected-count text.
 */
#include "atlas/core/selection/selection_rules.h"

namespace orvane::atlas {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so a replacement is never scanned again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string RewriteSelectMode(std::string_view text, bool select)
{
    if (select)
        return replaceAll(replaceAll(std::string(text), "Unselect", "Select"), " unselect", " select");
    return replaceAll(replaceAll(std::string(text), "Select", "Unselect"), " select", " unselect");
}

std::string SelectedCountText(std::size_t count) { return std::to_string(count) + " selected"; }

}  // namespace orvane::atlas
