#pragma once

#include <cstddef>
#include <string_view>

namespace orvane::engine {

class TGXML_Document;
class TGXML_Element;

// The engine's hand-written XML scanner. It accepts what the writer produces and never raises:
// text that runs out ends every open element, and so does nesting deeper than MaxDepth, which
// keeps hostile input from exhausting the stack.
class XmlParser {
public:
    static constexpr int MaxDepth = 256;

    XmlParser(TGXML_Document& document, std::string_view text);

    void Parse();

private:
    struct TagName {
        std::string_view name;
        bool endsElement = false;  // an end tag or an empty name
    };

    TagName readTagName();
    // Reads the attributes of a start tag; returns whether content follows.
    bool readTagEnd(TGXML_Element& element);
    void readAttributes(TGXML_Element& element, std::string_view tagText);
    void readContent(TGXML_Element& element, int depth);
    void readElement(TGXML_Element& element, int depth);
    void takeDictionary();
    bool atEnd() const { return position_ >= text_.size(); }
    std::size_t findFrom(char c) const;

    TGXML_Document& document_;
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace orvane::engine
