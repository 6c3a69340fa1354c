#include "genealogy/gedcom/gedcom_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "genealogy/flex_date.h"
#include "genealogy/gedcom/gedcom_coordinates.h"
#include "genealogy/gedcom/gedcom_date.h"
#include "genealogy/gedcom/gedcom_date_cache.h"
#include "genealogy/gedcom/gedcom_parser.h"
#include "genealogy/gedcom/gedcom_text_table.h"
#include "genealogy/gen_text.h"
#include "genealogy/import_warnings.h"
#include "genealogy/memory/gedcom_arena.h"
#include "genealogy/reader_registry.h"

namespace orvane::genealogy {

namespace {

// Tag codes the reader looks for, fixed at compile time.
namespace tag {
constexpr GedcomTagCode Chil = TagCode("CHIL");
constexpr GedcomTagCode Date = TagCode("DATE");
constexpr GedcomTagCode Famc = TagCode("FAMC");
constexpr GedcomTagCode Fams = TagCode("FAMS");
constexpr GedcomTagCode Givn = TagCode("GIVN");
constexpr GedcomTagCode Husb = TagCode("HUSB");
constexpr GedcomTagCode Lati = TagCode("LATI");
constexpr GedcomTagCode Long = TagCode("LONG");
constexpr GedcomTagCode Map = TagCode("MAP");
constexpr GedcomTagCode Name = TagCode("NAME");
constexpr GedcomTagCode Plac = TagCode("PLAC");
constexpr GedcomTagCode Sex = TagCode("SEX");
constexpr GedcomTagCode Surn = TagCode("SURN");
constexpr GedcomTagCode Temp = TagCode("TEMP");
constexpr GedcomTagCode Type = TagCode("TYPE");
constexpr GedcomTagCode Wife = TagCode("WIFE");
}  // namespace tag

// The lines the reader uses; the parser drops every other line together with its subtree.
constexpr TGedcomTagSet LoadedTags{
    "ADOP", "ANUL", "BAPL", "BAPM", "BARM", "BASM", "BIRT", "BLES", "BURI", "CENS", "CHIL", "CHR",  "CHRA",
    "CONC", "CONF", "CONL", "CONT", "CREM", "DATE", "DEAT", "DIV",  "DIVF", "EDUC", "EMIG", "ENDL", "ENGA",
    "EVEN", "FACT", "FAM",  "FAMC", "FAMS", "FCOM", "GIVN", "GRAD", "HEAD", "HUSB", "IMMI", "INDI", "LATI",
    "LONG", "MAP",  "MARB", "MARC", "MARL", "MARR", "MARS", "NAME", "NATU", "NOTE", "OCCU", "ORDN", "PLAC",
    "PROB", "RESI", "RETI", "SEX",  "SLGC", "SLGS", "SURN", "TEMP", "TRLR", "TYPE", "WIFE", "WILL"};

// The sub-lines of a record that become events.
constexpr TGedcomTagSet EventTags{
    "ADOP", "ANUL", "BAPL", "BAPM", "BARM", "BASM", "BIRT", "BLES", "BURI", "CENS", "CHR",  "CHRA", "CONF", "CONL",
    "CREM", "DEAT", "DIV",  "DIVF", "EDUC", "EMIG", "ENDL", "ENGA", "EVEN", "FACT", "FCOM", "GRAD", "IMMI", "MARB",
    "MARC", "MARL", "MARR", "MARS", "NATU", "OCCU", "ORDN", "PROB", "RESI", "RETI", "SLGC", "SLGS", "WILL"};

// Events whose place is a temple code.
constexpr TGedcomTagSet TempleEventTags{"ENDL", "BAPL", "SLGS", "SLGC"};

// The tags whose event type is named by the event itself rather than by the tag.
constexpr TGedcomTagSet DescribedEventTags{"EVEN", "FACT"};

struct EventTypeText {
    std::string_view tag;
    std::string_view name;
    std::string_view sentence;  // empty: the default sentence
};

// Sorted by tag.
constexpr std::array<EventTypeText, 39> EventTypeTexts = {{
    {"ADOP", "Adoption", "[Name] [WasWere] adopted"},
    {"ANUL", "Annulment", "[Name] had a marriage annulled"},
    {"BAPL", "LDS Baptism", "[Name] [WasWere] baptized in The Church of Jesus Christ of Latter-day Saints"},
    {"BAPM", "Baptism", "[Name] [WasWere] baptized"},
    {"BARM", "Bar Mitzvah", "[Name] celebrated his bar mitzvah"},
    {"BASM", "Bas Mitzvah", "[Name] celebrated her bas mitzvah"},
    {"BIRT", "Birth", "[Name] [WasWere] born"},
    {"BLES", "Blessing", "[Name] [WasWere] blessed"},
    {"BURI", "Burial", "[Name] [WasWere] buried"},
    {"CENS", "Census", "[Name] appeared on the census"},
    {"CHR", "Christening", "[Name] [WasWere] christened"},
    {"CHRA", "Adult Christening", "[Name] [WasWere] christened as an adult"},
    {"CONF", "Confirmation", "[Name] [WasWere] confirmed"},
    {"CONL", "LDS Confirmation", "[Name] [WasWere] confirmed in The Church of Jesus Christ of Latter-day Saints"},
    {"CREM", "Cremation", "[Name] [WasWere] cremated"},
    {"DEAT", "Death", "[Name] died"},
    {"DIV", "Divorce", "[Name] [WasWere] divorced"},
    {"DIVF", "Divorce Filing", "[Name] filed for divorce"},
    {"EDUC", "Education", ""},
    {"EMIG", "Emigration", "[Name] emigrated"},
    {"ENDL", "LDS Endowment", "[Name] [WasWere] endowed in The Church of Jesus Christ of Latter-day Saints"},
    {"ENGA", "Engagement", "[Name] [WasWere] engaged"},
    {"FCOM", "First Communion", "[Name] received First Holy Communion"},
    {"GRAD", "Graduation", "[Name] graduated"},
    {"IMMI", "Immigration", "[Name] immigrated"},
    {"MARB", "Marriage Bann", "[Name] had marriage banns published"},
    {"MARC", "Marriage Contract", "[Name] signed a marriage contract"},
    {"MARL", "Marriage License", "[Name] obtained a marriage license"},
    {"MARR", "Marriage", "[Name] [WasWere] married"},
    {"MARS", "Marriage Settlement", "[Name] obtained a marriage settlement"},
    {"NATU", "Naturalization", "[Name] [WasWere] naturalized"},
    {"OCCU", "Occupation", ""},
    {"ORDN", "Ordination", "[Name] [WasWere] ordained"},
    {"PROB", "Probate", "[Name] had an estate probated"},
    {"RESI", "Residence", ""},
    {"RETI", "Retirement", "[Name] retired"},
    {"SLGC", "LDS Sealing to Parents", "[Name] [WasWere] sealed to [HisHer] parents in The Church of Jesus Christ of Latter-day Saints"},
    {"SLGS", "LDS Sealing to Spouse", "[Name] [WasWere] sealed to each other in The Church of Jesus Christ of Latter-day Saints"},
    {"WILL", "Will", "[Name] signed a will"},
}};

static_assert(std::is_sorted(EventTypeTexts.begin(), EventTypeTexts.end(),
                             [](const EventTypeText& a, const EventTypeText& b) { return a.tag < b.tag; }));

const EventTypeText* FindEventTypeText(std::string_view tag)
{
    const auto found = std::lower_bound(EventTypeTexts.begin(), EventTypeTexts.end(), tag,
                                        [](const EventTypeText& entry, std::string_view key) { return entry.tag < key; });
    return (found != EventTypeTexts.end() && found->tag == tag) ? &*found : nullptr;
}

struct PersonName {
    std::string_view given;
    std::string_view surname;
};

// "John Henry /Smith/", unless GIVN or SURN lines give the parts. The first GIVN and SURN lines
// count; the name is split only for a part they leave out.
PersonName SplitName(const TGedcomItem& name)
{
    const TGedcomItem* given = nullptr;
    const TGedcomItem* surname = nullptr;
    for (const TGedcomItem* sub : name.Subs()) {
        if (sub->Tag() == tag::Givn && given == nullptr)
            given = sub;
        else if (sub->Tag() == tag::Surn && surname == nullptr)
            surname = sub;
    }
    PersonName split;
    if (given == nullptr || surname == nullptr) {
        const TSlashName slashName = SplitSlashName(name.Value());
        split = {slashName.Given, slashName.Surname};
    }
    if (given != nullptr)
        split.given = given->Value();
    if (surname != nullptr)
        split.surname = surname->Value();
    return split;
}

TGenSex SexOf(const TGedcomItem* sexLine)
{
    const std::string_view value = sexLine == nullptr ? std::string_view{} : sexLine->Value();
    return value.empty() ? TGenSex::Unknown : SexFromLetter(value.front());
}

// Copies of texts that must outlive the lines they came from: a record that is not kept is
// forgotten once it has been imported, but the index keys taken from it stay in use. The lists
// that hold such texts take their storage from the same arena.
class TextStore {
public:
    std::string_view store(std::string_view text) { return {arena_.store(text), text.size()}; }
    // An identifier of a record, or a pointer to one, as the key the indexes know it by: each
    // export of a file that holds several names its own records, so the keys of later exports
    // are set apart by their number (after a zero byte, which no line that is read holds).
    std::string_view storeKey(const TGedcomItem& record, std::string_view identifier)
    {
        return record.Export() == 0 ? store(identifier) : storeLaterExportKey(record.Export(), identifier);
    }
    TGedcomArena& arena() { return arena_; }

private:
    // Out of line, so that the common key stays a plain copy where it is stored.
    [[gnu::noinline]] std::string_view storeLaterExportKey(std::size_t exportNumber, std::string_view identifier)
    {
        return store(std::string(1, '\0') + std::to_string(exportNumber) + '\0' + std::string(identifier));
    }

