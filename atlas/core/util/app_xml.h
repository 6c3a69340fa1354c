#pragma once

// The form every XML file of the application shares (the marker sets, the atlas configuration,
// the view and the atlas options):
//
//   <?xml version="1.0" encoding="windows-1252"?>LF<root><a>1</a><b/>...</root>LF
//
// - 8-bit windows-1252 text; a character that code page lacks is written as "&#N;".
// - Of the control characters only tab, line feed and carriage return are written, which is all
//   XML 1.0 allows; the others are left out. A reader still takes "&#1;" and the like, which
//   files written before hold.
// - The declaration and the document element are each followed by one line feed; inside the
//   document element nothing is indented and no line break is written. An element with neither
//   text nor children is one self-closing tag.
// - Every value is the text of a child element named after its key; ids are attributes.
// - Values equal to their defaults are left out (when the document says so), and a reader takes
//   a missing value as its default.
// - Booleans are "True" and "False"; a reader takes a first letter T or Y (either case) as true,
//   F or N as false.
// - Integers and colours are decimal (colours 0x00BBGGRR as one signed 32-bit number).
// - Floating-point numbers use "." and at most six significant digits, without trailing zeros,
//   without a leading zero below 1 (".5", "-.25") and in exponent form below 0.01 ("5E-3"). A
//   reader takes "." or "," as the separator.
//
// An element's value that cannot be converted (a Boolean that is neither, a number that is none,
// is not finite or lies beyond its type) is read as its default, so that one damaged value never
// costs a whole file; the document counts such values and names the first in one warning
// (TAppXMLDocument::UnreadWarning).
//
// pugixml holds the tree; this layer writes and reads the bytes and converts the values. Every
// failure of reading a document is an EAppXMLError whose text is meant for the user.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace orvane::atlas {

class EAppXMLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- values ------------------------------------------------------------------------------------

// "True" or "False".
std::string AppXMLBoolToStr(bool value);
// Throws EAppXMLError "Cannot convert value to bool" unless the text starts with T, Y, F or N.
bool AppXMLStrToBool(std::string_view text);

// The shortest text of at most `significantDigits` significant digits (1 to 17) in the form
// above; a value that is not finite is written as "0".
std::string AppXMLFloatToStr(double value, int significantDigits = 6);
// The text AppXMLFloatToStr gives for units / 10^decimals (decimals 0 to 9) with enough
// significant digits for every unit (AppXMLFloatToStr(units / 1e7, 10) for stored coordinates),
// made from the integer's own digits, without rounding a double.
std::string AppXMLFixedToStr(std::int32_t units, int decimals);

// Reads the forms above, with "." or "," as the separator, a sign and blanks around it allowed.
// Throws EAppXMLError "Cannot convert value to float" for a text that is not a number; gives
// `outOfRange` for a number too large for a double.
double AppXMLStrToFloat(std::string_view text, double outOfRange = 0.0);

// Decimal, with an optional sign and blanks around it. Throws EAppXMLError "Cannot convert
// value to integer" for a text that is not a whole number; gives `outOfRange` for a number
// beyond 32 bits.
std::int32_t AppXMLStrToInt(std::string_view text, std::int32_t outOfRange = 0);

// The same conversions without a throw: nothing for a text that is not a value of the type, and
// for a number that is not finite or beyond the type's range.
std::optional<bool> AppXMLParseBool(std::string_view text);
std::optional<double> AppXMLParseFloat(std::string_view text);
std::optional<std::int32_t> AppXMLParseInt(std::string_view text);

// The values of one document that could not be read and were read as their defaults.
class TAppXMLUnreadValues {
public:
    // A value `text` of the element `element` was read as its default.
    void Note(std::string_view element, std::string_view text);
    std::size_t Count() const { return count_; }
    // Nothing when every value was read; else one warning for the file `fileLabel` that counts
    // the values and names the first: `Globe.xml: a value could not be read and was read as its
    // default: "nan" in <scalefactor>`.
    std::optional<std::string> Warning(std::string_view fileLabel) const;

private:
    std::size_t count_ = 0;
    std::string first_;
};

// --- value writers ---------------------------------------------------------------------------

