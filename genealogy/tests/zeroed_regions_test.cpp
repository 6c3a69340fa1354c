// Regions of zeros (a bad sector, a download padded by a copy tool) in every format the fixture
// writers write, at several places of the file: each import reads what lies outside the zeros as
// if they were not there, and its warnings count what they took. What lay where is worked out
// from the whole file and the zeroed one, byte by byte, not by the readers.

#include "engine/core/base/byte_io.h"
#include "fixtures/genealogy/damaged_files.h"
#include "fixtures/genealogy/fixture_formats.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/ftm/ftm_database.h"
#include "genealogy/ftm/ftm_format.h"
#include "genealogy/gedcom/gedcom_synthetic.h"
#include "genealogy/genealogy_readers.h"
#include "genealogy/import_warnings.h"
#include "genealogy/paf/paf5_database.h"
#include "genealogy/paf/paf_format.h"
#include "genealogy/reader_registry.h"
#include "genealogy/tests/import_test_support.h"
#include "genealogy/velquist/foxpro_database.h"
#include "testing/case_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

using fixtures::TByteRange;
using testing_support::Imported;
using testing_support::ScratchFolder;
using Bytes = std::vector<std::byte>;

// One set of synthetic-tree options feeds both the GEDCOM writer and the tree loaded for the other
// formats' writers, so every whole file describes the same tree.
constexpr TSyntheticGedcomOptions kTree{500, 5};

// An empty span counts as all zeros, because all_of holds on no elements.
bool AllZero(std::span<const std::byte> bytes)
{
    return std::ranges::all_of(bytes, [](std::byte b) { return b == std::byte{0}; });
}

// What became of some bytes of the file: untouched, zeros now (they lay in the region), or
// partly zeros (they straddle an end of the region), which the readers cannot tell from bytes
// that were written so.
enum class Fate { Intact, Zeroed, Edge };

// Compares the same window of both buffers, so subspan requires at + size to lie within each. For
// example, whole 01 02 03 04 against damaged 01 02 00 00 is not equal and not all zero, so it
// gives Edge. A window that held zeros already in the whole file compares equal and stays Intact.
Fate FateOf(const Bytes& whole, const Bytes& damaged, std::size_t at, std::size_t size)
{
    const auto before = std::span<const std::byte>(whole).subspan(at, size);
    const auto after = std::span<const std::byte>(damaged).subspan(at, size);
    if (std::ranges::equal(before, after))
        return Fate::Intact;
    return AllZero(after) ? Fate::Zeroed : Fate::Edge;
}

// What the import must have made of one person of the whole import.
struct PersonFate {
    // NameLost means the record survived but its name text was zeroed, so an empty name is
    // expected. Unknown means the record straddles an end of the region, and ExpectPeople then
    // only requires that the person was read.
    enum { Intact, NameLost, Lost, Unknown } state = Intact;
    // Only with this true does ExpectPeople compare the full name with the whole import's.
    bool nameToCompare = true;  // false where the name lies elsewhere and may be cut
};

// What an import of the zeroed file must hold and say.
struct Expected {
    // ExpectPeople indexes this by the whole import's position and asserts that its size matches
    // the whole import's count.
    std::vector<PersonFate> people;          // in the whole import's order
    // When true, read people are paired with the whole import's people by walking both in sequence
    // and skipping the lost ones; otherwise they are paired by person ID.
    bool peopleInFileOrder = false;          // matched by order (GEDCOM) or by ID
    // When true, the sorted event lists of each Intact person are compared.
    bool eventsToCompare = false;            // the person's events lie in its own record
    // Each must appear verbatim among the import's warnings.
    std::vector<std::string> warnings;       // each among the import's warnings
    // Used where only the opening of a warning can be predicted.
    std::vector<std::string> warningStarts;  // a warning begins with each
    // At -1 the event count is not checked at all.
    std::ptrdiff_t eventsLost = -1;          // when known: the events fewer than the whole import's
    // What the import must have made of the places the zeros reached, by ID.
    enum class PlaceFate { Intact, Lost, CoordinatesLost, Unknown };
    // Places missing from this map are never checked, so an empty map skips the place checks.
    std::map<std::int32_t, PlaceFate> places;

    // Only Lost people shorten the read import; NameLost and Unknown people are still expected to
    // be read.
    std::size_t lostPeople() const
    {
        return static_cast<std::size_t>(
            std::ranges::count_if(people, [](const PersonFate& fate) { return fate.state == PersonFate::Lost; }));
    }
};

// Reads the four bytes from at onward, most significant first: 00 00 01 02 gives 258. There is no
// bounds check, so at + 3 must lie inside the buffer.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + i]);
    return value;
}

