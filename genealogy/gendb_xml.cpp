#include "genealogy/gendb_xml.h"

#include "engine/core/base/file_replacement.h"
#include "text/code_page.h"
#include "text/xml_declaration.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace orvane::genealogy {
namespace {

// ---- writing ----

// Writes elements straight into a string in the layout of an indented XML document: one element
// a line, indented by tabs; an element without children closed as "<name />"; text kept on the
// line of its element, and an element that follows text written right after it. Text stops at
// a NUL byte and has "&", "<", ">" and control characters other than tab, line feed and
// carriage return escaped.
class IndentedXml {
public:
    explicit IndentedXml(std::string& out) : out_(out) { out_ += "<?xml version=\"1.0\"?>\n"; }

    void open(std::string_view name)
    {
        enterOpenElement();
        if (newLine_)
            out_ += '\n';
        if (indent_)
            out_.append(depth_, '\t');
        newLine_ = indent_ = true;
        out_ += '<';
        out_ += name;
        tagOpen_ = true;
    }

    // An attribute of the element just opened.
    void id(std::int32_t value)
    {
        out_ += " id=\"";
        appendNumber(value);
        out_ += '"';
    }

    void text(std::string_view value)
    {
        enterOpenElement();
        appendEscaped(value.substr(0, value.find('\0')));
        newLine_ = indent_ = false;
    }

    void close(std::string_view name)
    {
        if (tagOpen_) {
            out_ += " />";
            tagOpen_ = false;
        } else {
            --depth_;
            if (newLine_)
                out_ += '\n';
            if (indent_)
                out_.append(depth_, '\t');
            out_ += "</";
            out_ += name;
            out_ += '>';
        }
        newLine_ = indent_ = true;
    }

    void element(std::string_view name, std::string_view value)
    {
        open(name);
        text(value);
        close(name);
    }

    void finish()
    {
        if (newLine_)
            out_ += '\n';
    }

    void appendNumber(std::int32_t value)
    {
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        out_.append(digits, end);
    }

private:
    // The first child of an element ends its start tag.
    void enterOpenElement()
    {
        if (!tagOpen_)
            return;
        out_ += '>';
        tagOpen_ = false;
        ++depth_;
    }

    void appendEscaped(std::string_view value)
    {
        std::size_t plain = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto c = static_cast<unsigned char>(value[i]);
            const bool control = c < 32 && c != '\t' && c != '\n' && c != '\r';
            if (!control && c != '&' && c != '<' && c != '>')
                continue;
            out_.append(value.substr(plain, i - plain));
            plain = i + 1;
            if (c == '&') {
                out_ += "&amp;";
            } else if (c == '<') {
                out_ += "&lt;";
            } else if (c == '>') {
                out_ += "&gt;";
            } else {
                const char code[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
                out_.append(code, sizeof code);
            }
        }
        out_.append(value.substr(plain));
    }

    std::string& out_;
    unsigned depth_ = 0;
    bool newLine_ = false;
    bool indent_ = true;
    bool tagOpen_ = false;
};

class DocumentWriter {
public:
    DocumentWriter(const TGenWriter& writer, std::string& out) : writer_(writer), xml_(out) {}

    void write()
    {
        const TGenDatabase& db = writer_.Database;
        xml_.open("root");
        xml_.open("eventtypes");
        for (const TGenEventType* type : db.EventTypes)
            if (writer_.WriteItem(*type))
                writeEventType(*type);
        xml_.close("eventtypes");
        xml_.open("places");
        for (const TGenPlace* place : db.Places)
            if (writer_.WriteItem(*place))
                writePlace(*place);
        xml_.close("places");
        xml_.open("individuals");
        for (const TGenIndiv* indiv : db.Individuals)
            if (writer_.WriteItem(*indiv))
                writeIndiv(*indiv);
        xml_.close("individuals");
        xml_.open("families");
        for (const TGenFamily* family : db.Families)
            if (writer_.WriteItem(*family))
                writeFamily(*family);
        xml_.close("families");
        xml_.close("root");
        xml_.finish();
    }

private:
    void openWithId(std::string_view name, std::int32_t id)
    {
        xml_.open(name);
        if (id != 0)
            xml_.id(id);
    }

    void writeOwnText(const std::string& text)
    {
        if (!text.empty())
            xml_.text(text);
    }

    void writeText(std::string_view name, const std::string& text)
    {
        if (!text.empty())
            xml_.element(name, text);
    }

    void writeNumber(std::string_view name, std::int32_t value)
    {
        if (value == 0)
            return;
        xml_.open(name);
        xml_.text({});
        xml_.appendNumber(value);
        xml_.close(name);
    }

