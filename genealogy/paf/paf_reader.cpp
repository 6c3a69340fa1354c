/*
 * Imports a PAF 5 database into a TGenReader. ReadBytes opens a TPaf5Database and rejects the
 * bytes when no group map loads. PafImport then makes event types, individuals, families, child
 * links and events, in that order. Each later step finds the items of earlier ones by record
 * number through RecordTable, and places are made when first met, keyed by their text's position.
 * Every step reads through forEachRecord and heldRecords, which warn about records that are
 * missing, zeroed or past the file's end. Texts that are lost or unreadable are counted along the
 * way and reported together after the last step.
 */
#include "genealogy/paf/paf_reader.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/core/base/byte_io.h"
#include "genealogy/builtin_event_types.h"
#include "genealogy/gen_text.h"
#include "genealogy/import_steps.h"
#include "genealogy/import_warnings.h"
#include "genealogy/paf/paf5_database.h"
#include "genealogy/paf/paf_fields.h"
#include "genealogy/reader_registry.h"
#include "places/mapped_file.h"

namespace orvane::genealogy {

namespace {

using engine::readLittleEndian;
using paf::RecordLayout;
using namespace builtin_types;

// The caller must ensure that four bytes lie at `at`; the fixed layouts place every field inside
// their records.
std::int32_t int32At(std::span<const std::byte> record, std::size_t at)
{
    return readLittleEndian<std::int32_t>(record.data() + at);
}

char charAt(std::span<const std::byte> record, std::size_t at)
{
    return static_cast<char>(std::to_integer<unsigned char>(record[at]));
}

bool allZero(std::span<const std::byte> bytes)
{
    return std::ranges::all_of(bytes, [](std::byte b) { return b == std::byte{0}; });
}

// Individuals and families accept either case of the mark, while the other records accept only
// 'D'.
bool MarkedDeleted(char flag, bool eitherCase)
{
    return flag == 'D' || (eitherCase && flag == 'd');
}

// Items by their record number. Record numbers are dense, so a table indexed by number serves;
// it holds no more entries than the file has located records of the type.
template <typename Item>
class RecordTable {
public:
    // The table has last + 1 slots, so number `last` is a valid index and slot 0 stays unused. A
    // last below 0 leaves a single slot. Every slot starts out null until Set fills it.
    void Resize(std::int64_t last) { items_.assign(static_cast<std::size_t>(std::max<std::int64_t>(last, 0)) + 1, nullptr); }
    // Set checks no bounds. Callers keep within them because forEachRecord visits numbers only up
    // to min(range.Last, count), which is at most what lastRecord gave Resize.
    void Set(std::int32_t number, Item* item) { items_[static_cast<std::size_t>(number)] = item; }
    Item* Find(std::int32_t number) const
    {
        // Numbers of 0 or below, numbers beyond the table, and deleted or unlocated records all
        // give null.
        return number > 0 && static_cast<std::size_t>(number) < items_.size() ? items_[static_cast<std::size_t>(number)] : nullptr;
    }

private:
    std::vector<Item*> items_;
};

// One import: the maps from record numbers and text positions to the items made from them.
class PafImport {
public:
    PafImport(TGenReader& reader, const TPaf5Database& file) : reader_(reader), file_(file) {}

    void run()
    {
        // Families look up individuals, child links look up both, and events look up all three
        // plus event types, so the steps must keep this order.
        RunImportSteps(reader_, {{"Loading Event Types", [&] { loadEventTypes(); }},
                                 {"Loading Individuals", [&] { loadIndividuals(); }},
                                 {"Loading Families", [&] { loadFamilies(); }},
                                 {"Loading Children", [&] { loadChildren(); }},
                                 {"Loading Events", [&] { loadEvents(); }}});
        // This runs last because the text counters add up over every step.
        warnOfUnreadTexts();
    }

private:
    // isFamily chooses which of the two pointers addEvent uses.
    struct Owner {
        TGenIndiv* indiv = nullptr;
        TGenFamily* family = nullptr;
        bool isFamily = false;
    };

