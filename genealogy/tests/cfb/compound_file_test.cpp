#include "genealogy/cfb/compound_file.h"

#include "../binary_import_support.h"
#include "engine/core/base/byte_io.h"
#include "fixtures/genealogy/cfb/compound_file_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

using fixtures::TCompoundFileStream;
using testing_support::Put16;
using testing_support::Put32;
using fixtures::WriteCompoundFile;

constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

std::vector<std::byte> Pattern(std::size_t size, int seed)
{
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>((i * 7 + static_cast<std::size_t>(seed) * 31 + i / 251) & 0xFF);
    return bytes;
}

// A compound file of 512-byte sectors laid out by hand from the format's header and directory
// tables, so that the reader is checked against the format itself and not only against a
// writer:
//   sector 0 the FAT; 1 the directory; 2 the mini FAT; 3 the mini stream (three mini sectors);
//   4..13 the stream "AUX.DB" (5000 bytes).
// Directory: 0 the root (child 2), 1 "IND.DB" (100 bytes, mini sectors 0 and 1), 2 "AUX.DB"
// (left 1, right 3), 3 "Other" (30 bytes, mini sector 2).
class HandMadeFile {
public:
    static constexpr std::size_t kSector = 512;
    static std::size_t SectorAt(std::size_t n) { return (n + 1) * kSector; }
    static std::size_t EntryAt(std::size_t entry) { return SectorAt(1) + 128 * entry; }

    HandMadeFile() : bytes(SectorAt(14))
    {
        const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        for (std::size_t i = 0; i < 8; ++i)
            bytes[i] = std::byte{signature[i]};
        Put16(bytes, 24, 0x3E);     // minor version
        Put16(bytes, 26, 3);        // major version
        Put16(bytes, 28, 0xFFFE);   // byte order
        Put16(bytes, 30, 9);        // 512-byte sectors
        Put16(bytes, 32, 6);        // 64-byte mini sectors
        Put32(bytes, 44, 1);        // FAT sectors
        Put32(bytes, 48, 1);        // first directory sector
        Put32(bytes, 56, 4096);     // mini stream cutoff
        Put32(bytes, 60, 2);        // first mini FAT sector
        Put32(bytes, 64, 1);        // mini FAT sectors
        Put32(bytes, 68, kEnd);     // first DIFAT sector
        Put32(bytes, 72, 0);        // DIFAT sectors
        Put32(bytes, 76, 0);        // the FAT is sector 0
        for (std::size_t i = 1; i < 109; ++i)
            Put32(bytes, 76 + 4 * i, kFree);

        for (std::size_t i = 0; i < 128; ++i)
            Put32(bytes, SectorAt(0) + 4 * i, kFree);
        Fat(0, kFatSector);
        Fat(1, kEnd);
        Fat(2, kEnd);
        Fat(3, kEnd);
        for (std::uint32_t s = 4; s < 13; ++s)
            Fat(s, s + 1);
        Fat(13, kEnd);

        for (std::size_t i = 0; i < 128; ++i)
            Put32(bytes, SectorAt(2) + 4 * i, kFree);
        MiniFat(0, 1);
        MiniFat(1, kEnd);
        MiniFat(2, kEnd);

        Entry(0, u"Root Entry", 5, kNone, kNone, 2, 3, 192);
        Entry(1, u"IND.DB", 2, kNone, kNone, kNone, 0, individuals.size());
        Entry(2, u"AUX.DB", 2, 1, 3, kNone, 4, auxiliary.size());
        Entry(3, u"Other", 2, kNone, kNone, kNone, 2, other.size());

        std::copy(individuals.begin(), individuals.end(), bytes.begin() + static_cast<std::ptrdiff_t>(SectorAt(3)));
        std::copy(other.begin(), other.end(), bytes.begin() + static_cast<std::ptrdiff_t>(SectorAt(3) + 128));
        std::copy(auxiliary.begin(), auxiliary.end(), bytes.begin() + static_cast<std::ptrdiff_t>(SectorAt(4)));
    }

    void Fat(std::uint32_t sector, std::uint32_t next) { Put32(bytes, SectorAt(0) + 4 * sector, next); }
    void MiniFat(std::uint32_t sector, std::uint32_t next) { Put32(bytes, SectorAt(2) + 4 * sector, next); }