    // Offered for huge pages: the identifiers, family records and event texts of a large file
    // fill megabytes, and took about a quarter of an import's page faults on small pages.
    TGedcomArena arena_{TGedcomArena::Pages::Huge};
};

// A list that only grows, in a text store's arena.
template <typename T>
using StoredList = std::deque<T, TGedcomArenaAllocator<T>>;

template <typename T>
StoredList<T> MakeStoredList(TextStore& store)
{
    return StoredList<T>(TGedcomArenaAllocator<T>(store.arena()));
}

// What the reader takes from an event line and its sub-lines.
struct EventLine {
    GedcomTagCode tag = UnknownGedcomTag;
    bool hasType = false;  // a TYPE line names the event (EVEN and FACT only)
    bool hasDate = false;
    std::string_view value;
    std::string_view type;
    std::string_view date;
    std::string_view place;   // the first PLAC line's value
    std::string_view temple;  // the first TEMP line's value
    // The position the first PLAC line gives: the first LATI and LONG lines of its first MAP.
    bool hasMap = false;
    std::string_view latitude;
    std::string_view longitude;

    // The first sub-line of each tag counts; one walk over them finds all. The line is made
    // whole at the end, which spares clearing it first (a block fill per event).
    static EventLine Read(const TGedcomItem& line)
    {
        const GedcomTagCode eventTag = line.Tag();
        const bool described = DescribedEventTags.contains(eventTag);
        const TGedcomItem* dateLine = nullptr;
        const TGedcomItem* placeLine = nullptr;
        const TGedcomItem* templeLine = nullptr;
        const TGedcomItem* typeLine = nullptr;
        for (const TGedcomItem* sub : line.Subs()) {
            const GedcomTagCode code = sub->Tag();
            if (code == tag::Date && dateLine == nullptr)
                dateLine = sub;
            else if (code == tag::Plac && placeLine == nullptr)
                placeLine = sub;
            else if (code == tag::Temp && templeLine == nullptr)
                templeLine = sub;
            else if (code == tag::Type && described && typeLine == nullptr)
                typeLine = sub;
        }
        const auto valueOf = [](const TGedcomItem* sub) { return sub == nullptr ? std::string_view{} : sub->Value(); };
        EventLine read{eventTag,          typeLine != nullptr, dateLine != nullptr, line.Value(),
                       valueOf(typeLine), valueOf(dateLine),  valueOf(placeLine), valueOf(templeLine),
                       false,             {},                  {}};
        if (placeLine != nullptr)
            read.readMap(*placeLine);
        return read;
    }

