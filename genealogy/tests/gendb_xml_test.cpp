/*
 * Tests the GenDB.xml writer and reader against each other and against exact bytes. TGenXMLWriter
 * turns a TGenDatabase into a document, leaving defaults out and honouring the OnWriteItem filter.
 * TGenXMLReader reads bytes back, filling defaults, resolving id references, collecting warnings
 * for values it cannot read and taking back everything it added when the document proves
 * malformed. The fixture gives each test its own temporary folder, named after the test and
 * emptied before and after it, for the paths Save and Open use. Other tests cover date
 * normalisation, character references, encodings and the status and progress callbacks of Save and
 * Open.
 */
#include "genealogy/gendb_xml.h"

#include "genealogy/tests/gen_consistency.h"
#include "text/utf16.h"
#include "text/utf8.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

namespace fs = std::filesystem;
using testing_support::expectConsistent;

// Accented letters, and characters that windows-1252 cannot hold (Japanese and an emoji).
constexpr const char* kMaria = "Mar\xC3\xAD" "a Jos\xC3\xA9";
constexpr const char* kFarEastern = "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\xB3";

// Reads in binary so files written by Save compare byte for byte.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Binary mode keeps the bytes as given, with no line-ending translation.
void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class GenDBXml : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the folders of different tests apart, and removing it first drops
        // whatever an interrupted earlier run left there.
        folder = fs::temp_directory_path() /
                 ("orvane-gendb-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Removes the folder with every file the test wrote in it.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;

    std::string path(const char* name) const { return (folder / name).string(); }

    // Saves through the XML writer class and returns the database's result.
    static bool save(TGenDatabase& db, const std::string& file)
    {
        return db.Save(file, GenWriterClass<TGenXMLWriter>());
    }
    // Opens through the XML reader class; on failure the message is in db.LastError().
    static bool open(TGenDatabase& db, const std::string& file) { return db.Open(file, GenReaderClass<TGenXMLReader>()); }

    // Reads the bytes into db with a reader of its own, checks that success matches expectOk and
    // returns the reader's error message, which is empty on success, as the NUL case after the
    // document shows.
    static std::string readBytes(TGenDatabase& db, std::string_view bytes, bool expectOk = true)
    {
        TGenXMLReader reader(db);
        EXPECT_EQ(reader.ReadBytes(bytes), expectOk);
        return reader.ErrorMessage();
    }

    // A small genealogy with every kind of item and link.
    static void fillSample(TGenDatabase& db)
    {
        TGenReader reader(db);
        TGenEventType* birth = reader.AddEventType(1, "Birth", "");
        TGenEventType* death = reader.AddEventType(2, "Death", "[Name] died [InDesc]");
        TGenEventType* marriage = reader.AddEventType(3, "Marriage", "[Name] [WasWere] married");
        TGenPlace* london = reader.AddPlaceWithCoords(7, "London, England", 51.5072, -0.1276, false, true);
        london->Standardized = "London, Greater London, England";
        TGenPlace* nowhere = reader.AddPlace(8, "Nowhere", false, true);
        // The surname holds & and <, which the writer must escape and the reader give back.
        TGenIndiv* john = reader.AddIndividual(12, "John Henry", "Smith & Sons <Ltd>", TGenSex::Male);
        TGenIndiv* mary = reader.AddIndividual(13, kMaria, kFarEastern,
                                               TGenSex::Female);
        TGenIndiv* pat = reader.AddIndividual(14, "Pat", "", TGenSex::Unknown);
        // The first boolean marks the event as the birth, written as <birth>True</birth> in the
        // layout test below.
        reader.AddIndivEvent(birth, john, StrToFlexDate("5 Jan 1850").date, london, "", "note", true, false, false, false);
        reader.AddIndivEvent(death, john, StrToFlexDate("BET 1900 AND 1905").date, nowhere, "the workhouse", "",
                             false, false, true, false);
        // An untyped event whose description has blanks at both ends, which a round trip must
        // keep.
        reader.AddIndivEvent(nullptr, mary, StrToFlexDate("abt 1855").date, nullptr, "  spaced  ", "", false, false, false, false);
        TGenFamily* family = reader.AddFamily(20, john, mary);
        reader.AddChild(family, pat);
        reader.AddFamilyEvent(marriage, family, StrToFlexDate("1875").date, london, "", "", true);
        // A second family with only a wife, so a missing husband must survive writing and reading.
        reader.AddFamily(21, nullptr, mary);
    }
};

