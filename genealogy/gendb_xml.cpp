#include "genealogy/gendb_xml.h"

#include "engine/core/base/file_replacement.h"
#include "text/code_page.h"
#include "text/xml_declaration.h"

#include <pugixml.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace orvane::genealogy {
namespace {

// ---- writing ----

class DocumentBuilder {
public:
    explicit DocumentBuilder(const TGenWriter& writer) : writer_(writer) {}

    void build(pugi::xml_document& document) const
    {
        pugi::xml_node root = document.append_child("root");
        const TGenDatabase& db = writer_.Database;
        pugi::xml_node types = root.append_child("eventtypes");
        for (const TGenEventType* type : db.EventTypes)
            if (writer_.WriteItem(*type))
                writeEventType(types.append_child("eventtype"), *type);
        pugi::xml_node places = root.append_child("places");
        for (const TGenPlace* place : db.Places)
            if (writer_.WriteItem(*place))
                writePlace(places.append_child("place"), *place);
        pugi::xml_node individuals = root.append_child("individuals");
        for (const TGenIndiv* indiv : db.Individuals)
            if (writer_.WriteItem(*indiv))
                writeIndiv(individuals.append_child("indiv"), *indiv);
        pugi::xml_node families = root.append_child("families");
        for (const TGenFamily* family : db.Families)
            if (writer_.WriteItem(*family))
                writeFamily(families.append_child("family"), *family);
    }

private:
    static void writeId(pugi::xml_node node, std::int32_t id)
    {
        if (id != 0)
            node.append_attribute("id").set_value(id);
    }

    static void writeOwnText(pugi::xml_node node, const std::string& text)
    {
        if (!text.empty())
            node.append_child(pugi::node_pcdata).set_value(text.c_str());
    }

    static void writeText(pugi::xml_node parent, const char* name, const std::string& text)
    {
        if (!text.empty())
            parent.append_child(name).text().set(text.c_str());
    }

    static void writeNumber(pugi::xml_node parent, const char* name, std::int32_t value)
    {
        if (value != 0)
            parent.append_child(name).text().set(value);
    }

    static void writeTrue(pugi::xml_node parent, const char* name, bool value)
    {
        if (value)
            parent.append_child(name).text().set("True");
    }

    // A reference to another item, left out when the filter refuses that item.
    void writeReference(pugi::xml_node parent, const char* name, const TGenIDItem* item) const
    {
        if (item && writer_.WriteItem(*item))
            writeId(parent.append_child(name), item->ID);
    }

    static void writeEventType(pugi::xml_node node, const TGenEventType& type)
    {
        writeId(node, type.ID);
        writeOwnText(node, type.Name);
        if (type.Sentence != kDefaultSentence)
            writeText(node, "sentence", type.Sentence);
    }

    static void writePlace(pugi::xml_node node, const TGenPlace& place)
    {
        writeId(node, place.ID);
        writeOwnText(node, place.GetFullName());
        writeText(node, "standardized", place.Standardized);
        writeNumber(node, "latitude", place.Latitude);
        writeNumber(node, "longitude", place.Longitude);
    }

    // The flag children (birth and death, or marriage) come first, then what every event has.
    void writeEventBody(pugi::xml_node node, const TGenEvent& event) const
    {
        writeReference(node, "type", event.EventType);
        writeText(node, "date", FlexDateToStr(event.Date, false, false));
        writeReference(node, "place", event.Place);
        writeText(node, "desc", event.Description.str());
    }

    void writeIndiv(pugi::xml_node node, const TGenIndiv& indiv) const
    {
        writeId(node, indiv.ID);
        writeText(node, "given", indiv.GetGivenNames());
        writeText(node, "surname", indiv.GetSurnameText());
        if (indiv.Sex == TGenSex::Male || indiv.Sex == TGenSex::Female)
            writeText(node, "sex", std::string(SexName(indiv.Sex).substr(0, 1)));
        for (const TGenEvent* event : indiv.Events) {
            if (!writer_.WriteItem(*event))
                continue;
            pugi::xml_node element = node.append_child("event");
            writeTrue(element, "birth", indiv.Birth == event);
            writeTrue(element, "death", indiv.Death == event);
            writeEventBody(element, *event);
        }
    }