// The singular form is used only for a count of exactly 1, so a count of 0 takes the plural form.
std::string Plural(std::size_t count, std::string_view one, std::string_view many)
{
    return CountText(count) + " " + std::string(count == 1 ? one : many);
}

// --- GEDCOM --------------------------------------------------------------------------------------

// The lines and records of the whole file, as offsets.
struct GedcomLayout {
    struct Line {
        std::size_t begin, end;  // without the break
        // The first character minus '0': an empty line gives -1, and a line starting with a
        // non-digit gives some other value that is not 0.
        int level;
    };
    struct Record {
        // A record runs from its level-0 line up to the next level-0 line, or to the end of the
        // file.
        std::size_t firstLine, endLine;  // [first, end) of `lines`
        std::string tag, xref;
    };
    std::vector<Line> lines;
    std::vector<Record> records;

    // Splits on '\n' and drops a trailing '\r', so LF and CRLF files give the same offsets. Each
    // "0 " line opens a record and closes the one before it.
    explicit GedcomLayout(std::string_view text)
    {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            std::string_view line = text.substr(at, end - at);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            // The stored end excludes the break and any '\r', so each line's begin and end bound
            // exactly its text.
            lines.push_back({at, at + line.size(), line.empty() ? -1 : line[0] - '0'});
            if (line.starts_with("0 ")) {
                if (!records.empty())
                    records.back().endLine = lines.size() - 1;
                const std::string_view rest = line.substr(2);
                // The tag starts as the whole rest of the line, so a record without an xref, such
                // as "0 HEAD", keeps "HEAD".
                Record record{lines.size() - 1, 0, std::string(rest), {}};
                // For "0 @I1@ INDI" the rest is "@I1@ INDI": close is 3, the xref is "I1", and the
                // tag starts two characters past close, giving "INDI".
                if (rest.starts_with('@')) {
                    const auto close = rest.find('@', 1);
                    record.xref = std::string(rest.substr(1, close - 1));
                    record.tag = std::string(rest.substr(close + 2));
                }
                records.push_back(record);
            }
            // Steps past the break; on the last line end equals the text size, so the loop stops.
            at = end + 1;
        }
        // Closes the last record at the end of the file.
        records.back().endLine = lines.size();
    }

    // upper_bound finds the first line that begins after offset, and one less is the line
    // containing it. For lines beginning at 0, 10 and 25, offset 12 gives 2 - 1 = 1. A break byte
    // belongs to the line before it.
    std::size_t lineAt(std::size_t offset) const
    {
        return static_cast<std::size_t>(std::ranges::upper_bound(lines, offset, {}, &Line::begin) - lines.begin()) - 1;
    }
};

