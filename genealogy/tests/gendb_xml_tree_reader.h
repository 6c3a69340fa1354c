#pragma once

// GenDB.xml read as the program read it before it read the document in one pass: the XML
// library builds the whole document tree, and the genealogy is made from the tree. Kept as the
// measure of the one-pass reader (gendb_xml.h): on the same bytes both must give the same
// genealogy, the same warnings and the same message (the corpus test and the gendb_xml fuzz
// target compare them). Two things it reads otherwise than before, as the one-pass reader does:
//   - a place either of whose coordinates cannot be read has no coordinates (before, the
//     coordinate that could be read was kept, and the place stayed geocoded);
//   - of a family, the id is read before the husband and the wife (before, the order was the
//     compiler's, and with it which unreadable value a warning named first).
// A NUL byte inside an element is now named in the message; CompareReaders allows for that.
// Character references are replaced as the one-pass reader replaces them (the library is asked to
// leave them): a number that names no character (a surrogate, or past U+10FFFF) is U+FFFD, where
// the library wrote the bytes of no character, or wrapped a long number round to another one. The
// one-pass reader counts them in a warning of its own, also in texts it reads and does not keep;
// CompareReaders allows for that.
//
// DumpGenealogy writes everything a database holds, in list order, as text.

#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"
#include "genealogy/gendb_xml.h"
#include "genealogy/gendb_xml_pull.h"
#include "text/code_page.h"
#include "text/xml_declaration.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::genealogy::testing_support {

class TTreeGenXMLReader : public TGenReader {
public:
    using TGenReader::TGenReader;

    bool ReadBytes(std::string bytes)
    {
        pugi::xml_document document;
        pugi::xml_parse_result parsed;
        constexpr unsigned options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_embed_pcdata;
        if (text::isWindows1252Compatible(text::declaredXmlEncoding(bytes))) {
            bytes = text::windows1252ToUtf8(bytes);
            parsed = document.load_buffer_inplace(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
        } else {
            parsed = document.load_buffer_inplace(bytes.data(), bytes.size(), options, pugi::encoding_auto);
        }
        if (!parsed)
            return Fail(std::string("GenDB.xml: ") + parsed.description() + " at offset " + std::to_string(parsed.offset));
        SetProgress(1);
        load(document.child("root"));
        return true;
    }

    // The references read that name no character.
    std::size_t UnreadableReferences() const { return references_.Count; }

private:
    // An element's text as the library gives it, its first piece of character data, with its
    // references replaced (a CDATA section's text has none) and those that name no character
    // noted in `unreadable`.
    static std::string text(pugi::xml_node node, TXmlUnreadableReferences& unreadable)
    {
        if (!node)
            return {};
        if (node.type() == pugi::node_element && *node.value() != '\0')
            return DecodeXmlReferences(node.value(), unreadable);
        for (const pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata)
                return DecodeXmlReferences(child.value(), unreadable);
            if (child.type() == pugi::node_cdata)
                return child.value();
        }
        return {};
    }
    std::string text(pugi::xml_node node) { return text(node, references_); }

    // An event's note, read and dropped: the one-pass reader passes over it and notes none of its
    // references.
    static std::string note(pugi::xml_node node)
    {
        TXmlUnreadableReferences passed;
        return text(node, passed);
    }

    struct Unreadable {
        std::size_t count = 0;
        std::string first;
        void note(std::string_view text, std::string_view where)
        {
            if (count++ == 0)
                first = "\"" + std::string(text.substr(0, 40)) + "\" in <" + std::string(where) + ">";
        }
    };

    static std::optional<std::int32_t> parseInteger(std::string_view text)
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

    std::int32_t integer(std::string_view text, std::string_view where)
    {
        if (const auto value = parseInteger(text))
            return *value;
        unreadable_.note(text, where);
        return 0;
    }

