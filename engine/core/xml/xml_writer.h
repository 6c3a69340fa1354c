#pragma once

#include <string>
#include <vector>

namespace orvane::engine {

class TGXML_Document;
class TGXML_Element;

// Writes a tree as the engine's XML text, naming elements and attributes through the document's
// dictionary.
class XmlWriter {
public:
    explicit XmlWriter(const TGXML_Document& document);

    std::string Write(const TGXML_Element& root);

private:
    void writeElement(const TGXML_Element& element, int level);
    void writeLineBreak(int level);

    const TGXML_Document& document_;
    std::string text_;
};

// The element and attribute names of a tree, most used first (names compare ignoring ASCII
// case; ties keep the order of first use).
std::vector<std::string> CollectNamesByUse(const TGXML_Element& root);

}  // namespace orvane::engine