Expected ExpectGedcom(const Bytes& whole, const TByteRange& zeros)
{
    const std::string text(reinterpret_cast<const char*>(whole.data()), whole.size());
    const GedcomLayout layout(text);
    // The zeros join the line they begin in and the one they end in into one damaged line;
    // reading goes on at the next record.
    const std::size_t damagedFirst = layout.lineAt(zeros.Begin);
    // End is exclusive, so End - 1 is the last zeroed byte.
    const std::size_t damagedLast = layout.lineAt(zeros.End - 1);
    std::size_t resume = damagedLast + 1;
    while (resume < layout.lines.size() && layout.lines[resume].level != 0)
        ++resume;

    Expected expected;
    expected.peopleInFileOrder = true;
    expected.eventsToCompare = true;
    std::set<std::string> lostPeople, lostFamilies;
    std::vector<std::size_t> readLines;  // the lines the import reads
    for (const GedcomLayout::Record& record : layout.records) {
        // A record that begins anywhere from the damaged line up to resume is lost whole. A record
        // that begins earlier and reaches into the damaged line is cut: its person is Unknown, and
        // only its lines before the damage are read.
        const bool lost = record.firstLine >= damagedFirst && record.firstLine < resume;
        const bool cut = record.firstLine < damagedFirst && record.endLine > damagedFirst;
        if (record.tag == "INDI")
            expected.people.push_back({lost ? PersonFate::Lost : cut ? PersonFate::Unknown : PersonFate::Intact});
        if (lost && record.tag == "INDI")
            lostPeople.insert(record.xref);
        if (lost && record.tag == "FAM")
            lostFamilies.insert(record.xref);
        if (lost)
            continue;
        // A cut record contributes only its lines before the damaged line; records after resume
        // contribute all their lines.
        const std::size_t end =
            record.firstLine < damagedFirst ? std::min(record.endLine, damagedFirst) : record.endLine;
        for (std::size_t line = record.firstLine; line < end; ++line)
            readLines.push_back(line);
    }
    // Only the lost records that the lines read still name can be counted.
    std::set<std::string> namedPeople, namedFamilies;
    // Lost records are counted in the warning only when a surviving line still points at them.
    for (const std::size_t line : readLines) {
        const GedcomLayout::Line& at = layout.lines[line];
        const std::string_view value = std::string_view(text).substr(at.begin, at.end - at.begin);
        const auto pointerAt = value.find(" @");
        // Only lines of the form "<level> TAG @XREF@" qualify. For "1 HUSB @I7@", pointerAt is 6,
        // the pointer is the 11 - 6 - 3 = 2 characters "I7", and the tag is "HUSB". This assumes a
        // one-digit level.
        if (value.starts_with("0") || pointerAt == std::string_view::npos || !value.ends_with('@'))
            continue;
        const std::string pointer(value.substr(pointerAt + 2, value.size() - pointerAt - 3));
        const std::string_view tag = value.substr(2, pointerAt - 2);
        if ((tag == "HUSB" || tag == "WIFE" || tag == "CHIL") && lostPeople.contains(pointer))
            namedPeople.insert(pointer);
        if ((tag == "FAMC" || tag == "FAMS") && lostFamilies.contains(pointer))
            namedFamilies.insert(pointer);
    }
    // With the example above, 44 - 41 - 1 = 2 lines are left out after the damaged one.
    const std::size_t leftOut = resume - damagedLast - 1;
    // Zeros that reach the last byte also take the trailer, which adds a warning of its own.
    const bool toTheEnd = zeros.End == whole.size();
    // The line number is one-based, while damagedFirst is a zero-based index into lines.
    std::string damage = "Line " + CountText(damagedFirst + 1) + " holds " + CountText(zeros.End - zeros.Begin) +
                         " zero bytes where the file's text was lost (a damaged region): ";
    damage += leftOut == 0 ? "it was left out."
                           : "it and the " + Plural(leftOut, "line", "lines") +
                                 " after it, up to the next record, were left out.";
    expected.warnings.push_back(damage);
    if (!namedPeople.empty() || !namedFamilies.empty()) {
        std::string what;
        if (!namedPeople.empty())
            what = Plural(namedPeople.size(), "person", "people");
        if (!namedFamilies.empty())
            what += (what.empty() ? "" : " and ") + Plural(namedFamilies.size(), "family", "families");
        // The verbs are singular only when exactly one person or family in all is named.
        const bool one = namedPeople.size() + namedFamilies.size() == 1;
        expected.warnings.push_back(what + " that other records name " + (one ? "is" : "are") +
                                    " missing from the file: " + (one ? "its record was" : "their records were") +
                                    " lost in its damaged region.");
    }
    if (toTheEnd)
        expected.warnings.push_back("The file ends without its trailer: it may be cut off. Everything in it was read.");
    return expected;
}

// --- PAF -------------------------------------------------------------------------------------------

Expected ExpectPaf(const Bytes& whole, const Bytes& damaged)
{
    // Record addresses and counts come from the whole file, so every record can be placed even
    // where the damaged copy lost its header data.
    const TPaf5Database file(whole);
    Expected expected;
    // Classifies record numbers 1 through count of one table and calls each with the record's
    // Fate. It adds one zeroed-records warning for the table when any record was wholly zeroed.
    // Records that are only partly zeroed are not counted.
    const auto records = [&](const paf::RecordLayout& layout, std::int32_t count, std::string_view things,
                             auto&& each) {
        std::size_t zeroed = 0;
        for (std::int32_t number = 1; number <= count; ++number) {
            const Fate fate = FateOf(whole, damaged, file.RecordAddress(number, layout), layout.size);
            zeroed += fate == Fate::Zeroed ? 1 : 0;
            each(number, fate);
        }
        if (zeroed > 0)
            expected.warnings.push_back(
                ZeroedRecordsWarning("The PAF file", zeroed, static_cast<std::size_t>(count), things));
    };
    // Every table is classified for its warning, though only individual records add entries to
    // people.
    records(paf::kEventType, file.EventTypeCount(), "event type records", [](std::int32_t, Fate) {});
    std::size_t namesLost = 0;
    // People are pushed in record-number order, which ExpectPeople pairs with the whole import's
    // order by index.
    records(paf::kIndividual, file.IndividualCount(), "individual records", [&](std::int32_t number, Fate fate) {
        PersonFate person{fate == Fate::Zeroed ? PersonFate::Lost
                          : fate == Fate::Edge ? PersonFate::Unknown
                                               : PersonFate::Intact};
        if (fate == Fate::Intact) {
            // The record begins with a little-endian 32-bit offset of the person's name text. It
            // is read from the whole file, since the damaged copy may hold zeros there.
            const auto name =
                engine::readLittleEndian<std::int32_t>(whole.data() + file.RecordAddress(number, paf::kIndividual));
            const Fate text = FateOf(whole, damaged, static_cast<std::size_t>(name), paf::kLongTextSize);
            // Only a name text that is wholly zeroed counts as lost. A partly zeroed one leaves
            // the state Intact but turns off the name comparison.
            if (text == Fate::Zeroed) {
                person.state = PersonFate::NameLost;
                ++namesLost;
            }
            person.nameToCompare = text == Fate::Intact;
        }
        expected.people.push_back(person);
    });
    records(paf::kFamily, file.FamilyCount(), "family records", [](std::int32_t, Fate) {});
    records(paf::kChildLink, file.ChildCount(), "child records", [](std::int32_t, Fate) {});
    records(paf::kEvent, file.EventCount(), "event records", [](std::int32_t, Fate) {});
    // Only the start of this warning is predicted, through the count of lost names.
    if (namesLost > 0)
        expected.warningStarts.push_back("The PAF file: " + Plural(namesLost, "name", "names"));
    return expected;
}

