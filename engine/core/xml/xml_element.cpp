/*
 * Keeps an element's name and an ordered list of entries, each an attribute, a text node or an
 * owned child element, in the order they were added. Names are compared ignoring ASCII case.
 * Attribute lookups trim the asked name, while child lookups trim the child's name. Typed setters
 * and getters store every value as text and fall back to the default when it is absent or
 * unreadable. Copies are deep, cloning each child subtree.
 */
#include "engine/core/xml/xml_element.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/number_text.h"

#include <algorithm>
#include <utility>

namespace orvane::engine {
namespace {

TGXML_Element* childOf(const TGXML_Entry& entry)
{
    // Gives null for attribute and text entries, so callers can test for a child in one step.
    const auto* child = std::get_if<std::unique_ptr<TGXML_Element>>(&entry);
    return child ? child->get() : nullptr;
}

bool isChildNamed(const TGXML_Entry& entry, std::string_view name)
{
    const TGXML_Element* child = childOf(entry);
    // Only the child's name is trimmed: a child named " Layer" matches "layer", but asking for "
    // layer" matches nothing.
    return child && EqualsIgnoringAsciiCase(TrimBlanks(child->Name()), name);
}

TGXML_Entry deepCopy(const TGXML_Entry& entry)
{
    // Children are cloned through the copy constructor, which recurses over the whole subtree;
    // attributes and text are copied by value.
    if (const TGXML_Element* child = childOf(entry))
        return std::make_unique<TGXML_Element>(*child);
    if (const auto* attribute = std::get_if<TGXML_Attribute>(&entry))
        return *attribute;
    return std::get<TGXML_Text>(entry);
}

}  // namespace

TGXML_Element::TGXML_Element(std::string name) : name_(std::move(name)) {}

TGXML_Element::~TGXML_Element() = default;

TGXML_Element::TGXML_Element(const TGXML_Element& other) : name_(other.name_)
{
    entries_.reserve(other.entries_.size());
    for (const auto& entry : other.entries_)
        entries_.push_back(deepCopy(entry));
}

TGXML_Element& TGXML_Element::operator=(const TGXML_Element& other)
{
    if (this != &other) {
        TGXML_Element copy(other);  // `other` may live inside this element's own subtree
        *this = std::move(copy);
    }
    return *this;
}

TGXML_Element::TGXML_Element(TGXML_Element&&) noexcept = default;
TGXML_Element& TGXML_Element::operator=(TGXML_Element&&) noexcept = default;

void TGXML_Element::SetAttribute(std::string_view name, std::string_view value, std::string_view defaultValue,
                                 bool force)
{
    // A value equal to the default writes nothing and leaves any existing attribute of that name
    // in place rather than removing it.
    if (value == defaultValue)
        return;
    const std::string_view trimmedName = TrimBlanks(name);
    // Every attribute of that name goes, duplicates included, so the new value is the only one and
    // moves to the end of the entries.
    std::erase_if(entries_, [&](const TGXML_Entry& entry) {
        const auto* attribute = std::get_if<TGXML_Attribute>(&entry);
        return attribute && EqualsIgnoringAsciiCase(attribute->Name, trimmedName);
    });
    // An empty value removes the attribute unless force keeps it as an empty one.
    if (!value.empty() || force)
        entries_.emplace_back(TGXML_Attribute{std::string(trimmedName), std::string(value)});
}

void TGXML_Element::SetIntegerAttribute(std::string_view name, std::int32_t value, std::int32_t defaultValue)
{
    // The values are compared as text: SetIntegerAttribute("Width", 10, 10) writes nothing, while
    // a value of 12 writes "12".
    SetAttribute(name, std::to_string(value), std::to_string(defaultValue));
}

void TGXML_Element::SetFloatAttribute(std::string_view name, double value, double defaultValue)
{
    SetAttribute(name, FloatToStrPoint(value), FloatToStrPoint(defaultValue));
}

void TGXML_Element::SetBoolAttribute(std::string_view name, bool value, bool defaultValue)
{
    // Stored as T or F, which GetBoolAttribute reads back, along with 1 and 0.
    SetAttribute(name, value ? "T" : "F", defaultValue ? "T" : "F");
}

const TGXML_Attribute* TGXML_Element::findAttribute(std::string_view name) const
{
    // The first matching attribute in entry order wins.
    const std::string_view trimmedName = TrimBlanks(name);
    for (const auto& entry : entries_)
        if (const auto* attribute = std::get_if<TGXML_Attribute>(&entry))
            if (EqualsIgnoringAsciiCase(attribute->Name, trimmedName))
                return attribute;
    return nullptr;
}

std::string TGXML_Element::GetAttribute(std::string_view name, std::string_view defaultValue) const
{
    const TGXML_Attribute* attribute = findAttribute(name);
    return attribute ? attribute->Value : std::string(defaultValue);
}

std::int32_t TGXML_Element::GetIntegerAttribute(std::string_view name, std::int32_t defaultValue) const
{
    const TGXML_Attribute* attribute = findAttribute(name);
    // A value that does not parse as a 32-bit integer gives the default, just as a missing one
    // does.
    return attribute ? StrToInt32(attribute->Value).value_or(defaultValue) : defaultValue;
}

double TGXML_Element::GetFloatAttribute(std::string_view name, double defaultValue) const
{
    const TGXML_Attribute* attribute = findAttribute(name);
    return attribute ? StrToFloatPoint(attribute->Value, defaultValue) : defaultValue;
}

bool TGXML_Element::GetBoolAttribute(std::string_view name, bool defaultValue) const
{
    const TGXML_Attribute* attribute = findAttribute(name);
    if (!attribute)
        return defaultValue;
    // Case and surrounding blanks are ignored, so " t " reads as true, while "yes" gives the
    // default.
    const std::string value = ToUpperAscii(TrimBlanks(attribute->Value));
    if (value == "T" || value == "1")
        return true;
    if (value == "F" || value == "0")
        return false;
    return defaultValue;
}

int TGXML_Element::AttributeCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const TGXML_Entry& entry) {
        return std::holds_alternative<TGXML_Attribute>(entry);
    }));
}