    void Entry(std::size_t entry, std::u16string_view name, std::uint8_t type, std::uint32_t left, std::uint32_t right,
               std::uint32_t child, std::uint32_t start, std::uint64_t size)
    {
        const std::size_t at = EntryAt(entry);
        for (std::size_t i = 0; i < name.size(); ++i)
            Put16(bytes, at + 2 * i, name[i]);
        Put16(bytes, at + 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
        bytes[at + 66] = std::byte{type};
        bytes[at + 67] = std::byte{1};  // black
        Put32(bytes, at + 68, left);
        Put32(bytes, at + 72, right);
        Put32(bytes, at + 76, child);
        Put32(bytes, at + 116, start);
        Put32(bytes, at + 120, static_cast<std::uint32_t>(size));
        Put32(bytes, at + 124, static_cast<std::uint32_t>(size >> 32));
    }

    const std::vector<std::byte> individuals = Pattern(100, 1);
    const std::vector<std::byte> auxiliary = Pattern(5000, 2);
    const std::vector<std::byte> other = Pattern(30, 3);
    std::vector<std::byte> bytes;
};

std::vector<std::string> PathsOf(const CompoundFile& file)
{
    std::vector<std::string> paths;
    for (const CompoundFileStream& stream : file.streams())
        paths.push_back(stream.path + " " + std::to_string(stream.size));
    return paths;
}

TEST(CompoundFile, ReadsAFileLaidOutByHandFromTheFormatTables)
{
    const HandMadeFile made;
    const CompoundFile file(made.bytes);
    EXPECT_EQ(file.sectorSize(), 512u);
    EXPECT_EQ(file.majorVersion(), 3);
    EXPECT_EQ(PathsOf(file), (std::vector<std::string>{"IND.DB 100", "AUX.DB 5000", "Other 30"}));
    EXPECT_EQ(file.readStream("IND.DB"), made.individuals);
    EXPECT_EQ(file.readStream("aux.db"), made.auxiliary);  // names compare without case
    EXPECT_EQ(file.readStream("OTHER"), made.other);
    EXPECT_FALSE(file.readStream("Missing").has_value());
    EXPECT_FALSE(file.readStream("IND.DB/Below").has_value());  // a stream is no storage
}

TEST(CompoundFile, ReadsWhatLibgsfWritesInBothSectorSizes)
{
    const std::vector<TCompoundFileStream> streams = {
        {"IND.DB", Pattern(4095, 1)},          // the largest mini stream
        {"AUX.DB", Pattern(4096, 2)},          // the smallest regular stream
        {"Big", Pattern(70'000, 3)},
        {"Empty", {}},
        {"Storage/Inner", Pattern(300, 4)},
        {"Storage/Deeper/\xC3\x84rger", Pattern(5000, 5)},  // a name beyond ASCII
    };
    for (const std::size_t sectorSize : {512u, 4096u}) {
        SCOPED_TRACE(sectorSize);
        const auto bytes = WriteCompoundFile(streams, sectorSize);
        ASSERT_TRUE(CompoundFile::hasSignature(bytes));
        const CompoundFile file(bytes);
        EXPECT_EQ(file.sectorSize(), sectorSize);
        EXPECT_EQ(file.majorVersion(), sectorSize == 4096 ? 4 : 3);
        for (const TCompoundFileStream& stream : streams)
            EXPECT_EQ(file.readStream(stream.Path), stream.Bytes) << stream.Path;
        EXPECT_EQ(file.readStream("storage/INNER"), streams[4].Bytes);
        const auto listed = PathsOf(file);
        for (const TCompoundFileStream& stream : streams)
            EXPECT_NE(std::ranges::find(listed, stream.Path + " " + std::to_string(stream.Bytes.size())), listed.end())
                << stream.Path;
    }
}

TEST(CompoundFile, ReadsManyEntriesAndAFatThatNeedsDifatSectors)
{
    // More than 109 FAT sectors of 512 bytes (one per 64 KiB) need the chained DIFAT.
    std::vector<TCompoundFileStream> streams = {{"Large", Pattern(8 << 20, 6)}};
    for (int i = 0; i < 300; ++i)
        streams.push_back({"Stream " + std::to_string(i), Pattern(static_cast<std::size_t>(10 + i * 37), i)});
    const auto bytes = WriteCompoundFile(streams, 512);
    ASSERT_GT(engine::readLittleEndian<std::uint32_t>(bytes.data() + 72), 0u) << "no DIFAT sector was written";
    const CompoundFile file(bytes);
    EXPECT_EQ(file.streams().size(), streams.size());
    for (const TCompoundFileStream& stream : streams)
        EXPECT_EQ(file.readStream(stream.Path), stream.Bytes) << stream.Path;
}

struct DamageCase {
    const char* what;
    std::function<void(HandMadeFile&)> damage;
    const char* stream;   // read after opening, when the open succeeds
    const char* message;  // in the error, or null when the stream reads instead
    std::size_t size = 0;  // the stream's size when it reads
};

TEST(CompoundFile, DamagedFilesEndInAClearErrorOrAShorterStream)
{
    const DamageCase cases[] = {
        {"a text file", [](HandMadeFile& f) { f.bytes.assign(600, std::byte{'x'}); }, "IND.DB", "Not a compound file"},
        {"a header cut short", [](HandMadeFile& f) { f.bytes.resize(300); }, "IND.DB", "header is cut short"},
        {"sectors of 2^10 bytes", [](HandMadeFile& f) { Put16(f.bytes, 30, 10); }, "IND.DB", "not supported"},
        {"a directory chain that loops", [](HandMadeFile& f) { f.Fat(1, 1); }, "IND.DB", "directory loops"},
        {"a directory outside the file", [](HandMadeFile& f) { Put32(f.bytes, 48, 5000); }, "IND.DB", "outside the file"},
        {"a FAT sector outside the file", [](HandMadeFile& f) { Put32(f.bytes, 76, 90000); }, "IND.DB", "outside the file"},
        {"a DIFAT chain that loops",
         [](HandMadeFile& f) {
             Put32(f.bytes, 44, 200);  // more FAT sectors than the header lists
             Put32(f.bytes, 68, 12);  // a DIFAT sector whose last entry names itself
             for (std::size_t i = 0; i < 127; ++i)
                 Put32(f.bytes, HandMadeFile::SectorAt(12) + 4 * i, kFree);
             Put32(f.bytes, HandMadeFile::SectorAt(12) + 4 * 127, 12);
         },
         "IND.DB", "DIFAT chain loops"},
        {"no root entry", [](HandMadeFile& f) { f.bytes[HandMadeFile::EntryAt(0) + 66] = std::byte{1}; }, "IND.DB", "no root entry"},
        {"a stream chain that loops", [](HandMadeFile& f) { f.Fat(8, 5); }, "AUX.DB", "loops at sector 5"},
        {"a stream chain leaving the file", [](HandMadeFile& f) { f.Fat(8, 700); }, "AUX.DB", nullptr, 5 * 512},
        {"a mini chain that loops", [](HandMadeFile& f) { f.MiniFat(0, 0); }, "IND.DB", "loops at sector 0"},
        {"a mini sector beyond the mini stream", [](HandMadeFile& f) { f.MiniFat(0, 40); }, "IND.DB", nullptr, 64},
        {"a sibling that points back", [](HandMadeFile& f) { Put32(f.bytes, HandMadeFile::EntryAt(1) + 72, 2); }, "Other",
         "linked twice"},
        {"a child outside the directory", [](HandMadeFile& f) { Put32(f.bytes, HandMadeFile::EntryAt(0) + 76, 77); }, "IND.DB",
         "outside the directory"},
        {"a stream longer than its chain",
         [](HandMadeFile& f) { Put32(f.bytes, HandMadeFile::EntryAt(2) + 120, 0x7FFFFFFF); }, "AUX.DB", nullptr,
         10 * 512},  // all the sectors of its chain
        {"a chain that ends early", [](HandMadeFile& f) { f.Fat(6, kEnd); }, "AUX.DB", nullptr, 3 * 512},
        {"a file cut inside a stream", [](HandMadeFile& f) { f.bytes.resize(HandMadeFile::SectorAt(9) + 100); }, "AUX.DB",
         nullptr, 5 * 512 + 100},
        {"a mini stream cut short", [](HandMadeFile& f) { Put32(f.bytes, HandMadeFile::EntryAt(0) + 120, 64); }, "IND.DB",
         nullptr, 64},
        {"a FAT sector count of 2^32 - 1", [](HandMadeFile& f) { Put32(f.bytes, 44, 0xFFFFFFFF); }, "AUX.DB", nullptr, 5000},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        HandMadeFile made;
        c.damage(made);
        try {
            const CompoundFile file(made.bytes);
            const auto stream = file.readStream(c.stream);
            ASSERT_EQ(c.message, nullptr) << "no error";
            ASSERT_TRUE(stream.has_value());
            ASSERT_EQ(stream->size(), c.size);
            const auto& whole = std::string_view(c.stream) == "AUX.DB" ? made.auxiliary : made.individuals;
            const std::size_t common = std::min(stream->size(), whole.size());
            EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(common), stream->begin()));
        } catch (const ECompoundFileError& error) {
            ASSERT_NE(c.message, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// A size damaged to a value below the mini-stream cutoff would send the reading into the mini
// stream: the stream's own chain of regular sectors, which nothing else uses, tells it apart and
// is read instead, what lies past the size kept apart as for any size damaged to a smaller value.
TEST(CompoundFile, ASizeDamagedBelowTheMiniStreamCutoffIsReadFromTheStreamsOwnChain)
{
    struct Case {
        const char* what;
        const char* stream;
        std::uint32_t size;
        std::uint32_t start;  // the entry's first sector
        std::size_t read;     // the bytes read as the stream
        std::size_t beyond;   // the bytes of its chain past them
    };
    constexpr std::uint32_t kAux = 2, kOther = 3, kAuxStart = 4;
    const Case cases[] = {
        {"the size 0", "AUX.DB", 0, kAuxStart, 0, 10 * 512},
        {"a size below the cutoff", "AUX.DB", 100, kAuxStart, 100, 10 * 512 - 100},
        {"an empty stream", "Other", 0, kEnd, 0, 0},
        {"an empty stream whose start names another stream's sector", "Other", 0, kAuxStart, 0, 0},
        {"an empty stream whose start names the FAT", "Other", 0, 0, 0, 0},
        {"an empty stream whose start names the mini stream's sector", "Other", 0, 3, 0, 0},
        {"a mini stream, whose start as a regular sector is the FAT's", "IND.DB", 100, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandMadeFile made;
        const std::string_view stream = c.stream;
        const std::uint32_t entry = stream == "AUX.DB" ? kAux : stream == "Other" ? kOther : 1;
        Put32(made.bytes, HandMadeFile::EntryAt(entry) + 116, c.start);
        Put32(made.bytes, HandMadeFile::EntryAt(entry) + 120, c.size);
        const CompoundFile file(made.bytes);
        const auto read = file.readStreamData(c.stream);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->bytes.size(), c.read);
        EXPECT_EQ(read->beyondSize.size(), c.beyond);
        EXPECT_TRUE(read->shortfall.empty()) << read->shortfall;
        if (entry == kAux) {
            std::vector<std::byte> chain = read->bytes;
            chain.insert(chain.end(), read->beyondSize.begin(), read->beyondSize.end());
            EXPECT_TRUE(std::equal(made.auxiliary.begin(), made.auxiliary.end(), chain.begin()));
        }
    }
}

// A name is read as far as the 64 bytes of its entry go; a length stated beyond them is told, for
// readers of the streams that would trust it.
TEST(CompoundFile, SaysWhenAnEntryStatesANameLongerThanItsEntry)
{
    const std::pair<std::uint16_t, bool> cases[] = {{14, false}, {64, false}, {65, true}, {66, true}, {0xFFFF, true}};
    for (const std::size_t entry : {0u, 1u, 3u}) {
        for (const auto& [length, overlong] : cases) {
            HandMadeFile made;
            Put16(made.bytes, HandMadeFile::EntryAt(entry) + 64, length);
            const CompoundFile file(made.bytes);
            EXPECT_EQ(file.hasOverlongNames(), overlong) << entry << " " << length;
            EXPECT_EQ(file.readStream("AUX.DB"), made.auxiliary) << entry << " " << length;
        }
    }
    EXPECT_FALSE(CompoundFile(WriteCompoundFile({{"Workbook", Pattern(5000, 7)}}, 512)).hasOverlongNames());
}

TEST(CompoundFile, VersionThreeSizesUseTheirLowHalf)
{
    HandMadeFile made;
    Put32(made.bytes, HandMadeFile::EntryAt(3) + 124, 0xDEADBEEF);  // undefined in version 3
    const CompoundFile file(made.bytes);
    EXPECT_EQ(file.readStream("Other"), made.other);
    EXPECT_EQ(file.streams().back().size, 30u);
}

}  // namespace
}  // namespace orvane::genealogy