// --- Family Tree Maker ------------------------------------------------------------------------------

// The file offsets of the fixed-size pieces (records, blocks) of a stream of a compound file of
// 512-byte sectors, through the sectors of its chain.
std::vector<std::size_t> StreamPieces(const Bytes& file, std::u16string_view stream, std::size_t pieceSize)
{
    constexpr std::size_t kSectorSize = 512;
    // A copy of the file is handed to the sector helper, so the caller's bytes stay as given.
    Bytes layout = file;
    const std::vector<std::size_t> sectors = fixtures::CompoundStreamSectorOffsets(layout, stream);
    std::vector<std::size_t> pieces;
    // Walks the stream as one run of sector-sized spans and maps each piece by the sector holding
    // its first byte. With 128-byte pieces, the piece at stream offset 640 lies at sectors[1] +
    // 128.
    for (std::size_t at = 0; at + pieceSize <= sectors.size() * kSectorSize; at += pieceSize)
        pieces.push_back(sectors[at / kSectorSize] + at % kSectorSize);
    return pieces;
}

Expected ExpectFtm(const Bytes& whole, const Bytes& damaged, const TGenDatabase& wholeImport)
{
    Expected expected;
    // Indexed by person ID: record n of the stream belongs to the person with ID n, and at()
    // throws for an ID beyond the stream.
    const std::vector<std::size_t> records = StreamPieces(whole, u"IND.DB", TFtmDatabase::kIndividualSize);
    std::size_t zeroed = 0;
    for (const TGenIndiv* person : wholeImport.Individuals) {
        const Fate fate =
            FateOf(whole, damaged, records.at(static_cast<std::size_t>(person->ID)), TFtmDatabase::kIndividualSize);
        zeroed += fate == Fate::Zeroed ? 1 : 0;
        // The name's first 19 characters lie in the record, the rest in a chain of blocks.
        expected.people.push_back({fate == Fate::Zeroed ? PersonFate::Lost
                                   : fate == Fate::Edge ? PersonFate::Unknown
                                                        : PersonFate::Intact,
                                   person->GetFullName().size() < ftm::individual::kNameUnits});
    }
    if (zeroed > 0)
        expected.warnings.push_back(
            ZeroedRecordsWarning("IND.DB", zeroed, wholeImport.Individuals.GetCount(), "records"));

    // Blocks of zeros in the auxiliary stream: the runs of them that hold blocks the region took,
    // with the blocks of zeros the file holds anyway in those runs (no reader can tell them apart).
    const std::vector<std::size_t> blocks = StreamPieces(whole, u"AUX.DB", TFtmDatabase::kBlockSize);
    // Judges only the damaged copy, so blocks that were zeros in the whole file count too.
    const auto zerosNow = [&](std::size_t block) {
        return AllZero(std::span<const std::byte>(damaged).subspan(blocks[block], TFtmDatabase::kBlockSize));
    };
    std::size_t lostBlocks = 0;
    // Block 0 is left out of both the runs and the total. Each run of consecutive zero blocks
    // counts whole when the region zeroed at least one of them. For example, with blocks 3, 4 and
    // 5 now zero and only block 4 taken, all 3 are lost.
    for (std::size_t block = 1; block < blocks.size();) {
        std::size_t end = block;
        bool taken = false;
        for (; end < blocks.size() && zerosNow(end); ++end)
            taken = taken || FateOf(whole, damaged, blocks[end], TFtmDatabase::kBlockSize) == Fate::Zeroed;
        if (taken)
            lostBlocks += end - block;
        // Skips the block that ended the run, which is known not to be all zeros.
        block = end + 1;
    }
    if (lostBlocks > 0)
        expected.warnings.push_back("AUX.DB: " + CountText(lostBlocks) + " of " + CountText(blocks.size() - 1) +
                                    " blocks hold nothing but zeros (a damaged region): the families, facts and texts "
                                    "kept in them are lost");
    return expected;
}