    void readMap(const TGedcomItem& placeLine)
    {
        const TGedcomItem* map = FirstSub(placeLine, tag::Map);
        if (map == nullptr)
            return;
        hasMap = true;
        if (const TGedcomItem* line = FirstSub(*map, tag::Lati))
            latitude = line->Value();
        if (const TGedcomItem* line = FirstSub(*map, tag::Long))
            longitude = line->Value();
    }

    static const TGedcomItem* FirstSub(const TGedcomItem& line, GedcomTagCode code)
    {
        for (const TGedcomItem* sub : line.Subs())
            if (sub->Tag() == code)
                return sub;
        return nullptr;
    }

    static constexpr std::array<std::string_view EventLine::*, 5> Texts = {
        &EventLine::value, &EventLine::type, &EventLine::date, &EventLine::place, &EventLine::temple};
};

// Visits the items of a list in order with the hash of each item's key, having asked the index
// for the key's slot a few items before the visit uses it: the keys lead to slots spread over a
// table much larger than the cache. Each key is hashed once, for the fetch and the visit.
template <typename Items, typename Index, typename Visit>
void VisitFetchingAhead(const Items& items, const Index& index, Visit visit)
{
    constexpr std::size_t Ahead = 8;
    std::array<std::uint32_t, Ahead> hashes{};
    auto ahead = items.begin();
    std::size_t fetched = 0;
    const auto fetchNext = [&] {
        const std::uint32_t hash = Index::HashOf(ahead->key());
        index.Prefetch(hash);
        hashes[fetched++ % Ahead] = hash;
        ++ahead;
    };
    while (fetched < Ahead && ahead != items.end())
        fetchNext();
    std::size_t visited = 0;
    for (const auto& item : items) {
        const std::uint32_t hash = hashes[visited++ % Ahead];
        if (ahead != items.end())
            fetchNext();  // takes the place of the hash just read
        visit(item, hash);
    }
}

// A size kept in 32 bits: what the import keeps until the end is kept small.
std::uint32_t KeptSize(std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("GEDCOM import: a record too large to keep");
    return static_cast<std::uint32_t>(size);
}

// An event line kept with its texts copied into a store, its texts as starts with 32-bit sizes
// (64 bytes where the line takes 88).
class KeptEventLine {
public:
    KeptEventLine(const EventLine& line, TextStore& store) : tag_(line.tag), hasType_(line.hasType), hasDate_(line.hasDate)
    {
        for (std::size_t i = 0; i < EventLine::Texts.size(); ++i) {
            const std::string_view text = store.store(line.*EventLine::Texts[i]);
            texts_[i] = text.data();
            sizes_[i] = KeptSize(text.size());
        }
    }

    EventLine line() const
    {
        EventLine line;
        line.tag = tag_;
        line.hasType = hasType_;
        line.hasDate = hasDate_;
        for (std::size_t i = 0; i < EventLine::Texts.size(); ++i)
            line.*EventLine::Texts[i] = {texts_[i], sizes_[i]};
        return line;
    }

private:
    std::array<const char*, EventLine::Texts.size()> texts_;
    std::array<std::uint32_t, EventLine::Texts.size()> sizes_;
    GedcomTagCode tag_;
    bool hasType_;
    bool hasDate_;
};

// The families of a file, kept from their records in a compact form until every individual is
// known: a large file has hundreds of thousands of them, and their records are not kept.
class FamilyRecords {
public:
    FamilyRecords() = default;
    // Its lists live in its own arena.
    FamilyRecords(const FamilyRecords&) = delete;
    FamilyRecords& operator=(const FamilyRecords&) = delete;

    // A family as kept, its texts as starts with 32-bit sizes (48 bytes). Its children and
    // events follow those of the families before it, which are walked in order.
    class Family {
    public:
        std::string_view xref() const { return text(Xref); }
        // The first HUSB and WIFE lines' pointers.
        std::optional<std::string_view> husband() const { return has_[Husband] ? std::optional(text(Husband)) : std::nullopt; }
        std::optional<std::string_view> wife() const { return has_[Wife] ? std::optional(text(Wife)) : std::nullopt; }
        std::size_t childCount() const { return childCount_; }
        std::size_t eventCount() const { return eventCount_; }

    private:
        friend class FamilyRecords;
        enum Text { Xref, Husband, Wife };

        std::string_view text(Text which) const { return {texts_[which], sizes_[which]}; }
        void set(Text which, std::string_view text)
        {
            texts_[which] = text.data();
            sizes_[which] = KeptSize(text.size());
            has_[which] = true;
        }

        std::array<const char*, 3> texts_{};
        std::array<std::uint32_t, 3> sizes_{};
        std::uint32_t childCount_ = 0;
        std::uint32_t eventCount_ = 0;
        std::array<bool, 3> has_{};
    };