    // Calls `visit` (record number, bytes) for records 1..count of a type that are located
    // and not all zero. Records that cannot be located read as zeros and add nothing, so only
    // the ranges that the page maps hold are walked: a count of 2^31 costs no more than the
    // pages the file has. Records the header counts that no map locates, or that lie past the
    // file's end, are told in a warning naming `things`, and so are records inside the count
    // that hold nothing but zeros: a record in use is never all zeros unless a damaged region
    // took it.
    template <typename Visit>
    void forEachRecord(const RecordLayout& layout, std::int32_t count, std::string_view things, Visit visit)
    {
        std::int64_t readable = 0;
        std::size_t zeroed = 0;
        // A group map lying past the end already shows the file is cut short, even when no located
        // record is.
        bool pastTheEnd = file_.GroupsPastTheEnd() > 0;
        for (const TPafRecordRange range : file_.LocatableRecords(layout)) {
            // Numbers beyond count are not visited. heldRecords has already raised count to cover
            // any non-zero record beyond the header's figure.
            for (std::int64_t number = range.First; number <= std::min<std::int64_t>(range.Last, count); ++number) {
                const std::uint64_t address = file_.RecordAddress(number, layout);
                // This is the bounds test of ReadRecord, repeated here so that a record past the
                // end is counted instead of throwing.
                if (address > file_.FileSize() || layout.size > file_.FileSize() - address) {
                    pastTheEnd = true;
                    continue;
                }
                // readable also counts all-zero records; those are located but reported as zeroed.
                ++readable;
                const auto record = file_.ReadRecord(number, layout);
                if (allZero(record))
                    ++zeroed;
                else
                    visit(static_cast<std::int32_t>(number), record);
            }
        }
        const auto declared = static_cast<std::size_t>(count);
        if (zeroed > 0)
            reader_.Warn(ZeroedRecordsWarning("The PAF file", zeroed, declared, things));
        // Example: a count of 100 of which 74 are readable leads to a warning that 74 of 100 were
        // read. That warning says the file ends early if any record or group map lay past the end,
        // and otherwise blames the page maps.
        if (readable >= count)
            return;
        const auto read = static_cast<std::size_t>(readable);
        // An import with no individual at all is aborted with an error instead of being reported
        // as a warning.
        if (layout.type == paf::kIndividual.type && read == 0)
            throw EPaf5Error("None of the " + CountText(declared) +
                                     " individual records of the PAF file can be read: the file is damaged.");
        reader_.Warn(pastTheEnd ? EndsEarlyWarning("The PAF file", read, declared, things)
                                : "The PAF file's page maps are damaged: " + CountText(read) + " of " +
                                      CountText(declared) + " " + std::string(things) + " read");
    }

    // The records of a type the file holds: the header's count, or more when records that are
    // not all zero lie past it in the type's pages (a count damaged to a smaller value); those
    // are read too, and a warning says so.
    std::int32_t heldRecords(const RecordLayout& layout, std::int32_t declared, std::string_view things)
    {
        // held ends as the highest non-zero record number found beyond declared. Example: declared
        // 50 and a non-zero record 57 give 57, and forEachRecord then reports records 51 to 56 as
        // zeroed if they hold only zeros.
        std::int64_t held = declared;
        for (const TPafRecordRange range : file_.LocatableRecords(layout)) {
            for (std::int64_t number = std::max<std::int64_t>(range.First, std::int64_t{declared} + 1);
                 number <= range.Last && number <= std::numeric_limits<std::int32_t>::max(); ++number) {
                const std::uint64_t address = file_.RecordAddress(number, layout);
                if (address > file_.FileSize() || layout.size > file_.FileSize() - address)
                    break;
                if (!allZero(file_.ReadRecord(number, layout)))
                    held = number;
            }
        }
        if (held > declared)
            reader_.Warn(UnderstatedCountWarning("The header of the PAF file", static_cast<std::size_t>(declared),
                                                 static_cast<std::size_t>(held), things));
        return static_cast<std::int32_t>(held);
    }

    // What a text names, for the warning about texts lost.
    enum class TextKind { Name, Place, Other };