// --- Velquist version 3 (dBASE tables and memo files) ---------------------------------------------

std::string TableNameOf(const std::string& damaged)
{
    // Takes the table suffix from the damaged file's name: "_I.dbf" gives "tree_I.dbf".
    return "tree" + damaged.substr(0, 2) + ".dbf";
}

// The fields that name a record of each table: a record whose names are zeros cannot be placed.
std::vector<std::string> KeysOf(std::string_view table)
{
    // Any suffix other than _I and _E falls through to PLACEID.
    if (table == "_I")
        return {"PERSONID"};
    if (table == "_E")
        return {"EVENTTYPE", "OWNERTYPE", "OWNERID"};
    return {"PLACEID"};
}

Expected ExpectTable(const Bytes& whole, const Bytes& damaged, const std::string& suffix,
                     const TGenDatabase& wholeImport)
{
    // The whole table is read with no memo bytes; only its layout and the key values of the whole
    // file are needed.
    TFoxProDatabase table = TFoxProDatabase::FromBytes(whole, {});
    Expected expected;
    std::size_t skipped = 0;
    std::size_t partly = 0;
    std::map<std::int32_t, PersonFate> people;
    std::map<std::int32_t, Expected::PlaceFate> places;
    // The first key serves as the record's ID for both the people and places maps.
    const int id = table.FieldIndex(KeysOf(suffix).front());
    for (table.SetRecNo(0); !table.Eof(); table.Next()) {
        // Records follow the header at fixed size, so record n starts at HeaderSize + n *
        // RecordSize.
        const std::size_t at = table.HeaderSize() + std::size_t{table.RecNo()} * table.RecordSize();
        const Fate fate = FateOf(whole, damaged, at, table.RecordSize());
        const bool keyLost = std::ranges::any_of(KeysOf(suffix), [&](const std::string& key) {
            const TFoxProField& field = table.Fields()[static_cast<std::size_t>(table.FieldIndex(key))];
            return AllZero(std::span<const std::byte>(damaged).subspan(at + field.Offset, field.Length));
        });
        // A record that straddles an end of the region is lost only when a key field is wholly
        // zeros, since it then cannot be placed. Otherwise it counts as partly read, with its
        // zeroed fields read as empty.
        const bool lost = fate == Fate::Zeroed || (fate == Fate::Edge && keyLost);
        skipped += lost ? 1 : 0;
        partly += fate == Fate::Edge && !lost ? 1 : 0;
        // Both maps are filled for every table; only the one matching the suffix is used below.
        people[table.GetFieldInteger(id)] = {lost                 ? PersonFate::Lost
                                             : fate == Fate::Edge ? PersonFate::Unknown
                                                                  : PersonFate::Intact};
        places[table.GetFieldInteger(id)] = lost                 ? Expected::PlaceFate::Lost
                                            : fate == Fate::Edge ? Expected::PlaceFate::Unknown
                                                                 : Expected::PlaceFate::Intact;
    }
    for (const TGenIndiv* person : wholeImport.Individuals)
        expected.people.push_back(suffix == "_I" ? people.at(person->ID) : PersonFate{});
    const std::string name = TableNameOf(suffix);
    const std::string others = Plural(partly, "record holds", "records hold") +
                               " fields of zeros, read as empty, and " + (partly == 1 ? "was" : "were") +
                               " read for the rest";
    // The count of partly read records is appended to the zeroed-records warning when there is
    // one, and otherwise becomes a warning of its own.
    if (skipped > 0)
        expected.warnings.push_back(ZeroedRecordsWarning(name, skipped, table.RecordCount(), "records") +
                                    (partly > 0 ? "; " + others : ""));
    else if (partly > 0)
        expected.warnings.push_back(name + ": " + others + " (a damaged region)");
    // Each skipped event record accounts for one event fewer than the whole import.
    if (suffix == "_E")
        expected.eventsLost = static_cast<std::ptrdiff_t>(skipped);
    if (suffix == "_P")
        expected.places = places;
    return expected;
}

