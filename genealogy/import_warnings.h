#pragma once

// The texts of the warnings the table importers share (TGenReader::Warn), so that every reader
// says what it lost in the same words: what ended early, and how much of how much was read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

// A count in groups of three digits: "1,297". The same under every locale.
std::string CountText(std::size_t count);

// "IND.DB ends early: 255 of 500 people read".
std::string EndsEarlyWarning(std::string_view what, std::size_t read, std::size_t declared, std::string_view things);

// "Table tblER: page 70 could not be read; 1,297 of 1,555 events read" (pages listed: "pages 70
// and 71", "pages 70, 71 and 90"; at most a few are named).
std::string UnreadPagesWarning(std::string_view what, const std::vector<std::uint32_t>& pages, std::size_t read,
                               std::size_t declared, std::string_view things);

// "Table PersonTable holds 500 people; 433 were read": a table or stream that holds more than
// could be read from it.
std::string ShortfallWarning(std::string_view what, std::size_t read, std::size_t held, std::string_view things);

// "IND.DB: 12 of 500 records hold nothing but zeros (a damaged region) and were not read": records
// inside a stated count whose bytes were zeroed (a bad sector, a download padded with zeros).
std::string ZeroedRecordsWarning(std::string_view what, std::size_t zeroed, std::size_t declared,
                                 std::string_view things);

// "The header of tree_I.dbf declares 250 records, but the file holds 500; all were read": a count
// or size field damaged to a smaller value, when the reader read on past it. `what` names the
// field ("The header of tree_I.dbf", "The directory entry of IND.DB").
std::string UnderstatedCountWarning(std::string_view what, std::size_t declared, std::size_t held,
                                    std::string_view things);

}  // namespace orvane::genealogy