    void writeTrue(std::string_view name, bool value)
    {
        if (value)
            xml_.element(name, "True");
    }

    // A reference to another item, left out when the filter refuses that item.
    void writeReference(std::string_view name, const TGenIDItem* item)
    {
        if (item && writer_.WriteItem(*item)) {
            openWithId(name, item->ID);
            xml_.close(name);
        }
    }

    void writeEventType(const TGenEventType& type)
    {
        openWithId("eventtype", type.ID);
        writeOwnText(type.Name);
        if (type.Sentence != kDefaultSentence)
            writeText("sentence", type.Sentence);
        xml_.close("eventtype");
    }

    void writePlace(const TGenPlace& place)
    {
        openWithId("place", place.ID);
        writeOwnText(place.GetFullName());
        writeText("standardized", place.Standardized);
        writeNumber("latitude", place.Latitude);
        writeNumber("longitude", place.Longitude);
        xml_.close("place");
    }

    // The flag children (birth and death, or marriage) come first, then what every event has.
    void writeEventBody(const TGenEvent& event)
    {
        writeReference("type", event.EventType);
        writeText("date", FlexDateToStr(event.Date, false, false));
        writeReference("place", event.Place);
        writeText("desc", event.Description.str());
    }

    void writeIndiv(const TGenIndiv& indiv)
    {
        openWithId("indiv", indiv.ID);
        writeText("given", indiv.GetGivenNames());
        writeText("surname", indiv.GetSurnameText());
        if (indiv.Sex == TGenSex::Male || indiv.Sex == TGenSex::Female)
            writeText("sex", std::string(SexName(indiv.Sex).substr(0, 1)));
        for (const TGenEvent* event : indiv.Events) {
            if (!writer_.WriteItem(*event))
                continue;
            xml_.open("event");
            writeTrue("birth", indiv.Birth == event);
            writeTrue("death", indiv.Death == event);
            writeEventBody(*event);
            xml_.close("event");
        }
        xml_.close("indiv");
    }

    void writeFamily(const TGenFamily& family)
    {
        openWithId("family", family.ID);
        writeReference("husband", family.Husband);
        writeReference("wife", family.Wife);
        for (const TGenIndiv* child : family.Children)
            writeReference("child", child);
        for (const TGenEvent* event : family.Events) {
            if (!writer_.WriteItem(*event))
                continue;
            xml_.open("event");
            writeTrue("marriage", family.Marriage == event);
            writeEventBody(*event);
            xml_.close("event");
        }
        xml_.close("family");
    }

    const TGenWriter& writer_;
    IndentedXml xml_;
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

    // A flag element: absent is false.
    bool boolean(pugi::xml_node node, const char* name) const
    {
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

    // A number element: absent is 0.
    std::int32_t number(pugi::xml_node node, const char* name) const
    {
        return node ? integer(node.child_value(), name) : 0;
    }

    // A coordinate in degrees x 10,000,000 (absent is 0); none when it is no number or beyond
    // `limit` degrees, no place on the globe.
    std::optional<std::int32_t> coordinate(pugi::xml_node node, const char* name, std::int32_t limit) const
    {
        if (!node)
            return 0;
        const std::optional<std::int32_t> value = parseInteger(node.child_value());
        if (value && *value >= -limit * 10'000'000 && *value <= limit * 10'000'000)
            return value;
        unreadable_.Note(node.child_value(), name);
        return std::nullopt;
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

// The first child element of each of a few names, found in one walk over the children: an
// element of the document has up to a dozen children, and a walk for each name read from it
// would cost several times the parse. Later elements of a name already found are ignored, as a
// lookup by name would ignore them.
template <std::size_t N>
class FirstChildren {
public:
    FirstChildren(pugi::xml_node parent, const std::array<const char*, N>& names)
    {
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            const char* name = child.name();
            for (std::size_t i = 0; i < N; ++i) {
                if (sameName(name, names[i])) {
                    if (!found_[i])
                        found_[i] = child;
                    break;
                }
            }
        }
    }

    pugi::xml_node operator[](std::size_t index) const { return found_[index]; }
    std::string_view text(std::size_t index) const { return found_[index].child_value(); }

private:
    // Compared in line: the names are a few letters, shorter than a library call costs.
    static bool sameName(const char* name, const char* wanted)
    {
        for (; *wanted != '\0'; ++name, ++wanted)
            if (*name != *wanted)
                return false;
        return *name == '\0';
    }

    std::array<pugi::xml_node, N> found_{};
};

// Element text is kept in the element itself rather than in a node of its own: half the nodes,
// and the same text for every lookup the loader makes.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// Parses `bytes` where they stand; the document refers to them, so they must outlive it.
pugi::xml_parse_result loadDocument(pugi::xml_document& document, std::string& bytes)
{
    if (text::isWindows1252Compatible(text::declaredXmlEncoding(bytes))) {
        // Read as windows-1252 (a superset of the printable Latin-1), then parse the UTF-8.
        bytes = text::windows1252ToUtf8(bytes);
        return document.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    }
    // A byte-order mark, a UTF-16 declaration or plain UTF-8 are recognised by the parser.
    return document.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
}

// The children each element of the document may have, in the order they are read.
constexpr std::array<const char*, 3> kPlaceChildren{"latitude", "longitude", "standardized"};
constexpr std::array<const char*, 3> kIndivChildren{"given", "surname", "sex"};
constexpr std::array<const char*, 2> kFamilyChildren{"husband", "wife"};
constexpr std::array<const char*, 8> kEventChildren{"birth", "death", "marriage", "type",
                                                    "place", "date",  "desc",     "note"};
enum EventChild : std::size_t { Birth, Death, Marriage, Type, Place, Date, Desc, Note };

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
            const FirstChildren children(node, kPlaceChildren);
            // A place either of whose coordinates cannot be read is not placed at all: half a
            // position would put it on the equator or the prime meridian.
            const auto latitude = values_.coordinate(children[0], "latitude", 90);
            const auto longitude = values_.coordinate(children[1], "longitude", 180);
            const bool placed = latitude && longitude;
            TGenPlace* place = reader_.AddPlaceWithCoords(values_.id(node), node.child_value(),
                                                          placed ? *latitude / 10'000'000.0 : 0,
                                                          placed ? *longitude / 10'000'000.0 : 0, false, false);
            place->Standardized = children.text(2);
        }
        reader_.SetProgress(3);

