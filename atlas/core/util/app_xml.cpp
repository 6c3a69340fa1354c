/*
 * Reads and writes the application's XML files, which are stored as windows-1252. Value converters
 * turn text into bools and numbers leniently and write numbers in one compact form. TAppXMLElement
 * wraps a pugixml node together with the omit-defaults flag and a pointer to an unread-values
 * collector, which every typed read reports its failures to. TAppXMLDocument parses bytes into a
 * tree and writes it back through its own compact serializer. TAppXMLWriter produces the same
 * output without a tree, in chunks handed to a sink; it needs Open, then attributes, then text,
 * then children, then Close, and Finish once at the end.
 */
#include "atlas/core/util/app_xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/base/file_replacement.h"
#include "text/code_page.h"
#include "text/xml_declaration.h"

namespace orvane::atlas {
namespace {

// Both writers begin with this declaration and convert any non-ASCII text to windows-1252, so that
// the file matches what it declares.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Copies the view into a std::string so that c_str gives pugixml a NUL-terminated name, which a
// string_view does not promise.
std::string NameOf(std::string_view name) { return std::string(name); }

}  // namespace

// --- values ------------------------------------------------------------------------------------

std::string AppXMLBoolToStr(bool value) { return value ? "True" : "False"; }

std::optional<bool> AppXMLParseBool(std::string_view text)
{
    // Clearing bit 0x20 makes ASCII lower case match upper case, and only the first character
    // counts: "yes", "true" and "T" give true, "no" and "f" give false, while "1" and "" give
    // nothing.
    const char first = text.empty() ? '\0' : static_cast<char>(text.front() & ~0x20);
    if (first == 'T' || first == 'Y')
        return true;
    if (first == 'F' || first == 'N')
        return false;
    return std::nullopt;
}

bool AppXMLStrToBool(std::string_view text)
{
    if (const std::optional<bool> value = AppXMLParseBool(text))
        return *value;
    throw EAppXMLError("Cannot convert value to bool");
}

namespace {

// Lays out significant digits (no trailing zeros but the first) whose first digit stands for
// 10^exponent: plain with a "." where the exponent lies within the digits asked for and above
// -3, else "d.dddE<exponent>". Both number writers share this form.
std::string LayOutDigits(bool negative, const std::string& digits, int exponent, int significantDigits)
{
    std::string text = negative ? "-" : "";
    // The exponent picks the form. Digits "125" at exponent 0 give "1.25"; at exponent 4 with 7
    // digits asked they give "12500"; at exponent -3, or at exponent 7 with 7 digits asked, they
    // give "1.25E-3" or "1.25E7".
    if (exponent < -2 || exponent >= significantDigits) {
        text += digits.front();
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        return text + 'E' + std::to_string(exponent);
    }
    if (exponent < 0)
        return text + '.' + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return text + digits + std::string(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + '.' + digits.substr(whole);
}

}  // namespace

std::string AppXMLFloatToStr(double value, int significantDigits)
{
    // NaN and both infinities are written as "0", like zero itself.
    if (!std::isfinite(value) || value == 0)
        return "0";
    // Keeps the precision that snprintf is given between 1 digit and 17, and 17 significant digits
    // are enough to tell any two doubles apart.
    significantDigits = std::clamp(significantDigits, 1, 17);
    // "-d.dddddE+XX": the digits rounded once, by the C library, to the precision asked for.
    char buffer[64];
    // One digit stands before the point, so `significantDigits` digits are printed in all:
    // 1234.5678 with 5 gives "1.2346E+03", laid out below as "1234.6".
    std::snprintf(buffer, sizeof buffer, "%.*E", significantDigits - 1, value);
    const std::string_view printed(buffer);
    const bool negative = printed.front() == '-';
    const std::size_t mark = printed.find('E');
    std::string digits;
    for (const char c : printed.substr(0, mark))
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    // The plus sign is stepped over because from_chars does not accept one; a minus sign is read
    // as part of the number.
    std::from_chars(printed.data() + mark + 1 + (printed[mark + 1] == '+' ? 1 : 0), printed.data() + printed.size(),
                    exponent);

    return LayOutDigits(negative, digits, exponent, significantDigits);
}

namespace {

// A number's text and what reading it came to.
template <class T>
struct ParsedNumber {
    bool Number = false;      // the text is a number of the form
    bool InRange = false;     // and its value fits the type (finite for a double)
    T Value{};
};

ParsedNumber<double> ParseFloatText(std::string_view text)
{
    text = TrimBlanks(text);
    // A leading plus is dropped for the same reason, and every comma becomes a point, so "1,5"
    // reads as 1.5.
    std::string number(text.starts_with('+') ? text.substr(1) : text);
    std::replace(number.begin(), number.end(), ',', '.');
    // A number starts with a digit or the separator (after a minus): no "inf", "nan" or hex.
    const std::size_t body = number.starts_with('-') ? 1 : 0;
    // from_chars in general format would also take "inf" and "nan"; this test refuses them.
    const bool startsLikeNumber =
        body < number.size() && ((number[body] >= '0' && number[body] <= '9') || number[body] == '.');
    ParsedNumber<double> parsed;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed.Value,
                                              std::chars_format::general);
    // All of the text must be used. A value that does not fit still counts as a number, which lets
    // callers tell "1e999" from "abc".
    parsed.Number = startsLikeNumber && end == number.data() + number.size() &&
                    (error == std::errc() || error == std::errc::result_out_of_range);
    parsed.InRange = parsed.Number && error == std::errc() && std::isfinite(parsed.Value);
    return parsed;
}

ParsedNumber<std::int32_t> ParseIntText(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    ParsedNumber<std::int32_t> parsed;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed.Value);
    // Decimal digits only, with blanks allowed only around the number: "12.0" and "1 2" are not
    // numbers, and "3000000000" is a number out of range.
    parsed.Number = !text.empty() && end == text.data() + text.size() &&
                    (error == std::errc() || error == std::errc::result_out_of_range);
    parsed.InRange = parsed.Number && error == std::errc();
    return parsed;
}

}  // namespace