    std::int32_t id(pugi::xml_node node)
    {
        const pugi::xml_attribute attribute = node.attribute("id");
        return attribute ? integer(DecodeXmlReferences(attribute.value(), references_), node.name()) : 0;
    }

    bool boolean(pugi::xml_node node, const char* name)
    {
        if (!node)
            return false;
        const std::string value = text(node);
        const char first = value.empty() ? '\0' : static_cast<char>(value.front() & ~0x20);
        if (first == 'T' || first == 'Y')
            return true;
        if (first != 'F' && first != 'N')
            unreadable_.note(value, name);
        return false;
    }

    std::optional<std::int32_t> coordinate(pugi::xml_node node, const char* name, std::int32_t limit)
    {
        if (!node)
            return 0;
        const std::string written = text(node);
        const auto value = parseInteger(written);
        if (value && *value >= -limit * 10'000'000 && *value <= limit * 10'000'000)
            return value;
        unreadable_.note(written, name);
        return std::nullopt;
    }

    TGenIndiv* findIndiv(pugi::xml_node node)
    {
        return node ? Database.Individuals.FindByID(id(node)) : nullptr;
    }

    void readEvent(pugi::xml_node node, TGenIndiv* indiv, TGenFamily* family)
    {
        const bool first = indiv != nullptr;
        const bool flagA = boolean(node.child(first ? "birth" : "marriage"), first ? "birth" : "marriage");
        const bool flagB = first && boolean(node.child("death"), "death");
        const pugi::xml_node type = node.child("type");
        const pugi::xml_node place = node.child("place");
        TGenEventType* eventType = type ? Database.EventTypes.FindByID(id(type)) : nullptr;
        TGenPlace* eventPlace = place ? Database.Places.FindByID(id(place)) : nullptr;
        const TFlexDate date = StrToFlexDate(text(node.child("date")), DateOrder::DayMonth, YearReading::Literal).date;
        if (indiv)
            AddIndivEvent(eventType, indiv, date, eventPlace, text(node.child("desc")), note(node.child("note")), flagA,
                          false, flagB, false);
        else
            AddFamilyEvent(eventType, family, date, eventPlace, text(node.child("desc")), note(node.child("note")),
                           flagA);
    }

    void load(pugi::xml_node root)
    {
        SetStatus("Loading Event Types");
        for (const pugi::xml_node node : root.child("eventtypes").children("eventtype"))
            AddEventType(id(node), text(node), text(node.child("sentence")));
        SetProgress(2);
        SetStatus("Loading Place Names");
        for (const pugi::xml_node node : root.child("places").children("place")) {
            const auto latitude = coordinate(node.child("latitude"), "latitude", 90);
            const auto longitude = coordinate(node.child("longitude"), "longitude", 180);
            const bool readable = latitude && longitude;
            TGenPlace* place = AddPlaceWithCoords(id(node), text(node), readable ? *latitude / 10'000'000.0 : 0,
                                                  readable ? *longitude / 10'000'000.0 : 0, false, false);
            place->Standardized = text(node.child("standardized"));
        }
        SetProgress(3);
        SetStatus("Loading Individuals");
        for (const pugi::xml_node node : root.child("individuals").children("indiv")) {
            const std::string sex = text(node.child("sex"));
            const TGenSex value = sex == "M" ? TGenSex::Male : sex == "F" ? TGenSex::Female : TGenSex::Unknown;
            TGenIndiv* indiv = AddIndividual(id(node), text(node.child("given")), text(node.child("surname")), value);
            for (const pugi::xml_node event : node.children("event"))
                readEvent(event, indiv, nullptr);
        }
        SetProgress(4);
        SetStatus("Loading Families");
        for (const pugi::xml_node node : root.child("families").children("family")) {
            const std::int32_t familyId = id(node);
            TGenIndiv* husband = findIndiv(node.child("husband"));
            TGenIndiv* wife = findIndiv(node.child("wife"));
            TGenFamily* family = AddFamily(familyId, husband, wife);
            for (const pugi::xml_node child : node.children("child"))
                AddChild(family, findIndiv(child));
            for (const pugi::xml_node event : node.children("event"))
                readEvent(event, nullptr, family);
        }
        SetProgress(5);
        if (unreadable_.count == 1)
            Warn("GenDB.xml: a value could not be read and was read as its default: " + unreadable_.first);
        else if (unreadable_.count > 1)
            Warn("GenDB.xml: " + std::to_string(unreadable_.count) +
                 " values could not be read and were read as their defaults, the first: " + unreadable_.first);
    }

