/*
 * Exercises the application's XML layer: converting floats, fixed-point numbers, booleans and
 * integers to and from text, building and serializing documents, parsing them back, and saving and
 * loading files. Written bytes are windows-1252, and characters it lacks go out as numeric
 * references; reading turns them back, so text round-trips. Element readers take a default, and
 * each unreadable value falls back to it and is counted on the document for a single warning. The
 * last tests cover depth-first search, very deep nesting, and saving through a temporary file.
 */
#include "atlas/core/util/app_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "atlas/core/util/file_system.h"

namespace orvane::atlas {
namespace {

// The cases fix where the plain form gives way to the exponent form: 123456 stays plain, but
// 1234567 becomes "1.23457E6". 999999.5 rounds to a seventh digit and so becomes "1E6". Negative
// zero writes as "0".
TEST(AppXMLValues, FloatsAreWrittenWithSixSignificantDigitsAndNoLeadingZero)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, ".5"},          {-0.25, "-.25"},        {0.005, "5E-3"},         {0.0123, ".0123"},
        {0.01, ".01"},        {0.00999999, "9.99999E-3"}, {1, "1"},        {51.5, "51.5"},
        {-0.1275, "-.1275"},  {1.0 / 3, ".333333"},   {2.0 / 3, ".666667"},    {123456, "123456"},
        {1234567, "1.23457E6"}, {100000, "100000"},   {999999.5, "1E6"},       {0, "0"},
        {-0.0, "0"},          {1e-300, "1E-300"},     {12.5, "12.5"},          {100, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppXMLFloatToStr(c.value), c.text) << c.value;
    // Values that are not finite write as "0", not as a spelled-out name.
    EXPECT_EQ(AppXMLFloatToStr(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(AppXMLFloatToStr(std::numeric_limits<double>::infinity()), "0");
    // More digits where a caller keeps more: coordinates keep their seven decimals.
    EXPECT_EQ(AppXMLFloatToStr(51.5073509, 10), "51.5073509");
    EXPECT_EQ(AppXMLFloatToStr(-179.9999999, 10), "-179.9999999");
    // Even with ten digits kept, a value this small still takes the exponent form.
    EXPECT_EQ(AppXMLFloatToStr(-0.0000001, 10), "-1E-7");
}

// Reading accepts a comma or a point as the separator, a lowercase "e", a leading sign and
// surrounding blanks.
TEST(AppXMLValues, FloatsAreReadWithEitherSeparatorAndEveryWrittenForm)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {".5", 0.5},  {"-.25", -0.25}, {"5E-3", 0.005}, {"5e-3", 0.005}, {"51,5", 51.5}, {"51.5", 51.5},
        {"+2", 2},    {" 7 ", 7},      {"-0", 0},       {"1.23457E6", 1234570},      {"0,0001", 0.0001},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AppXMLStrToFloat(c.text), c.value) << c.text;
    // Each text here must throw EAppXMLError with exactly this message; reaching ADD_FAILURE means
    // it was read as a number.
    for (const char* text : {"abc", "", " ", "1.2.3", "5E", "inf", "nan", "-", ".", "0x10", "1 2", "12abc"}) {
        try {
            AppXMLStrToFloat(text);
            ADD_FAILURE() << "read \"" << text << "\"";
        } catch (const EAppXMLError& error) {
            EXPECT_STREQ(error.what(), "Cannot convert value to float") << text;
        }
    }
    // A number a double cannot hold reads as the caller's fallback.
    EXPECT_EQ(AppXMLStrToFloat("1E999", 7.0), 7.0);
}

TEST(AppXMLValues, FloatsSurviveWritingAndReadingToTheirSignificantDigits)
{
    for (const double value : {0.1, 0.007, 123.456, -98765.4, 3.14159265, 1e-12, 6.02214e23}) {
        const double back = AppXMLStrToFloat(AppXMLFloatToStr(value));
        EXPECT_NEAR(back, value, std::fabs(value) * 5e-6) << value;
    }
}