Expected ExpectMemo(const Bytes& whole, const Bytes& damaged, const std::string& suffix, const Bytes& tableBytes,
                    const TGenDatabase& wholeImport)
{
    struct MemoOf {
        const char* field;
        const char* what;
    };
    // Maps the table suffix to the memo field read from that table and the words the warning uses
    // for it.
    const std::map<std::string, MemoOf> memos = {{"_P", {"NOTE", "the places' notes, which hold their coordinates"}},
                                                 {"_E", {"DETAILS", "the events' descriptions"}},
                                                 {"_T", {"DETAILS", "the fact types' sentences"}}};
    const MemoOf& memo = memos.at(suffix);
    // The table comes from its own undamaged file, and the memo bytes come from the whole memo
    // file, so block numbers and lengths are those written.
    TFoxProDatabase table = TFoxProDatabase::FromBytes(tableBytes, whole);
    const int field = table.FieldIndex(memo.field);
    // Places are recorded only when the table has a PLACEID field, as checked through id >= 0.
    const int id = table.FieldIndex("PLACEID");
    Expected expected;
    std::size_t asked = 0;
    std::size_t zeroed = 0;
    for (table.SetRecNo(0); !table.Eof(); table.Next()) {
        // The "0" prefix makes an empty field read as block 0, which is skipped like any
        // nonpositive block.
        const std::int64_t block = std::stoll("0" + table.GetFieldString(field));
        if (table.IsDeleted() || block <= 0)
            continue;
        ++asked;
        // Each memo starts at its block number times the block size, with an 8-byte header whose
        // second four bytes give the text length, big-endian.
        const std::size_t at = static_cast<std::size_t>(block) * table.MemoBlockSize();
        const std::size_t length = BigEndian32(whole, at + 4);
        const Fate header = FateOf(whole, damaged, at, 8);
        const Fate text = FateOf(whole, damaged, at + 8, length);
        // A memo counts as lost when either its header or its text is wholly zeroed. A place whose
        // note was lost is expected to lose its coordinates, not to disappear.
        const bool lost = header == Fate::Zeroed || text == Fate::Zeroed;
        zeroed += lost ? 1 : 0;
        if (id >= 0)
            expected.places[table.GetFieldInteger(id)] =
                lost ? Expected::PlaceFate::CoordinatesLost
                     : header == Fate::Intact && text == Fate::Intact ? Expected::PlaceFate::Intact
                                                                      : Expected::PlaceFate::Unknown;
    }
    // Default entries expect every person intact, since memos hold no people.
    expected.people.resize(wholeImport.Individuals.GetCount());
    // This warning is expected for every memo case, whatever the count.
    expected.warnings.push_back("tree" + suffix + ".fpt: " + CountText(zeroed) + " of " + CountText(asked) +
                                " memos of tree" + suffix + ".dbf (" + memo.what + ")" +
                                (zeroed == 1 ? " holds" : " hold") + " nothing but zeros (a damaged region) and " +
                                (zeroed == 1 ? "is" : "are") + " empty");
    return expected;
}

// --- The table ---------------------------------------------------------------------------------------

struct ZeroedCase {
    std::string name;
    std::string format;   // the fixture format, or "ged"
    std::string damaged;  // the file zeroed: "tree" followed by this
    // Both shares are fractions of the file size: 0.45 means the zeros begin 45% of the way in.
    double at;            // where the zeros begin, as a share of the file
    double length;        // how many, as a share of the file
};