    void keep(const TGedcomItem& record)
    {
        Family family;
        family.set(Family::Xref, texts_.storeKey(record, record.XRef()));
        const std::size_t firstChild = children_.size();
        const std::size_t firstEvent = events_.size();
        for (const TGedcomItem* sub : record.Subs()) {
            const GedcomTagCode code = sub->Tag();
            if (code == tag::Husb && !family.has_[Family::Husband]) {
                family.set(Family::Husband, texts_.storeKey(record, sub->Pointer()));
            } else if (code == tag::Wife && !family.has_[Family::Wife]) {
                family.set(Family::Wife, texts_.storeKey(record, sub->Pointer()));
            } else if (code == tag::Chil) {
                children_.push_back(texts_.storeKey(record, sub->Pointer()));
            } else if (EventTags.contains(code)) {
                const EventLine line = EventLine::Read(*sub);
                if (line.hasMap)
                    keepMap(line);
                events_.emplace_back(line, texts_);
            }
        }
        family.childCount_ = KeptSize(children_.size() - firstChild);
        family.eventCount_ = KeptSize(events_.size() - firstEvent);
        families_.push_back(family);
    }

    const StoredList<Family>& families() const { return families_; }
    std::string_view child(std::size_t index) const { return children_[index]; }
    EventLine event(std::size_t index) const
    {
        EventLine line = events_[index].line();
        if (!maps_.empty())
            addMap(index, line);
        return line;
    }

private:
    // The position an event's place gives, kept apart: few events carry one, and the kept
    // events stay small without it.
    // Its two texts are stored one after the other (16 bytes and the texts).
    struct KeptMap {
        std::uint32_t event;
        std::uint16_t latitudeSize;
        std::uint16_t longitudeSize;
        const char* texts;
    };

    void keepMap(const EventLine& line)
    {
        // A coordinate longer than any a file writes in earnest is kept as none, which does not
        // read either.
        constexpr std::size_t Longest = std::numeric_limits<std::uint16_t>::max();
        const auto kept = [](std::string_view text) { return text.size() > Longest ? std::string_view{} : text; };
        const std::string_view latitude = kept(line.latitude);
        const std::string_view longitude = kept(line.longitude);
        std::string both;
        both.reserve(latitude.size() + longitude.size());
        both.append(latitude).append(longitude);
        maps_.push_back({KeptSize(events_.size()), static_cast<std::uint16_t>(latitude.size()),
                         static_cast<std::uint16_t>(longitude.size()), texts_.store(both).data()});
    }

    void addMap(std::size_t index, EventLine& line) const
    {
        const auto found = std::ranges::lower_bound(maps_, index, std::less<>{}, &KeptMap::event);
        if (found == maps_.end() || found->event != index)
            return;
        line.hasMap = true;
        line.latitude = {found->texts, found->latitudeSize};
        line.longitude = {found->texts + found->latitudeSize, found->longitudeSize};
    }

    TextStore texts_;
    StoredList<Family> families_ = MakeStoredList<Family>(texts_);
    StoredList<std::string_view> children_ = MakeStoredList<std::string_view>(texts_);
    StoredList<KeptEventLine> events_ = MakeStoredList<KeptEventLine>(texts_);
    StoredList<KeptMap> maps_ = MakeStoredList<KeptMap>(texts_);
};

// One import: the indexes from the file's identifiers to the items made from them. Individuals
// are imported one record at a time, as the file is read or from the kept records; families
// once every individual is known, since they point at individuals that may come later.
class GedcomImport {
public:
    GedcomImport(TGenReader& reader, const TGedcomFile& file, const FamilyRecords& families)
        : reader_(reader), file_(file), familyRecords_(families)
    {
        // A large file names a few thousand places millions of times at random: their event
        // lists are filled after the reading, in one pass over the events.
        reader_.Database.DeferEventLinks();
        // Names are freed only after the import (a reading restarted in another character set
        // drops this import first).
        reader_.UseNameIndex(&names_);
        reader_.UsePlaceIndex(&placeNames_);
        addPredefinedEventTypes();
    }
    GedcomImport(const GedcomImport&) = delete;
    GedcomImport& operator=(const GedcomImport&) = delete;
    ~GedcomImport()
    {
        reader_.UseNameIndex(nullptr);
        reader_.DropPlaceIndex();
    }

    // Imports the individuals the file kept and not yet imported.
    void loadKeptIndividuals()
    {
        const TGedcomList& kept = file_.Individuals();
        for (; keptLoaded_ < kept.size(); ++keptLoaded_)
            loadIndividual(*kept[keptLoaded_]);
    }

    void loadIndividual(const TGedcomItem& record)
    {
        const RecordLines lines = readRecord(record);
        PersonName name;
        if (lines.name != nullptr)
            name = SplitName(*lines.name);
        TGenIndiv* indiv = reader_.AddIndividual(0, name.given, name.surname, SexOf(lines.sex));
        const std::string_view key = keys_.storeKey(record, record.XRef());
        individualKeys_.push_back({indiv, key.data(), KeptSize(key.size())});
        for (const TGedcomItem* link : pendingLinks_) {
            const std::string_view family = keys_.storeKey(record, link->Pointer());
            familyLinks_.push_back({indiv, family.data(), KeptSize(family.size()), link->Tag() == tag::Famc});
        }
        addEvents(indiv);
    }

