#include "genealogy/paf/paf_reader.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/core/base/byte_io.h"
#include "genealogy/gen_text.h"
#include "genealogy/paf/paf5_database.h"
#include "genealogy/paf/paf_fields.h"
#include "genealogy/reader_registry.h"
#include "places/mapped_file.h"

namespace orvane::genealogy {

namespace {

using engine::readLittleEndian;
using paf::RecordLayout;

constexpr const char* kLdsBaptismSentence =
    "[Name] [WasWere] baptized in The Church of Jesus Christ of Latter-day Saints";
constexpr const char* kLdsEndowmentSentence =
    "[Name] [WasWere] endowed in The Church of Jesus Christ of Latter-day Saints";
constexpr const char* kLdsSealingToParentsSentence =
    "[Name] [WasWere] sealed to [HisHer] parents in The Church of Jesus Christ of Latter-day Saints";
constexpr const char* kLdsSealingToSpouseSentence =
    "[Name] [WasWere] sealed to each other in The Church of Jesus Christ of Latter-day Saints";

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

TGenSex SexOf(char code)
{
    switch (code) {
    case 'M':
    case 'm':
        return TGenSex::Male;
    case 'F':
    case 'f':
        return TGenSex::Female;
    default:
        return TGenSex::Unknown;
    }
}

bool MarkedDeleted(char flag, bool eitherCase)
{
    return flag == 'D' || (eitherCase && flag == 'd');
}

// One import: the maps from record numbers and text positions to the items made from them.
class PafImport {
public:
    PafImport(TGenReader& reader, const TPaf5Database& file) : reader_(reader), file_(file) {}

    void run()
    {
        reader_.SetStatus("Loading Event Types");
        loadEventTypes();
        reader_.SetProgress(1);
        reader_.SetStatus("Loading Individuals");
        loadIndividuals();
        reader_.SetProgress(2);
        reader_.SetStatus("Loading Families");
        loadFamilies();
        reader_.SetProgress(3);
        reader_.SetStatus("Loading Children");
        loadChildren();
        reader_.SetProgress(4);
        reader_.SetStatus("Loading Events");
        loadEvents();
        reader_.SetProgress(5);
    }

private:
    struct Builtin {
        TGenEventType* birth = nullptr;
        TGenEventType* christening = nullptr;
        TGenEventType* death = nullptr;
        TGenEventType* burial = nullptr;
        TGenEventType* marriage = nullptr;
        TGenEventType* ldsBaptism = nullptr;
        TGenEventType* ldsEndowment = nullptr;
        TGenEventType* ldsSealingToParents = nullptr;
        TGenEventType* ldsSealingToSpouse = nullptr;
    };

    struct Owner {
        TGenIndiv* indiv = nullptr;
        TGenFamily* family = nullptr;
        bool isFamily = false;
    };

    // Calls `visit` (record number, bytes) for records 1..count of a type that are located
    // and not all zero. Records that cannot be located read as zeros and add nothing, so only
    // the ranges that the page maps hold are walked: a count of 2^31 costs no more than the
    // pages the file has.
    template <typename Visit>
    void forEachRecord(const RecordLayout& layout, std::int32_t count, Visit visit)
    {
        for (const TPafRecordRange range : file_.LocatableRecords(layout)) {
            for (std::int64_t number = range.First; number <= std::min<std::int64_t>(range.Last, count); ++number) {
                const auto record = file_.ReadRecord(number, layout);
                if (!allZero(record))
                    visit(static_cast<std::int32_t>(number), record);
            }
        }
    }

    TGenEventType* addEventType(std::int32_t id, std::string_view name, std::string_view sentence)
    {
        TGenEventType* type = reader_.AddEventType(id, name, sentence);
        eventTypes_.emplace(id, type);
        return type;
    }