    // A text record's text. Texts past the file's end read as empty and are counted; texts
    // whose records hold nothing but zeros are no text, and are counted by kind.
    std::optional<std::string> text(std::int64_t position, TextKind kind, bool isLong)
    {
        try {
            // IsZeroedText is asked only about positive positions, because position 0 or below
            // means no text and the reads return an empty text for it.
            if (position > 0 && file_.IsZeroedText(position, isLong)) {
                ++zeroedTexts_[static_cast<std::size_t>(kind)];
                // nullopt tells a lost text apart from an empty one, so that placeAt can make no
                // place for it.
                return std::nullopt;
            }
            return isLong ? file_.ReadLongText(position) : file_.ReadShortText(position);
        } catch (const EPaf5Error&) {
            ++unreadTexts_;
            return std::string();
        }
    }

    // A lost short text reads as empty and is counted as "other text".
    std::string shortText(std::int64_t position) { return text(position, TextKind::Other, false).value_or(std::string()); }

    void warnOfUnreadTexts()
    {
        if (unreadTexts_ > 0)
            reader_.Warn("The PAF file ends early: " + CountText(unreadTexts_) +
                         (unreadTexts_ == 1 ? " text (a name, place or description) lies"
                                            : " texts (names, places or descriptions) lie") +
                         " past its end and read as empty");
        // The entries follow the order of TextKind, which indexes zeroedTexts_.
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kKinds = {
            {{"name", "names"}, {"place name", "place names"}, {"other text", "other texts"}}};
        std::vector<std::string> lost;
        std::size_t total = 0;
        for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
            const std::size_t count = zeroedTexts_[kind];
            total += count;
            if (count > 0)
                lost.push_back(CountText(count) + " " + std::string(count == 1 ? kKinds[kind].first : kKinds[kind].second));
        }
        if (total == 0)
            return;
        // The kinds are joined with commas, with " and " before the last one.
        std::string list = lost.front();
        for (std::size_t i = 1; i < lost.size(); ++i)
            list += (i + 1 == lost.size() ? " and " : ", ") + lost[i];
        reader_.Warn("The PAF file: " + list + (total == 1 ? " holds" : " hold") +
                     " nothing but zeros (a damaged region) and " + (total == 1 ? "was" : "were") +
                     " read as none (people without a name, events without a place)");
    }

    // The last record number of a type that the import can meet.
    std::int64_t lastRecord(const RecordLayout& layout, std::int32_t count) const
    {
        // The ranges are ascending, so the last one ends at the highest locatable number.
        const auto ranges = file_.LocatableRecords(layout);
        return ranges.empty() ? 0 : std::min<std::int64_t>(ranges.back().Last, count);
    }

    void loadEventTypes()
    {
        // heldRecords runs before Resize so that the table also fits numbers beyond the header's
        // count.
        const std::int32_t count = heldRecords(paf::kEventType, file_.EventTypeCount(), "event type records");
        eventTypes_.Resize(lastRecord(paf::kEventType, count));
        forEachRecord(paf::kEventType, count, "event type records", [&](std::int32_t number, std::span<const std::byte> record) {
            // A deleted type keeps a null slot, so events of that type get a null type.
            if (MarkedDeleted(charAt(record, paf::event_type::kDeleted), false))
                return;
            eventTypes_.Set(number, reader_.AddEventType(number, shortText(int32At(record, paf::event_type::kName)),
                                                          ConvertPAFSentence(shortText(
                                                              int32At(record, paf::event_type::kSentence)))));
        });
        // The built-in types follow the file's, numbered after the header's count.
        firstBuiltin_ = std::min(count, std::numeric_limits<std::int32_t>::max() - 9) + 1;
        // Example: a count of 40 numbers the built-ins 41, 42 and so on. Capping the count keeps
        // the first built-in number at 2^31 − 9 at most. Every file type number is at most count,
        // so it never collides with a built-in number.
        for (std::size_t i = 0; i < builtin_.size(); ++i)
            builtin_[i] = reader_.AddEventType(firstBuiltin_ + static_cast<std::int32_t>(i), kBuiltInTypes[i].first,
                                               kBuiltInTypes[i].second);
    }

    TGenEventType* eventType(std::int32_t number) const
    {
        if (number >= firstBuiltin_ && number - firstBuiltin_ < static_cast<std::int32_t>(builtin_.size()))
            return builtin_[static_cast<std::size_t>(number - firstBuiltin_)];
        return eventTypes_.Find(number);
    }

