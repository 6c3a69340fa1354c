#pragma once

// Layout of the records a Family Tree Maker file keeps in its two streams (little-endian
// 32-bit fields unless noted; "field i" of an auxiliary block is the 32-bit value at 4 i).
// The reader and the test fixtures' writer share these numbers; tests also hold records
// written by hand from the same tables, so a misreading shared by both still shows.

#include <cstddef>
#include <cstdint>

namespace orvane::genealogy::ftm {

// An individual's record in "IND.DB" (128 bytes).
namespace individual {
inline constexpr std::size_t kBirthDate = 0;
inline constexpr std::size_t kDeathDate = 4;
inline constexpr std::size_t kBirthPlace = 8;   // text chain
inline constexpr std::size_t kDeathPlace = 12;  // text chain
inline constexpr std::size_t kNameContinuation = 24;
inline constexpr std::size_t kBlockA = 28;  // fields 0..6 dates, 7..13 text chains of facts 1..7
inline constexpr std::size_t kBlockB = 32;  // fields 0..5 dates, 6..11 text chains of facts 8..13
inline constexpr std::size_t kBlockD = 40;  // field 2 the text chain of the death's description
inline constexpr std::size_t kFlags = 76;   // 16 bits
inline constexpr std::size_t kName = 86;    // the first kNameUnits UTF-16 units of the name
inline constexpr std::size_t kNameUnits = 19;
inline constexpr std::size_t kBlockE = 124;  // field 0 block F, field 1 block G, field 2 further facts

inline constexpr std::uint16_t kNotAnIndividual = 0x10;
inline constexpr int kSexShift = 5;  // two bits: 1 male, 2 female
inline constexpr int kFactsInA = 7;
inline constexpr int kNumberedFacts = 13;

// Blocks F and G hold the second date words of ranges: F 0 birth, F 1 death, F 2..12 facts
// 1..11, G 0 and 1 facts 12 and 13.
inline constexpr int kBirthSecondInF = 0;
inline constexpr int kDeathSecondInF = 1;
inline constexpr int kFirstFactSecondInF = 2;
inline constexpr int kFactsWithSecondInF = 11;
inline constexpr int kDeathDescriptionInD = 2;
inline constexpr int kBlockFInE = 0;
inline constexpr int kBlockGInE = 1;
inline constexpr int kFurtherFactsInE = 2;
}  // namespace individual

// What byte 59 of an auxiliary block says it is.
namespace block_kind {
inline constexpr std::size_t kAt = 59;
inline constexpr std::uint8_t kFamily = 's';
inline constexpr std::uint8_t kFactType = 198;  // with "F" and "L" in bytes 0 and 1
}  // namespace block_kind

// A user-defined fact type's block.
namespace fact_type {
inline constexpr std::size_t kID = 6;  // 16 bits
inline constexpr std::size_t kNameChain = 14;
}  // namespace fact_type

// A family's block X.
namespace family {
inline constexpr std::size_t kSpouse1 = 0;
inline constexpr std::size_t kSpouse2 = 4;
inline constexpr std::size_t kChildren = 8;  // four slots
inline constexpr int kChildSlots = 4;
inline constexpr std::size_t kBeginDate = 24;
inline constexpr std::size_t kEndDate = 28;
inline constexpr std::size_t kMarriageDate = 32;
inline constexpr std::size_t kBeginPlace = 36;
inline constexpr std::size_t kEndPlace = 40;
inline constexpr std::size_t kBlockY = 48;
inline constexpr std::size_t kMoreChildren = 52;  // a chain of 32-bit child IDs
inline constexpr std::size_t kStatus = 56;        // low four bits the begin kind, high four the end kind
inline constexpr std::size_t kBlockZLow = 57;     // 16 bits

// Block Y: field 0 the marriage fact's text chain, 11..13 the second date words of the
// begin, end and marriage facts, the 16-bit value at byte 56 the high part of block Z's
// number. Block Z: field 2 the further facts.
inline constexpr int kMarriagePlaceInY = 0;
inline constexpr int kBeginSecondInY = 11;
inline constexpr int kEndSecondInY = 12;
inline constexpr int kMarriageSecondInY = 13;
inline constexpr std::size_t kBlockZHighInY = 56;
inline constexpr int kZHighFactor = 256;
inline constexpr int kFurtherFactsInZ = 2;
}  // namespace family

// A list of further facts (the data of a chain): groups of a 2-byte header and eight 6-byte
// entries, each a 32-bit value V (low half the fact type, high half the low half of the facts'
// chain) and a 16-bit value H (the high half of that chain). The facts' chain holds 17-byte
// records.
namespace further_facts {
inline constexpr std::size_t kGroupHeader = 2;
inline constexpr int kEntriesPerGroup = 8;
inline constexpr std::size_t kEntrySize = 6;
inline constexpr std::size_t kFactSize = 17;
inline constexpr std::size_t kDate = 0;
inline constexpr std::size_t kSecondDate = 4;
inline constexpr std::size_t kTextChain = 8;
inline constexpr std::size_t kSubtype = 16;
}  // namespace further_facts

}  // namespace orvane::genealogy::ftm