TEST(AppXMLValues, FixedPointNumbersAreWrittenAsTheirDoublesWouldBe)
{
    // The smallest int32 is written as -2'147'483'647 - 1 because the literal 2'147'483'648 does
    // not fit an int.
    std::vector<std::int32_t> units{0, 1, -1, 5, 10, 99, 100'000, 1'000'000, 9'999'999, 10'000'000, -10'000'000,
                                    515'073'509, -1'277'583, 899'999'999, 1'799'999'999, -1'800'000'000,
                                    1'000'000'000, 2'147'483'647, -2'147'483'647 - 1, 123'456'789, 50'000};
    // The fixed seed makes the pseudo-random values the same on every run.
    std::uint32_t state = 3;
    for (int i = 0; i < 20'000; ++i) {
        state = state * 1103515245u + 12345u;
        // The cast keeps the sign, and shifting right by 0 to 30 bits spreads the values from full
        // 32-bit size down to a few digits.
        units.push_back(static_cast<std::int32_t>(state) >> (state % 31));
    }
    // ASSERT_EQ stops at the first mismatch instead of reporting all 200,000-odd combinations.
    for (const std::int32_t value : units)
        for (int decimals = 0; decimals <= 9; ++decimals)
            ASSERT_EQ(AppXMLFixedToStr(value, decimals), AppXMLFloatToStr(value / std::pow(10.0, decimals), 10))
                << value << " / 10^" << decimals;
}

// Only the first letter counts, in either case: T or Y reads true, F or N reads false, so
// "TRUEISH" is true. A leading blank is not skipped.
TEST(AppXMLValues, BooleansGoByTheirFirstLetter)
{
    EXPECT_EQ(AppXMLBoolToStr(true), "True");
    EXPECT_EQ(AppXMLBoolToStr(false), "False");
    for (const char* text : {"True", "true", "T", "Yes", "y", "TRUEISH"})
        EXPECT_TRUE(AppXMLStrToBool(text)) << text;
    for (const char* text : {"False", "f", "No", "n", "Nope"})
        EXPECT_FALSE(AppXMLStrToBool(text)) << text;
    for (const char* text : {"", "1", "0", " True", "x"}) {
        try {
            AppXMLStrToBool(text);
            ADD_FAILURE() << "read \"" << text << "\"";
        } catch (const EAppXMLError& error) {
            EXPECT_STREQ(error.what(), "Cannot convert value to bool") << text;
        }
    }
}

// A value out of int range returns the fallback instead of throwing. Text that is not a decimal
// integer still throws.
TEST(AppXMLValues, IntegersAreDecimalAndOutOfRangeReadsAsTheFallback)
{
    EXPECT_EQ(AppXMLStrToInt("42"), 42);
    EXPECT_EQ(AppXMLStrToInt(" -7 "), -7);
    EXPECT_EQ(AppXMLStrToInt("+3"), 3);
    EXPECT_EQ(AppXMLStrToInt("99999999999", -1), -1);
    for (const char* text : {"", "1.5", "abc", "0x10", "1e3"})
        EXPECT_THROW(AppXMLStrToInt(text), EAppXMLError) << text;
}

// The third argument of each Write call is the default; a value equal to it is left out. That
// drops showinlegend, border-size and template, while fill-color 255 differs from 0 and stays.
// Elements are written without whitespace between them, and empty ones self-close.
TEST(AppXMLDocument, WritesTheCompactFormWithSelfClosingEmptyElementsAndLeavesDefaultsOut)
{
    TAppXMLDocument document;
    TAppXMLElement items = document.Root().AddElement("mapitems");
    TAppXMLElement item = items.AddElement("mapitem");
    item.SetText("Smith & <Jones>");
    item.WriteText("itemtype", "genealogy");
    item.WriteBool("showinlegend", true, true);
    item.WriteInteger("size", 10, 0);
    item.WriteInteger("border-size", 0, 0);
    item.WriteColor("fill-color", 255, 0);
    item.WriteFloat("latitude", 51.5, 0);
    item.WriteText("template", "", "");
    TAppXMLElement person = item.AddElement("person");
    person.SetAttribute("id", "12");
    item.AddElement("eventtypes");

    EXPECT_EQ(document.ToBytes(),
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
              "<root><mapitems><mapitem>Smith &amp; &lt;Jones&gt;<itemtype>genealogy</itemtype><size>10</size>"
              "<fill-color>255</fill-color><latitude>51.5</latitude><person id=\"12\"/><eventtypes/></mapitem>"
              "</mapitems></root>\n");

    // Once defaults are no longer omitted, later writes keep a value equal to its default.
    document.SetOmitDefaults(false);
    TAppXMLElement all = document.Root().AddElement("all");
    all.WriteInteger("border-size", 0, 0);
    EXPECT_NE(document.ToBytes().find("<all><border-size>0</border-size></all>"), std::string::npos);
}