// The child-element writers the tree (TAppXMLElement) and the stream writer (TAppXMLWriter) both
// offer, built on the one thing that differs between them: how a child element holding a text
// is written. `Derived` provides WriteText(name, value) and OmitDefaults(). The forms with a
// default leave the element out when the value equals the default and defaults are left out.
template <class Derived>
class TAppXMLValueWriters {
public:
    void WriteText(std::string_view name, std::string_view value, std::string_view defaultValue)
    {
        if (!Omit(value == defaultValue))
            Self().WriteText(name, value);
    }
    void WriteInteger(std::string_view name, std::int32_t value)
    {
        char digits[16];
        const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Self().WriteText(name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    void WriteInteger(std::string_view name, std::int32_t value, std::int32_t defaultValue)
    {
        if (!Omit(value == defaultValue))
            WriteInteger(name, value);
    }
    void WriteBool(std::string_view name, bool value) { Self().WriteText(name, value ? "True" : "False"); }
    void WriteBool(std::string_view name, bool value, bool defaultValue)
    {
        if (!Omit(value == defaultValue))
            WriteBool(name, value);
    }
    void WriteFloat(std::string_view name, double value, double defaultValue, int significantDigits = 6)
    {
        if (!Omit(value == defaultValue))
            Self().WriteText(name, AppXMLFloatToStr(value, significantDigits));
    }
    // Signed, as the colour numbers of older files (system colours are negative there).
    void WriteColor(std::string_view name, std::uint32_t color, std::uint32_t defaultValue)
    {
        WriteInteger(name, static_cast<std::int32_t>(color), static_cast<std::int32_t>(defaultValue));
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    bool Omit(bool equal) { return Self().OmitDefaults() && equal; }
};

// --- elements ----------------------------------------------------------------------------------

// A handle on one element of a TAppXMLDocument, valid while the document lives. A null handle
// (a missing element) answers every read with the default and reports nothing else.
class TAppXMLElement : public TAppXMLValueWriters<TAppXMLElement> {
public:
    TAppXMLElement() = default;
    // `unread`, when given, counts the values read as their defaults; it must outlive the handle.
    TAppXMLElement(pugi::xml_node node, bool omitDefaults, TAppXMLUnreadValues* unread = nullptr)
        : node_(node), omitDefaults_(omitDefaults), unread_(unread)
    {
    }

    explicit operator bool() const { return static_cast<bool>(node_); }
    std::string_view Name() const { return node_.name(); }
    pugi::xml_node Node() const { return node_; }

    // The element's own text (its first text child); empty without one.
    std::string Text() const { return node_.child_value(); }
    // Sets the element's own text, placed before its child elements.
    void SetText(std::string_view text);

    TAppXMLElement AddElement(std::string_view name);
    // The first child element of that name; null when there is none.
    TAppXMLElement Element(std::string_view name) const;
    // The child elements in document order.
    std::vector<TAppXMLElement> Elements() const;
    // The first element of that name below this one, depth first (children in order, each
    // child's subtree before its next sibling); null when there is none.
    TAppXMLElement FindFirst(std::string_view name) const;

    bool HasAttribute(std::string_view name) const;
    std::string Attribute(std::string_view name) const;
    void SetAttribute(std::string_view name, std::string_view value);

    // Writers: a child element holding the value (the other forms are TAppXMLValueWriters').
    using TAppXMLValueWriters::WriteText;
    void WriteText(std::string_view name, std::string_view value);
    // Whether the writers with a default leave it out; the document's choice.
    bool OmitDefaults() const { return omitDefaults_; }

    // Readers: the text of the child element of that name, converted; the default when the
    // element is missing, and the default, noted as unread, when its text cannot be converted.
    std::string ReadText(std::string_view name, std::string_view defaultValue = {}) const;
    std::int32_t ReadInteger(std::string_view name, std::int32_t defaultValue) const;
    bool ReadBool(std::string_view name, bool defaultValue) const;
    double ReadFloat(std::string_view name, double defaultValue) const;
    std::uint32_t ReadColor(std::string_view name, std::uint32_t defaultValue) const;

    // The element's own text converted, with the same rule.
    std::int32_t TextAsInteger(std::int32_t defaultValue) const;
    bool TextAsBool(bool defaultValue) const;
    double TextAsFloat(double defaultValue) const;
    // Notes the element's own text as a value read as its default (a number the caller found
    // outside what it may be).
    void NoteUnread() const;

private:
    template <class T>
    T Converted(pugi::xml_node child, std::optional<T> (*parse)(std::string_view), T defaultValue) const;

    pugi::xml_node node_;
    bool omitDefaults_ = true;
    TAppXMLUnreadValues* unread_ = nullptr;
};

// --- documents ---------------------------------------------------------------------------------

class TAppXMLDocument {
public:
    // A new document with an empty document element of that name, leaving defaults out.
    explicit TAppXMLDocument(std::string_view rootName = "root");
    TAppXMLDocument(TAppXMLDocument&&) noexcept = default;
    TAppXMLDocument& operator=(TAppXMLDocument&&) noexcept = default;

    // Parses a file's bytes: windows-1252 (or Latin-1, ASCII) as declared, else what a byte-order
    // mark or the declaration says, UTF-8 without either. Throws EAppXMLError for malformed XML
    // and for a document without an element.
    static TAppXMLDocument FromBytes(std::string_view bytes);
    // Throws EAppXMLError when the file cannot be read or parsed.
    static TAppXMLDocument FromFile(const std::filesystem::path& fileName);
    // A file's bytes, as FromFile reads them; throws EAppXMLError when it cannot be read.
    static std::string ReadFileBytes(const std::filesystem::path& fileName);

    bool OmitDefaults() const { return omitDefaults_; }
    void SetOmitDefaults(bool value) { omitDefaults_ = value; }

    TAppXMLElement Root() const;

    // The values read through this document's elements that could not be read.
    const TAppXMLUnreadValues& Unread() const { return *unread_; }
    // Their warning for the file `fileLabel` (TAppXMLUnreadValues::Warning).
    std::optional<std::string> UnreadWarning(std::string_view fileLabel) const { return unread_->Warning(fileLabel); }

    // The document in the form above.
    std::string ToBytes() const;
    // Writes the bytes into a temporary file beside the target and renames it over the target,
    // so a failed write leaves the old file. Throws EAppXMLError when it cannot.
    void SaveToFile(const std::filesystem::path& fileName) const;

private:
    TAppXMLDocument(std::unique_ptr<pugi::xml_document> document, bool omitDefaults);

    std::unique_ptr<pugi::xml_document> document_;
    bool omitDefaults_ = true;
    // Held apart, so that element handles keep their address when the document moves.
    std::unique_ptr<TAppXMLUnreadValues> unread_ = std::make_unique<TAppXMLUnreadValues>();
};

// --- writing without a tree ------------------------------------------------------------------

// Writes the bytes a TAppXMLDocument built element by element would give with ToBytes, without
// holding the tree: a document of a million markers costs its buffer, not its elements. The
// bytes go to `sink` in order, a piece whenever the buffer fills and the rest at Finish.
//
// Elements are written in document order: an element's attributes and own text come right after
// it is opened, before its first child, and the element is closed once everything inside it was
// written. Misuse (an attribute after the text, closing the document element) throws
// std::logic_error.
class TAppXMLWriter : public TAppXMLValueWriters<TAppXMLWriter> {
public:
    using TSink = std::function<void(std::string_view bytes)>;

    // Writes the declaration and opens the document element. Defaults are left out unless
    // `omitDefaults` is false.
    explicit TAppXMLWriter(TSink sink, std::string_view rootName = "root", bool omitDefaults = true,
                           std::size_t bufferSize = std::size_t{1} << 16);
    TAppXMLWriter(const TAppXMLWriter&) = delete;
    TAppXMLWriter& operator=(const TAppXMLWriter&) = delete;

    bool OmitDefaults() const { return omitDefaults_; }

    // A child of the element open now, open itself until Close.
    void Open(std::string_view name);
    // Closes the element opened last: one self-closing tag when nothing was written inside it.
    void Close();
    // The open element's own text (an empty text still makes it a pair of tags).
    void SetText(std::string_view text);
    void SetAttribute(std::string_view name, std::string_view value);

    // Child elements holding one value, as the writers of TAppXMLElement.
    using TAppXMLValueWriters::WriteText;
    void WriteText(std::string_view name, std::string_view value);
    // units / 10^decimals as AppXMLFixedToStr writes it; left out when units is 0.
    void WriteFixed(std::string_view name, std::int32_t units, int decimals);

    // Closes the document element, ends the document with its line feed and hands the rest of
    // the bytes to the sink. Nothing may be written after it.
    void Finish();

private:
    // Ends the start tag of the open element when it is still open.
    void EndStartTag();
    // Escaped as the document writes it, in windows-1252.
    void AppendValue(std::string_view value, bool attribute);
    void FlushWhenFull();

    TSink sink_;
    bool omitDefaults_;
    std::size_t bufferSize_;
    std::string buffer_;
    std::string converted_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
    bool finished_ = false;
};

}  // namespace orvane::atlas