    // Everything after the reading of the file.
    void finish()
    {
        reader_.SetStatus("Loading Individuals");
        loadKeptIndividuals();
        indexIndividuals();
        reader_.SetProgress(2);
        reader_.SetStatus("Loading Families");
        loadFamilies();
        reader_.SetProgress(3);
        reader_.SetStatus("Indexing Records");
        linkFamiliesFromIndividuals();
        reader_.UsePlaceIndex(nullptr);  // the places in order of their names again
        reserveEventLinks();
        reader_.Database.LinkDeferredEvents();
        reader_.Database.RenumberIDs();
        warnOfUnreadTexts();
        warnOfLostRecords();
    }

private:
    // Looked up by identity, so that an event of one of these types is known for what it is
    // even when a file's EVEN line names another type "Birth".
    struct Predefined {
        TGenEventType* birth = nullptr;
        TGenEventType* christening = nullptr;
        TGenEventType* death = nullptr;
        TGenEventType* burial = nullptr;
        TGenEventType* marriage = nullptr;
    };

    // An event type or place with the number of this import's events that name it, so that its
    // list of events is made to measure before they are linked: filling the lists of thousands of
    // places by doubling took a fresh block and a copy at every step.
    template <typename Item>
    struct Counted {
        Item* item;
        std::size_t events = 0;
    };
    using CountedType = Counted<TGenEventType>;

    // What became of the position (MAP) last given with a place text: a file gives the same
    // texts with a place again and again, which then need not be read again.
    enum class PositionOutcome : std::uint8_t { NoneYet, Taken, Unread, Differs };

    struct CountedPlace {
        TGenPlace* item = nullptr;
        std::size_t events = 0;
        PositionOutcome position = PositionOutcome::NoneYet;
        std::string_view latitude;
        std::string_view longitude;
    };

    CountedType* addEventType(std::string_view key, std::string_view name, std::string_view sentence)
    {
        CountedType* type = &types_.emplace_back(CountedType{reader_.AddEventType(0, name, sentence)});
        eventTypes_.Add(keys_.store(key), type);
        return type;
    }

    // Room in each event list of a type or place for the events that will join it. Places are
    // counted per text, and several texts may name one place.
    void reserveEventLinks()
    {
        for (const CountedType& type : types_)
            type.item->Events.Reserve(type.item->Events.GetCount() + type.events);
        std::vector<std::pair<TGenPlace*, std::size_t>> places;
        places.reserve(countedPlaces_.size());
        for (const CountedPlace& place : countedPlaces_)
            places.emplace_back(place.item, place.events);
        std::ranges::sort(places, std::less<>{}, [](const auto& place) { return place.first; });
        for (auto run = places.begin(); run != places.end();) {
            TGenPlace* place = run->first;
            std::size_t events = 0;
            for (; run != places.end() && run->first == place; ++run)
                events += run->second;
            place->Events.Reserve(place->Events.GetCount() + events);
        }
    }

    void addPredefinedEventTypes()
    {
        const auto predefined = [&](std::string_view tag) {
            const EventTypeText* text = FindEventTypeText(tag);
            return addEventType(tag, text->name, text->sentence)->item;
        };
        predefined_.birth = predefined("BIRT");
        predefined_.christening = predefined("CHR");
        predefined_.death = predefined("DEAT");
        predefined_.burial = predefined("BURI");
        predefined_.marriage = predefined("MARR");
    }

    // The index of every individual by identifier, made once they are all known: it is made
    // at its final size, where adding them as they were read made and filled every smaller
    // table on the way (each one fresh memory). Keys are added in the order they were read, so
    // the later of two individuals with one identifier is the one found, as before.
    void indexIndividuals()
    {
        individuals_.Reserve(individualKeys_.size());
        VisitFetchingAhead(individualKeys_, individuals_, [&](const IndividualKey& key, std::uint32_t hash) {
            individuals_.Add(key.key(), hash, key.indiv);
        });
    }

    void loadFamilies()
    {
        const auto& families = familyRecords_.families();
        families_.Reserve(families.size());
        std::size_t firstChild = 0;
        std::size_t firstEvent = 0;
        auto next = families.begin();
        MemberHashes nextHashes = next != families.end() ? fetchMembers(*next, 0) : MemberHashes{};
        while (next != families.end()) {
            const FamilyRecords::Family& kept = *next;
            const MemberHashes hashes = nextHashes;
            if (++next != families.end())
                nextHashes = fetchMembers(*next, firstChild + kept.childCount());
            const std::optional<std::string_view> husbandKey = kept.husband();
            const std::optional<std::string_view> wifeKey = kept.wife();
            TGenIndiv* husband = husbandKey ? person(*husbandKey, hashes.husband) : nullptr;
            TGenIndiv* wife = wifeKey ? person(*wifeKey, hashes.wife) : nullptr;
            TGenFamily* family = reader_.AddFamily(0, husband, wife);
            families_.Add(kept.xref(), hashes.family, family);
            family->Children.Reserve(family->Children.GetCount() + kept.childCount());
            for (std::size_t i = 0; i < kept.childCount(); ++i) {
                const std::string_view child = familyRecords_.child(firstChild + i);
                const std::uint32_t hash =
                    i < hashes.children.size() ? hashes.children[i] : individuals_.HashOf(child);
                reader_.AddChild(family, person(child, hash));
            }
            family->Events.Reserve(family->Events.GetCount() + kept.eventCount());
            for (std::size_t i = 0; i < kept.eventCount(); ++i)
                addFamilyEvent(familyRecords_.event(firstEvent + i), family);
            firstChild += kept.childCount();
            firstEvent += kept.eventCount();
        }
    }

    // The individual a family names, noting a name that no record has.
    TGenIndiv* person(std::string_view key, std::uint32_t hash)
    {
        TGenIndiv* found = individuals_.Find(key, hash);
        if (found == nullptr && !key.empty())
            missing_.people.insert(key);
        return found;
    }

    // The hashes of a family's identifier and of the first of its members' identifiers.
    struct MemberHashes {
        std::uint32_t family = 0;
        std::uint32_t husband = 0;
        std::uint32_t wife = 0;
        std::array<std::uint32_t, 4> children{};
    };

