/*
 * Tests the XML element, escaping and document code by how it behaves, mostly comparing saved text
 * exactly. Each test builds a tree through Root(), AddElement and the typed Set…Attribute calls,
 * saves it with SaveToString, and often reloads it with LoadFromString, LoadFromFile or
 * LoadFromStream. The expected strings fix several formats: numeric character references, the "
 * />" form of empty elements, trimmed values and attribute order. They also fix how the parser
 * tolerates malformed input, the dictionary form, indentation and the depth cap
 * XmlParser::MaxDepth.
 */
#include "engine/core/base/exception.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/xml/xml_escape.h"
#include "engine/core/xml/xml_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace orvane::engine {
namespace {

// Loads text into a fresh document and returns what that document saves; calling it twice shows
// whether saving a loaded document is a fixed point.
std::string reparsed(const std::string& text)
{
    TGXML_Document document("X");
    document.LoadFromString(text);
    return document.SaveToString();
}

// A document with every kind of entry, references, nesting and an attribute-only element.
const std::string SampleDocument =
    "<Layer Name=\"Countries &#38; Seas\" Visible=\"T\" Note=\"a&#10;b&#34;c&#60;\">"
    "<Pen Color=\"255\" Width=\"2\" /><Title>Line one &#60;b&#62;</Title>"
    "<Points><Chain Count=\"2\">0,0 1,1</Chain><Chain /></Points></Layer>";

TEST(XmlElement, AttributesEqualToTheirDefaultsAreNotWritten)
{
    TGXML_Document document("Pen");
    document.Root().SetIntegerAttribute("Color", 255, 0);
    document.Root().SetIntegerAttribute("Width", 2, 1);
    document.Root().SetIntegerAttribute("Style", 0, 0);
    EXPECT_EQ(document.SaveToString(), "<Pen Color=\"255\" Width=\"2\" />");

    TGXML_Document empty("Brush");
    // The default is compared as formatted text rather than as a double, so 0.1 + 0.2 equals 0.3
    // here and nothing is stored.
    empty.Root().SetFloatAttribute("Alpha", 0.1 + 0.2, 0.3);  // the texts are equal
    empty.Root().SetBoolAttribute("Solid", true, true);
    empty.Root().SetAttribute("Name", "", "");
    EXPECT_EQ(empty.Root().AttributeCount(), 0);
    // An element with no attributes and no entries saves as the empty string, even when it is the
    // root.
    EXPECT_EQ(empty.SaveToString(), "");
}

TEST(XmlElement, SettingAnAttributeAgainMovesItToTheEnd)
{
    TGXML_Element element("E");
    element.SetAttribute("A", "1");
    element.SetAttribute("B", "2");
    // The name is trimmed and matched without regard to case, so " a " replaces "A": the old entry
    // is removed and "a" is appended after "B", leaving two attributes.
    element.SetAttribute(" a ", "3");
    ASSERT_EQ(element.AttributeCount(), 2);
    EXPECT_EQ(element.AttributeName(0), "B");
    EXPECT_EQ(element.AttributeName(1), "a");
    EXPECT_EQ(element.GetAttribute("A"), "3");
    // An out-of-range index yields an empty name rather than failing.
    EXPECT_EQ(element.AttributeName(2), "");
    // Equal to the default: even the earlier value stays.
    element.SetAttribute("B", "x", "x");
    // Passing a value equal to the default neither stores it nor removes the value already there.
    EXPECT_EQ(element.GetAttribute("B"), "2");
    // An empty value removes the attribute, and only Force stores it.
    element.SetAttribute("B", "", "x");
    EXPECT_EQ(element.GetAttribute("B", "gone"), "gone");
    element.SetAttribute("B", "", "x", true);
    EXPECT_EQ(element.GetAttribute("B", "gone"), "");
}

TEST(XmlElement, TypedAttributesReadTheirDefaultsForBadValues)
{
    TGXML_Element element("E");
    // Raw strings stored untyped, so that the typed getters below must parse them.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"t", "t"}, {"one", " 1 "}, {"yes", "yes"}, {"f", "f"}, {"comma", "0,5"}, {"point", "0.5"},
             {"int", "-42"}, {"big", "99999999999"}, {"frac", "1.5"}})
        element.SetAttribute(name, value);
    EXPECT_TRUE(element.GetBoolAttribute("t", false));
    // " 1 " reads as true, so the value is trimmed first; "yes" is not a recognised boolean, so
    // the caller's default comes back.
    EXPECT_TRUE(element.GetBoolAttribute("one", false));
    EXPECT_FALSE(element.GetBoolAttribute("yes", false));
    EXPECT_TRUE(element.GetBoolAttribute("yes", true));
    EXPECT_FALSE(element.GetBoolAttribute("f", true));
    EXPECT_TRUE(element.GetBoolAttribute("absent", true));
    // A comma decimal separator fails to parse and yields the default; only the point form is
    // read.
    EXPECT_EQ(element.GetFloatAttribute("comma", 7.0), 7.0);
    EXPECT_EQ(element.GetFloatAttribute("point", 7.0), 0.5);
    // Attribute lookup ignores case, so "INT" finds "int".
    EXPECT_EQ(element.GetIntegerAttribute("INT", 0), -42);
    // A value beyond 32 bits and a fractional value both fall back to the default instead of being
    // truncated.
    EXPECT_EQ(element.GetIntegerAttribute("big", 3), 3);
    EXPECT_EQ(element.GetIntegerAttribute("frac", 3), 3);
    element.SetFloatAttribute("tiny", 1e-6, 0);
    // Small floats are written in exponent form with a capital E.
    EXPECT_EQ(element.GetAttribute("tiny"), "1E-6");
}