TEST_F(GenDBXml, WritesTheDocumentFormWithDefaultsLeftOut)
{
    TGenDatabase db;
    TGenReader reader(db);
    TGenEventType* birth = reader.AddEventType(1, "Birth", "");
    // Event type id 0 is written without an id attribute, and a <type /> without an id reads back
    // as this type.
    TGenEventType* residence = reader.AddEventType(0, "Residence", "[Name] lived [InDesc]");
    // Coordinates are written as integers in ten-millionths of a degree: 51.5 becomes 515000000
    // and -0.25 becomes -2500000.
    TGenPlace* place = reader.AddPlaceWithCoords(7, "London, England", 51.5, -0.25, false, true);
    reader.AddPlace(9, "Cork", false, true);
    TGenIndiv* john = reader.AddIndividual(12, "John Henry", "Smith", TGenSex::Male);
    // With empty names and unknown sex, no given, surname or sex element is written for this
    // person.
    TGenIndiv* pat = reader.AddIndividual(13, "", "", TGenSex::Unknown);
    // The note "a note" does not appear in the expected document.
    reader.AddIndivEvent(birth, john, StrToFlexDate("5 Jan 1850").date, place, "", "a note", true, false, false, false);
    // The third boolean marks the event as the death, written as <death>True</death>.
    reader.AddIndivEvent(residence, pat, {}, db.Places.FindByID(9), "Cork", "", false, false, true, false);
    // John stands as wife with no husband, so the family writes only a <wife> reference.
    TGenFamily* family = reader.AddFamily(20, nullptr, john);
    reader.AddChild(family, pat);
    // A family event without a type writes no <type> element, and its flag writes
    // <marriage>True</marriage>.
    reader.AddFamilyEvent(nullptr, family, StrToFlexDate("1875").date, nullptr, "", "", true);

    // Left out as defaults: type 1's empty sentence, person 13's names and sex, place 9's
    // coordinates and the family's husband.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<root>\n"
        "\t<eventtypes>\n"
        "\t\t<eventtype id=\"1\">Birth</eventtype>\n"
        "\t\t<eventtype>Residence<sentence>[Name] lived [InDesc]</sentence>\n"
        "\t\t</eventtype>\n"
        "\t</eventtypes>\n"
        "\t<places>\n"
        "\t\t<place id=\"7\">London, England<latitude>515000000</latitude>\n"
        "\t\t\t<longitude>-2500000</longitude>\n"
        "\t\t</place>\n"
        "\t\t<place id=\"9\">Cork</place>\n"
        "\t</places>\n"
        "\t<individuals>\n"
        "\t\t<indiv id=\"12\">\n"
        "\t\t\t<given>John Henry</given>\n"
        "\t\t\t<surname>Smith</surname>\n"
        "\t\t\t<sex>M</sex>\n"
        "\t\t\t<event>\n"
        "\t\t\t\t<birth>True</birth>\n"
        "\t\t\t\t<type id=\"1\" />\n"
        "\t\t\t\t<date>5 Jan 1850</date>\n"
        "\t\t\t\t<place id=\"7\" />\n"
        "\t\t\t</event>\n"
        "\t\t</indiv>\n"
        "\t\t<indiv id=\"13\">\n"
        "\t\t\t<event>\n"
        "\t\t\t\t<death>True</death>\n"
        "\t\t\t\t<type />\n"
        "\t\t\t\t<place id=\"9\" />\n"
        "\t\t\t\t<desc>Cork</desc>\n"
        "\t\t\t</event>\n"
        "\t\t</indiv>\n"
        "\t</individuals>\n"
        "\t<families>\n"
        "\t\t<family id=\"20\">\n"
        "\t\t\t<wife id=\"12\" />\n"
        "\t\t\t<child id=\"13\" />\n"
        "\t\t\t<event>\n"
        "\t\t\t\t<marriage>True</marriage>\n"
        "\t\t\t\t<date>1875</date>\n"
        "\t\t\t</event>\n"
        "\t\t</family>\n"
        "\t</families>\n"
        "</root>\n";
    EXPECT_EQ(TGenXMLWriter(db).WriteToString(), expected);

    // Reading the form back gives the defaults back.
    TGenDatabase again;
    readBytes(again, expected);
    // An empty sentence reads back as the default template.
    EXPECT_EQ(again.EventTypes.FindByID(1)->Sentence, "[Name]: [Event]");
    EXPECT_EQ(again.Individuals.FindByID(13)->Sex, TGenSex::Unknown);
    // The <type /> without an id resolves to event type 0.
    EXPECT_EQ(again.Individuals.FindByID(13)->Events.GetItem(0)->EventType, again.EventTypes.FindByID(0));
    // Place 9 was written without coordinates and reads with latitude 0.
    EXPECT_EQ(again.Places.FindByID(9)->Latitude, 0);
    EXPECT_EQ(again.Families.GetItem(0)->Husband, nullptr);
    EXPECT_EQ(again.Families.GetItem(0)->Wife, again.Individuals.FindByID(12));
}

// The document is written as an XML library lays out the same elements, byte for byte: a parse
// and an indented save of the written document give it back unchanged, for markup characters,
// control characters, a NUL that ends a value, empty elements, mixed text and filtered items.
TEST_F(GenDBXml, WritesTheLayoutOfAnIndentedXmlSave)
{
    TGenDatabase db;
    TGenReader reader(db);
    TGenEventType* birth = reader.AddEventType(1, "Birth & <Baptism>", "[Name] \"came\" 'here' > there");
    // The name holds a NUL after "Nul"; the written value stops at it, and the negative id is
    // written as it stands.
    reader.AddEventType(-4, std::string("Nul\0after", 9), "");
    TGenPlace* place = reader.AddPlaceWithCoords(7, "Tab\there, line\nfeed", -90, 180, false, true);
    // Bytes 0x01 and 0x1F are written as character references and 0x7F as the raw byte, as the
    // find below expects.
    place->Standardized = std::string("control \x01\x1f\x7f end");
    reader.AddPlace(0, "  spaced  ", false, true);
    // Given names that begin with a NUL are written as empty text.
    TGenIndiv* ann = reader.AddIndividual(12, std::string("\0hidden", 7), "O'Brien & Sons", TGenSex::Female);
    TGenIndiv* hidden = reader.AddIndividual(13, "Hidden", "", TGenSex::Male);
    reader.AddIndivEvent(birth, ann, StrToFlexDate("Bet. 1850 and 1855").date, place, "a <b>c</b> &amp;", "", true,
                         false, true, false);
    reader.AddIndivEvent(nullptr, ann, {}, nullptr, "", "", false, false, false, false);
    reader.AddIndivEvent(birth, hidden, StrToFlexDate("44 BC").date, nullptr, "", "", false, false, false, false);
    TGenFamily* family = reader.AddFamily(20, hidden, ann);
    reader.AddChild(family, hidden);
    reader.AddChild(family, ann);
    reader.AddFamilyEvent(birth, family, {}, place, "", "", false);
    reader.AddFamily(21, nullptr, nullptr);
    // Sets stop for every item passed, true only for the item at hidden's address.
    db.OnWriteItem = [hidden](const TGenWriter&, const TGenItem& item, bool& stop) { stop = &item == hidden; };

    const std::string written = TGenXMLWriter(db).WriteToString();
    pugi::xml_document document;
    // The written document must parse, and pugixml's own indented save of it must give back the
    // same bytes.
    ASSERT_TRUE(document.load_buffer(written.data(), written.size()));
    std::ostringstream saved;
    document.save(saved);
    EXPECT_EQ(written, saved.str());
    EXPECT_NE(written.find("<eventtype id=\"-4\">Nul</eventtype>"), std::string::npos);
    EXPECT_NE(written.find("&#01;&#31;\x7f"), std::string::npos);
    // The filter dropped individual 13, so its name appears nowhere in the document.
    EXPECT_EQ(written.find("Hidden"), std::string::npos);

    // Values a parse does not give back as they were: empty text ahead of an element, and text
    // of blanks only.
    TGenDatabase blanks;
    // A name that begins with a NUL leaves no text before <sentence>, and the sentence is blanks
    // only; a parse would not give these back as written, so this layout is checked by its bytes.
    TGenReader(blanks).AddEventType(5, std::string("\0name", 5), "  ");
    EXPECT_EQ(TGenXMLWriter(blanks).WriteToString(),
              "<?xml version=\"1.0\"?>\n<root>\n\t<eventtypes>\n"
              "\t\t<eventtype id=\"5\"><sentence>  </sentence>\n\t\t</eventtype>\n"
              "\t</eventtypes>\n\t<places />\n\t<individuals />\n\t<families />\n</root>\n");
}