    Unreadable unreadable_;
    TXmlUnreadableReferences references_;
};

// Everything the database holds, list by list in list order; items that point to others name
// them by their place in their own list.
inline std::string DumpGenealogy(TGenDatabase& db)
{
    std::ostringstream out;
    std::unordered_map<const void*, long> positions;
    const auto number = [&](const auto& list) {
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            positions.emplace(list.GetItem(i), static_cast<long>(i));
    };
    number(db.EventTypes);
    number(db.Places);
    number(db.Individuals);
    number(db.Families);
    number(db.Events);
    number(db.GivenNames);
    number(db.Surnames);
    number(db.PlaceNames);
    // Every list holds items of one kind, so a position names an item within its kind.
    const auto indexIn = [&](const auto&, const void* item) -> long {
        if (item == nullptr)
            return -1;
        const auto found = positions.find(item);
        return found == positions.end() ? -2 : found->second;
    };
    const auto indexes = [&](const auto& list, const auto& of) {
        std::string text;
        for (const auto* item : of)
            text += " " + std::to_string(indexIn(list, item));
        return text;
    };
    for (const TGenEventType* type : db.EventTypes)
        out << "type " << type->ID << " [" << type->Name << "] [" << type->Sentence << "] events"
            << indexes(db.Events, type->Events) << "\n";
    for (const TGenPlace* place : db.Places)
        out << "place " << place->ID << " [" << place->GetFullName() << "] [" << place->Standardized << "] "
            << place->Latitude << " " << place->Longitude << " names" << indexes(db.PlaceNames, place->Names)
            << " events" << indexes(db.Events, place->Events) << "\n";
    for (const TGenIndiv* indiv : db.Individuals)
        out << "indiv " << indiv->ID << " given" << indexes(db.GivenNames, indiv->GivenNames) << " surname "
            << indexIn(db.Surnames, indiv->Surname) << " sex " << static_cast<int>(indiv->Sex) << " birth "
            << indexIn(db.Events, indiv->Birth) << " death " << indexIn(db.Events, indiv->Death) << " parents"
            << indexes(db.Families, indiv->ParentFamilies) << " spouses" << indexes(db.Families, indiv->SpouseFamilies)
            << " events" << indexes(db.Events, indiv->Events) << "\n";
    for (const TGenFamily* family : db.Families)
        out << "family " << family->ID << " husband " << indexIn(db.Individuals, family->Husband) << " wife "
            << indexIn(db.Individuals, family->Wife) << " marriage " << indexIn(db.Events, family->Marriage)
            << " children" << indexes(db.Individuals, family->Children) << " events"
            << indexes(db.Events, family->Events) << "\n";
    for (const TGenEvent* event : db.Events)
        out << "event [" << FlexDateToStr(event->Date, false, false) << "] " << event->Date.Date1.Year << "/"
            << int{event->Date.Date1.Month} << "/" << int{event->Date.Date1.Day} << "/"
            << static_cast<int>(event->Date.Date1.Qualifier) << " " << event->Date.Date2.Year << "/"
            << int{event->Date.Date2.Month} << "/" << int{event->Date.Date2.Day} << "/"
            << static_cast<int>(event->Date.Date2.Qualifier) << " " << static_cast<int>(event->Date.Range)
            << " type " << indexIn(db.EventTypes, event->EventType) << " place " << indexIn(db.Places, event->Place)
            << " owner " << (event->Owner ? event->Owner->ID : -1) << " [" << event->Description.view() << "]\n";
    for (const TGenGivenName* name : db.GivenNames)
        out << "given [" << name->Text << "]" << indexes(db.Individuals, name->Individuals) << "\n";
    for (const TGenSurname* name : db.Surnames)
        out << "surname [" << name->Text << "]" << indexes(db.Individuals, name->Individuals) << "\n";
    for (const TGenPlaceName* name : db.PlaceNames)
        out << "placename [" << name->Text << "]" << indexes(db.Places, name->Places) << "\n";
    return out.str();
}