    void loadIndividuals()
    {
        namespace field = paf::individual;
        const std::int32_t count = heldRecords(paf::kIndividual, file_.IndividualCount(), "individual records");
        individuals_.Resize(lastRecord(paf::kIndividual, count));
        forEachRecord(paf::kIndividual, count, "individual records", [&](std::int32_t number, std::span<const std::byte> record) {
            // The sex byte also carries the deletion mark.
            const char sex = charAt(record, field::kSex);
            if (MarkedDeleted(sex, true))
                return;
            // A name lost to zeros reads as empty and is counted as a lost name.
            const std::string name =
                text(int32At(record, field::kName), TextKind::Name, true).value_or(std::string());
            const TSlashName split = SplitSlashName(name);
            TGenIndiv* indiv = reader_.AddIndividual(number, split.Given, split.Surname, SexFromLetter(sex));
            individuals_.Set(number, indiv);
            const Owner owner{indiv, nullptr, false};
            // addEvent adds an event only when its date bytes are not all zero. The temple flag is
            // set for the baptism and endowment places.
            addEvent(builtin_[Birth], owner, record, field::kBirthDate, field::kBirthPlace, false);
            addEvent(builtin_[Christening], owner, record, field::kChristeningDate, field::kChristeningPlace, false);
            addEvent(builtin_[Death], owner, record, field::kDeathDate, field::kDeathPlace, false);
            addEvent(builtin_[Burial], owner, record, field::kBurialDate, field::kBurialPlace, false);
            addEvent(builtin_[Baptism], owner, record, field::kBaptismDate, field::kBaptismTemple, true);
            addEvent(builtin_[Endowment], owner, record, field::kEndowmentDate, field::kEndowmentTemple, true);
        });
    }

    void loadFamilies()
    {
        namespace field = paf::family;
        const std::int32_t count = heldRecords(paf::kFamily, file_.FamilyCount(), "family records");
        families_.Resize(lastRecord(paf::kFamily, count));
        forEachRecord(paf::kFamily, count, "family records", [&](std::int32_t number, std::span<const std::byte> record) {
            if (MarkedDeleted(charAt(record, field::kDeleted), true))
                return;
            // An unknown or deleted husband or wife comes through as null.
            TGenFamily* family = reader_.AddFamily(number, individual(int32At(record, field::kHusband)),
                                                   individual(int32At(record, field::kWife)));
            families_.Set(number, family);
            const Owner owner{nullptr, family, true};
            addEvent(builtin_[Marriage], owner, record, field::kMarriageDate, field::kMarriagePlace, false);
            addEvent(builtin_[SealingToSpouse], owner, record, field::kSealingDate, field::kSealingPlace, false);
        });
    }

    void loadChildren()
    {
        namespace field = paf::child_link;
        // No table is kept here, because nothing refers to a child link by its number.
        forEachRecord(paf::kChildLink, heldRecords(paf::kChildLink, file_.ChildCount(), "child records"), "child records", [&](std::int32_t, std::span<const std::byte> record) {
            if (MarkedDeleted(charAt(record, field::kDeleted), false))
                return;
            TGenIndiv* child = individual(int32At(record, field::kChild));
            TGenFamily* family = familyNumbered(int32At(record, field::kFamily));
            // A link to a person or family that is missing, deleted or unlocated is dropped,
            // together with its sealing.
            if (child == nullptr || family == nullptr)
                return;
            reader_.AddChild(family, child);
            addEvent(builtin_[SealingToParents], {child, nullptr, false}, record, field::kSealingDate,
                     field::kSealingTemple, true);
        });
    }