// Characters outside windows-1252 become decimal references, while the euro sign becomes one byte.
TEST(AppXMLDocument, Windows1252WithReferencesForWhatItLacksReadsBack)
{
    TAppXMLDocument document;
    // The euro sign is a windows-1252 byte; the Polish l and the Greek letters are not.
    const std::string title = "\xE2\x82\xAC 5 \xC5\x82\xC3\xB3" "d\xC5\xBA \xCE\xB1\xCE\xB2 \"q\" 'a' \r\n\t end";
    document.Root().AddElement("mapitem").SetText(title);
    document.Root().Element("mapitem").SetAttribute("id", "a\"b\nc");
    const std::string bytes = document.ToBytes();
    // In text, tab and line feed stay raw, but the carriage return becomes a reference. Quotes
    // stay raw in text.
    EXPECT_NE(bytes.find("\x80 5 &#322;\xF3" "d&#378; &#945;&#946; \"q\" 'a' &#13;\n\t end"), std::string::npos)
        << bytes;
    // Inside an attribute, a double quote becomes &quot; and a line feed becomes &#10;.
    EXPECT_NE(bytes.find("id=\"a&quot;b&#10;c\""), std::string::npos) << bytes;

    // Reading turns the references back into UTF-8. Writing the result again must give the
    // identical bytes.
    const TAppXMLDocument back = TAppXMLDocument::FromBytes(bytes);
    EXPECT_EQ(back.Root().Element("mapitem").Text(), title);
    EXPECT_EQ(back.Root().Element("mapitem").Attribute("id"), "a\"b\nc");
    EXPECT_EQ(back.ToBytes(), bytes);
}

// XML 1.0 allows no control character but tab, line feed and carriage return, not even as a
// reference: the others are left out, so that any XML reader takes the file; files written with
// "&#1;" before still read.
TEST(AppXMLDocument, WritesOnlyTheControlCharactersXmlAllows)
{
    // The controls 0x01, 0x08 and 0x1F are dropped. Tab, carriage return, line feed and 0x7F are
    // kept.
    const std::string text = std::string("a\x01" "b\x08" "c\x1F" "\td\re\nf\x7F");
    // No raw byte below 0x20 may appear except tab and line feed, so a carriage return may appear
    // only as a reference. The only references allowed are those for tab, line feed and carriage
    // return.
    const auto checkBytes = [](const std::string& bytes) {
        for (const char c : bytes)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') << int(c) << " in " << bytes;
        for (std::size_t at = bytes.find("&#"); at != std::string::npos; at = bytes.find("&#", at + 1)) {
            const std::string reference = bytes.substr(at, bytes.find(';', at) - at + 1);
            EXPECT_TRUE(reference == "&#9;" || reference == "&#10;" || reference == "&#13;") << reference;
        }
    };
    TAppXMLDocument document;
    TAppXMLElement item = document.Root().AddElement("mapitem");
    item.SetText(text);
    item.SetAttribute("id", text);
    const std::string bytes = document.ToBytes();
    checkBytes(bytes);
    const TAppXMLDocument back = TAppXMLDocument::FromBytes(bytes);
    // The attribute reads back the same as the text, although the two were escaped differently.
    EXPECT_EQ(back.Root().Element("mapitem").Text(), "abc\td\re\nf\x7F");
    EXPECT_EQ(back.Root().Element("mapitem").Attribute("id"), "abc\td\re\nf\x7F");

    // The writer that streams its elements writes the same.
    std::string streamed;
    // The streaming writer hands its output to the callback in chunks; here they are concatenated.
    TAppXMLWriter writer([&streamed](std::string_view chunk) { streamed += chunk; });
    writer.Open("mapitem");
    writer.SetAttribute("id", text);
    // The UTF-8 letter appended here comes out as the single windows-1252 byte seen at the end of
    // the expected text.
    writer.SetText(text + "\xC3\xA9");
    writer.Finish();
    checkBytes(streamed);
    // Unlike in text, an attribute escapes the tab as well.
    EXPECT_NE(streamed.find("id=\"abc&#9;d&#13;e&#10;f\x7F\">abc\td&#13;e\nf\x7F\xE9<"), std::string::npos) << streamed;

    // References to forbidden controls, as older files hold them, still parse into the raw bytes.
    const TAppXMLDocument old = TAppXMLDocument::FromBytes("<root><mapitem>a&#1;b&#31;c</mapitem></root>");
    EXPECT_EQ(old.Root().Element("mapitem").Text(), "a\x01" "b\x1F" "c");
}

