#include "genealogy/gendb_xml.h"

#include "genealogy/gendb_xml_pull.h"
#include "text/code_page.h"
#include "text/xml_declaration.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::genealogy {
namespace {

// ---- the document as UTF-8 ----

// The Unicode forms the XML library told apart by a byte-order mark or by how "<" begins the
// document; anything else is UTF-8.
enum class UnicodeForm { Utf8, Utf16LittleEndian, Utf16BigEndian, Utf32LittleEndian, Utf32BigEndian };

UnicodeForm guessUnicodeForm(std::string_view bytes)
{
    if (bytes.size() < 4)
        return UnicodeForm::Utf8;
    const auto b = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF)
        return UnicodeForm::Utf32BigEndian;
    if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0)
        return UnicodeForm::Utf32LittleEndian;
    if (b(0) == 0xFE && b(1) == 0xFF)
        return UnicodeForm::Utf16BigEndian;
    if (b(0) == 0xFF && b(1) == 0xFE)
        return UnicodeForm::Utf16LittleEndian;
    if (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == '<')
        return UnicodeForm::Utf32BigEndian;
    if (b(0) == '<' && b(1) == 0 && b(2) == 0 && b(3) == 0)
        return UnicodeForm::Utf32LittleEndian;
    if (b(0) == 0 && b(1) == '<')
        return UnicodeForm::Utf16BigEndian;
    if (b(0) == '<' && b(1) == 0)
        return UnicodeForm::Utf16LittleEndian;
    return UnicodeForm::Utf8;
}

