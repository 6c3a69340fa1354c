#pragma once

// TGXML_Element: one node of the engine's XML tree, through which engine objects save and load
// their settings. Values live in attributes, and an attribute equal to its default is not
// written, so a setting missing from a file simply takes its default when read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane::engine {

class TGXML_Element;

struct TGXML_Attribute {
    std::string Name;
    std::string Value;
};

struct TGXML_Text {
    std::string Text;
};

// Attributes, child elements and text nodes keep the one order in which they were created.
using TGXML_Entry = std::variant<TGXML_Attribute, std::unique_ptr<TGXML_Element>, TGXML_Text>;

class TGXML_Element {
public:
    explicit TGXML_Element(std::string name);
    ~TGXML_Element();

    // Copies are deep: every child element is copied too.
    TGXML_Element(const TGXML_Element& other);
    TGXML_Element& operator=(const TGXML_Element& other);
    TGXML_Element(TGXML_Element&&) noexcept;
    TGXML_Element& operator=(TGXML_Element&&) noexcept;

    const std::string& Name() const { return name_; }
    const std::vector<TGXML_Entry>& Entries() const { return entries_; }

    // When the value's text differs from the default's, replaces any attribute of that name
    // (names compare ignoring ASCII case) with one appended at the end; an empty value is only
    // stored when forced. A value equal to its default changes nothing at all.
    void SetAttribute(std::string_view name, std::string_view value, std::string_view defaultValue = {},
                      bool force = false);
    void SetIntegerAttribute(std::string_view name, std::int32_t value, std::int32_t defaultValue);
    // Both numbers are written as text first, so equality is that of the texts.
    void SetFloatAttribute(std::string_view name, double value, double defaultValue);
    void SetBoolAttribute(std::string_view name, bool value, bool defaultValue);

    std::string GetAttribute(std::string_view name, std::string_view defaultValue = {}) const;
    std::int32_t GetIntegerAttribute(std::string_view name, std::int32_t defaultValue) const;
    // Only "." is a decimal separator: "0,5" reads as the default.
    double GetFloatAttribute(std::string_view name, double defaultValue) const;
    // "T" or "1" is true and "F" or "0" false, ignoring case and outer blanks; else the default.
    bool GetBoolAttribute(std::string_view name, bool defaultValue) const;

    int AttributeCount() const;
    // The name of the index-th attribute (from 0, among attributes only); empty past the end.
    std::string AttributeName(int index) const;

    TGXML_Element& AddElement(std::string_view name);
    // The index-th child named `name` (ignoring ASCII case). With `create`, children of that name
    // are appended until it exists; without, a missing child gives nullptr.
    TGXML_Element* FindElement(std::string_view name, int index = 0, bool create = false);
    const TGXML_Element* FindElement(std::string_view name, int index = 0) const;
    bool HasElement(std::string_view name, int index = 0) const;
    int ElementCount(std::string_view name) const;
    int ChildCount() const;
    TGXML_Element* GetChild(int index);
    const TGXML_Element* GetChild(int index) const;

    // The text nodes joined in order.
    std::string GetText() const;
    // Appends one text node after the entries there are.
    void AddText(std::string_view text);
    // Replaces every text node with one (also when the text is empty).
    void SetText(std::string_view text);

    void Clear();
    void ClearElements();
    // Takes the name and a deep copy of every entry of `source`.
    void Assign(const TGXML_Element& source);

    bool HasEntries() const { return !entries_.empty(); }

private:
    const TGXML_Attribute* findAttribute(std::string_view name) const;

    std::vector<TGXML_Entry> entries_;
    std::string name_;
};

}  // namespace orvane::engine