    void loadEventTypes()
    {
        forEachRecord(paf::kEventType, file_.EventTypeCount(), [&](std::int32_t number, std::span<const std::byte> record) {
            if (MarkedDeleted(charAt(record, paf::event_type::kDeleted), false))
                return;
            addEventType(number, file_.ReadShortText(int32At(record, paf::event_type::kName)),
                         ConvertPAFSentence(file_.ReadShortText(int32At(record, paf::event_type::kSentence))));
        });
        // The built-in types follow the file's, numbered after the header's count.
        std::int32_t id = std::min(file_.EventTypeCount(), std::numeric_limits<std::int32_t>::max() - 9);
        builtin_.birth = addEventType(++id, "Birth", "[Name] [WasWere] born");
        builtin_.christening = addEventType(++id, "Christening", "[Name] [WasWere] christened");
        builtin_.death = addEventType(++id, "Death", "[Name] died");
        builtin_.burial = addEventType(++id, "Burial", "[Name] [WasWere] buried");
        builtin_.marriage = addEventType(++id, "Marriage", "[Name] [WasWere] married");
        builtin_.ldsBaptism = addEventType(++id, "LDS Baptism", kLdsBaptismSentence);
        builtin_.ldsEndowment = addEventType(++id, "LDS Endowment", kLdsEndowmentSentence);
        builtin_.ldsSealingToParents = addEventType(++id, "LDS Sealing to Parents", kLdsSealingToParentsSentence);
        builtin_.ldsSealingToSpouse = addEventType(++id, "LDS Sealing to Spouse", kLdsSealingToSpouseSentence);
    }

    void loadIndividuals()
    {
        namespace field = paf::individual;
        individuals_.reserve(static_cast<std::size_t>(std::min(file_.IndividualCount(), 1 << 20)));
        forEachRecord(paf::kIndividual, file_.IndividualCount(), [&](std::int32_t number, std::span<const std::byte> record) {
            const char sex = charAt(record, field::kSex);
            if (MarkedDeleted(sex, true))
                return;
            const std::string name = file_.ReadLongText(int32At(record, field::kName));
            const TSlashName split = SplitSlashName(name);
            TGenIndiv* indiv = reader_.AddIndividual(number, split.Given, split.Surname, SexOf(sex));
            individuals_.emplace(number, indiv);
            const Owner owner{indiv, nullptr, false};
            addEvent(builtin_.birth, owner, record, field::kBirthDate, field::kBirthPlace, false);
            addEvent(builtin_.christening, owner, record, field::kChristeningDate, field::kChristeningPlace, false);
            addEvent(builtin_.death, owner, record, field::kDeathDate, field::kDeathPlace, false);
            addEvent(builtin_.burial, owner, record, field::kBurialDate, field::kBurialPlace, false);
            addEvent(builtin_.ldsBaptism, owner, record, field::kBaptismDate, field::kBaptismTemple, true);
            addEvent(builtin_.ldsEndowment, owner, record, field::kEndowmentDate, field::kEndowmentTemple, true);
        });
    }

    void loadFamilies()
    {
        namespace field = paf::family;
        families_.reserve(static_cast<std::size_t>(std::min(file_.FamilyCount(), 1 << 20)));
        forEachRecord(paf::kFamily, file_.FamilyCount(), [&](std::int32_t number, std::span<const std::byte> record) {
            if (MarkedDeleted(charAt(record, field::kDeleted), true))
                return;
            TGenFamily* family = reader_.AddFamily(number, individual(int32At(record, field::kHusband)),
                                                   individual(int32At(record, field::kWife)));
            families_.emplace(number, family);
            const Owner owner{nullptr, family, true};
            addEvent(builtin_.marriage, owner, record, field::kMarriageDate, field::kMarriagePlace, false);
            addEvent(builtin_.ldsSealingToSpouse, owner, record, field::kSealingDate, field::kSealingPlace, false);
        });
    }

    void loadChildren()
    {
        namespace field = paf::child_link;
        forEachRecord(paf::kChildLink, file_.ChildCount(), [&](std::int32_t, std::span<const std::byte> record) {
            if (MarkedDeleted(charAt(record, field::kDeleted), false))
                return;
            TGenIndiv* child = individual(int32At(record, field::kChild));
            TGenFamily* family = familyNumbered(int32At(record, field::kFamily));
            if (child == nullptr || family == nullptr)
                return;
            reader_.AddChild(family, child);
            addEvent(builtin_.ldsSealingToParents, {child, nullptr, false}, record, field::kSealingDate,
                     field::kSealingTemple, true);
        });
    }