// UTF-16 or UTF-32 as UTF-8, as the XML library converted them: a unit that belongs to no
// character (a lone surrogate, the odd bytes at the end) is left out.
std::string unicodeToUtf8(std::string_view bytes, UnicodeForm form)
{
    const bool big = form == UnicodeForm::Utf16BigEndian || form == UnicodeForm::Utf32BigEndian;
    const std::size_t width = (form == UnicodeForm::Utf16LittleEndian || form == UnicodeForm::Utf16BigEndian) ? 2 : 4;
    const std::size_t count = bytes.size() / width;
    const auto unit = [&](std::size_t index) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[index * width + (big ? i : width - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < count;) {
        const std::uint32_t lead = unit(i);
        if (width == 4 || lead < 0xD800 || lead >= 0xE000) {
            AppendXmlCharacterCode(out, lead);
            ++i;
        } else if (lead < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            AppendXmlCharacterCode(out, 0x10000 + ((lead & 0x3FF) << 10) + (unit(i + 1) & 0x3FF));
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// How a document came to be UTF-8, which decides where the XML library counted an offset: in
// UTF-16 and UTF-32 it counted in its own conversion, which ends in a NUL character of its own.
enum class Conversion : std::uint8_t { None, Windows1252, Unicode };

Conversion conversionOf(std::string_view bytes)
{
    if (text::isWindows1252Compatible(text::declaredXmlEncoding(bytes)))
        return Conversion::Windows1252;
    return guessUnicodeForm(bytes) == UnicodeForm::Utf8 ? Conversion::None : Conversion::Unicode;
}

// The document in UTF-8: the bytes themselves, or their conversion, by the declared encoding
// (windows-1252 and its subsets, which the program's files declare), a byte-order mark or the
// form of the first "<".
Conversion toUtf8(std::string& bytes)
{
    const Conversion conversion = conversionOf(bytes);
    if (conversion == Conversion::Windows1252)
        bytes = text::windows1252ToUtf8(bytes);
    else if (conversion == Conversion::Unicode)
        bytes = unicodeToUtf8(bytes, guessUnicodeForm(bytes));
    return conversion;
}

// ---- values ----

// A value that cannot be read is read as its default, so that one damaged value never costs the
// rest of the genealogy; the values so read are counted and named in one warning.
class UnreadableValues {
public:
    void Note(std::string_view text, std::string_view where)
    {
        if (count_++ == 0)
            first_ = "\"" + std::string(text.substr(0, 40)) + "\" in <" + std::string(where) + ">";
    }

    void Report(TGenReader& reader) const
    {
        if (count_ == 1)
            reader.Warn("GenDB.xml: a value could not be read and was read as its default: " + first_);
        else if (count_ > 1)
            reader.Warn("GenDB.xml: " + std::to_string(count_) +
                        " values could not be read and were read as their defaults, the first: " + first_);
    }

private:
    std::size_t count_ = 0;
    std::string first_;
};

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// A child element or an attribute as it was found: whether there was one, and its text.
struct Found {
    bool present = false;
    std::string_view text;
};

class ValueReader {
public:
    explicit ValueReader(UnreadableValues& unreadable) : unreadable_(unreadable) {}

    // A flag element: absent is false.
    bool boolean(const Found& element, std::string_view name) const
    {
        if (!element.present)
            return false;
        const std::string_view text = element.text;
        const char first = text.empty() ? '\0' : static_cast<char>(text.front() & ~0x20);
        if (first == 'T' || first == 'Y')
            return true;
        if (first != 'F' && first != 'N')
            unreadable_.Note(text, name);
        return false;
    }

    // An "id" attribute of the element `name`: absent is 0.
    std::int32_t id(const Found& attribute, std::string_view name) const
    {
        if (!attribute.present)
            return 0;
        if (const std::optional<std::int32_t> value = parseInteger(attribute.text))
            return *value;
        unreadable_.Note(attribute.text, name);
        return 0;
    }

    // A coordinate in degrees x 10,000,000 (absent is 0); none when it is no number or beyond
    // `limit` degrees, no place on the globe.
    std::optional<std::int32_t> coordinate(const Found& element, std::string_view name, std::int32_t limit) const
    {
        if (!element.present)
            return 0;
        const std::optional<std::int32_t> value = parseInteger(element.text);
        if (value && *value >= -limit * 10'000'000 && *value <= limit * 10'000'000)
            return value;
        unreadable_.Note(element.text, name);
        return std::nullopt;
    }

private:
    UnreadableValues& unreadable_;
};

// ---- the genealogy as the document is read ----

// Finds items of a list by ID as the list's own search does, remembering the answers: a large
// genealogy names a few thousand places and every person hundreds of thousands of times, and a
// binary search through items spread over memory for each was a large share of the reading.
// The list must not change while it is used. Its first search sorts the list by ID, as the
// list's search always did, and when no ID is held twice the answers come from a table by ID.
template <typename List>
class IdLookup {
public:
    explicit IdLookup(List& list) : list_(list) {}

    typename List::ItemType* find(std::int32_t id)
    {
        if (!searched_) {
            searched_ = true;
            typename List::ItemType* found = list_.FindByID(id);  // sorts the list by ID
            makeTable();
            return found;
        }
        if (table_.empty())
            return list_.FindByID(id);
        const std::int64_t at = std::int64_t{id} - first_;
        return at >= 0 && at < static_cast<std::int64_t>(table_.size()) ? table_[static_cast<std::size_t>(at)] : nullptr;
    }

private:
    // A table from each ID from the smallest to the largest to its item, when the IDs are unique
    // and close enough together for it to stay small.
    void makeTable()
    {
        const std::size_t count = list_.GetCount();
        if (count == 0)
            return;
        const std::int64_t first = list_.GetItem(0)->ID;
        const std::int64_t span = std::int64_t{list_.GetItem(count - 1)->ID} - first + 1;
        if (span > static_cast<std::int64_t>(4 * count + 1024))
            return;
        for (std::size_t i = 1; i < count; ++i)
            if (list_.GetItem(i)->ID == list_.GetItem(i - 1)->ID)
                return;
        table_.assign(static_cast<std::size_t>(span), nullptr);
        for (typename List::ItemType* item : list_)
            table_[static_cast<std::size_t>(item->ID - first)] = item;
        first_ = first;
    }

    List& list_;
    bool searched_ = false;
    std::int64_t first_ = 0;
    std::vector<typename List::ItemType*> table_;
};

// A child element that names another item by its "id" attribute.
struct Reference {
    bool present = false;
    Found id;
};

// What an event element holds: the first child of each name, as found.
struct EventElement {
    Found birth, death, marriage, date, desc;
    Reference type, place;
};

// The sections of the document, in the order they are read: event types and places before the
// people and families that name them.
enum Section : std::size_t { EventTypes, Places, Individuals, Families, SectionCount };
constexpr std::array<std::string_view, SectionCount> kSectionNames{"eventtypes", "places", "individuals", "families"};
constexpr std::array<const char*, SectionCount> kSectionStatus{"Loading Event Types", "Loading Place Names",
                                                               "Loading Individuals", "Loading Families"};

// Builds the genealogy from the document in one pass over its bytes. A section that comes before
// one it needs (the people before the places they name) is passed over and read once the
// sections before it are: the genealogy comes out as if the sections stood in their order.
class DocumentLoader {
public:
    DocumentLoader(TGenReader& reader, std::string_view document)
        : reader_(reader), db_(reader.Database), document_(document), values_(unreadable_)
    {
    }

    // False at a fault of the document, which `xml` then tells.
    bool load(TXmlPullReader& xml)
    {
        bool rootRead = false;
        while (xml.NextElement()) {
            if (!rootRead && xml.Name() == "root") {
                rootRead = true;
                xml.Enter();
                readRoot(xml);
            } else {
                xml.Skip();
            }
        }
        if (xml.Fault() != TXmlPullFault::None || !xml.FoundElement())
            return false;
        if (!rootRead)
            finishSections();
        unreadable_.Report(reader_);
        references_.Add(xml.UnreadableReferences());
        reportReferences();
        return true;
    }

private:
    void readRoot(TXmlPullReader& xml)
    {
        while (xml.NextElement()) {
            const std::size_t section = sectionOf(xml.Name());
            if (section == SectionCount || seen_[section]) {
                xml.Skip();
                continue;
            }
            seen_[section] = true;
            if (section != next_) {
                passedOver_[section] = xml.ElementStart();
                xml.Skip();
                continue;
            }
            xml.Enter();
            readSection(section, xml);
            ++next_;
            readPassedOverSections(false);
        }
        if (xml.Fault() == TXmlPullFault::None)
            finishSections();
    }

    static std::size_t sectionOf(std::string_view name)
    {
        for (std::size_t i = 0; i < SectionCount; ++i)
            if (name == kSectionNames[i])
                return i;
        return SectionCount;
    }

    // Reads the sections passed over that are due; at the end of the root, all that are left, the
    // missing ones as empty.
    void readPassedOverSections(bool all)
    {
        for (; next_ < SectionCount; ++next_) {
            if (passedOver_[next_]) {
                TXmlPullReader again(document_, *passedOver_[next_]);
                if (again.NextElement()) {
                    again.Enter();
                    readSection(next_, again);
                }
                references_.Add(again.UnreadableReferences());
            } else if (all) {
                readSection(next_, nullptr);
            } else {
                return;
            }
        }
    }

    void finishSections() { readPassedOverSections(true); }

    // Character references that name no character were read as U+FFFD: one warning counts them
    // and names the first.
    void reportReferences() const
    {
        if (references_.Count == 1)
            reader_.Warn("GenDB.xml: a character reference names no character and was read as U+FFFD: " +
                         references_.First);
        else if (references_.Count > 1)
            reader_.Warn("GenDB.xml: " + std::to_string(references_.Count) +
                         " character references name no character and were read as U+FFFD, the first: " +
                         references_.First);
    }

    // Reads a section's elements (none for a section the document lacks).
    void readSection(std::size_t section, TXmlPullReader* xml)
    {
        reader_.SetStatus(kSectionStatus[section]);
        if (xml != nullptr) {
            switch (section) {
            case EventTypes: readEventTypes(*xml); break;
            case Places: readPlaces(*xml); break;
            case Individuals: readIndividuals(*xml); break;
            default: readFamilies(*xml); break;
            }
        }
        reader_.SetProgress(static_cast<int>(section) + 2);
    }
    void readSection(std::size_t section, TXmlPullReader& xml) { readSection(section, &xml); }

    static Found attribute(TXmlPullReader& xml, std::string_view name)
    {
        Found found;
        found.present = xml.Attribute(name, found.text);
        return found;
    }

    // The first child element of a name counts; later ones are passed over.
    static void takeText(TXmlPullReader& xml, Found& found)
    {
        if (found.present) {
            xml.Skip();
            return;
        }
        found.present = true;
        found.text = xml.ReadText();
    }

    static void takeReference(TXmlPullReader& xml, Reference& reference)
    {
        if (!reference.present) {
            reference.present = true;
            reference.id = attribute(xml, "id");
        }
        xml.Skip();
    }

    void readEventTypes(TXmlPullReader& xml)
    {
        while (xml.NextElement()) {
            if (xml.Name() != "eventtype") {
                xml.Skip();
                continue;
            }
            const Found id = attribute(xml, "id");
            Found sentence;
            xml.Enter();
            while (xml.NextElement()) {
                if (xml.Name() == "sentence")
                    takeText(xml, sentence);
                else
                    xml.Skip();
            }
            if (xml.Fault() != TXmlPullFault::None)
                return;
            reader_.AddEventType(values_.id(id, "eventtype"), xml.LeftText(), sentence.text);
            xml.ReleaseTexts();
        }
    }

    void readPlaces(TXmlPullReader& xml)
    {
        while (xml.NextElement()) {
            if (xml.Name() != "place") {
                xml.Skip();
                continue;
            }
            const Found id = attribute(xml, "id");
            Found latitude, longitude, standardized;
            xml.Enter();
            while (xml.NextElement()) {
                const std::string_view name = xml.Name();
                if (name == "latitude")
                    takeText(xml, latitude);
                else if (name == "longitude")
                    takeText(xml, longitude);
                else if (name == "standardized")
                    takeText(xml, standardized);
                else
                    xml.Skip();
            }
            if (xml.Fault() != TXmlPullFault::None)
                return;
            // A place either of whose coordinates cannot be read is not placed at all: half a
            // position would put it on the equator or the prime meridian.
            const auto north = values_.coordinate(latitude, "latitude", 90);
            const auto east = values_.coordinate(longitude, "longitude", 180);
            const bool placed = north && east;
            TGenPlace* place = reader_.AddPlaceWithCoords(values_.id(id, "place"), xml.LeftText(),
                                                          placed ? *north / 10'000'000.0 : 0,
                                                          placed ? *east / 10'000'000.0 : 0, false, false);
            place->Standardized = standardized.text;
            xml.ReleaseTexts();
        }
    }

    // The children of an event element; the reader stands at its start tag.
    static EventElement readEvent(TXmlPullReader& xml)
    {
        EventElement event;
        xml.Enter();
        while (xml.NextElement()) {
            const std::string_view name = xml.Name();
            if (name == "date")
                takeText(xml, event.date);
            else if (name == "type")
                takeReference(xml, event.type);
            else if (name == "place")
                takeReference(xml, event.place);
            else if (name == "birth")
                takeText(xml, event.birth);
            else if (name == "death")
                takeText(xml, event.death);
            else if (name == "marriage")
                takeText(xml, event.marriage);
            else if (name == "desc")
                takeText(xml, event.desc);
            else
                xml.Skip();  // a note among them: not kept
        }
        return event;
    }

    struct EventFields {
        TGenEventType* type;
        TGenPlace* place;
        TFlexDate date;
    };

    EventFields eventFields(const EventElement& event)
    {
        // Read in this order, so that the first value a warning names is the one it always was.
        TGenEventType* type = event.type.present ? eventTypes_.find(values_.id(event.type.id, "type")) : nullptr;
        TGenPlace* place = event.place.present ? places_.find(values_.id(event.place.id, "place")) : nullptr;
        return {type, place, dateOf(event.date.text)};
    }

    // A date that does not fully read keeps the part that did, as importers do. The dates were
    // written by the program, every year as it is: none is read through the window of years meant
    // for what people type.
    static TFlexDate dateOf(std::string_view text)
    {
        return StrToFlexDate(text, DateOrder::DayMonth, YearReading::Literal).date;
    }

    void readIndividuals(TXmlPullReader& xml)
    {
        while (xml.NextElement()) {
            if (xml.Name() != "indiv") {
                xml.Skip();
                continue;
            }
            const Found id = attribute(xml, "id");
            Found given, surname, sex;
            events_.clear();
            xml.Enter();
            while (xml.NextElement()) {
                const std::string_view name = xml.Name();
                if (name == "event")
                    events_.push_back(readEvent(xml));
                else if (name == "given")
                    takeText(xml, given);
                else if (name == "surname")
                    takeText(xml, surname);
                else if (name == "sex")
                    takeText(xml, sex);
                else
                    xml.Skip();
            }
            if (xml.Fault() != TXmlPullFault::None)
                return;
            const TGenSex value = sex.text == "M" ? TGenSex::Male : sex.text == "F" ? TGenSex::Female : TGenSex::Unknown;
            TGenIndiv* indiv = reader_.AddIndividual(values_.id(id, "indiv"), given.text, surname.text, value);
            indiv->Events.Reserve(events_.size());
            for (const EventElement& event : events_) {
                const bool isBirth = values_.boolean(event.birth, "birth");
                const bool isDeath = values_.boolean(event.death, "death");
                const EventFields fields = eventFields(event);
                reader_.AddIndivEvent(fields.type, indiv, fields.date, fields.place, event.desc.text, {}, isBirth,
                                      false, isDeath, false);
            }
            xml.ReleaseTexts();
        }
    }

    TGenIndiv* findIndiv(const Reference& element, std::string_view name)
    {
        return element.present ? individuals_.find(values_.id(element.id, name)) : nullptr;
    }

    void readFamilies(TXmlPullReader& xml)
    {
        while (xml.NextElement()) {
            if (xml.Name() != "family") {
                xml.Skip();
                continue;
            }
            const Found id = attribute(xml, "id");
            Reference husband, wife;
            children_.clear();
            events_.clear();
            xml.Enter();
            while (xml.NextElement()) {
                const std::string_view name = xml.Name();
                if (name == "child") {
                    Reference child;
                    takeReference(xml, child);
                    children_.push_back(child);
                } else if (name == "event") {
                    events_.push_back(readEvent(xml));
                } else if (name == "husband") {
                    takeReference(xml, husband);
                } else if (name == "wife") {
                    takeReference(xml, wife);
                } else {
                    xml.Skip();
                }
            }
            if (xml.Fault() != TXmlPullFault::None)
                return;
            const std::int32_t familyId = values_.id(id, "family");
            TGenIndiv* man = findIndiv(husband, "husband");
            TGenIndiv* woman = findIndiv(wife, "wife");
            TGenFamily* family = reader_.AddFamily(familyId, man, woman);
            family->Children.Reserve(children_.size());
            for (const Reference& child : children_)
                reader_.AddChild(family, findIndiv(child, "child"));
            family->Events.Reserve(events_.size());
            for (const EventElement& event : events_) {
                const bool isMarriage = values_.boolean(event.marriage, "marriage");
                const EventFields fields = eventFields(event);
                reader_.AddFamilyEvent(fields.type, family, fields.date, fields.place, event.desc.text, {}, isMarriage);
            }
            xml.ReleaseTexts();
        }
    }

    TGenReader& reader_;
    TGenDatabase& db_;
    std::string_view document_;
    UnreadableValues unreadable_;
    TXmlUnreadableReferences references_;
    ValueReader values_;
    std::array<bool, SectionCount> seen_{};
    std::array<std::optional<std::size_t>, SectionCount> passedOver_{};
    std::size_t next_ = EventTypes;
    std::vector<EventElement> events_;
    std::vector<Reference> children_;
    // The lists events and families name their items in; each is whole before the first is named.
    IdLookup<TGenEventTypeList> eventTypes_{db_.EventTypes};
    IdLookup<TGenPlaceList> places_{db_.Places};
    IdLookup<TGenIndivList> individuals_{db_.Individuals};
};

// Reads the document through, building nothing: whether it is one the reader reads.
bool wellFormed(TXmlPullReader& xml)
{
    while (xml.NextElement())
        xml.Skip();
    return xml.Fault() == TXmlPullFault::None && xml.FoundElement();
}

bool isEmpty(const TGenDatabase& db)
{
    return db.Individuals.IsEmpty() && db.Families.IsEmpty() && db.EventTypes.IsEmpty() && db.Events.IsEmpty() &&
           db.Surnames.IsEmpty() && db.GivenNames.IsEmpty() && db.Places.IsEmpty() && db.PlaceNames.IsEmpty();
}

// Frees everything a reading that failed had added to a database that was empty.
void freeEverything(TGenDatabase& db)
{
    db.LinkDeferredEvents();
    db.Individuals.FreeItems();
    db.Families.FreeItems();
    db.EventTypes.FreeItems();
    db.Events.FreeItems();
    db.Surnames.FreeItems();
    db.GivenNames.FreeItems();
    db.Places.FreeItems();
    db.PlaceNames.FreeItems();
}

// Why the document cannot be read, in the words of the XML library the program has always read
// it with, where they fit: the library reads the document again to say it. A NUL byte, which
// the library took for the document's end, is named as what it is.
std::string faultMessage(std::string_view document, const TXmlPullReader& xml, bool fromUnicode)
{
    if (xml.Fault() == TXmlPullFault::NulByte)
        return "GenDB.xml: a NUL byte at offset " + std::to_string(xml.FaultOffset()) +
               ", where a document holds none";
    constexpr unsigned options = pugi::parse_default | pugi::parse_embed_pcdata;
    pugi::xml_document tree;
    pugi::xml_parse_result parsed;
    if (fromUnicode) {
        // A copy, which the library ends with a NUL as it ended its conversion.
        parsed = tree.load_buffer(document.data(), document.size(), options, pugi::encoding_utf8);
    } else {
        std::string copy(document);
        parsed = tree.load_buffer_inplace(copy.data(), copy.size(), options, pugi::encoding_utf8);
    }
    if (!parsed)
        return std::string("GenDB.xml: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
    return "GenDB.xml: the document cannot be read at offset " + std::to_string(xml.FaultOffset());
}

std::string readWholeFile(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot open " + fileName);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw std::runtime_error("Cannot read " + fileName);
    return bytes;
}

}  // namespace

bool TGenXMLReader::Read(const std::string& fileName)
{
    SetStatus("Opening File");
    SetProgressMax(5);
    SetProgress(0);
    std::string bytes;
    try {
        bytes = readWholeFile(fileName);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return ReadOwnedBytes(std::move(bytes));
}

bool TGenXMLReader::ReadBytes(std::string_view bytes)
{
    if (conversionOf(bytes) != Conversion::None)
        return ReadOwnedBytes(std::string(bytes));
    return readDocument(bytes, false);
}

bool TGenXMLReader::ReadOwnedBytes(std::string bytes)
{
    const bool fromUnicode = toUtf8(bytes) == Conversion::Unicode;
    return readDocument(bytes, fromUnicode);
}

bool TGenXMLReader::readDocument(std::string_view document, bool fromUnicode)
{
    // What a document that proves malformed added is taken back; a genealogy that held items
    // before cannot be told apart from them, so such a document is read through first.
    const bool wasEmpty = isEmpty(Database);
    if (!wasEmpty) {
        TXmlPullReader check(document);
        if (!wellFormed(check))
            return Fail(faultMessage(document, check, fromUnicode));
    }
    SetProgress(1);
    // The events of a large genealogy join the lists of their types and places after the
    // reading, in one pass, rather than at random while the document is read.
    const bool deferLinks = !Database.DefersEventLinks();
    if (deferLinks)
        Database.DeferEventLinks();
    TGenNameIndex names;
    UseNameIndex(&names);
    TXmlPullReader xml(document);
    bool loaded = false;
    try {
        loaded = DocumentLoader(*this, document).load(xml);
    } catch (...) {
        UseNameIndex(nullptr);
        throw;
    }
    UseNameIndex(nullptr);
    if (deferLinks)
        Database.LinkDeferredEvents();
    if (loaded)
        return true;
    if (wasEmpty)
        freeEverything(Database);
    return Fail(faultMessage(document, xml, fromUnicode));
}

}  // namespace orvane::genealogy
