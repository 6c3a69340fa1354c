#pragma once

// TGXML_Document: the root of an engine XML tree with its one-line writer and its forgiving
// parser. The parser never raises: malformed text gives whatever tree it spells, and callers
// fall back to defaults for what is missing.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

class TGXML_Document {
public:
    explicit TGXML_Document(std::string name);

    TGXML_Document(const TGXML_Document&) = delete;
    TGXML_Document& operator=(const TGXML_Document&) = delete;

    // Created with the document's name on first use.
    TGXML_Element& Root();

    // The tree as text: one line without a declaration unless `Indent` is set. An element without
    // entries is left out, so a document whose root is empty gives the empty text.
    std::string SaveToString();

    // Clears, then reads the text. The root takes the name of the first top-level element.
    void LoadFromString(std::string_view text);
    // Reads the whole stream from its start as 8-bit text.
    void LoadFromStream(std::istream& stream);
    // A missing file leaves the document unchanged and returns false. A file that exists but
    // cannot be read throws EGException.
    bool LoadFromFile(const std::filesystem::path& fileName);

    void Clear();

    // With a dictionary, a listed name becomes its index as decimal text and back. A listed name
    // that could not be read back as a name (a blank, "<", ">", "/", "=", a quote or "&" in it)
    // is not decoded: the index stays the name, so damaged dictionaries cannot break the text.
    std::string EncodeName(std::string_view name) const;
    std::string DecodeName(std::string_view text) const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool HasRoot() const { return root_ != nullptr; }
    void ResetRoot() { root_.reset(); }

    bool Indent = false;
    bool UseDictionary = false;
    std::vector<std::string> Dictionary;

private:
    std::unique_ptr<TGXML_Element> root_;
    std::string name_;
};

}  // namespace orvane::engine