TEST_F(GenDBXml, SecondAndThirdWritesAreTheSameBytes)
{
    // Only the second and third files are compared, since a first read may normalise values such
    // as dates, as the next test shows.
    TGenDatabase first;
    fillSample(first);
    ASSERT_TRUE(save(first, path("1.xml")));
    TGenDatabase second;
    ASSERT_TRUE(open(second, path("1.xml"))) << second.LastError();
    ASSERT_TRUE(save(second, path("2.xml")));
    TGenDatabase third;
    ASSERT_TRUE(open(third, path("2.xml")));
    ASSERT_TRUE(save(third, path("3.xml")));
    EXPECT_EQ(readFile(path("2.xml")), readFile(path("3.xml")));
    // Saving leaves no "3.xml.tmp" beside the saved file.
    EXPECT_FALSE(fs::exists(path("3.xml.tmp")));
    expectConsistent(third);

    // What survives: ids, names, dates, places with coordinates, birth, death and marriage.
    TGenIndiv* john = third.Individuals.FindByID(12);
    ASSERT_NE(john, nullptr);
    EXPECT_EQ(john->GetFullName(), "John Henry Smith & Sons <Ltd>");
    EXPECT_EQ(john->Sex, TGenSex::Male);
    ASSERT_NE(john->Birth, nullptr);
    EXPECT_EQ(FlexDateToStr(john->Birth->Date, false, false), "5 Jan 1850");
    // Birth's empty sentence read back as the default template gives just the type name.
    EXPECT_EQ(john->Birth->GetSentence(), "Birth");
    ASSERT_NE(john->Death, nullptr);
    // Death's template "[Name] died [InDesc]" with "the workhouse" gives "He died in the
    // workhouse".
    EXPECT_EQ(john->Death->GetSentence(), "He died in the workhouse");
    EXPECT_EQ(john->Birth->Place->GetFullName(), "London, England");
    // 51.5072 degrees is kept as 515072000, in ten-millionths of a degree.
    EXPECT_EQ(john->Birth->Place->Latitude, 515072000);
    EXPECT_EQ(john->Birth->Place->Longitude, -1276000);
    EXPECT_EQ(john->Birth->Place->Standardized, "London, Greater London, England");
    TGenIndiv* mary = third.Individuals.FindByID(13);
    EXPECT_EQ(mary->GetFullName(), std::string(kMaria) + " " + kFarEastern);
    EXPECT_EQ(mary->Events.GetItem(0)->Description, "  spaced  ");
    // An event written with no <type> element reads back with no type, unlike a <type /> without
    // an id, which gives type 0.
    EXPECT_EQ(mary->Events.GetItem(0)->EventType, nullptr);
    TGenFamily* family = third.Families.FindByID(20);
    EXPECT_EQ(family->GetDisplayName(),
              "John Henry Smith & Sons <Ltd> and " + std::string(kMaria) + " " + kFarEastern);
    ASSERT_NE(family->Marriage, nullptr);
    EXPECT_EQ(family->Marriage->GetSentence(), "They were married");
    EXPECT_EQ(family->Children.GetCount(), 1u);
    EXPECT_EQ(third.Families.FindByID(21)->Husband, nullptr);
    EXPECT_EQ(third.Individuals.GetCount(), 3u);
    // Four events: John's birth and death, Mary's untyped event and the marriage.
    EXPECT_EQ(third.Events.GetCount(), 4u);
}