std::string TGXML_Element::AttributeName(int index) const
{
    // Only attributes are counted, so index 0 is the first attribute whatever precedes it; an
    // index out of range gives an empty name.
    for (const auto& entry : entries_)
        if (const auto* attribute = std::get_if<TGXML_Attribute>(&entry))
            if (index-- == 0)
                return attribute->Name;
    return {};
}

TGXML_Element& TGXML_Element::AddElement(std::string_view name)
{
    auto& entry = entries_.emplace_back(std::make_unique<TGXML_Element>(std::string(name)));
    return *std::get<std::unique_ptr<TGXML_Element>>(entry);
}

TGXML_Element* TGXML_Element::FindElement(std::string_view name, int index, bool create)
{
    if (index < 0)
        return nullptr;
    // Counts the matching children; after a miss it holds how many exist. With two "Item"
    // children, index 3 and create, two more are added and the last is returned.
    int seen = 0;
    for (const auto& entry : entries_)
        if (isChildNamed(entry, name) && seen++ == index)
            return childOf(entry);
    if (!create)
        return nullptr;
    TGXML_Element* last = nullptr;
    for (; seen <= index; ++seen)
        last = &AddElement(name);
    return last;
}

const TGXML_Element* TGXML_Element::FindElement(std::string_view name, int index) const
{
    // With create false, the non-const overload only searches.
    return const_cast<TGXML_Element*>(this)->FindElement(name, index, false);
}

bool TGXML_Element::HasElement(std::string_view name, int index) const { return FindElement(name, index) != nullptr; }

int TGXML_Element::ElementCount(std::string_view name) const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const TGXML_Entry& entry) { return isChildNamed(entry, name); }));
}

int TGXML_Element::ChildCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const TGXML_Entry& entry) { return childOf(entry) != nullptr; }));
}

TGXML_Element* TGXML_Element::GetChild(int index)
{
    // The index counts child elements only; attributes and text between them are skipped.
    if (index < 0)
        return nullptr;
    for (const auto& entry : entries_)
        if (TGXML_Element* child = childOf(entry); child && index-- == 0)
            return child;
    return nullptr;
}

const TGXML_Element* TGXML_Element::GetChild(int index) const { return const_cast<TGXML_Element*>(this)->GetChild(index); }

std::string TGXML_Element::GetText() const
{
    std::string text;
    // Every text node is joined in order, even when children sit between them.
    for (const auto& entry : entries_)
        if (const auto* node = std::get_if<TGXML_Text>(&entry))
            text += node->Text;
    return text;
}

void TGXML_Element::AddText(std::string_view text) { entries_.emplace_back(TGXML_Text{std::string(text)}); }

void TGXML_Element::SetText(std::string_view text)
{
    // Leaves a single text node at the end, after any attributes and children.
    std::erase_if(entries_, [](const TGXML_Entry& entry) { return std::holds_alternative<TGXML_Text>(entry); });
    AddText(text);
}

void TGXML_Element::Clear() { entries_.clear(); }

void TGXML_Element::ClearElements()
{
    // Attributes and text stay.
    std::erase_if(entries_, [](const TGXML_Entry& entry) { return childOf(entry) != nullptr; });
}

// Goes through the copy assignment, so assigning from one of this element's own descendants works.
void TGXML_Element::Assign(const TGXML_Element& source) { *this = source; }

}  // namespace orvane::engine