double AppXMLStrToFloat(std::string_view text, double outOfRange)
{
    const ParsedNumber<double> parsed = ParseFloatText(text);
    if (!parsed.Number)
        throw EAppXMLError("Cannot convert value to float");
    // Text that is not a number throws; a number beyond the range of a double gives `outOfRange`.
    return parsed.InRange ? parsed.Value : outOfRange;
}

std::int32_t AppXMLStrToInt(std::string_view text, std::int32_t outOfRange)
{
    const ParsedNumber<std::int32_t> parsed = ParseIntText(text);
    if (!parsed.Number)
        throw EAppXMLError("Cannot convert value to integer");
    return parsed.InRange ? parsed.Value : outOfRange;
}

std::optional<double> AppXMLParseFloat(std::string_view text)
{
    const ParsedNumber<double> parsed = ParseFloatText(text);
    // The Parse functions give nothing both for text that is not a number and for a number out of
    // range.
    return parsed.InRange ? std::optional<double>(parsed.Value) : std::nullopt;
}

std::optional<std::int32_t> AppXMLParseInt(std::string_view text)
{
    const ParsedNumber<std::int32_t> parsed = ParseIntText(text);
    return parsed.InRange ? std::optional<std::int32_t>(parsed.Value) : std::nullopt;
}

void TAppXMLUnreadValues::Note(std::string_view element, std::string_view text)
{
    // Every failed value is counted, but only the first one's text is kept.
    if (count_++ > 0)
        return;
    // Enough of the value to recognise it; a damaged one may be long.
    constexpr std::size_t kShownLength = 40;
    // A value of 50 characters shows its first 40 followed by "...".
    first_ = "\"" + std::string(text.substr(0, kShownLength)) + (text.size() > kShownLength ? "...\"" : "\"") +
             " in <" + std::string(element) + ">";
}

std::optional<std::string> TAppXMLUnreadValues::Warning(std::string_view fileLabel) const
{
    if (count_ == 0)
        return std::nullopt;
    // The label and ": " come first only when a label is given.
    const std::string label = fileLabel.empty() ? std::string() : std::string(fileLabel) + ": ";
    if (count_ == 1)
        return label + "a value could not be read and was read as its default: " + first_;
    return label + std::to_string(count_) + " values could not be read and were read as their defaults, the first: " +
           first_;
}

// --- elements ----------------------------------------------------------------------------------

void TAppXMLElement::SetText(std::string_view text)
{
    // Only the first child is looked at. When it is not text, a new text node goes in front of any
    // children, so the text comes before them.
    pugi::xml_node own = node_.first_child();
    if (own.type() != pugi::node_pcdata)
        own = node_.prepend_child(pugi::node_pcdata);
    own.set_value(std::string(text).c_str());
}