    void loadEvents()
    {
        namespace field = paf::event;
        forEachRecord(paf::kEvent, heldRecords(paf::kEvent, file_.EventCount(), "event records"), "event records", [&](std::int32_t, std::span<const std::byte> record) {
            const char flag = charAt(record, field::kFlag);
            if (MarkedDeleted(flag, false))
                return;
            const std::int32_t ownerNumber = int32At(record, field::kOwner);
            // Only 'M' makes the owner a family. An owner number with no item gives a null
            // pointer.
            const Owner owner = flag == 'M' ? Owner{nullptr, familyNumbered(ownerNumber), true}
                                            : Owner{individual(ownerNumber), nullptr, false};
            // A type number that is unknown or deleted gives a null type.
            addEvent(eventType(int32At(record, field::kType)), owner, record, field::kDate, field::kPlace, false,
                     int32At(record, field::kDescription));
        });
    }

    TGenIndiv* individual(std::int32_t number) const { return individuals_.Find(number); }
    TGenFamily* familyNumbered(std::int32_t number) const { return families_.Find(number); }

    // The place whose ID is the text's position, made from the text when first met.
    TGenPlace* placeAt(std::int32_t position, bool isTemple)
    {
        if (position < 1)
            return nullptr;
        // The same position always gives the same place. A lost place text leaves a null entry
        // that stays in the map, so its text is read and counted only once.
        auto [found, added] = places_.try_emplace(position, nullptr);
        if (added) {
            // A place text lost to zeros names no place.
            if (const auto name = text(position, TextKind::Place, false))
                found->second = reader_.AddPlace(position, *name, isTemple, false);
        }
        return found->second;
    }

    void addEvent(TGenEventType* type, const Owner& owner, std::span<const std::byte> record, std::size_t dateAt,
                  std::size_t placeAt, bool isTemple, std::int32_t descriptionPosition = 0)
    {
        const auto dateBytes = record.subspan(dateAt, paf::kDateSize);
        // A field whose date bytes are all zero adds no event, even when it names a place.
        if (allZero(dateBytes))
            return;
        // Dates stored as text go through shortText, so a zeroed date text is counted as "other
        // text".
        const TFlexDate date = DecodePAFDate(dateBytes, [&](std::int64_t position) { return shortText(position); });
        // The default position 0 gives an empty description.
        const std::string description = shortText(descriptionPosition);
        // `this->` is needed because the parameter placeAt hides the member function of the same
        // name.
        TGenPlace* place = this->placeAt(int32At(record, placeAt), isTemple);
        if (owner.isFamily)
            reader_.AddFamilyEvent(type, owner.family, date, place, description, {}, type == builtin_[Marriage]);
        else
            reader_.AddIndivEvent(type, owner.indiv, date, place, description, {}, type == builtin_[Birth],
                                  type == builtin_[Christening], type == builtin_[Death], type == builtin_[Burial]);
    }

    TGenReader& reader_;
    const TPaf5Database& file_;
    std::array<TGenEventType*, kBuiltInTypes.size()> builtin_{};
    std::int32_t firstBuiltin_ = 1;
    RecordTable<TGenEventType> eventTypes_;
    RecordTable<TGenIndiv> individuals_;
    RecordTable<TGenFamily> families_;
    std::unordered_map<std::int32_t, TGenPlace*> places_;
    std::size_t unreadTexts_ = 0;
    std::array<std::size_t, 3> zeroedTexts_{};  // by TextKind
};

}  // namespace

bool TPAFReader::Read(const std::string& fileName)
{
    // The mapped bytes must outlive the TPaf5Database that views them, and they do: the file lives
    // until ReadBytes returns.
    const places::MappedFile file(fileName);
    return ReadBytes(file.bytes());
}

bool TPAFReader::ReadBytes(std::span<const std::byte> bytes)
{
    SetStatus("Opening Database");
    // Five is the number of import steps that run() passes to RunImportSteps.
    SetProgressMax(5);
    SetProgress(0);
    // Bytes too short for the header and page-count table throw EPaf5Error from here.
    const TPaf5Database file(bytes);
    // If no group map begins with its marker, nothing can be located.
    if (file.LoadedGroupCount() == 0)
        return Fail(kNotAPaf5Database);
    PafImport(*this, file).run();
    return true;
}

void RegisterPafReader()
{
    RegisterGenReaderOnce<TPAFReader>("PAF 5", "PAF Files", "paf", "*.paf");
}

namespace {
const bool registeredAtStartUp = (RegisterPafReader(), true);
}  // namespace

}  // namespace orvane::genealogy