    void loadEvents()
    {
        namespace field = paf::event;
        forEachRecord(paf::kEvent, file_.EventCount(), [&](std::int32_t, std::span<const std::byte> record) {
            const char flag = charAt(record, field::kFlag);
            if (MarkedDeleted(flag, false))
                return;
            const auto type = eventTypes_.find(int32At(record, field::kType));
            const std::int32_t ownerNumber = int32At(record, field::kOwner);
            const Owner owner = flag == 'M' ? Owner{nullptr, familyNumbered(ownerNumber), true}
                                            : Owner{individual(ownerNumber), nullptr, false};
            addEvent(type == eventTypes_.end() ? nullptr : type->second, owner, record, field::kDate, field::kPlace,
                     false, int32At(record, field::kDescription));
        });
    }

    TGenIndiv* individual(std::int32_t number) const
    {
        const auto found = individuals_.find(number);
        return found == individuals_.end() ? nullptr : found->second;
    }

    TGenFamily* familyNumbered(std::int32_t number) const
    {
        const auto found = families_.find(number);
        return found == families_.end() ? nullptr : found->second;
    }

    // The place whose ID is the text's position, made from the text when first met.
    TGenPlace* placeAt(std::int32_t position, bool isTemple)
    {
        if (position < 1)
            return nullptr;
        auto [found, added] = places_.try_emplace(position, nullptr);
        if (added)
            found->second = reader_.AddPlace(position, file_.ReadShortText(position), isTemple, false);
        return found->second;
    }

    void addEvent(TGenEventType* type, const Owner& owner, std::span<const std::byte> record, std::size_t dateAt,
                  std::size_t placeAt, bool isTemple, std::int32_t descriptionPosition = 0)
    {
        const auto dateBytes = record.subspan(dateAt, paf::kDateSize);
        if (allZero(dateBytes))
            return;
        const TFlexDate date = DecodePAFDate(dateBytes, [&](std::int64_t position) { return file_.ReadShortText(position); });
        const std::string description = file_.ReadShortText(descriptionPosition);
        TGenPlace* place = this->placeAt(int32At(record, placeAt), isTemple);
        if (owner.isFamily)
            reader_.AddFamilyEvent(type, owner.family, date, place, description, {}, type == builtin_.marriage);
        else
            reader_.AddIndivEvent(type, owner.indiv, date, place, description, {}, type == builtin_.birth,
                                  type == builtin_.christening, type == builtin_.death, type == builtin_.burial);
    }

    TGenReader& reader_;
    const TPaf5Database& file_;
    Builtin builtin_;
    std::unordered_map<std::int32_t, TGenEventType*> eventTypes_;
    std::unordered_map<std::int32_t, TGenIndiv*> individuals_;
    std::unordered_map<std::int32_t, TGenFamily*> families_;
    std::unordered_map<std::int32_t, TGenPlace*> places_;
};

}  // namespace

bool TPAFReader::Read(const std::string& fileName)
{
    const places::MappedFile file(fileName);
    return ReadBytes(file.bytes());
}

bool TPAFReader::ReadBytes(std::span<const std::byte> bytes)
{
    SetStatus("Opening Database");
    SetProgressMax(5);
    SetProgress(0);
    const TPaf5Database file(bytes);
    if (file.LoadedGroupCount() == 0)
        return Fail(kNotAPaf5Database);
    PafImport(*this, file).run();
    return true;
}

void RegisterPafReader()
{
    static const bool registered = [] {
        RegisterGenReader("PAF 5", "PAF Files", "paf", "*.paf", GenReaderClass<TPAFReader>());
        return true;
    }();
    (void)registered;
}

namespace {
const bool registeredAtStartUp = (RegisterPafReader(), true);
}  // namespace

}  // namespace orvane::genealogy