TEST(XmlElement, ChildrenByNameAndTextNodes)
{
    TGXML_Element element("Poly");
    element.AddElement("chain");
    element.SetText("first");
    // With the create flag, missing "Chain" elements are appended until index 2 exists, and the
    // new ones take the spelling passed. The existing "chain" counts as index 0, so two elements
    // are added.
    TGXML_Element* second = element.FindElement("Chain", 2, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "Chain");
    EXPECT_EQ(element.ElementCount("CHAIN"), 3);
    // ChildCount counts only elements; the text node set above is not a child.
    EXPECT_EQ(element.ChildCount(), 3);
    EXPECT_EQ(element.GetChild(2), second);
    EXPECT_EQ(element.GetChild(3), nullptr);
    EXPECT_EQ(element.FindElement("Chain", 3), nullptr);
    EXPECT_FALSE(element.HasElement("Chain", 3));
    EXPECT_TRUE(element.HasElement("chain", 0));
    // A negative index returns null even when creation is requested.
    EXPECT_EQ(element.FindElement("Chain", -1, true), nullptr);

    // AddText appends to the existing text rather than starting a new value.
    element.AddText(" and more");
    EXPECT_EQ(element.GetText(), "first and more");
    element.SetText("");
    EXPECT_EQ(element.GetText(), "");
    // ClearElements removes element children only; Clear removes every entry.
    element.ClearElements();
    EXPECT_EQ(element.ChildCount(), 0);
    EXPECT_TRUE(element.HasEntries());  // the empty text node stays
    element.Clear();
    EXPECT_FALSE(element.HasEntries());
}