TAppXMLElement TAppXMLElement::AddElement(std::string_view name)
{
    // Children carry the same flag and collector pointer, so failed reads anywhere below are
    // counted in one place.
    return {node_.append_child(NameOf(name).c_str()), omitDefaults_, unread_};
}

TAppXMLElement TAppXMLElement::Element(std::string_view name) const
{
    // A missing child gives a wrapper around pugixml's empty node, and typed reads from it return
    // their defaults without noting anything.
    return {node_.child(NameOf(name).c_str()), omitDefaults_, unread_};
}

std::vector<TAppXMLElement> TAppXMLElement::Elements() const
{
    std::vector<TAppXMLElement> elements;
    // Only element children are returned; text, comments and other nodes are skipped.
    for (const pugi::xml_node child : node_.children())
        if (child.type() == pugi::node_element)
            elements.emplace_back(child, omitDefaults_, unread_);
    return elements;
}

// Searches the descendants depth first in document order, but not the element itself. It goes down
// to a first child where there is one; otherwise it climbs until an ancestor has a next sibling.
// When nothing matches it returns an empty element.
TAppXMLElement TAppXMLElement::FindFirst(std::string_view name) const
{
    // Walked through the tree's own links, so that a deep document needs no deep stack.
    pugi::xml_node node = node_.first_child();
    while (node) {
        if (node.type() == pugi::node_element && name == node.name())
            return {node, omitDefaults_, unread_};
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // The climb stops at the starting element, so the search never leaves its subtree.
        while (node && node != node_ && !node.next_sibling())
            node = node.parent();
        if (!node || node == node_)
            break;
        node = node.next_sibling();
    }
    return {};
}

bool TAppXMLElement::HasAttribute(std::string_view name) const
{
    // An attribute counts as present even when its value is empty.
    return static_cast<bool>(node_.attribute(NameOf(name).c_str()));
}

std::string TAppXMLElement::Attribute(std::string_view name) const
{
    // A missing attribute gives an empty string.
    return node_.attribute(NameOf(name).c_str()).value();
}

void TAppXMLElement::SetAttribute(std::string_view name, std::string_view value)
{
    // An existing attribute keeps its place; a new one is appended after the others.
    pugi::xml_attribute attribute = node_.attribute(NameOf(name).c_str());
    if (!attribute)
        attribute = node_.append_attribute(NameOf(name).c_str());
    attribute.set_value(std::string(value).c_str());
}

void TAppXMLElement::WriteText(std::string_view name, std::string_view value)
{
    TAppXMLElement element = AddElement(name);
    // An empty value still writes the element, with no text.
    if (!value.empty())
        element.SetText(value);
}

std::string TAppXMLElement::ReadText(std::string_view name, std::string_view defaultValue) const
{
    const pugi::xml_node child = node_.child(NameOf(name).c_str());
    // A present element with no text gives "", not the default; the default is used only when the
    // element is missing.
    return child ? std::string(child.child_value()) : std::string(defaultValue);
}

template <class T>
T TAppXMLElement::Converted(pugi::xml_node child, std::optional<T> (*parse)(std::string_view), T defaultValue) const
{
    // A missing element gives the default silently. One whose text does not parse also gives the
    // default, but is noted: <Size>big</Size> read as an integer with default 10 gives 10 and
    // records "big" in <Size>. Empty text fails to parse, so it is noted too.
    if (!child)
        return defaultValue;
    const std::string_view text = child.child_value();
    if (const std::optional<T> value = parse(text))
        return *value;
    if (unread_ != nullptr)
        unread_->Note(child.name(), text);
    return defaultValue;
}

std::int32_t TAppXMLElement::ReadInteger(std::string_view name, std::int32_t defaultValue) const
{
    return Converted(node_.child(NameOf(name).c_str()), &AppXMLParseInt, defaultValue);
}

bool TAppXMLElement::ReadBool(std::string_view name, bool defaultValue) const
{
    return Converted(node_.child(NameOf(name).c_str()), &AppXMLParseBool, defaultValue);
}

double TAppXMLElement::ReadFloat(std::string_view name, double defaultValue) const
{
    return Converted(node_.child(NameOf(name).c_str()), &AppXMLParseFloat, defaultValue);
}

std::uint32_t TAppXMLElement::ReadColor(std::string_view name, std::uint32_t defaultValue) const
{
    // The colour goes through a signed 32-bit read, so "-1" gives 0xFFFFFFFF, while a text beyond
    // the int32 range counts as unreadable.
    return static_cast<std::uint32_t>(ReadInteger(name, static_cast<std::int32_t>(defaultValue)));
}