    void writeFamily(pugi::xml_node node, const TGenFamily& family) const
    {
        writeId(node, family.ID);
        writeReference(node, "husband", family.Husband);
        writeReference(node, "wife", family.Wife);
        for (const TGenIndiv* child : family.Children)
            writeReference(node, "child", child);
        for (const TGenEvent* event : family.Events) {
            if (!writer_.WriteItem(*event))
                continue;
            pugi::xml_node element = node.append_child("event");
            writeTrue(element, "marriage", family.Marriage == event);
            writeEventBody(element, *event);
        }
    }

    const TGenWriter& writer_;
};

// ---- reading ----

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

class ValueReader {
public:
    explicit ValueReader(UnreadableValues& unreadable) : unreadable_(unreadable) {}

    bool boolean(pugi::xml_node parent, const char* name) const
    {
        const pugi::xml_node node = parent.child(name);
        if (!node)
            return false;
        const std::string_view text = node.child_value();
        const char first = text.empty() ? '\0' : static_cast<char>(text.front() & ~0x20);
        if (first == 'T' || first == 'Y')
            return true;
        if (first != 'F' && first != 'N')
            unreadable_.Note(text, name);
        return false;
    }

    std::int32_t id(pugi::xml_node node) const
    {
        const pugi::xml_attribute id = node.attribute("id");
        return id ? integer(id.value(), node.name()) : 0;
    }

    std::int32_t number(pugi::xml_node parent, const char* name) const
    {
        const pugi::xml_node node = parent.child(name);
        return node ? integer(node.child_value(), name) : 0;
    }

    // A coordinate in degrees x 10,000,000; beyond `limit` degrees it is no place on the globe.
    std::int32_t coordinate(pugi::xml_node parent, const char* name, std::int32_t limit) const
    {
        const std::int32_t value = number(parent, name);
        if (value >= -limit * 10'000'000 && value <= limit * 10'000'000)
            return value;
        unreadable_.Note(parent.child_value(name), name);
        return 0;
    }

private:
    std::int32_t integer(std::string_view text, std::string_view where) const
    {
        if (const std::optional<std::int32_t> value = parseInteger(text))
            return *value;
        unreadable_.Note(text, where);
        return 0;
    }

    UnreadableValues& unreadable_;
};

pugi::xml_parse_result loadDocument(pugi::xml_document& document, std::string_view bytes)
{
    if (text::isWindows1252Compatible(text::declaredXmlEncoding(bytes))) {
        // Read as windows-1252 (a superset of the printable Latin-1), then parse the UTF-8.
        const std::string utf8 = text::windows1252ToUtf8(bytes);
        return document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    }
    // A byte-order mark, a UTF-16 declaration or plain UTF-8 are recognised by the parser.
    return document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
}

class DocumentLoader {
public:
    explicit DocumentLoader(TGenReader& reader) : reader_(reader), db_(reader.Database), values_(unreadable_) {}

