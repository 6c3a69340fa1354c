/*
 * Converts between a list of strings and its one-line comma form. SplitCommaList scans the text
 * once, taking each item either quoted (readQuoted) or bare up to a blank, a control character or
 * a comma. JoinCommaList writes the items back with commas between them, quoting only those that
 * needsQuotes picks. GetCommaItem and SetCommaItem each split the whole text, so SetCommaItem
 * returns the list rewritten in JoinCommaList's form, not in the text's original spelling.
 */
#include "engine/core/base/comma_list.h"

#include "engine/core/base/ascii_text.h"

#include <algorithm>

namespace orvane::engine {
namespace {

constexpr char Quote = '"';
constexpr char Separator = ',';
constexpr std::size_t LongestItem = 255;

bool needsQuotes(std::string_view item)
{
    return std::any_of(item.begin(), item.end(),
                       [](char c) { return IsBlankOrControl(c) || c == Separator || c == Quote; });
}

std::string quoted(std::string_view item)
{
    // Example: the item a"b becomes "a""b", which readQuoted turns back into a"b.
    std::string text(1, Quote);
    for (char c : item) {
        if (c == Quote)
            text += Quote;
        text += c;
    }
    return text + Quote;
}

// Reads a quoted item starting at the opening quote; a doubled quote stands for one, and an item
// whose closing quote is missing runs to the end of the text.
std::string readQuoted(std::string_view text, std::size_t& at)
{
    std::string item;
    ++at;
    while (at < text.size()) {
        if (text[at] == Quote) {
            if (at + 1 < text.size() && text[at + 1] == Quote) {
                item += Quote;
                at += 2;
                continue;
            }
            ++at;
            return item;
        }
        item += text[at++];
    }
    return item;
}

void skipBlanks(std::string_view text, std::size_t& at)
{
    while (at < text.size() && IsBlankOrControl(text[at]))
        ++at;
}

}  // namespace

std::vector<std::string> SplitCommaList(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    skipBlanks(text, at);
    while (at < text.size()) {
        if (text[at] == Quote) {
            items.push_back(readQuoted(text, at));
        } else {
            const std::size_t start = at;
            while (at < text.size() && !IsBlankOrControl(text[at]) && text[at] != Separator)
                ++at;
            // Also reached at a comma that follows another, where the bare item is empty, so
            // "a,,b" yields an empty middle item.
            items.emplace_back(text.substr(start, at - start));
        }
        skipBlanks(text, at);
        if (at < text.size() && text[at] == Separator) {
            if (at + 1 == text.size())
                items.emplace_back();  // "a," holds a last, empty item
            ++at;
            skipBlanks(text, at);
        }
    }
    return items;
}

std::string JoinCommaList(const std::vector<std::string>& items)
{
    // A lone empty item would otherwise join to empty text, which splits to no items at all. Two
    // empty items join to ",", which already splits back to two, so only this case needs the
    // quotes.
    if (items.size() == 1 && items.front().empty())
        return std::string(2, Quote);
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += Separator;
        text += needsQuotes(items[i]) ? quoted(items[i]) : items[i];
    }
    return text;
}

std::string GetCommaItem(std::string_view text, int index)
{
    // A negative index is turned away before the cast to size_t, where it would become a huge
    // position.
    if (index < 0)
        return {};
    const auto items = SplitCommaList(text);
    const auto position = static_cast<std::size_t>(index);
    if (position >= items.size())
        return {};
    return items[position].substr(0, LongestItem);
}

std::string SetCommaItem(std::string_view text, std::string_view value, int index)
{
    if (index < 0)
        return std::string(text);
    auto items = SplitCommaList(text);
    const auto position = static_cast<std::size_t>(index);
    // Example: SetCommaItem("a", "x", 2) pads the items to {a, "", ""}, sets item 2 and joins them
    // to "a,,x".
    if (items.size() <= position)
        items.resize(position + 1);
    items[position] = value;
    return JoinCommaList(items);
}

}  // namespace orvane::engine