TEST_F(GenDBXml, FirstReadNormalisesWhatTheShortFormCannotHold)
{
    struct Case {
        const char* what;
        TFlexDatePart part;
        const char* firstWrite;
        const char* secondWrite;
    };
    const Case cases[] = {
        {"day without month", {1850, 0, 5, TDateQualifier::None}, "5 ??? 1850", "May 1850"},
        {"day 13 without month", {1850, 0, 13, TDateQualifier::None}, "13 ??? 1850", "13 ??? 1850"},
        {"two-digit year", {50, 3, 1, TDateQualifier::None}, "1 Mar 50 AD", "1 Mar 50 AD"},
        {"one-digit year alone", {5, 0, 0, TDateQualifier::About}, "Abt. 5 AD", "Abt. 5 AD"},
        {"year before the common era", {-44, 3, 15, TDateQualifier::None}, "15 Mar 44 BC", "15 Mar 44 BC"},
        {"year before the common era alone", {-44, 0, 0, TDateQualifier::Before}, "Bef. 44 BC", "Bef. 44 BC"},
        {"year beyond 3000", {4000, 1, 1, TDateQualifier::None}, "1 Jan 4000", "1 Jan 4000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGenDatabase db;
        TGenReader reader(db);
        TFlexDate date;
        date.Date1 = c.part;
        reader.AddIndivEvent(nullptr, reader.AddIndividual(1, "A", "B", TGenSex::Male), date, nullptr, "", "", false,
                             false, false, false);
        // Formats the only event of the first individual.
        const auto writtenDate = [](TGenDatabase& database) {
            return FlexDateToStr(database.Individuals.GetItem(0)->Events.GetItem(0)->Date, false, false);
        };
        EXPECT_EQ(writtenDate(db), c.firstWrite);
        TGenDatabase once;
        readBytes(once, TGenXMLWriter(db).WriteToString());
        EXPECT_EQ(writtenDate(once), c.secondWrite);
        TGenDatabase twice;
        readBytes(twice, TGenXMLWriter(once).WriteToString());
        // A second round trip must not change the date again.
        EXPECT_EQ(writtenDate(twice), c.secondWrite);
    }
}

// Every date as the program wrote it before years kept their era reads as it read then, and
// the dates it writes now read back as the same dates.
TEST_F(GenDBXml, DatesOfEarlierFilesReadTheSameAndEraDatesReadBack)
{
    const char* earlierForms[] = {"5 Jan 1850",    "Abt. 1850",   "Bet. 1850 and 1855", "From 1850 - 1855",
                                  "1850 - 1855",   "1850 or 1851", "10 Jan ????",        "13 ??? 1850",
                                  "Mar 1850",      "Bef. 1 Jan 1700", "Aft. 1850 - Bef. 1860", "5 Mar ????",
                                  "Calc. 2010",    "Est. 1911",   "3000",               "5 Mar 1850 - 8 Mar 1850"};
    // A minimal document with one individual and one event per earlier form, each event holding
    // only a date.
    std::string document = "<root><eventtypes/><places/><individuals><indiv id=\"1\">";
    for (const char* text : earlierForms)
        document += std::string("<event><date>") + text + "</date></event>";
    document += "</indiv></individuals><families/></root>";
    TGenDatabase earlier;
    readBytes(earlier, document);
    const TGenIndiv* indiv = earlier.Individuals.GetItem(0);
    ASSERT_EQ(indiv->Events.GetCount(), std::size(earlierForms));
    for (std::size_t i = 0; i < std::size(earlierForms); ++i) {
        SCOPED_TRACE(earlierForms[i]);
        // Each read date equals what StrToFlexDate makes of the same text, and formats back to
        // that text.
        EXPECT_EQ(indiv->Events.GetItem(i)->Date, StrToFlexDate(earlierForms[i]).date);
        EXPECT_EQ(FlexDateToStr(indiv->Events.GetItem(i)->Date, false, false), earlierForms[i]);
    }

    // Narrows to the field types: year to int16, month and day to uint8.
    const auto part = [](int year, int month, int day, TDateQualifier qualifier = TDateQualifier::None) {
        return TFlexDatePart{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                             static_cast<std::uint8_t>(day), qualifier};
    };
    // Years before the common era as negative numbers, one- and two-digit years, and the range
    // kinds Or, Between and To, including ranges across the era boundary.
    const TFlexDate dates[] = {
        {part(-44, 3, 15), {}, TDateRangeKind::Single},
        {part(-560, 0, 0, TDateQualifier::About), {}, TDateRangeKind::Single},
        {part(5, 5, 5), {}, TDateRangeKind::Single},
        {part(14, 8, 19), {}, TDateRangeKind::Single},
        {part(40, 0, 0), {}, TDateRangeKind::Single},
        {part(5, 5, 0), {}, TDateRangeKind::Single},
        {part(1056, 0, 0), part(1060, 0, 0), TDateRangeKind::Or},
        {part(1457, 7, 8), part(1457, 7, 9), TDateRangeKind::Or},
        {part(-100, 0, 0), part(-44, 0, 0), TDateRangeKind::Between},
        {part(-44, 0, 0), part(10, 0, 0), TDateRangeKind::To},
    };
    TGenDatabase db;
    TGenReader reader(db);
    TGenIndiv* person = reader.AddIndividual(1, "A", "B", TGenSex::Male);
    for (const TFlexDate& date : dates)
        reader.AddIndivEvent(nullptr, person, date, nullptr, "", "", false, false, false, false);
    TGenDatabase again;
    readBytes(again, TGenXMLWriter(db).WriteToString());
    const TGenIndiv* read = again.Individuals.GetItem(0);
    ASSERT_EQ(read->Events.GetCount(), std::size(dates));
    for (std::size_t i = 0; i < std::size(dates); ++i) {
        SCOPED_TRACE(FlexDateToStr(dates[i], false, false));
        EXPECT_EQ(read->Events.GetItem(i)->Date, dates[i]);
    }
}

TEST_F(GenDBXml, FilteredItemsAreLeftOutWithTheirReferences)
{
    TGenDatabase db;
    fillSample(db);
    // Stops event type Birth and individual 12; family 20 then loses its husband reference to 12
    // but keeps its wife, and individuals 13 and 14 remain.
    db.OnWriteItem = [](const TGenWriter&, const TGenItem& item, bool& stop) {
        if (const auto* type = dynamic_cast<const TGenEventType*>(&item))
            stop = type->Name == "Birth";
        if (const auto* indiv = dynamic_cast<const TGenIndiv*>(&item))
            stop = indiv->ID == 12;
    };
    TGenDatabase filtered;
    readBytes(filtered, TGenXMLWriter(db).WriteToString());
    EXPECT_EQ(filtered.EventTypes.FindByID(1), nullptr);
    EXPECT_EQ(filtered.Individuals.FindByID(12), nullptr);
    EXPECT_EQ(filtered.Families.FindByID(20)->Husband, nullptr);
    EXPECT_NE(filtered.Families.FindByID(20)->Wife, nullptr);
    EXPECT_EQ(filtered.Individuals.GetCount(), 2u);
}

TEST_F(GenDBXml, MalformedXmlFailsWithTheParsersMessageAndAddsNothing)
{
    TGenDatabase db;
    // Worked offset: "<root>" and "<eventtypes>" take 18 bytes, the eventtype start tag 18 more
    // and "Birth" 5, so "</" starts at 41 and the mismatched tag name at 43.
    const std::string message = readBytes(db, "<root><eventtypes><eventtype id=\"1\">Birth</eventtypes></root>", false);
    EXPECT_NE(message.find("offset"), std::string::npos) << message;
    EXPECT_EQ(message, "GenDB.xml: Start-end tags mismatch at offset 43");
    // A failed read adds nothing, not even the event type read before the error.
    EXPECT_EQ(db.EventTypes.GetCount(), 0u);

    // The document ends inside <individuals>, so the error comes at its end after a place was
    // read, and that place must be taken back too.
    writeFile(path("bad.xml"), "<root><places><place id=\"1\">X</place></places><individuals>");
    TGenDatabase fromFile;
    EXPECT_FALSE(open(fromFile, path("bad.xml")));
    EXPECT_NE(fromFile.LastError().find("offset"), std::string::npos);
    EXPECT_EQ(fromFile.Places.GetCount(), 0u);

    TGenDatabase missing;
    EXPECT_FALSE(open(missing, path("missing.xml")));
    // A missing file fails with a message that names it.
    EXPECT_NE(missing.LastError().find("missing.xml"), std::string::npos);
}

// A NUL byte, which no XML document holds, is named with its offset wherever it stops the
// reading; at the top after the document it ends the document, as it always did.
TEST_F(GenDBXml, ANulByteIsNamedWithItsOffset)
{
    struct Case {
        const char* what;
        std::string document;
        const char* message;
    };
    // The document without a NUL, for the case where the NUL follows the root.
    const std::string people = "<root><individuals><indiv id='1'><given>Ann</given></indiv></individuals></root>";
    // Offsets count bytes from the start: in the text case "<root><individuals><indiv
    // id='1'><given>" is 40 bytes and "A" sits at 40, so the NUL is at 41.
    const Case cases[] = {
        {"in a text", std::string("<root><individuals><indiv id='1'><given>A\0nn</given></indiv></individuals></root>", 81),
         "GenDB.xml: a NUL byte at offset 41, where a document holds none"},
        {"in a tag", std::string("<root><individuals><indiv\0 id='1'/></individuals></root>", 56),
         "GenDB.xml: a NUL byte at offset 25, where a document holds none"},
        {"in an attribute", std::string("<root><individuals><indiv id='1\0'/></individuals></root>", 56),
         "GenDB.xml: a NUL byte at offset 31, where a document holds none"},
        {"after the document", people + std::string("\0<junk", 6), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGenDatabase db;
        // A case whose expected message is empty is one that must read successfully.
        const bool ok = *c.message == '\0';
        EXPECT_EQ(readBytes(db, c.document, ok), c.message);
        // A failed read adds no individual; a successful one adds the one person.
        EXPECT_EQ(db.Individuals.GetCount(), ok ? 1u : 0u);
    }
}

// A document that proves malformed takes back what it added, also to a genealogy that held
// items before it.
TEST_F(GenDBXml, MalformedXmlAddsNothingToAGenealogyThatHoldsItems)
{
    TGenDatabase db;
    // Individual 7 exists before the read; the failed read must take back the event type,
    // individual 1 and its event, and keep 7.
    TGenReader(db).AddIndividual(7, "Kept", "Here", TGenSex::Female);
    const std::string message = readBytes(
        db, "<root><eventtypes><eventtype id='1'>Birth</eventtype></eventtypes><individuals><indiv id='1'>"
            "<event><type id='1'/></event></indiv></individuals><families><family></root>",
        false);
    EXPECT_EQ(message, "GenDB.xml: Start-end tags mismatch at offset 164");
    EXPECT_EQ(db.Individuals.GetCount(), 1u);
    EXPECT_EQ(db.EventTypes.GetCount(), 0u);
    EXPECT_EQ(db.Events.GetCount(), 0u);
    expectConsistent(db);
}

TEST_F(GenDBXml, WrittenInPiecesIsTheSameDocument)
{
    TGenDatabase db;
    TGenReader reader(db);
    TGenEventType* birth = reader.AddEventType(1, "Birth", "");
    // 20,000 people with a birth each make a document large enough to be handed over in more than
    // one piece.
    for (std::int32_t id = 1; id <= 20'000; ++id) {
        TGenIndiv* indiv = reader.AddIndividual(id, "Person " + std::to_string(id), "Family", TGenSex::Male);
        reader.AddIndivEvent(birth, indiv, StrToFlexDate("5 Jan 1850").date, nullptr, "", "", true, false, false, false);
    }
    // Piece sizes are kept to check that the document came in more than one piece.
    std::vector<std::size_t> sizes;
    std::string joined;
    // WriteTo hands the document to the callback piece by piece; joined, the pieces must equal
    // WriteToString.
    TGenXMLWriter(db).WriteTo([&](std::string_view piece) {
        sizes.push_back(piece.size());
        joined += piece;
    });
    EXPECT_EQ(joined, TGenXMLWriter(db).WriteToString());
    ASSERT_GT(sizes.size(), 1u);
    // 2 << 20 is 2,097,152 bytes, so the first piece stays below 2 MiB.
    EXPECT_LT(sizes.front(), std::size_t{2} << 20) << "the document is handed over in pieces";
}

// One damaged value never costs the rest of the genealogy: it is read as its default, and one
// warning counts such values and names the first.
TEST_F(GenDBXml, AValueThatCannotBeReadIsItsDefaultWithAWarning)
{
    struct Case {
        const char* what;
        const char* document;
        const char* warning;
        std::size_t individuals;
        std::size_t events;
    };
    // Worked counts: in "bad boolean" "yes" reads with no warning and "maybe" as the default, yet
    // both events are kept, giving 3 individuals and 2 events; 4294967296 is 2 to the 32nd;
    // 950000000 is 95 degrees, past the pole; "several" counts north, east and one, three values,
    // and names north first.
    const Case cases[] = {
        {"bad boolean",
         "<root><eventtypes><eventtype id='1'>Birth</eventtype></eventtypes><individuals>"
         "<indiv id='1'><event><birth>yes</birth><type id='1'/></event></indiv>"
         "<indiv id='2'><event><birth>maybe</birth><type id='1'/></event></indiv>"
         "<indiv id='3'/></individuals></root>",
         "GenDB.xml: a value could not be read and was read as its default: \"maybe\" in <birth>", 3, 2},
        {"bad id", "<root><individuals><indiv id='1'/><indiv id='x2'/><indiv id='3'/></individuals></root>",
         "GenDB.xml: a value could not be read and was read as its default: \"x2\" in <indiv>", 3, 0},
        {"id beyond 32 bits", "<root><individuals><indiv id='4294967296'/></individuals></root>",
         "GenDB.xml: a value could not be read and was read as its default: \"4294967296\" in <indiv>", 1, 0},
        {"latitude not a number",
         "<root><places><place id='1'>A<latitude>NaN</latitude><longitude>-10803000</longitude></place></places>"
         "<individuals><indiv id='1'/><indiv id='2'/></individuals></root>",
         "GenDB.xml: a value could not be read and was read as its default: \"NaN\" in <latitude>", 2, 0},
        {"latitude beyond the pole",
         "<root><places><place id='1'>A<latitude>950000000</latitude></place></places>"
         "<individuals><indiv id='1'/></individuals></root>",
         "GenDB.xml: a value could not be read and was read as its default: \"950000000\" in <latitude>", 1, 0},
        {"several",
         "<root><places><place id='1'>A<latitude>north</latitude><longitude>east</longitude></place></places>"
         "<individuals><indiv id='one'/></individuals></root>",
         "GenDB.xml: 3 values could not be read and were read as their defaults, the first: \"north\" in <latitude>",
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGenDatabase db;
        TGenXMLReader reader(db);
        EXPECT_TRUE(reader.ReadBytes(c.document));
        EXPECT_EQ(reader.Warnings(), (std::vector<std::string>{c.warning}));
        EXPECT_EQ(db.Individuals.GetCount(), c.individuals);
        EXPECT_EQ(db.Events.GetCount(), c.events);
        // A place half of whose position cannot be read is not placed at all.
        if (const TGenPlace* place = db.Places.FindByID(1)) {
            EXPECT_FALSE(place->IsGeocoded());
        }
    }
    TGenDatabase clean;
    TGenXMLReader reader(clean);
    // A document with nothing damaged leaves the warnings empty.
    EXPECT_TRUE(reader.ReadBytes("<root><individuals><indiv id='1'/></individuals></root>"));
    EXPECT_TRUE(reader.Warnings().empty());
}

TEST_F(GenDBXml, ReadsLenientValuesAndMissingReferences)
{
    TGenDatabase db;
    // Read leniently: id "+1" finds type 1, sex "X" reads as unknown, "t" as true and "No" as
    // false, type id 9 names no type and gives none, "1 JAN 1700 (text)" reads as 1 Jan 1700, and
    // references to individuals 99 and 42, which do not exist, are left out.
    readBytes(db,
              "<root><eventtypes><eventtype id='+1'>Birth</eventtype></eventtypes>"
              "<places><place id='3'>Here</place></places><individuals>"
              "<indiv id='1'><sex>X</sex><event><birth>t</birth><death>No</death><type id='9'/><place id='3'/>"
              "<date>1 JAN 1700 (text)</date><note>dropped</note></event></indiv>"
              "<indiv id='2'><sex>F</sex></indiv></individuals>"
              "<families><family id='5'><husband id='99'/><wife id='2'/><child id='1'/><child id='42'/></family></families>"
              "</root>");
    TGenIndiv* first = db.Individuals.FindByID(1);
    EXPECT_EQ(first->Sex, TGenSex::Unknown);
    ASSERT_NE(first->Birth, nullptr);
    EXPECT_EQ(first->Death, nullptr);
    EXPECT_EQ(first->Birth->EventType, nullptr);
    EXPECT_EQ(first->Birth->Place, db.Places.FindByID(3));
    EXPECT_EQ(FlexDateToStr(first->Birth->Date, false, false), "1 Jan 1700");
    EXPECT_EQ(db.EventTypes.FindByID(1)->Name, "Birth");
    TGenFamily* family = db.Families.FindByID(5);
    EXPECT_EQ(family->Husband, nullptr);
    EXPECT_EQ(family->Wife, db.Individuals.FindByID(2));
    EXPECT_EQ(family->Children.GetCount(), 1u);
    expectConsistent(db);
}

// Elements in any order, unknown ones among them, and a repeated element read as its first.
TEST_F(GenDBXml, ReadsTheFirstOfRepeatedElementsInAnyOrder)
{
    TGenDatabase db;
    // The first <sentence>, <latitude>, <given>, <sex>, <date>, <place> and <desc> win; the text
    // "Here" after <longitude> is still the place name; <birth> and <death> both true make the one
    // event both birth and death; the first <wife> is 1, so the later <wife id='2'> is ignored
    // while <husband id='2'> is read.
    readBytes(db,
              "<root><eventtypes><eventtype id='1'>Birth<extra/><sentence>[Name] came</sentence>"
              "<sentence>second</sentence></eventtype></eventtypes>"
              "<places><place id='3'><longitude>20000000</longitude>Here<latitude>10000000</latitude>"
              "<latitude>30000000</latitude><standardized>Here, There</standardized></place>"
              "<place id='4'>There</place></places><individuals>"
              "<indiv id='1'><surname>Smith</surname><sex>F</sex><given>Ann</given><given>Bea</given><sex>M</sex>"
              "<event><date>1850</date><place id='4'/><death>True</death><type id='1'/><place id='3'/>"
              "<date>1900</date><birth>True</birth><desc>first</desc><desc>second</desc></event></indiv>"
              "<indiv id='2'><given>Carl</given></indiv></individuals>"
              "<families><family id='5'><wife id='1'/><event><marriage>True</marriage><date>1875</date></event>"
              "<husband id='2'/><wife id='2'/><child id='2'/></family></families></root>");
    EXPECT_EQ(db.EventTypes.FindByID(1)->Sentence, "[Name] came");
    const TGenPlace* here = db.Places.FindByID(3);
    EXPECT_EQ(here->Latitude, 10000000);
    EXPECT_EQ(here->Longitude, 20000000);
    EXPECT_EQ(here->GetFullName(), "Here");
    EXPECT_EQ(here->Standardized, "Here, There");
    const TGenIndiv* ann = db.Individuals.FindByID(1);
    EXPECT_EQ(ann->GetGivenNames(), "Ann");
    EXPECT_EQ(ann->GetSurnameText(), "Smith");
    EXPECT_EQ(ann->Sex, TGenSex::Female);
    ASSERT_EQ(ann->Events.GetCount(), 1u);
    const TGenEvent* event = ann->Events.GetItem(0);
    EXPECT_EQ(ann->Birth, event);
    EXPECT_EQ(ann->Death, event);
    EXPECT_EQ(event->EventType, db.EventTypes.FindByID(1));
    EXPECT_EQ(event->Place, db.Places.FindByID(4));
    EXPECT_EQ(FlexDateToStr(event->Date, false, false), "1850");
    EXPECT_EQ(event->Description.str(), "first");
    const TGenFamily* family = db.Families.FindByID(5);
    EXPECT_EQ(family->Husband, db.Individuals.FindByID(2));
    EXPECT_EQ(family->Wife, ann);
    EXPECT_EQ(family->Children.GetCount(), 1u);
    ASSERT_NE(family->Marriage, nullptr);
    EXPECT_EQ(FlexDateToStr(family->Marriage->Date, false, false), "1875");
    expectConsistent(db);
}

// An element's text is its first piece of character data, however comments, CDATA sections and
// child elements cut it up.
TEST_F(GenDBXml, ReadsTheFirstPieceOfAnElementsText)
{
    struct Case {
        const char* given;
        const char* read;
    };
    // Entities and character references are decoded, a CDATA section counts as text, a comment
    // before the text is passed over, text of white space only reads as empty, and whatever
    // follows the first piece is dropped.
    const Case cases[] = {
        {"<given>Ann</given>", "Ann"},
        {"<given>A&amp;B &#233;</given>", "A&B \xC3\xA9"},
        {"<given><![CDATA[Ann <1>]]></given>", "Ann <1>"},
        {"<given><!-- before -->Ann</given>", "Ann"},
        {"<given>Ann<!-- between -->Bea</given>", "Ann"},
        {"<given><![CDATA[Ann]]>Bea</given>", "Ann"},
        {"<given>Ann<![CDATA[Bea]]></given>", "Ann"},
        {"<given><b/>Ann<i>Bea</i>Cy</given>", "Ann"},
        {"<given>\n\t</given>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        TGenDatabase db;
        readBytes(db, std::string("<root><individuals><indiv id='1'>") + c.given + "</indiv></individuals></root>");
        ASSERT_EQ(db.Individuals.GetCount(), 1u);
        EXPECT_EQ(db.Individuals.GetItem(0)->GetGivenNames(), c.read);
    }
}

// A character reference whose number names no character (a surrogate, a number past U+10FFFF,
// however many digits it runs to) reads as U+FFFD with a counted warning, in texts and in
// attributes, as the first piece of an element's text or a section passed over and read later;
// its neighbours that name characters read as they always did. What is read saves as a document an
// XML reader takes, and reads back the same.
TEST_F(GenDBXml, ReferencesThatNameNoCharacterReadAsTheReplacementCharacter)
{
    // The UTF-8 bytes of U+FFFD.
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        const char* reference;
        std::string read;
    };
    // Surrogates D800 to DFFF, in hex and in decimal, and numbers past 10FFFF are replaced; D7FF,
    // E000 and 10FFFF are their nearest valid neighbours, and leading zeros do not matter.
    const Case cases[] = {
        {"&#xD800;", kReplacement},
        {"&#xdfff;", kReplacement},
        {"&#55296;", kReplacement},
        {"&#57343;", kReplacement},
        {"&#x110000;", kReplacement},
        {"&#1114112;", kReplacement},
        {"&#x100000041;", kReplacement},           // past 32 bits: once read as "A"
        {"&#4294967361;", kReplacement},            // likewise in decimal
        {"&#x10000000000000000000041;", kReplacement},
        {"&#xD7FF;", "\xED\x9F\xBF"},
        {"&#xE000;", "\xEE\x80\x80"},
        {"&#xFFFD;", kReplacement},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&#1114111;", "\xF4\x8F\xBF\xBF"},
        {"&#x0000000000041;", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // A replacement counts as unreadable only when it came from a reference other than
        // &#xFFFD;, which names a real character.
        const bool unreadable = c.read == kReplacement && std::string_view(c.reference) != "&#xFFFD;";
        TGenDatabase db;
        TGenXMLReader reader(db);
        // The people before the places: the places are passed over and read after.
        ASSERT_TRUE(reader.ReadBytes(std::string("<root><individuals><indiv id='1'><given>Ann") + c.reference +
                                     "</given><event><place id='7'/><desc x='" + c.reference +
                                     "'>at " + c.reference + "</desc></event></indiv></individuals><places>"
                                     "<place id='7'>" + c.reference + "York</place></places></root>"));
        ASSERT_EQ(db.Individuals.GetCount(), 1u);
        EXPECT_EQ(db.Individuals.GetItem(0)->GetGivenNames(), "Ann" + c.read);
        ASSERT_EQ(db.Events.GetCount(), 1u);
        EXPECT_EQ(db.Events.GetItem(0)->Description.str(), "at " + c.read);
        ASSERT_NE(db.Places.FindByID(7), nullptr);
        EXPECT_EQ(db.Places.FindByID(7)->GetFullName(), c.read + "York");
        // The attribute no one reads is not decoded.
        EXPECT_EQ(reader.Warnings(),
                  unreadable ? std::vector<std::string>{"GenDB.xml: 3 character references name no character and were "
                                                        "read as U+FFFD, the first: " + std::string(c.reference).substr(0, 40)}
                             : std::vector<std::string>{});

        // The written document must parse, be valid UTF-8 and read back with no warnings and the
        // same names.
        const std::string saved = TGenXMLWriter(db).WriteToString();
        pugi::xml_document check;
        ASSERT_TRUE(check.load_string(saved.c_str())) << saved;
        EXPECT_TRUE(text::IsValidUtf8(saved)) << saved;
        TGenDatabase again;
        TGenXMLReader rereader(again);
        ASSERT_TRUE(rereader.ReadBytes(saved));
        // Replacement characters written as bytes read back with no warning.
        EXPECT_TRUE(rereader.Warnings().empty());
        EXPECT_EQ(again.Individuals.GetItem(0)->GetGivenNames(), "Ann" + c.read);
    }
    // One in an id: the id cannot be read either.
    TGenDatabase db;
    TGenXMLReader reader(db);
    // The reference in the id is replaced, so the id cannot be read either; both warnings appear,
    // the unreadable value first.
    ASSERT_TRUE(reader.ReadBytes("<root><individuals><indiv id='&#x100000031;'/></individuals></root>"));
    EXPECT_EQ(reader.Warnings(),
              (std::vector<std::string>{"GenDB.xml: a value could not be read and was read as its default: \"" +
                                            kReplacement + "\" in <indiv>",
                                        "GenDB.xml: a character reference names no character and was read as U+FFFD: "
                                        "&#x100000031;"}));
}

TEST_F(GenDBXml, HonoursByteOrderMarksAndTheDeclaredEncoding)
{
    // The given names in UTF-8 that every case must read to.
    const std::string body = "<root><individuals><indiv id='1'><given>Jos\xC3\xA9 \xE2\x82\xAC</given></indiv></individuals></root>";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A mark selects UTF-8 or UTF-16 of either byte order; without one the declaration selects the
    // encoding: in windows-1252 byte 0x80 is the euro sign, while the ISO-8859-1 case gets it from
    // the reference &#8364;.
    const Case cases[] = {
        {"UTF-8", "<?xml version=\"1.0\"?>" + body},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + body},
        {"UTF-16 little-endian with mark",
         "\xFF\xFE" + text::utf8ToUtf16Bytes("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body, text::ByteOrder::LittleEndian)},
        {"UTF-16 big-endian with mark",
         "\xFE\xFF" + text::utf8ToUtf16Bytes(body, text::ByteOrder::BigEndian)},
        {"windows-1252 declared",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><root><individuals><indiv id='1'><given>Jos\xE9 \x80</given>"
         "</indiv></individuals></root>"},
        {"ISO-8859-1 declared",
         "<?xml version='1.0' encoding='ISO-8859-1'?><root><individuals><indiv id='1'><given>Jos\xE9 &#8364;</given>"
         "</indiv></individuals></root>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGenDatabase db;
        readBytes(db, c.bytes);
        ASSERT_EQ(db.Individuals.GetCount(), 1u);
        EXPECT_EQ(db.Individuals.GetItem(0)->GetGivenNames(), "Jos\xC3\xA9 \xE2\x82\xAC");
    }
}

TEST_F(GenDBXml, SaveAndOpenReportTheirSteps)
{
    TGenDatabase db;
    fillSample(db);
    // An event type no event uses, which cleaning up removes before saving.
    TGenReader(db).AddEventType(99, "Unused", "");
    std::vector<std::string> saveStatuses;
    db.OnStatus = [&](const TGenDatabase&, const std::string& status) { saveStatuses.push_back(status); };
    ASSERT_TRUE(save(db, path("s.xml")));
    // Save reports cleaning up, then saving with the path, then done.
    EXPECT_EQ(saveStatuses, (std::vector<std::string>{"Cleaning Up", "Saving " + path("s.xml"), "Done"}));
    EXPECT_EQ(db.EventTypes.FindByID(99), nullptr) << "saving cleans up first";
    TGenDatabase reopened;
    std::vector<std::string> statuses;
    std::vector<int> progress;
    int maximum = 0;
    reopened.OnStatus = [&](const TGenDatabase&, const std::string& status) { statuses.push_back(status); };
    reopened.OnProgressMax = [&](const TGenDatabase&, int max) { maximum = max; };
    reopened.OnProgressChange = [&](const TGenDatabase&, int position) { progress.push_back(position); };
    ASSERT_TRUE(open(reopened, path("s.xml")));
    // Open reports a maximum of 5 and then every position from 0 to 5 in order.
    EXPECT_EQ(maximum, 5);
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Open also cleans up after loading, before reporting done.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Opening " + path("s.xml"), "Opening File", "Loading Event Types",
                                                  "Loading Place Names", "Loading Individuals", "Loading Families",
                                                  "Cleaning Up", "Done"}));
}

}  // namespace
}  // namespace orvane::genealogy