std::int32_t TAppXMLElement::TextAsInteger(std::int32_t defaultValue) const
{
    // These read the element's own text rather than a named child's.
    return Converted(node_, &AppXMLParseInt, defaultValue);
}

bool TAppXMLElement::TextAsBool(bool defaultValue) const { return Converted(node_, &AppXMLParseBool, defaultValue); }

double TAppXMLElement::TextAsFloat(double defaultValue) const
{
    return Converted(node_, &AppXMLParseFloat, defaultValue);
}

void TAppXMLElement::NoteUnread() const
{
    // Lets a caller record a value that parsed but that it rejects on its own rules.
    if (node_ && unread_ != nullptr)
        unread_->Note(node_.name(), node_.child_value());
}

// --- writing -----------------------------------------------------------------------------------

namespace {

bool Writable(pugi::xml_node node)
{
    const pugi::xml_node_type type = node.type();
    // Comments, processing instructions and the like are not written. CDATA content is written as
    // escaped ordinary text.
    return type == pugi::node_element || type == pugi::node_pcdata || type == pugi::node_cdata;
}

pugi::xml_node FirstWritable(pugi::xml_node node)
{
    pugi::xml_node child = node.first_child();
    while (child && !Writable(child))
        child = child.next_sibling();
    return child;
}

pugi::xml_node NextWritable(pugi::xml_node node)
{
    pugi::xml_node sibling = node.next_sibling();
    while (sibling && !Writable(sibling))
        sibling = sibling.next_sibling();
    return sibling;
}

// Escapes markup. Of the control characters XML 1.0 allows only tab, line feed and carriage
// return, even as references: those become references where the parser would not give them back
// (a bare CR comes back as LF, and in attributes every line break and tab as a blank), and the
// others are dropped, so that every XML reader takes the file.
void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            // The quote needs a reference only in attributes, which are delimited by quotes.
            out += attribute ? "&quot;" : "\"";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // Other control characters below 0x20 are dropped, while bytes from 0x80 up, the UTF-8
            // of non-ASCII text, pass through for the later conversion.
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
        }
    }
}

void OpenNode(std::string& out, pugi::xml_node node)
{
    if (node.type() != pugi::node_element) {
        AppendEscaped(out, node.value(), false);
        return;
    }
    out += '<';
    out += node.name();
    for (const pugi::xml_attribute attribute : node.attributes()) {
        out += ' ';
        out += attribute.name();
        out += "=\"";
        AppendEscaped(out, attribute.value(), true);
        out += '"';
    }
    // Self-closing when no child would be written, so an element holding only a comment becomes
    // "<x/>".
    out += FirstWritable(node) ? ">" : "/>";
}

void CloseNode(std::string& out, pugi::xml_node node)
{
    // Has to make the same choice as OpenNode, or a self-closed element would get an end tag as
    // well.
    if (node.type() == pugi::node_element && FirstWritable(node)) {
        out += "</";
        out += node.name();
        out += '>';
    }
}

// The element and everything below it, compact; walked through the tree's own links.
void AppendElement(std::string& out, pugi::xml_node top)
{
    // Walks in document order without recursion. It opens each node and goes down to its first
    // writable child; otherwise it closes the node and climbs, closing parents, until one has a
    // next writable sibling. An empty top element is opened as "<x/>", and the loop then returns
    // at once.
    pugi::xml_node node = top;
    OpenNode(out, node);
    for (;;) {
        if (node.type() == pugi::node_element) {
            if (const pugi::xml_node child = FirstWritable(node)) {
                node = child;
                OpenNode(out, node);
                continue;
            }
        }
        CloseNode(out, node);
        // The climb stops at `top`, so siblings of the top element are never written.
        while (node != top && !NextWritable(node)) {
            node = node.parent();
            CloseNode(out, node);
        }
        if (node == top)
            return;
        node = NextWritable(node);
        OpenNode(out, node);
    }
}

int LineOf(std::string_view text, std::ptrdiff_t offset)
{
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    // One more than the newlines before the offset: an error in the third line gives 3.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

}  // namespace

// --- documents ---------------------------------------------------------------------------------

TAppXMLDocument::TAppXMLDocument(std::string_view rootName) : document_(std::make_unique<pugi::xml_document>())
{
    // Only the root element is added; ToBytes writes the declaration itself.
    document_->append_child(NameOf(rootName).c_str());
}

TAppXMLDocument::TAppXMLDocument(std::unique_ptr<pugi::xml_document> document, bool omitDefaults)
    : document_(std::move(document)), omitDefaults_(omitDefaults)
{
}

