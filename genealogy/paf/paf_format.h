#pragma once

// Layout of a PAF 5 database file as this program reads it (all integers little-endian, all
// offsets in bytes). The reader and the test fixtures' writer share these numbers; the tests
// also hold records written by hand from the same tables, so a misreading shared by both
// still shows.
//
//   0      1677   header: group count at 18, record counts by type at 22, 130, 230, 250, 290
//   4096   8192   page counts: 16-bit signed, group g (0..31), type t (1..32) at
//                 4096 + 64 g + 2 (t - 1)
//   g x 2^26 + 12,288               the page-owner map of group g: byte j is the record type
//                                   of page j; byte 0, the map's own page, is 11
//   g x 2^26 + 12,288 + p x 8192    page p (1..8191) of group g, its records packed from the
//                                   page's start
//
// Text records lie anywhere in the file, at absolute positions held in the fixed records.

#include <cstddef>
#include <cstdint>

namespace orvane::genealogy::paf {

inline constexpr std::size_t kHeaderSize = 1677;
inline constexpr std::size_t kGroupCountAt = 18;
inline constexpr std::size_t kIndividualCountAt = 22;
inline constexpr std::size_t kFamilyCountAt = 130;
inline constexpr std::size_t kChildCountAt = 230;
inline constexpr std::size_t kEventTypeCountAt = 250;
inline constexpr std::size_t kEventCountAt = 290;

inline constexpr std::size_t kPageCountTableAt = 4096;
inline constexpr std::size_t kPageCountTableSize = 8192;
inline constexpr std::size_t kPageCountGroupStride = 64;
inline constexpr int kRecordTypes = 32;

inline constexpr std::uint64_t kFirstGroupAt = 12'288;
inline constexpr std::uint64_t kGroupSize = std::uint64_t{1} << 26;
inline constexpr std::size_t kPageSize = 8192;
inline constexpr int kPagesPerGroup = 8192;  // the map and pages 1..8191
inline constexpr std::uint8_t kGroupMapMarker = 11;
inline constexpr int kMaxGroups = 31;

// The fixed records the reader uses.
struct RecordLayout {
    int type;
    std::size_t size;
    int perPage;
};

inline constexpr RecordLayout kIndividual{2, 221, 37};
inline constexpr RecordLayout kFamily{3, 106, 77};
inline constexpr RecordLayout kChildLink{5, 46, 178};
inline constexpr RecordLayout kEvent{12, 59, 138};
inline constexpr RecordLayout kEventType{13, 143, 57};

// Text records: a short text is 8-bit (windows-1252), a long text UTF-8; both end at their
// first zero byte.
inline constexpr std::size_t kShortTextSize = 269;
inline constexpr std::size_t kShortTextAt = 13;
inline constexpr std::size_t kLongTextSize = 271;
inline constexpr std::size_t kLongTextAt = 15;

// A date: twelve bytes, see paf_fields.h.
inline constexpr std::size_t kDateSize = 12;

namespace event_type {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kSentence = 16;
inline constexpr std::size_t kDeleted = 84;
}  // namespace event_type

namespace individual {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kBirthDate = 64;
inline constexpr std::size_t kBirthPlace = 76;
inline constexpr std::size_t kChristeningDate = 88;
inline constexpr std::size_t kChristeningPlace = 100;
inline constexpr std::size_t kDeathDate = 112;
inline constexpr std::size_t kDeathPlace = 124;
inline constexpr std::size_t kBurialDate = 136;
inline constexpr std::size_t kBurialPlace = 148;
inline constexpr std::size_t kBaptismDate = 160;
inline constexpr std::size_t kBaptismTemple = 172;
inline constexpr std::size_t kEndowmentDate = 181;
inline constexpr std::size_t kEndowmentTemple = 193;
inline constexpr std::size_t kSex = 202;  // "M", "F"; "D" when deleted, in either case
}  // namespace individual

namespace family {
inline constexpr std::size_t kHusband = 4;
inline constexpr std::size_t kWife = 8;
inline constexpr std::size_t kMarriageDate = 52;
inline constexpr std::size_t kMarriagePlace = 64;
inline constexpr std::size_t kSealingDate = 76;
inline constexpr std::size_t kSealingPlace = 88;
inline constexpr std::size_t kDeleted = 97;  // "D" in either case
}  // namespace family

namespace child_link {
inline constexpr std::size_t kFamily = 0;
inline constexpr std::size_t kChild = 12;
inline constexpr std::size_t kSealingDate = 16;
inline constexpr std::size_t kSealingTemple = 28;
inline constexpr std::size_t kDeleted = 37;
}  // namespace child_link

namespace event {
inline constexpr std::size_t kOwner = 8;
inline constexpr std::size_t kDescription = 12;
inline constexpr std::size_t kType = 16;
inline constexpr std::size_t kDate = 20;
inline constexpr std::size_t kPlace = 32;
inline constexpr std::size_t kFlag = 44;  // "D" deleted, "M" owned by a family
}  // namespace event

}  // namespace orvane::genealogy::paf