    // Starts fetching what adding this family will look up, one family ahead: its people are
    // spread over a table much larger than the cache. The hashes serve the look-ups too.
    MemberHashes fetchMembers(const FamilyRecords::Family& family, std::size_t firstChild) const
    {
        MemberHashes hashes;
        const auto fetch = [](const auto& index, std::string_view key) {
            const std::uint32_t hash = index.HashOf(key);
            index.Prefetch(hash);
            return hash;
        };
        hashes.family = fetch(families_, family.xref());
        if (const auto husband = family.husband())
            hashes.husband = fetch(individuals_, *husband);
        if (const auto wife = family.wife())
            hashes.wife = fetch(individuals_, *wife);
        for (std::size_t i = 0; i < std::min(family.childCount(), hashes.children.size()); ++i)
            hashes.children[i] = fetch(individuals_, familyRecords_.child(firstChild + i));
        return hashes;
    }

    // Links that only the individuals' records state (FAMC, FAMS without a matching CHIL, HUSB
    // or WIFE), in file order, without linking anyone twice.
    void linkFamiliesFromIndividuals()
    {
        VisitFetchingAhead(familyLinks_, families_, [&](const FamilyLink& link, std::uint32_t hash) {
            TGenFamily* family = families_.Find(link.key(), hash);
            if (family == nullptr) {
                if (!link.key().empty())
                    missing_.families.insert(link.key());
                return;
            }
            if (link.asChild) {
                if (!link.indiv->ParentFamilies.Contains(family))
                    reader_.AddChild(family, link.indiv);
            } else if (!link.indiv->SpouseFamilies.Contains(family)) {
                reader_.AddSpouse(family, link.indiv);
            }
        });
    }

    CountedType* eventTypeFor(const EventLine& line)
    {
        if (DescribedEventTags.contains(line.tag)) {
            const std::string_view key = line.hasType ? line.type : line.value;
            if (CountedType* known = eventTypes_.Find(key))
                return known;
            return addEventType(key, key, {});
        }
        // An event named by its tag has the tag's name as its key; the key's type is remembered
        // per tag, so the common events never hash their key.
        CountedType*& byTag = eventTypeByTag_[line.tag];
        if (byTag == nullptr) {
            const std::string_view key = GedcomTagName(line.tag);
            byTag = eventTypes_.Find(key);
            if (byTag == nullptr) {
                const EventTypeText* text = FindEventTypeText(key);
                byTag = addEventType(key, text != nullptr ? text->name : key, text != nullptr ? text->sentence : std::string_view{});
            }
        }
        return byTag;
    }

    using PlaceTable = TGedcomTextTable<CountedPlace*>;

    // The text that names an event's place, and where it is looked up.
    struct PlaceKey {
        std::string_view text;
        bool isTemple = false;
        std::uint32_t hash = 0;
    };

    static PlaceKey placeKeyOf(const EventLine& line)
    {
        PlaceKey key{line.place, TempleEventTags.contains(line.tag)};
        if (key.text.empty() && !line.temple.empty()) {
            key.text = line.temple;
            key.isTemple = true;
        }
        key.hash = PlaceTable::HashOf(key.text);
        return key;
    }

    PlaceTable& placesFor(const PlaceKey& key) { return key.isTemple ? templePlaces_ : places_; }

    CountedPlace* placeFor(const PlaceKey& key)
    {
        // The same text always names the same place, so each text is looked up in the
        // database (and its name normalised) only once.
        PlaceTable& known = placesFor(key);
        if (CountedPlace** place = known.Find(key.text, key.hash))
            return *place;
        CountedPlace& place = countedPlaces_.emplace_back();
        place.item = reader_.AddPlace(0, key.text, key.isTemple, true);
        return known.Add(key.text, &place);
    }

    struct EventParts {
        TGenEventType* type;
        TFlexDate date;
        TGenPlace* place;
        std::string_view description;
    };

    EventParts partsOf(const EventLine& line, const PlaceKey& place)
    {
        CountedType* type = eventTypeFor(line);
        ++type->events;
        EventParts parts{type->item, TFlexDate{}, nullptr, {}};  // no date: the cleared date
        if (line.hasDate)
            parts.date = readDate(line.date);
        CountedPlace* counted = placeFor(place);
        ++counted->events;
        parts.place = counted->item;
        if (line.hasMap)
            usePosition(line, place, *counted);
        parts.description = line.value == parts.type->Name ? std::string_view{} : line.value;
        return parts;
    }

    // The first NAME and SEX lines of an individual's record.
    struct RecordLines {
        const TGedcomItem* name = nullptr;
        const TGedcomItem* sex = nullptr;
    };

    // The lines of an individual's record, read in one walk before anything is made from it:
    // its events, its FAMC and FAMS lines in file order, and its name and sex. A large file
    // names thousands of places at random, so finding an event's place waits for memory: its
    // slot is asked for here, and has come by the time the event is made.
    RecordLines readRecord(const TGedcomItem& record)
    {
        RecordLines lines;
        pendingEvents_.clear();
        pendingLinks_.clear();
        for (const TGedcomItem* line : record.Subs()) {
            const GedcomTagCode code = line->Tag();
            if (EventTags.contains(code)) {
                const EventLine event = EventLine::Read(*line);
                const PlaceKey place = placeKeyOf(event);
                placesFor(place).Prefetch(place.hash);
                pendingEvents_.push_back({event, place});
            } else if (code == tag::Famc || code == tag::Fams) {
                pendingLinks_.push_back(line);
            } else if (code == tag::Name && lines.name == nullptr) {
                lines.name = line;
            } else if (code == tag::Sex && lines.sex == nullptr) {
                lines.sex = line;
            }
        }
        return lines;
    }

