/*
 * Produces the engine's XML text from an element tree and ranks names for the dictionary. Write
 * walks the tree depth first from writeElement, appending to text_: attributes go in the start
 * tag, and text and children go between the tags in entry order, with names passed through the
 * document's EncodeName. CollectNamesByUse walks the same tree with NameCounter to order every
 * element and attribute name by how often it occurs.
 */
#include "engine/core/xml/xml_writer.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/xml/xml_escape.h"

#include <algorithm>
#include <map>

namespace orvane::engine {
namespace {

const TGXML_Element* childOf(const TGXML_Entry& entry)
{
    const auto* child = std::get_if<std::unique_ptr<TGXML_Element>>(&entry);
    return child ? child->get() : nullptr;
}

// An element whose entries are all attributes or empty children closes its own start tag.
bool closesItself(const TGXML_Element& element)
{
    return std::all_of(element.Entries().begin(), element.Entries().end(), [](const TGXML_Entry& entry) {
        if (std::holds_alternative<TGXML_Attribute>(entry))
            return true;
        const TGXML_Element* child = childOf(entry);
        return child && !child->HasEntries();
    });
}

class NameCounter {
public:
    void count(const std::string& name)
    {
        const std::string key = ToUpperAscii(name);
        // Keys are upper-cased so that "Name" and "NAME" share one count under the spelling met
        // first; the map holds an index into names_.
        auto [found, added] = indexByKey_.try_emplace(key, names_.size());
        if (added)
            names_.push_back({name, 0});
        ++names_[found->second].uses;
    }

    void countTree(const TGXML_Element& element)
    {
        count(element.Name());
        for (const auto& entry : element.Entries()) {
            if (const auto* attribute = std::get_if<TGXML_Attribute>(&entry))
                count(attribute->Name);
            else if (const TGXML_Element* child = childOf(entry))
                countTree(*child);
        }
    }

    std::vector<std::string> byUse()
    {
        // Sorting reorders names_ without updating indexByKey_, so byUse must come after all
        // counting. stable_sort keeps first-use order on ties: counting "a", "B", "b" gives B (2),
        // then a (1).
        std::stable_sort(names_.begin(), names_.end(),
                         [](const Counted& a, const Counted& b) { return a.uses > b.uses; });
        std::vector<std::string> names;
        for (const auto& counted : names_)
            names.push_back(counted.name);
        return names;
    }

private:
    struct Counted {
        std::string name;
        int uses;
    };
    std::vector<Counted> names_;
    std::map<std::string, std::size_t> indexByKey_;
};

}  // namespace

std::vector<std::string> CollectNamesByUse(const TGXML_Element& root)
{
    NameCounter counter;
    counter.countTree(root);
    return counter.byUse();
}

XmlWriter::XmlWriter(const TGXML_Document& document) : document_(document) {}

std::string XmlWriter::Write(const TGXML_Element& root)
{
    text_.clear();
    writeElement(root, 0);
    // The next Write clears text_ before using it, so the moved-from string is never read.
    return std::move(text_);
}

void XmlWriter::writeLineBreak(int level)
{
    // The root at level 0 gets no break before it; level 2 gives "\r\n\t\t".
    if (document_.Indent && level > 0)
        text_ += "\r\n" + std::string(static_cast<std::size_t>(level), '\t');
}

void XmlWriter::writeElement(const TGXML_Element& element, int level)
{
    // An element without entries writes nothing, not even tags, which is why closesItself can
    // treat empty children as absent.
    if (!element.HasEntries())
        return;
    writeLineBreak(level);
    // An unnamed element writes no tags, so its text and children go straight into the parent.
    const bool named = !element.Name().empty();
    const bool selfClosing = closesItself(element);
    if (named) {
        std::string tag = document_.EncodeName(element.Name()) + " ";
        // XMLEscape trims, so outer blanks of an attribute value are not written.
        for (const auto& entry : element.Entries())
            if (const auto* attribute = std::get_if<TGXML_Attribute>(&entry))
                tag += document_.EncodeName(attribute->Name) + "=\"" + XMLEscape(attribute->Value, true) + "\" ";
        if (selfClosing)
            tag += "/";
        // Trimming drops the blank after the last attribute, giving "<a x=\"1\" />", or "<a>" for
        // an element with no attributes that has content.
        text_.append(1, '<').append(TrimBlanks(tag)).append(1, '>');
        if (selfClosing)
            return;
    }
    bool wroteText = false;
    for (const auto& entry : element.Entries()) {
        if (const auto* node = std::get_if<TGXML_Text>(&entry)) {
            text_ += XMLEscape(node->Text, false);
            wroteText = true;
        } else if (const TGXML_Element* child = childOf(entry)) {
            writeElement(*child, level + 1);
        }
    }
    // Without text, the end tag goes on its own line at the element's level after the children;
    // with text, no whitespace is added around it.
    if (!wroteText)
        writeLineBreak(level);
    if (named)
        text_ += "</" + document_.EncodeName(element.Name()) + ">";
}

}  // namespace orvane::engine