TAppXMLDocument TAppXMLDocument::FromBytes(std::string_view bytes)
{
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result parsed;
    std::string converted;
    std::string_view parsedText = bytes;
    // When the text helpers judge the declared encoding compatible with windows-1252, the bytes
    // are converted to UTF-8 and parsed as UTF-8; otherwise pugixml detects the encoding itself.
    // parsedText follows the buffer actually parsed, because the error offset counts into that
    // buffer.
    if (text::isWindows1252Compatible(text::declaredXmlEncoding(bytes))) {
        converted = text::windows1252ToUtf8(bytes);
        parsedText = converted;
        parsed = document->load_buffer(converted.data(), converted.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
        parsed = document->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    }
    if (!parsed)
        throw EAppXMLError(std::string("Invalid XML: ") + parsed.description() + " at line " +
                           std::to_string(LineOf(parsedText, parsed.offset)));
    // A parse that leaves no root element is refused as well.
    if (!document->document_element())
        throw EAppXMLError("Invalid XML: the document has no element");
    return TAppXMLDocument(std::move(document), true);
}

std::string TAppXMLDocument::ReadFileBytes(const std::filesystem::path& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    std::string bytes;
    if (file)
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without end-of-file, so it throws with
    // the full path.
    if (!file && !file.eof())
        throw EAppXMLError("Cannot read " + fileName.string());
    return bytes;
}

TAppXMLDocument TAppXMLDocument::FromFile(const std::filesystem::path& fileName)
{
    const std::string bytes = ReadFileBytes(fileName);
    try {
        return FromBytes(bytes);
    } catch (const EAppXMLError& error) {
        // Parse errors get the file's name in front; read errors thrown above this try already
        // name the path and pass unchanged.
        throw EAppXMLError(fileName.filename().string() + ": " + error.what());
    }
}

// Elements from Root carry the document's collector pointer, so typed reads anywhere in the tree
// feed the same Warning.
TAppXMLElement TAppXMLDocument::Root() const { return {document_->document_element(), omitDefaults_, unread_.get()}; }

std::string TAppXMLDocument::ToBytes() const
{
    // Written in place after the declaration: a document of many markers is large, and most are
    // ASCII, which windows-1252 stores unchanged, so most need neither a converted copy nor a
    // joined one.
    std::string bytes(kDeclaration);
    bytes += '\n';
    const std::size_t body = bytes.size();
    // A document without a root element writes only the declaration and two newlines.
    if (const pugi::xml_node root = document_->document_element())
        AppendElement(bytes, root);
    const std::string_view written = std::string_view(bytes).substr(body);
    const bool ascii = std::all_of(written.begin(), written.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // Only the body is converted, with the CharacterReference choice for characters
        // windows-1252 lacks. Markup was escaped before this step, so whatever the conversion
        // inserts is not escaped again.
        std::string converted = text::utf8ToWindows1252(written, text::Unmappable::CharacterReference);
        bytes.resize(body);
        bytes += converted;
    }
    bytes += '\n';
    return bytes;
}

void TAppXMLDocument::SaveToFile(const std::filesystem::path& fileName) const
{
    const std::string bytes = ToBytes();
    try {
        engine::ReplaceFileWithBytes(fileName, bytes);
    } catch (const std::system_error& error) {
        // Rethrown so that callers catch one exception type for both loading and saving.
        throw EAppXMLError(error.what());
    }
}

}  // namespace orvane::atlas

// --- writing without a tree --------------------------------------------------------------------