    void addEvents(TGenIndiv* indiv)
    {
        // The owner's list of events is made to measure: it never regrows, and CleanUp has
        // nothing to trim from it.
        indiv->Events.Reserve(indiv->Events.GetCount() + pendingEvents_.size());
        for (const PendingEvent& pending : pendingEvents_) {
            const EventParts parts = partsOf(pending.line, pending.place);
            const TGenEventType* type = parts.type;
            reader_.AddIndivEvent(parts.type, indiv, parts.date, parts.place, parts.description, {},
                                  type == predefined_.birth, type == predefined_.christening, type == predefined_.death,
                                  type == predefined_.burial);
        }
    }

    void addFamilyEvent(const EventLine& line, TGenFamily* family)
    {
        const EventParts parts = partsOf(line, placeKeyOf(line));
        reader_.AddFamilyEvent(parts.type, family, parts.date, parts.place, parts.description, {},
                               parts.type == predefined_.marriage);
    }

    // The position a file gives for a place is taken over a guess by its name: the first one
    // read for the place is kept, later ones that differ are counted, and positions that cannot
    // be read are counted and not used.
    void usePosition(const EventLine& line, const PlaceKey& key, CountedPlace& counted)
    {
        if (counted.position == PositionOutcome::NoneYet || line.latitude != counted.latitude ||
            line.longitude != counted.longitude) {
            counted.position = positionOutcome(line, key, *counted.item);
            counted.latitude = keys_.store(line.latitude);
            counted.longitude = keys_.store(line.longitude);
        }
        if (counted.position == PositionOutcome::Unread)
            unreadPositions_.add(key.text);
        else if (counted.position == PositionOutcome::Differs)
            otherPositions_.add(key.text);
    }

    PositionOutcome positionOutcome(const EventLine& line, const PlaceKey& key, const TGenPlace& place)
    {
        const std::optional<TGedcomCoordinates> position = ReadGedcomCoordinates(line.latitude, line.longitude);
        if (!position)
            return PositionOutcome::Unread;
        if (place.Latitude == 0 && place.Longitude == 0) {
            reader_.AddPlaceWithCoords(0, key.text, position->Latitude, position->Longitude, key.isTemple, true);
            return PositionOutcome::Taken;
        }
        const bool same = place.Latitude == DegreesToStored(position->Latitude) &&
                          place.Longitude == DegreesToStored(position->Longitude);
        return same ? PositionOutcome::Taken : PositionOutcome::Differs;
    }

    // A date not fully read keeps what was read before the word the parser stopped at; it is
    // counted, and the first few texts are kept for the warning. A file writes the same dates
    // again and again, so each text is parsed once.
    TFlexDate readDate(std::string_view text)
    {
        const TGedcomDate date = dates_.Find(text);
        if (!date.FullyRead)
            unreadDates_.add(text);
        return date.Date;
    }

    void warnOfUnreadTexts() const
    {
        if (unreadDates_.count > 0)
            reader_.Warn(std::to_string(unreadDates_.count) + (unreadDates_.count == 1 ? " date was" : " dates were") +
                         " not fully read, such as " + unreadDates_.examples());
        if (unreadPositions_.count > 0)
            reader_.Warn(std::to_string(unreadPositions_.count) +
                         (unreadPositions_.count == 1 ? " place position (MAP) was" : " place positions (MAP) were") +
                         " not read and not used, at " + unreadPositions_.examples());
        if (otherPositions_.count > 0)
            reader_.Warn(std::to_string(otherPositions_.count) +
                         (otherPositions_.count == 1 ? " place position (MAP) differs" : " place positions (MAP) differ") +
                         " from the one first given for the same place, which is kept, at " +
                         otherPositions_.examples());
    }

    // Records that other records name but the file does not hold are ignored; in a file with a
    // damaged region they were most likely lost there, which the user is told with their count.
    void warnOfLostRecords() const
    {
        if (file_.DamagedLines() == 0 || (missing_.people.empty() && missing_.families.empty()))
            return;
        const std::size_t people = missing_.people.size();
        const std::size_t families = missing_.families.size();
        std::string what;
        if (people > 0)
            what = CountText(people) + (people == 1 ? " person" : " people");
        if (families > 0)
            what += (what.empty() ? "" : " and ") + CountText(families) + (families == 1 ? " family" : " families");
        reader_.Warn(what + " that other records name " + (people + families == 1 ? "is" : "are") +
                     " missing from the file: " + (people + families == 1 ? "its record was" : "their records were") +
                     " lost in its damaged region.");
    }

    // The texts of one kind of warning: how many, and the first few different ones to show.
    struct WarnedTexts {
        static constexpr std::size_t Shown = 3;
        std::size_t count = 0;
        std::vector<std::string> shown;

        void add(std::string_view text)
        {
            ++count;
            if (shown.size() < Shown && std::ranges::find(shown, text) == shown.end())
                shown.emplace_back(text);
        }

        std::string examples() const
        {
            std::string text;
            for (std::size_t i = 0; i < shown.size(); ++i)
                text += (i > 0 ? ", \"" : "\"") + shown[i] + "\"";
            return text;
        }
    };

    TGenReader& reader_;
    const TGedcomFile& file_;
    const FamilyRecords& familyRecords_;
    std::size_t keptLoaded_ = 0;  // how many of the file's kept individuals are imported
    TextStore keys_;
    TGenNameIndex names_;
    TGenPlaceIndex placeNames_;
    WarnedTexts unreadDates_;
    WarnedTexts unreadPositions_;
    WarnedTexts otherPositions_;
    // The individuals as they were read, with their identifiers, until they are indexed.
    struct IndividualKey {
        TGenIndiv* indiv;
        const char* text;
        std::uint32_t size;