    void load(const pugi::xml_node root)
    {
        reader_.SetStatus("Loading Event Types");
        for (const pugi::xml_node node : root.child("eventtypes").children("eventtype"))
            reader_.AddEventType(values_.id(node), node.child_value(), node.child_value("sentence"));
        reader_.SetProgress(2);

        reader_.SetStatus("Loading Place Names");
        for (const pugi::xml_node node : root.child("places").children("place")) {
            const double latitude = values_.coordinate(node, "latitude", 90) / 10'000'000.0;
            const double longitude = values_.coordinate(node, "longitude", 180) / 10'000'000.0;
            TGenPlace* place =
                reader_.AddPlaceWithCoords(values_.id(node), node.child_value(), latitude, longitude, false, false);
            place->Standardized = node.child_value("standardized");
        }
        reader_.SetProgress(3);

        reader_.SetStatus("Loading Individuals");
        for (const pugi::xml_node node : root.child("individuals").children("indiv")) {
            const std::string_view sex = node.child_value("sex");
            const TGenSex value = sex == "M" ? TGenSex::Male : sex == "F" ? TGenSex::Female : TGenSex::Unknown;
            TGenIndiv* indiv =
                reader_.AddIndividual(values_.id(node), node.child_value("given"), node.child_value("surname"), value);
            for (const pugi::xml_node event : node.children("event"))
                readIndivEvent(event, indiv);
        }
        reader_.SetProgress(4);

        reader_.SetStatus("Loading Families");
        for (const pugi::xml_node node : root.child("families").children("family")) {
            TGenFamily* family =
                reader_.AddFamily(values_.id(node), findIndiv(node.child("husband")), findIndiv(node.child("wife")));
            for (const pugi::xml_node child : node.children("child"))
                reader_.AddChild(family, findIndiv(child));
            for (const pugi::xml_node event : node.children("event"))
                readFamilyEvent(event, family);
        }
        reader_.SetProgress(5);
        unreadable_.Report(reader_);
    }

private:
    TGenIndiv* findIndiv(pugi::xml_node node) { return node ? db_.Individuals.FindByID(values_.id(node)) : nullptr; }

    struct EventFields {
        TGenEventType* type;
        TGenPlace* place;
        TFlexDate date;
        std::string_view description;
    };

    EventFields readEventFields(pugi::xml_node node)
    {
        const pugi::xml_node type = node.child("type");
        const pugi::xml_node place = node.child("place");
        // A date that does not fully read keeps the part that did, as importers do. The dates
        // were written by the program, every year as it is: none is read through the window of
        // years meant for what people type.
        return {type ? db_.EventTypes.FindByID(values_.id(type)) : nullptr,
                place ? db_.Places.FindByID(values_.id(place)) : nullptr,
                StrToFlexDate(node.child_value("date"), DateOrder::DayMonth, YearReading::Literal).date,
                node.child_value("desc")};
    }

    void readIndivEvent(pugi::xml_node node, TGenIndiv* indiv)
    {
        const bool isBirth = values_.boolean(node, "birth");
        const bool isDeath = values_.boolean(node, "death");
        const EventFields fields = readEventFields(node);
        reader_.AddIndivEvent(fields.type, indiv, fields.date, fields.place, fields.description,
                              node.child_value("note"), isBirth, false, isDeath, false);
    }

    void readFamilyEvent(pugi::xml_node node, TGenFamily* family)
    {
        const bool isMarriage = values_.boolean(node, "marriage");
        const EventFields fields = readEventFields(node);
        reader_.AddFamilyEvent(fields.type, family, fields.date, fields.place, fields.description,
                               node.child_value("note"), isMarriage);
    }

    TGenReader& reader_;
    TGenDatabase& db_;
    UnreadableValues unreadable_;
    ValueReader values_;
};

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

std::string TGenXMLWriter::WriteToString() const
{
    pugi::xml_document document;
    DocumentBuilder(*this).build(document);
    std::ostringstream out;
    document.save(out);
    return out.str();
}

bool TGenXMLWriter::Write(const std::string& fileName)
{
    try {
        engine::ReplaceFileWithBytes(fileName, WriteToString());
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    return true;
}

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
    return ReadBytes(bytes);
}

bool TGenXMLReader::ReadBytes(std::string_view bytes)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = loadDocument(document, bytes);
    if (!parsed)
        return Fail(std::string("GenDB.xml: ") + parsed.description() + " at offset " +
                    std::to_string(parsed.offset));
    SetProgress(1);
    DocumentLoader(*this).load(document.child("root"));
    return true;
}

}  // namespace orvane::genealogy