// A UTF-8 declaration leaves the text as it is. A document with no declaration also parses.
TEST(AppXMLDocument, ReadsUtf8DocumentsAndNamesWhatIsMalformed)
{
    const TAppXMLDocument utf8 =
        TAppXMLDocument::FromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><a>\xC3\xA9</a></root>");
    EXPECT_EQ(utf8.Root().ReadText("a"), "\xC3\xA9");
    const TAppXMLDocument plain = TAppXMLDocument::FromBytes("<root><a>x</a></root>");
    EXPECT_EQ(plain.Root().ReadText("a"), "x");

    // Empty input, an unclosed root, a mismatched end tag, bare text and a lone comment each fail
    // with the "Invalid XML: " prefix.
    for (const char* bytes : {"", "<root>", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<root>\n<a></b></root>",
                              "just text", "<!-- only a comment -->"}) {
        try {
            TAppXMLDocument::FromBytes(bytes);
            ADD_FAILURE() << "parsed \"" << bytes << "\"";
        } catch (const EAppXMLError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Invalid XML: ")) << error.what();
        }
    }
    try {
        TAppXMLDocument::FromBytes("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<root>\n<a></b></root>");
    } catch (const EAppXMLError& error) {
        // The mismatched </b> sits on the third line of the input, and the message must say so.
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(AppXMLDocument, ReadersTakeMissingAndBadValuesAsDefaultsAndCountTheBadOnes)
{
    const TAppXMLDocument document = TAppXMLDocument::FromBytes(
        "<root><size>12</size><visible>No</visible><lat>51,5</lat><bad>abc</bad><color>-16777208</color>"
        "<empty/><nan>NaN</nan><inf>-inf</inf><huge>1e309</huge><big>99999999999999999999999</big>"
        "<half>1.5</half></root>");
    const TAppXMLElement root = document.Root();
    EXPECT_EQ(root.ReadInteger("size", 0), 12);
    EXPECT_EQ(root.ReadInteger("missing", 10), 10);
    EXPECT_FALSE(root.ReadBool("visible", true));
    EXPECT_TRUE(root.ReadBool("missing", true));
    EXPECT_DOUBLE_EQ(root.ReadFloat("lat", 0), 51.5);
    // The negative number is taken as its 32-bit two's complement: 2^32 - 16,777,208 = 0xFF000008.
    EXPECT_EQ(root.ReadColor("color", 0), 0xFF000008u);
    // An empty element is present, so it reads as empty text, not as the default.
    EXPECT_EQ(root.ReadText("empty", "x"), "");
    EXPECT_EQ(root.ReadText("missing", "x"), "x");
    EXPECT_FALSE(document.UnreadWarning("x.xml"));
    // Values that are no value of their type, or beyond its range: each its default, each counted.
    EXPECT_EQ(root.ReadFloat("bad", 7), 7);
    EXPECT_EQ(document.UnreadWarning("x.xml"), "x.xml: a value could not be read and was read as its default: "
                                               "\"abc\" in <bad>");
    // "abc" is no boolean, so the default is returned and the value is counted.
    EXPECT_TRUE(root.ReadBool("bad", true));
    EXPECT_FALSE(root.ReadBool("empty", false));
    EXPECT_EQ(root.ReadInteger("bad", 3), 3);
    // "NaN", "-inf" and the overflowing 1e309 are all rejected as floats.
    EXPECT_EQ(root.ReadFloat("nan", 1), 1);
    EXPECT_EQ(root.ReadFloat("inf", 2), 2);
    EXPECT_EQ(root.ReadFloat("huge", 3), 3);
    EXPECT_EQ(root.ReadInteger("big", 4), 4);
    EXPECT_EQ(root.ReadColor("big", 5), 5u);
    // "1.5" is not an integer, so the default is returned.
    EXPECT_EQ(root.ReadInteger("half", 6), 6);
    EXPECT_EQ(root.ReadInteger("nan", 7), 7);
    EXPECT_EQ(root.Element("nan").TextAsFloat(8), 8);
    // The twelve values are every rejected read from "bad" down to TextAsFloat, counted in the
    // order they were read.
    EXPECT_EQ(document.Unread().Count(), 12u);
    EXPECT_EQ(document.UnreadWarning("x.xml"), "x.xml: 12 values could not be read and were read as their defaults, "
                                               "the first: \"abc\" in <bad>");

    // A null element (a missing parent) reads defaults.
    const TAppXMLElement none = root.Element("nothing");
    // An element that is not found tests false, and every read on it returns the default.
    EXPECT_FALSE(none);
    EXPECT_EQ(none.ReadInteger("size", 3), 3);
    EXPECT_TRUE(none.Elements().empty());
}

TEST(AppXMLDocument, FindFirstSearchesDepthFirstBelowTheElement)
{
    const TAppXMLDocument document = TAppXMLDocument::FromBytes(
        "<root><a><b><mapitems n=\"1\"/></b></a><mapitems n=\"2\"/></root>");
    // The nested n="1" is found before its uncle n="2", so the search goes depth first, in
    // document order.
    EXPECT_EQ(document.Root().FindFirst("mapitems").Attribute("n"), "1");
    EXPECT_EQ(document.Root().Element("a").Element("b").FindFirst("mapitems").Attribute("n"), "1");
    // The element itself is not a match, only what lies below it.
    EXPECT_FALSE(document.Root().Element("a").Element("b").Element("mapitems").FindFirst("mapitems"));
    EXPECT_FALSE(document.Root().FindFirst("root"));
    // Siblings of the element searched are not part of its search.
    const TAppXMLDocument sibling = TAppXMLDocument::FromBytes("<root><a/><b><x/></b></root>");
    EXPECT_FALSE(sibling.Root().Element("a").FindFirst("x"));

    // A deep document is searched and written without a deep stack.
    std::string deep = "<root>";
    // At 100,000 levels, a recursive search or writer would risk the call stack.
    for (int i = 0; i < 100000; ++i)
        deep += "<d>";
    deep += "<mapitems/>";
    for (int i = 0; i < 100000; ++i)
        deep += "</d>";
    deep += "</root>";
    const TAppXMLDocument nested = TAppXMLDocument::FromBytes(deep);
    EXPECT_TRUE(nested.Root().FindFirst("mapitems"));
    // The output is the input exactly, after the prolog and followed by one newline.
    EXPECT_EQ(nested.ToBytes(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + deep + "\n");
}

TEST(AppXMLDocument, SavesThroughATemporaryFileAndReportsFailures)
{
    const std::filesystem::path folder = CreateTempFolder();
    const std::filesystem::path file = folder / "MapItems.xml";
    TAppXMLDocument document;
    document.Root().WriteText("title", "first");
    document.SaveToFile(file);
    document.Root().WriteText("title", "second");
    document.SaveToFile(file);
    // WriteText added a second "title" element. The second save replaced the file, so reading it
    // back finds both elements.
    EXPECT_EQ(TAppXMLDocument::FromFile(file).Root().Elements().size(), 2u);
    // Only the saved file remains; no temporary file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // Saving into a folder that does not exist throws instead of failing silently.
    EXPECT_THROW(document.SaveToFile(folder / "missing" / "x.xml"), EAppXMLError);
    try {
        TAppXMLDocument::FromFile(folder / "absent.xml");
        ADD_FAILURE();
    } catch (const EAppXMLError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Cannot read ")) << error.what();
    }
    std::ofstream(folder / "bad.xml") << "<root>";
    try {
        TAppXMLDocument::FromFile(folder / "bad.xml");
        ADD_FAILURE();
    } catch (const EAppXMLError& error) {
        // Parse errors from a file begin with the file's name, not its full path.
        EXPECT_TRUE(std::string(error.what()).starts_with("bad.xml: Invalid XML")) << error.what();
    }
    DeleteFolderTree(folder);
}

}  // namespace
}  // namespace orvane::atlas