// What one reading gave: whether it read, its message, its warnings and the genealogy.
struct TReading {
    bool Ok = false;
    std::string Error;
    std::vector<std::string> Warnings;
    std::string Genealogy;
    // Of the tree's reading: the references it read that name no character.
    std::size_t UnreadableReferences = 0;
};

inline TReading ReadWithPullReader(std::string_view bytes)
{
    TGenDatabase db;
    TGenXMLReader reader(db);
    TReading reading;
    reading.Ok = reader.ReadBytes(bytes);
    reading.Error = reader.ErrorMessage();
    reading.Warnings = reader.Warnings();
    reading.Genealogy = DumpGenealogy(db);
    return reading;
}

inline TReading ReadWithTreeReader(std::string_view bytes)
{
    TGenDatabase db;
    TTreeGenXMLReader reader(db);
    TReading reading;
    reading.Ok = reader.ReadBytes(std::string(bytes));
    reading.Error = reader.ErrorMessage();
    reading.Warnings = reader.Warnings();
    reading.Genealogy = DumpGenealogy(db);
    reading.UnreadableReferences = reader.UnreadableReferences();
    return reading;
}

// Whether the one-pass reading agrees with the tree's: the same in all, but that a failure
// because of a NUL byte inside an element names the byte (and the tree, reading a NUL as the
// end of the document, may have read or refused such a document either way). Empty when they
// agree, else what differs.
inline std::string CompareReadings(std::string_view bytes, const TReading& pull, const TReading& tree)
{
    if (!pull.Ok && pull.Error.find("a NUL byte") != std::string::npos) {
        if (bytes.find('\0') == std::string_view::npos)
            return "a NUL byte is named in a document without one: " + pull.Error;
        if (!pull.Genealogy.empty())
            return "a failed reading left a genealogy";
        return {};
    }
    std::string differs;
    // The one-pass reader's count of references that name no character: there whenever the tree
    // read one, and not compared otherwise.
    std::vector<std::string> pullWarnings = pull.Warnings;
    const auto counted = std::find_if(pullWarnings.begin(), pullWarnings.end(), [](const std::string& warning) {
        return warning.find("character reference") != std::string::npos &&
               warning.find("no character") != std::string::npos;
    });
    if (tree.UnreadableReferences > 0 && counted == pullWarnings.end())
        differs += "references that name no character were read without a warning\n";
    if (counted != pullWarnings.end())
        pullWarnings.erase(counted);
    if (pull.Ok != tree.Ok)
        differs += std::string("read: ") + (pull.Ok ? "yes" : "no") + " against " + (tree.Ok ? "yes" : "no") + "\n";
    if (pull.Error != tree.Error)
        differs += "message: [" + pull.Error + "] against [" + tree.Error + "]\n";
    if (pullWarnings != tree.Warnings)
        differs += "warnings differ: [" + (pullWarnings.empty() ? std::string() : pullWarnings.front()) + "] against [" +
                   (tree.Warnings.empty() ? std::string() : tree.Warnings.front()) + "]\n";
    if (pull.Genealogy != tree.Genealogy)
        differs += "genealogy:\n" + pull.Genealogy + "against:\n" + tree.Genealogy;
    return differs;
}

}  // namespace orvane::genealogy::testing_support