        std::string_view key() const { return {text, size}; }
    };
    StoredList<IndividualKey> individualKeys_ = MakeStoredList<IndividualKey>(keys_);
    TGedcomIndex<TGenIndiv> individuals_;
    TGedcomIndex<TGenFamily> families_;
    StoredList<CountedType> types_ = MakeStoredList<CountedType>(keys_);
    TGedcomIndex<CountedType> eventTypes_;
    std::array<CountedType*, 256> eventTypeByTag_{};
    // Looked up for every event: their texts are kept in their slots. The counted places they
    // lead to stay where they are in their own list.
    StoredList<CountedPlace> countedPlaces_ = MakeStoredList<CountedPlace>(keys_);
    PlaceTable places_;
    PlaceTable templePlaces_;
    // The events of the individual being read.
    struct PendingEvent {
        EventLine line;
        PlaceKey place;
    };
    std::vector<PendingEvent> pendingEvents_;
    // The FAMC and FAMS lines of the individual being read.
    std::vector<const TGedcomItem*> pendingLinks_;
    TGedcomDateCache dates_{reader_.Database.ImportDateOrder};
    Predefined predefined_;
    // The FAMC and FAMS lines of the individuals, gathered while they are read, so that the
    // records need not be walked a second time.
    // A deque, since a large file has millions of them: it never copies them to grow.
    struct FamilyLink {
        TGenIndiv* indiv;
        const char* family;
        std::uint32_t familySize;
        bool asChild;

        std::string_view key() const { return {family, familySize}; }
    };
    StoredList<FamilyLink> familyLinks_ = MakeStoredList<FamilyLink>(keys_);
    // The identifiers that pointers name but no record has, each once.
    struct MissingRecords {
        std::unordered_set<std::string_view> people;
        std::unordered_set<std::string_view> families;
    };
    MissingRecords missing_;
};

constexpr GedcomTagCode HeadTag = TagCode("HEAD");
constexpr GedcomTagCode IndividualTag = TagCode("INDI");
constexpr GedcomTagCode FamilyTag = TagCode("FAM");

bool IsEmpty(const TGenDatabase& database)
{
    return database.Individuals.IsEmpty() && database.Families.IsEmpty() && database.EventTypes.IsEmpty() &&
           database.Events.IsEmpty() && database.Surnames.IsEmpty() && database.GivenNames.IsEmpty() &&
           database.Places.IsEmpty() && database.PlaceNames.IsEmpty();
}

// Imports individuals while the file is read, once its header has shown it to be a GEDCOM
// file, so that their records need not be kept: a large file is never held whole. Records
// before the header are kept until it comes. When the text has to be read again in another
// character set, what was imported is dropped, which only an import into an empty database can
// do exactly; into any other database every individual is kept and imported after the reading.
class StreamedImport final : public TGedcomRecordHandler {
public:
    StreamedImport(TGenReader& reader, const TGedcomFile& file)
        : reader_(reader), file_(file), streams_(IsEmpty(reader.Database)), families_(std::make_unique<FamilyRecords>())
    {
    }

    bool Keeps(GedcomTagCode recordTag) override
    {
        if (recordTag == IndividualTag)
            return !(streams_ && headerSeen_);
        return recordTag == HeadTag;
    }

    void Complete(const TGedcomItem& record) override
    {
        if (record.Tag() == FamilyTag)
            families_->keep(record);
        if (!streams_)
            return;
        if (record.Tag() == HeadTag && !headerSeen_) {
            headerSeen_ = true;
            import().loadKeptIndividuals();
        } else if (record.Tag() == IndividualTag && headerSeen_) {
            import().loadIndividual(record);
        }
    }

    void Restart() override
    {
        if (import_) {
            import_.reset();
            TGenDatabase& database = reader_.Database;
            database.Individuals.FreeItems();
            database.Families.FreeItems();
            database.EventTypes.FreeItems();
            database.Events.FreeItems();
            database.Surnames.FreeItems();
            database.GivenNames.FreeItems();
            database.Places.FreeItems();
            database.PlaceNames.FreeItems();
        }
        families_ = std::make_unique<FamilyRecords>();
        headerSeen_ = false;
    }

    void finish() { import().finish(); }

private:
    GedcomImport& import()
    {
        if (!import_)
            import_.emplace(reader_, file_, *families_);
        return *import_;
    }

    TGenReader& reader_;
    const TGedcomFile& file_;
    const bool streams_;
    bool headerSeen_ = false;
    std::unique_ptr<FamilyRecords> families_;
    std::optional<GedcomImport> import_;
};

}  // namespace

bool TGedcomReader::Read(const std::string& fileName)
{
    std::ifstream input(fileName, std::ios::binary);
    if (!input)
        return Fail("Cannot open " + fileName);
    return ReadStream(input);
}

bool TGedcomReader::ReadStream(std::istream& input)
{
    SetStatus("Reading GEDCOM File");
    SetProgress(0);
    SetProgressMax(3);
    TGedcomFile file;
    StreamedImport import(*this, file);
    file.LoadFromStream(input, LoadedTags, import);
    SetProgress(1);
    if (file.Header() == nullptr)
        return Fail("This is not a GEDCOM file: it has no header record (0 HEAD).");
    for (const std::string& warning : file.Warnings())
        Warn(warning);
    import.finish();
    return true;
}

void RegisterGedcomReader()
{
    static const bool registered = [] {
        // Masks match whole extensions here: ".gedcom", which some programs write, is named too.
        RegisterGenReader("GEDCOM File", "GEDCOM Files", "ged", "*.ged;*.gedcom", GenReaderClass<TGedcomReader>());
        return true;
    }();
    (void)registered;
}

namespace {
const bool registeredAtStartUp = (RegisterGedcomReader(), true);
}  // namespace

}  // namespace orvane::genealogy