        reader_.SetStatus("Loading Individuals");
        for (const pugi::xml_node node : root.child("individuals").children("indiv")) {
            const FirstChildren children(node, kIndivChildren);
            const std::string_view sex = children.text(2);
            const TGenSex value = sex == "M" ? TGenSex::Male : sex == "F" ? TGenSex::Female : TGenSex::Unknown;
            TGenIndiv* indiv = reader_.AddIndividual(values_.id(node), children.text(0), children.text(1), value);
            for (const pugi::xml_node event : node.children("event"))
                readIndivEvent(event, indiv);
        }
        reader_.SetProgress(4);

        reader_.SetStatus("Loading Families");
        for (const pugi::xml_node node : root.child("families").children("family")) {
            const FirstChildren children(node, kFamilyChildren);
            const std::int32_t id = values_.id(node);
            TGenIndiv* husband = findIndiv(children[0]);
            TGenIndiv* wife = findIndiv(children[1]);
            TGenFamily* family = reader_.AddFamily(id, husband, wife);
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

    EventFields readEventFields(const FirstChildren<kEventChildren.size()>& children)
    {
        const pugi::xml_node type = children[Type];
        const pugi::xml_node place = children[Place];
        // A date that does not fully read keeps the part that did, as importers do. The dates
        // were written by the program, every year as it is: none is read through the window of
        // years meant for what people type.
        return {type ? db_.EventTypes.FindByID(values_.id(type)) : nullptr,
                place ? db_.Places.FindByID(values_.id(place)) : nullptr,
                StrToFlexDate(children.text(Date), DateOrder::DayMonth, YearReading::Literal).date,
                children.text(Desc)};
    }

    void readIndivEvent(pugi::xml_node node, TGenIndiv* indiv)
    {
        const FirstChildren children(node, kEventChildren);
        const bool isBirth = values_.boolean(children[Birth], "birth");
        const bool isDeath = values_.boolean(children[Death], "death");
        const EventFields fields = readEventFields(children);
        reader_.AddIndivEvent(fields.type, indiv, fields.date, fields.place, fields.description,
                              children.text(Note), isBirth, false, isDeath, false);
    }

    void readFamilyEvent(pugi::xml_node node, TGenFamily* family)
    {
        const FirstChildren children(node, kEventChildren);
        const bool isMarriage = values_.boolean(children[Marriage], "marriage");
        const EventFields fields = readEventFields(children);
        reader_.AddFamilyEvent(fields.type, family, fields.date, fields.place, fields.description,
                               children.text(Note), isMarriage);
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
    std::string out;
    DocumentWriter(*this, out).write();
    return out;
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
    return ReadOwnedBytes(std::move(bytes));
}

bool TGenXMLReader::ReadBytes(std::string_view bytes) { return ReadOwnedBytes(std::string(bytes)); }

bool TGenXMLReader::ReadOwnedBytes(std::string bytes)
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