namespace orvane::atlas {

TAppXMLWriter::TAppXMLWriter(TSink sink, std::string_view rootName, bool omitDefaults, std::size_t bufferSize)
    : sink_(std::move(sink)), omitDefaults_(omitDefaults), bufferSize_(std::max<std::size_t>(bufferSize, 1))
{
    // The buffer is checked only after an element closes, so it can grow past bufferSize_; the
    // extra capacity covers that. A size of 0 becomes 1, which flushes at every close.
    buffer_.reserve(bufferSize_ + 4096);
    buffer_ += kDeclaration;
    buffer_ += '\n';
    // The root stays first in open_ until Finish, and Close refuses to pop it.
    Open(rootName);
}

void TAppXMLWriter::EndStartTag()
{
    if (finished_)
        throw std::logic_error("TAppXMLWriter: the document is finished");
    if (startTagOpen_) {
        buffer_ += '>';
        startTagOpen_ = false;
    }
}

void TAppXMLWriter::Open(std::string_view name)
{
    EndStartTag();
    buffer_ += '<';
    buffer_ += name;
    // Names are kept so that Close can write the end tag; they are written as given, without
    // escaping or checks.
    open_.emplace_back(name);
    startTagOpen_ = true;
}

void TAppXMLWriter::Close()
{
    if (finished_ || open_.size() < 2)
        throw std::logic_error("TAppXMLWriter: no element to close");
    if (startTagOpen_) {
        // An element with neither text nor children closes itself.
        buffer_ += "/>";
        startTagOpen_ = false;
    } else {
        buffer_ += "</";
        buffer_ += open_.back();
        buffer_ += '>';
    }
    open_.pop_back();
    // Flushing only after a close makes every chunk the sink receives end at an element's end.
    FlushWhenFull();
}

void TAppXMLWriter::SetText(std::string_view text)
{
    // Text is allowed only while the start tag is still open. Once the text is written the tag is
    // closed, so a second SetText or a following SetAttribute throws.
    if (!startTagOpen_)
        throw std::logic_error("TAppXMLWriter: an element's text comes before its children");
    EndStartTag();
    AppendValue(text, false);
}

void TAppXMLWriter::SetAttribute(std::string_view name, std::string_view value)
{
    // After text or a child, an attribute would land inside the element's content, so it is
    // refused.
    if (!startTagOpen_ || finished_)
        throw std::logic_error("TAppXMLWriter: an attribute comes right after its element is opened");
    buffer_ += ' ';
    buffer_ += name;
    buffer_ += "=\"";
    AppendValue(value, true);
    buffer_ += '"';
}

void TAppXMLWriter::AppendValue(std::string_view value, bool attribute)
{
    // The tree stores values as C strings: a value ends at its first NUL there.
    value = value.substr(0, value.find('\0'));
    const bool ascii =
        std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        AppendEscaped(buffer_, value, attribute);
        return;
    }
    // Markup is ASCII, so converting each value alone gives what converting the whole document
    // gives.
    converted_.clear();
    AppendEscaped(converted_, value, attribute);
    buffer_ += text::utf8ToWindows1252(converted_, text::Unmappable::CharacterReference);
}

void TAppXMLWriter::FlushWhenFull()
{
    if (buffer_.size() < bufferSize_)
        return;
    sink_(buffer_);
    buffer_.clear();
}

void TAppXMLWriter::WriteText(std::string_view name, std::string_view value)
{
    Open(name);
    // With an empty value the start tag is still open at Close, which gives "<name/>".
    if (!value.empty())
        SetText(value);
    Close();
}

void TAppXMLWriter::Finish()
{
    if (finished_)
        throw std::logic_error("TAppXMLWriter: the document is finished");
    // Closes every open child first, then the root, which self-closes when it holds nothing. The
    // rest of the buffer goes to the sink however small it is, and any later call throws.
    while (open_.size() > 1)
        Close();
    if (startTagOpen_)
        buffer_ += "/>";
    else
        buffer_ += "</" + open_.back() + '>';
    startTagOpen_ = false;
    open_.clear();
    buffer_ += '\n';
    finished_ = true;
    sink_(buffer_);
    buffer_.clear();
}

std::string AppXMLFixedToStr(std::int32_t units, int decimals)
{
    if (units == 0)
        return "0";
    // `units` counts steps of 10^-decimals: 12345 with 2 decimals stands for 123.45.
    decimals = std::clamp(decimals, 0, 9);
    const bool negative = units < 0;
    char buffer[16];
    const std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(units) : static_cast<std::uint32_t>(units);
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    std::string digits(buffer, static_cast<std::size_t>(end - buffer));
    // Enough significant digits for every unit: the most a 32-bit number has.
    const int significantDigits = 10;
    // Taken before trailing zeros are trimmed, so trimming does not move the point. Units 12345
    // with 2 decimals give exponent 2 and "123.45"; -50 with 2 give "-.5"; 5 with 4 give exponent
    // -4 and "5E-4".
    const int exponent = static_cast<int>(digits.size()) - 1 - decimals;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    return LayOutDigits(negative, digits, exponent, significantDigits);
}

void TAppXMLWriter::WriteFixed(std::string_view name, std::int32_t units, int decimals)
{
    // When defaults are omitted, a zero value writes no element at all.
    if (!(omitDefaults_ && units == 0))
        WriteText(name, AppXMLFixedToStr(units, decimals));
}

}  // namespace orvane::atlas