TEST(XmlElement, AssignCopiesDeeply)
{
    TGXML_Element source("Source");
    source.SetAttribute("A", "1");
    source.AddElement("Child").SetAttribute("B", "2");
    TGXML_Element target("Target");
    target.AddElement("Old");
    // Assign replaces the name, attributes and children with a deep copy and drops the target's
    // old children. The later change to the source shows that nothing is shared.
    target.Assign(source);
    source.FindElement("Child")->SetAttribute("B", "changed");
    EXPECT_EQ(target.Name(), "Source");
    EXPECT_EQ(target.ChildCount(), 1);
    EXPECT_EQ(target.FindElement("Child")->GetAttribute("B"), "2");

    // Assigning from one's own child must not read freed memory.
    TGXML_Element parent("P");
    parent.AddElement("C").AddElement("G").SetAttribute("X", "1");
    // The source is a descendant of the target, so the copy must be taken before the target's
    // children are released.
    parent.Assign(*parent.FindElement("C"));
    EXPECT_EQ(parent.Name(), "C");
    EXPECT_EQ(parent.FindElement("G")->GetAttribute("X"), "1");
}

TEST(XmlEscape, EscapesAndUnescapesReferences)
{
    // Surrounding spaces are trimmed. Without the second flag only & becomes a reference.
    EXPECT_EQ(XMLEscape(" a & b ", false), "a &#38; b");
    EXPECT_EQ(XMLEscape("a\nb\"c<", true), "a&#10;b&#34;c&#60;");
    // An apostrophe is never escaped, and a trailing CR LF is trimmed as whitespace.
    EXPECT_EQ(XMLEscape("'x'\r\n", false), "'x'");
    struct Case {
        const char* text;
        const char* expected;
    };
    // Decoding is a single pass: "&#38;lt;" yields "&lt;", not "<". Numeric references other than
    // those the escaper writes (such as &#65;) stay as they are, and a lone & is kept.
    const Case cases[] = {
        {"&lt;&gt;&apos;&quot;", "<>'\""}, {"&#38;lt;", "&lt;"},    {"&amp;lt;", "&lt;"},
        {"&#38;#38;", "&#38;"},              {"&#65;", "&#65;"},      {"a &amp; b", "a & b"},
        {"  padded  ", "padded"},            {"&#10;x&#13;", "\nx\r"}, {"&", "&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XMLUnescape(c.text), c.expected) << c.text;
    // Every escaped string decodes back to itself, including text that already looks like a
    // reference.
    for (const char* text : {"&", "&#38;", "&amp;amp;", "<&lt;>", "a\"b'c", "&#10;\n"})
        EXPECT_EQ(XMLUnescape(XMLEscape(text, true)), text) << text;
}

TEST(XmlDocument, ValuesAndTextsReadBackAsWritten)
{
    TGXML_Document document("E");
    // The value's outer spaces are trimmed on save, and in attributes > is escaped as well as <,
    // quotes and newlines.
    document.Root().SetAttribute("V", "  line\nbreak \"quoted\" <tag>  ");
    document.Root().AddElement("T").SetText(" a & b ");
    const std::string text = document.SaveToString();
    EXPECT_EQ(text, "<E V=\"line&#10;break &#34;quoted&#34; &#60;tag&#62;\"><T>a &#38; b</T></E>");
    TGXML_Document read("E");
    read.LoadFromString(text);
    EXPECT_EQ(read.Root().GetAttribute("V"), "line\nbreak \"quoted\" <tag>");
    EXPECT_EQ(read.Root().FindElement("T")->GetText(), "a & b");
}

TEST(XmlDocument, WhitespaceBetweenTagsBecomesEmptyTextNodes)
{
    TGXML_Document document("X");
    // The newline-and-indent runs between tags load as empty text nodes, which saving leaves out.
    document.LoadFromString("<Root>\n  <Child A=\"1\"/>\n</Root>");
    const TGXML_Element& root = document.Root();
    ASSERT_EQ(root.Entries().size(), 3u);
    EXPECT_TRUE(std::holds_alternative<TGXML_Text>(root.Entries()[0]));
    EXPECT_EQ(std::get<TGXML_Text>(root.Entries()[0]).Text, "");
    EXPECT_EQ(std::get<TGXML_Text>(root.Entries()[2]).Text, "");
    EXPECT_EQ(document.SaveToString(), "<Root><Child A=\"1\" /></Root>");
}

TEST(XmlDocument, TheRootTakesTheFirstTopLevelName)
{
    TGXML_Document document("XMD");
    // Text before the first tag is ignored. The root takes the first top-level name, while Name()
    // reports the last top-level element read; </Baz> ends the top level, so Ignored is never
    // read.
    document.LoadFromString("junk <Foo A=\"1\"/> more <Bar B=\"2\"/></Baz><Ignored C=\"3\"/>");
    EXPECT_EQ(document.Root().Name(), "Foo");
    EXPECT_EQ(document.Name(), "Bar");
    // Further top-level elements merge into the root until an end tag stops the top level.
    EXPECT_EQ(document.Root().GetAttribute("B"), "2");
    EXPECT_EQ(document.Root().GetAttribute("C", "none"), "none");
}

TEST(XmlDocument, ReadsWhatTheParserWasNeverMeantToHandleWithoutFailing)
{
    TGXML_Document document("X");
    // The declaration has no special handling: it becomes the root, and Globe becomes its child
    // because "?>" closes nothing.
    document.LoadFromString("<?xml version=\"1.0\"?><Globe Projection=\"Spherical\"/>");
    EXPECT_EQ(document.Root().Name(), "?xml");
    EXPECT_EQ(document.Root().GetAttribute("version"), "1.0");
    ASSERT_NE(document.Root().FindElement("Globe"), nullptr);
    EXPECT_EQ(document.Root().FindElement("Globe")->GetAttribute("Projection"), "Spherical");

    document.LoadFromString("<A><B x=\"1\"></C>tail<D/>");  // mismatched end tag closes B
    // B and D are the root's children, and "tail" is the root's own text after B was closed.
    EXPECT_EQ(document.Root().ChildCount(), 2);
    EXPECT_EQ(document.Root().GetText(), "tail");

    // A listed name that could not be written back as a name is not decoded.
    document.LoadFromString("<DICT>\"a b\",Pen</DICT><1 0=\"x\"/>");
    EXPECT_EQ(document.Root().Name(), "Pen");
    EXPECT_EQ(document.Root().GetAttribute("0"), "x");
    // Outer control characters are no part of a tag name.
    document.LoadFromString("<Name\x01\x02>t</Name\x01\x02>");
    EXPECT_EQ(document.Root().Name(), "Name");

    document.LoadFromString("<A x=\"1\" x=\"\" y=\"unterminated");  // a repeat with "" keeps 1
    EXPECT_EQ(document.Root().GetAttribute("x"), "1");
    EXPECT_EQ(document.Root().GetAttribute("y"), "unterminated");
}

TEST(XmlDocument, NestingDeeperThanTheCapEndsTheDocument)
{
    // 1000 nested opening tags exceed the cap; reading stops at MaxDepth, so the innermost text is
    // lost.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "<E>";
    text += "deep";
    TGXML_Document document("X");
    document.LoadFromString(text + "</E>");
    // Depth starts at 1 so that the root itself counts.
    int depth = 1;
    const TGXML_Element* element = &document.Root();
    while (element->GetChild(0)) {
        element = element->GetChild(0);
        ++depth;
    }
    EXPECT_EQ(depth, XmlParser::MaxDepth);
    EXPECT_EQ(element->GetText(), "");  // the rest was read as if the text had run out
}

TEST(XmlDocument, EveryPrefixOfADocumentReadsAndWritesStably)
{
    // Every prefix, from the empty one up, must load without failing and must be stable after its
    // first round trip.
    for (std::size_t length = 0; length <= SampleDocument.size(); ++length) {
        const std::string once = reparsed(SampleDocument.substr(0, length));
        EXPECT_EQ(reparsed(once), once) << "prefix of " << length;
    }
    // The empty <Chain /> has no attributes or entries, so it is dropped on save.
    EXPECT_EQ(reparsed(SampleDocument),
              "<Layer Name=\"Countries &#38; Seas\" Visible=\"T\" Note=\"a&#10;b&#34;c&#60;\">"
              "<Pen Color=\"255\" Width=\"2\" /><Title>Line one &#60;b&#62;</Title>"
              "<Points><Chain Count=\"2\">0,0 1,1</Chain></Points></Layer>");
}

TEST(XmlDocument, DictionaryFormReadsBackAndLeavesNoDictionary)
{
    TGXML_Document document("Layer");
    // With UseDictionary, names are listed once in a DICT element and written as indices into it.
    // "name" reuses the "Name" entry because matching ignores case.
    document.UseDictionary = true;
    document.Root().SetAttribute("Name", "x");
    document.Root().AddElement("Pen").SetAttribute("name", "y");
    document.Root().AddElement("Pen").SetAttribute("Color", "1");
    const std::string text = document.SaveToString();
    EXPECT_EQ(text, "<DICT>Name,Pen,Layer,Color</DICT><2 0=\"x\"><1 0=\"y\" /><1 3=\"1\" /></2>");
    EXPECT_TRUE(document.Dictionary.empty());

    TGXML_Document read("X");
    read.LoadFromString(text);
    EXPECT_EQ(read.Root().Name(), "Layer");
    EXPECT_EQ(read.Root().GetAttribute("Name"), "x");
    EXPECT_EQ(read.Root().FindElement("Pen", 1)->GetAttribute("Color"), "1");
    // Loading fills Dictionary and keeps it, so it must be cleared before saving with full names.
    EXPECT_EQ(read.Dictionary.size(), 4u);
    read.Dictionary.clear();
    // Names take the spelling the dictionary lists.
    EXPECT_EQ(read.SaveToString(), "<Layer Name=\"x\"><Pen Name=\"y\" /><Pen Color=\"1\" /></Layer>");
}

TEST(XmlDocument, IndentedForm)
{
    TGXML_Document document("A");
    // Each nested element goes on its own line after CR LF and one tab per level. No break comes
    // before a closing tag that directly follows text, or before the root's closing tag.
    document.Indent = true;
    document.Root().AddElement("B").AddElement("C").SetAttribute("x", "1");
    document.Root().AddElement("T").SetText("t");
    EXPECT_EQ(document.SaveToString(), "<A>\r\n\t<B>\r\n\t\t<C x=\"1\" />\r\n\t</B>\r\n\t<T>t</T></A>");
}

TEST(XmlDocument, LoadsFilesAndStreams)
{
    TGXML_Document document("Keep");
    document.Root().SetAttribute("A", "1");
    const auto missing = std::filesystem::temp_directory_path() / "orvane-no-such-file.xml";
    std::filesystem::remove(missing);
    // A missing file returns false and leaves the loaded document untouched.
    EXPECT_FALSE(document.LoadFromFile(missing));
    EXPECT_EQ(document.Root().GetAttribute("A"), "1");

    // The process id keeps concurrent test runs from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("orvane-xml-test-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path, std::ios::binary) << "<Pen Width=\"3\"/>";
    EXPECT_TRUE(document.LoadFromFile(path));
    std::filesystem::remove(path);
    EXPECT_EQ(document.Root().Name(), "Pen");
    EXPECT_EQ(document.Root().GetIntegerAttribute("Width", 0), 3);
    // A directory is not treated as missing: loading it throws EGException.
    EXPECT_THROW(document.LoadFromFile(std::filesystem::temp_directory_path()), EGException);

    std::istringstream stream("<Brush Color=\"9\"/>");
    stream.get();  // the stream is read from its start whatever its position
    document.LoadFromStream(stream);
    EXPECT_EQ(document.Root().GetIntegerAttribute("Color", 0), 9);
}

}  // namespace
}  // namespace orvane::engine