// Lets gtest print a case parameter by its name.
void PrintTo(const ZeroedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds 6 files times 5 starting points, each zeroing a tenth of the file, plus 3 memo cases that
// zero the second half, for 33 cases in all.
std::vector<ZeroedCase> ZeroedCases()
{
    std::vector<ZeroedCase> cases;
    const std::pair<const char*, const char*> files[] = {{"ged", ".ged"},   {"paf", ".paf"},   {"ftw", ".ftw"},
                                                         {"vqt", "_I.dbf"}, {"vqt", "_E.dbf"}, {"vqt", "_P.dbf"}};
    for (const auto& [format, damaged] : files)
        for (const int percent : {5, 20, 45, 70, 90})
            cases.push_back({case_names::Identifier(std::string(format) + damaged) + "_at" + std::to_string(percent),
                             format, damaged, percent / 100.0, 0.1});
    for (const char* memo : {"_P.fpt", "_E.fpt", "_T.fpt"})
        cases.push_back({case_names::Identifier(std::string("vqt") + memo) + "_secondHalf", "vqt", memo, 0.5, 0.5});
    return cases;
}

// The whole files of every format, written once from one tree, and their imports.
class WholeFiles {
public:
    // Built on the first Get and shared by every case. Its folder is removed when the static is
    // destroyed at program exit.
    static WholeFiles& Get()
    {
        static WholeFiles files;
        return files;
    }

    const std::filesystem::path& folder() const { return folder_; }
    const TGenDatabase& import(const std::string& format) const { return imports_.at(format)->database; }

private:
    // The process ID in the folder name keeps test processes running at once from sharing files.
    WholeFiles() : folder_(std::filesystem::temp_directory_path() / ("orvane-zeroed-" + std::to_string(::getpid())))
    {
        // The readers must be registered before FindGenReaderForFile looks them up below.
        RegisterGenealogyReaders();
        std::filesystem::create_directories(folder_);
        std::ofstream gedcom(folder_ / "tree.ged", std::ios::binary);
        WriteSyntheticGedcom(gedcom, kTree);
        // Closing flushes the GEDCOM text before it is imported.
        gedcom.close();
        TGenDatabase tree;
        fixtures::LoadSyntheticTree(tree, kTree);
        // Writes the other formats from the loaded tree, which was built from the same options as
        // the GEDCOM file.
        for (const char* format : {"paf", "ftw", "vqt"})
            fixtures::FindFixtureFormat(format)->Write(tree, (folder_ / (std::string("tree.") + format)).string());
        for (const char* format : {"ged", "paf", "ftw", "vqt"}) {
            const std::string file = (folder_ / (std::string("tree.") + format)).string();
            // These whole imports are the baseline that each damaged import is compared against.
            imports_[format] = std::make_unique<Imported>(file, FindGenReaderForFile(file)->ReaderClass);
        }
    }
    ~WholeFiles() { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<Imported>> imports_;
};

// Sorted, so that only the set of events counts and not the order the reader adds them in.
std::string EventsOf(const TGenIndiv& person)
{
    std::vector<std::string> events;
    for (const TGenEvent* event : person.Events)
        events.push_back(event->GetTypeName() + " " + FlexDateToStr(event->Date, false, false) + " @ " +
                         (event->Place ? event->Place->GetFullName() : "") + " (" + std::string(event->Description) +
                         ")");
    std::ranges::sort(events);
    std::string text;
    for (const std::string& event : events)
        text += event + "; ";
    return text;
}

// The people outside the zeros, as they were; those the zeros took, gone.
void ExpectPeople(const TGenDatabase& read, const TGenDatabase& whole, const Expected& expected)
{
    // A mismatch here would misindex expected.people, so the test stops.
    ASSERT_EQ(expected.people.size(), whole.Individuals.GetCount());
    EXPECT_EQ(read.Individuals.GetCount(), whole.Individuals.GetCount() - expected.lostPeople());
    std::map<std::int32_t, const TGenIndiv*> byID;
    for (const TGenIndiv* person : read.Individuals)
        byID[person->ID] = person;
    std::size_t inOrder = 0;
    for (std::size_t i = 0; i < whole.Individuals.GetCount(); ++i) {
        const TGenIndiv& before = *whole.Individuals.GetItem(i);
        const PersonFate& fate = expected.people[i];
        const TGenIndiv* after = nullptr;
        // An Unknown person still uses up one read person in the sequence; only Lost people are
        // skipped.
        if (expected.peopleInFileOrder) {
            if (fate.state != PersonFate::Lost && inOrder < read.Individuals.GetCount())
                after = read.Individuals.GetItem(inOrder++);
        } else if (const auto found = byID.find(before.ID); found != byID.end()) {
            after = found->second;
        }
        SCOPED_TRACE(before.GetFullName() + " (" + std::to_string(before.ID) + ")");
        if (fate.state == PersonFate::Lost) {
            EXPECT_EQ(after, nullptr);
            continue;
        }
        ASSERT_NE(after, nullptr);
        // A straddled record only has to be present; its fields may hold zeros.
        if (fate.state == PersonFate::Unknown)
            continue;
        EXPECT_EQ(after->Sex, before.Sex);
        if (fate.state == PersonFate::NameLost) {
            EXPECT_EQ(after->GetFullName(), "");
        } else if (fate.nameToCompare) {
            EXPECT_EQ(after->GetFullName(), before.GetFullName());
        }
        if (expected.eventsToCompare && fate.state == PersonFate::Intact) {
            EXPECT_EQ(EventsOf(*after), EventsOf(before));
        }
    }
}

// The places outside the zeros, as they were; those the zeros took are gone (and no event names
// another place in their stead), or have lost their coordinates with their notes.
void ExpectPlaces(const TGenDatabase& read, const TGenDatabase& whole, const Expected& expected)
{
    std::map<std::int32_t, const TGenPlace*> placesByID;
    for (const TGenPlace* place : read.Places)
        placesByID[place->ID] = place;
    for (const TGenPlace* before : whole.Places) {
        const auto fate = expected.places.find(before->ID);
        // Places the zeros did not reach, or reached only in part, are not checked.
        if (fate == expected.places.end() || fate->second == Expected::PlaceFate::Unknown)
            continue;
        SCOPED_TRACE(before->GetFullName());
        const auto after = placesByID.find(before->ID);
        if (fate->second == Expected::PlaceFate::Lost) {
            EXPECT_EQ(after, placesByID.end());
            continue;
        }
        ASSERT_NE(after, placesByID.end());
        EXPECT_EQ(after->second->GetFullName(), before->GetFullName());
        if (fate->second == Expected::PlaceFate::CoordinatesLost) {
            EXPECT_FALSE(after->second->IsGeocoded());
        } else {
            EXPECT_EQ(after->second->Latitude, before->Latitude);
            EXPECT_EQ(after->second->Longitude, before->Longitude);
        }
    }
}

class ZeroedRegions : public ::testing::TestWithParam<ZeroedCase> {};

// Each import is whole but for what the zeros took, which its warnings count.
TEST_P(ZeroedRegions, ReadEverythingOutsideTheZerosAndCountWhatTheyTook)
{
    const ZeroedCase& c = GetParam();
    const WholeFiles& files = WholeFiles::Get();
    const TGenDatabase& whole = files.import(c.format);
    ScratchFolder folder;
    // Copies the main file and every file whose stem starts with "tree_", so a dBASE table's
    // companions come along with it.
    for (const auto& entry : std::filesystem::directory_iterator(files.folder()))
        if (entry.path().stem() == "tree" || entry.path().stem().string().starts_with("tree_"))
            std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    const std::filesystem::path damagedFile = folder.path() / ("tree" + c.damaged);
    // Read before zeroing, so that both copies can be compared byte by byte.
    const Bytes wholeBytes = fixtures::ReadFileBytes(damagedFile);
    // Zeros the region in place and returns the byte range it took.
    const TByteRange zeros = fixtures::ZeroFileRegion(damagedFile, c.at, c.length);
    const Bytes damagedBytes = fixtures::ReadFileBytes(damagedFile);

    Expected expected;
    // The expectations come from the layout of the whole file and the byte comparison, never from
    // the reader under test.
    if (c.format == "ged")
        expected = ExpectGedcom(wholeBytes, zeros);
    else if (c.format == "paf")
        expected = ExpectPaf(wholeBytes, damagedBytes);
    else if (c.format == "ftw")
        expected = ExpectFtm(wholeBytes, damagedBytes, whole);
    else if (c.damaged.ends_with(".dbf"))
        expected = ExpectTable(wholeBytes, damagedBytes, c.damaged.substr(0, 2), whole);
    else
        expected = ExpectMemo(wholeBytes, damagedBytes, c.damaged.substr(0, 2),
                              fixtures::ReadFileBytes(folder.path() / TableNameOf(c.damaged.substr(0, 2))), whole);

    // The import always opens the main file, even when the zeroed file is one of its tables or
    // memo files.
    const std::string fileName = folder / ("tree." + c.format);
    const Imported imported(fileName, FindGenReaderForFile(fileName)->ReaderClass);
    // Only the ftw case at 90% may fail to import; any other failure stops at the assertion below.
    if (!imported.ok && c.format == "ftw" && c.at >= 0.9) {
        // The zeros took the allocation table at the end of the file, without which no stream
        // can be found: the import fails and says so.
        EXPECT_NE(imported.database.LastError().find("Damaged compound file"), std::string::npos)
            << imported.database.LastError();
        return;
    }
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    const auto& warnings = imported.warnings();
    for (const std::string& warning : expected.warnings)
        EXPECT_NE(std::ranges::find(warnings, warning), warnings.end()) << "missing: " << warning << "\namong:\n"
                                                                        << testing_support::WarningLines(imported);
    // Each prefix must begin at least one warning.
    for (const std::string& start : expected.warningStarts)
        EXPECT_TRUE(
            std::ranges::any_of(warnings, [&](const std::string& warning) { return warning.starts_with(start); }))
            << "no warning begins with: " << start << "\namong:\n"
            << testing_support::WarningLines(imported);

    ExpectPeople(imported.database, whole, expected);
    // Checked only when the lost events were counted, which happens for the event table.
    if (expected.eventsLost >= 0) {
        EXPECT_EQ(imported.database.Events.GetCount() + static_cast<std::size_t>(expected.eventsLost),
                  whole.Events.GetCount());
    }
    ExpectPlaces(imported.database, whole, expected);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndPlaces, ZeroedRegions, ::testing::ValuesIn(ZeroedCases()), case_names::ByName());

}  // namespace
}  // namespace orvane::genealogy
