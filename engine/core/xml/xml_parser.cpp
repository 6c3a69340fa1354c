/*
 * Turns the engine's XML text into a TGXML_Document in one forward pass: position_ only moves
 * ahead, and findFrom reports a missing character as text_.size(), so every reader stops when
 * input runs out. Parse finds each top-level start tag and passes the root to readElement.
 * readElement reads the tag's attributes through readTagEnd and, unless the tag closed itself,
 * reads nested content through readContent, which recurses once per child. A top-level element
 * named DICT is first read as an ordinary root and only becomes the name dictionary when the next
 * top-level tag arrives.
 */
#include "engine/core/xml/xml_parser.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/xml/xml_escape.h"

namespace orvane::engine {
namespace {

constexpr std::string_view DictionaryName = "DICT";

bool endsTagName(char c) { return c == ' ' || c == '/' || c == '>'; }

}  // namespace

XmlParser::XmlParser(TGXML_Document& document, std::string_view text) : document_(document), text_(text) {}

std::size_t XmlParser::findFrom(char c) const
{
    const std::size_t found = text_.find(c, position_);
    return found == std::string_view::npos ? text_.size() : found;
}

void XmlParser::Parse()
{
    while (!atEnd()) {
        position_ = findFrom('<');  // text at the top level is dropped
        if (atEnd())
            return;
        ++position_;
        const TagName tag = readTagName();
        // An end tag at the top level, or an empty name as in "<>", stops the whole parse and
        // ignores any text after it.
        if (tag.endsElement)
            return;
        // This tests the name set by the previous top-level element, so a DICT root is taken only
        // once a later top-level element begins.
        if (document_.Name() == DictionaryName)
            takeDictionary();
        document_.SetName(document_.DecodeName(tag.name));
        // Further top-level elements are merged into the one root.
        readElement(document_.Root(), 1);
    }
}

void XmlParser::takeDictionary()
{
    document_.Dictionary = SplitCommaList(document_.Root().GetText());
    // The dictionary was only a prelude: the next top-level element creates the real root under
    // its own name.
    document_.ResetRoot();
}

XmlParser::TagName XmlParser::readTagName()
{
    bool endTag = false;
    if (!atEnd() && text_[position_] == '/') {
        endTag = true;
        ++position_;
    }
    const std::size_t start = position_;
    while (!atEnd() && !endsTagName(text_[position_]))
        ++position_;
    // Outer control characters are no part of a name: the writer trims them from start tags.
    const std::string_view name = TrimBlanks(text_.substr(start, position_ - start));
    // For "</a>" the scan stops on ">", giving ("a", true), and the ">" is stepped over; for "<a
    // x=\"1\">" it stops on the blank, which is left for readTagEnd.
    const TagName tag{name, endTag || name.empty()};
    if (tag.endsElement && !atEnd())
        ++position_;
    return tag;
}

void XmlParser::readElement(TGXML_Element& element, int depth)
{
    if (readTagEnd(element))
        readContent(element, depth);
}

bool XmlParser::readTagEnd(TGXML_Element& element)
{
    const std::size_t close = findFrom('>');
    const std::string_view tagText = TrimBlanks(text_.substr(position_, close - position_));
    position_ = close < text_.size() ? close + 1 : close;
    // Nothing between the name and ">", as in "<a>", means content follows.
    if (tagText.empty())
        return true;
    readAttributes(element, tagText);
    // A trailing slash marks an element without content, as in "<a x=\"1\" />", where tagText is
    // "x=\"1\" /".
    return tagText.back() != '/';
}

void XmlParser::readAttributes(TGXML_Element& element, std::string_view tagText)
{
    std::size_t at = 0;
    while (true) {
        const std::size_t equals = tagText.find("=\"", at);
        if (equals == std::string_view::npos)
            return;
        const std::string name = document_.DecodeName(tagText.substr(at, equals - at));
        const std::size_t valueStart = equals + 2;
        // A value ends at the next quote, since the writer escapes quotes inside values; a value
        // with no closing quote takes the rest of the tag and ends the scan.
        std::size_t valueEnd = tagText.find('"', valueStart);
        if (valueEnd == std::string_view::npos)
            valueEnd = tagText.size();
        // With SetAttribute's empty default, an empty value is dropped, and a repeated name
        // replaces the earlier attribute.
        element.SetAttribute(name, XMLUnescape(tagText.substr(valueStart, valueEnd - valueStart)));
        if (valueEnd >= tagText.size())
            return;
        at = valueEnd + 1;
    }
}

void XmlParser::readContent(TGXML_Element& element, int depth)
{
    while (!atEnd()) {
        const std::size_t open = findFrom('<');
        // XMLUnescape trims, so the line breaks and tabs that the writer adds for indentation come
        // out empty.
        element.AddText(XMLUnescape(text_.substr(position_, open - position_)));
        position_ = open;
        if (atEnd())
            return;
        ++position_;
        const TagName tag = readTagName();
        // The end tag's name is not compared with the element's: any end tag closes it.
        if (tag.endsElement)
            return;
        // The root is read at depth 1, so a child start tag met at depth 256 moves position_ to
        // the end; this closes every open element and ends Parse.
        if (depth >= MaxDepth) {
            position_ = text_.size();
            return;
        }
        readElement(element.AddElement(document_.DecodeName(tag.name)), depth + 1);
    }
}

}  // namespace orvane::engine
