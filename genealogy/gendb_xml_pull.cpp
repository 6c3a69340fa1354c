/*
 * Reads an XML document held in memory as a pull parser: NextElement moves to the next start tag
 * within the current element and returns false when that element closes, when the document ends or
 * on a fault, and the caller then calls Enter, Skip or ReadText on the pending element before
 * moving on. Names, attribute values and text are views into the document when they need no
 * decoding, or into decoded copies kept by room_. Only the first fault and its offset are kept,
 * and every later call gives up. Unreadable character references are counted, except in elements
 * that are passed over unread. Byte tests go through a table built at compile time.
 */
#include "genealogy/gendb_xml_pull.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace orvane::genealogy {
namespace {

// What each byte is to the reader, looked up rather than tested: the document is read a byte at
// a time, and these tests are most of what is done with each byte.
enum ByteClass : std::uint8_t {
    NameStart = 1,      // letters, "_", ":" and every byte from 128 on begin a name
    NameChar = 2,       // those, digits, "-" and "." continue one
    Space = 4,          // blanks: space, tab, LF, CR
    TextSpecial = 8,    // what a text cannot simply be taken as it stands with: "&", CR, NUL
    ValueSpecial = 16,  // what an attribute's value cannot: "&", CR, LF, tab
};

// Each entry ORs together the flags of one byte value, so "a" holds NameStart|NameChar = 3, "&"
// holds TextSpecial|ValueSpecial = 24, and CR holds Space|TextSpecial|ValueSpecial = 28.
constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        // Bytes from 128 on count as name starts so that every byte of a UTF-8 encoded non-ASCII
        // name passes without being decoded.
        const bool start = c >= 128 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        if (start)
            classes[c] |= NameStart | NameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            classes[c] |= NameChar;
    }
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] |= Space;
    // CR is special in both text and values because line ends are normalized; NUL is special in
    // text because text is cut or refused there.
    for (const char c : {'&', '\r', '\0'})
        classes[static_cast<unsigned char>(c)] |= TextSpecial;
    // LF and tab matter only in attribute values, which turn them into spaces; text keeps them as
    // they are.
    for (const char c : {'&', '\r', '\n', '\t'})
        classes[static_cast<unsigned char>(c)] |= ValueSpecial;
    return classes;
}();

// True when the byte carries any of the bits in byteClass.
bool is(char c, ByteClass byteClass) { return (kByteClasses[static_cast<unsigned char>(c)] & byteClass) != 0; }
bool isSpace(char c) { return is(c, Space); }
bool isNameStart(char c) { return is(c, NameStart); }
bool isNameChar(char c) { return is(c, NameChar); }


// The highest number a character reference may name.
constexpr std::uint32_t kLastCharacter = 0x10FFFF;

// A code in this range names no character on its own, so a reference to it is replaced by U+FFFD
// and noted, just as a code above kLastCharacter is.
bool IsSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// The reference that begins at raw[at] ("&"), when it is one the reader replaces: appends what it
// stands for and gives the position after it; 0 when it is none (the "&" then stays as it is). A
// number that names no character gives U+FFFD, and is noted.
std::size_t replaceReference(std::string_view raw, std::size_t at, std::string& out,
                             TXmlUnreadableReferences& unreadable)
{
    // Past the end, get gives NUL, which is neither a digit nor ";", so a reference cut off by the
    // end of raw is turned down without any bounds checks.
    const auto get = [raw](std::size_t i) { return i < raw.size() ? raw[i] : '\0'; };
    // Compares the bytes after "&" with the rest of a named reference such as "amp;", and gives
    // the position after its ";". substr shortens at the end of raw, so a cut-off "&am" does not
    // match.
    const auto named = [&](std::string_view name, char replacement) -> std::size_t {
        if (raw.substr(at + 1, name.size()) != name)
            return 0;
        out += replacement;
        return at + 1 + name.size();
    };
    std::size_t i = at + 1;
    switch (get(i)) {
    case '#': {
        // Counted no further than past the last character: a longer number names none either.
        std::uint32_t code = 0;
        // Only a lowercase "x" marks a hex number. "&#X41;" fails at "X" and stays as written.
        const bool hex = get(i + 1) == 'x';
        i += hex ? 2 : 1;
        const std::size_t first = i;
        const auto take = [&code, hex](std::uint32_t digit) {
            // Clamped after each digit, so the value never overflows: "&#99999999999;" stops at
            // 0x110000 and is then noted as naming no character.
            code = std::min(code * (hex ? 16 : 10) + digit, kLastCharacter + 1);
        };
        for (;; ++i) {
            const char c = get(i);
            if (c >= '0' && c <= '9') {
                take(static_cast<std::uint32_t>(c - '0'));
            } else if (hex && ((c | ' ') >= 'a' && (c | ' ') <= 'f')) {
                take(static_cast<std::uint32_t>((c | ' ') - 'a' + 10));
            } else if (c == ';' && i > first) {
                if (code > kLastCharacter || IsSurrogate(code)) {
                    unreadable.Note(raw.substr(at, i + 1 - at));
                    code = 0xFFFD;
                }
                // "&#0;" appends a NUL, and cutAtNul then ends the decoded text there, so "a&#0;b"
                // becomes "a".
                AppendXmlCharacterCode(out, code);
                return i + 1;
            } else {
                return 0;
            }
        }
    }
    // "&amp;" is tried first, and "&apos;" only if that fails, since both begin with "a".
    case 'a':
        if (const std::size_t after = named("amp;", '&'))
            return after;
        return named("apos;", '\'');
    case 'g':
        return named("gt;", '>');
    case 'l':
        return named("lt;", '<');
    case 'q':
        return named("quot;", '"');
    default:
        return 0;
    }
}

// A text as its reader gives it: cut at the first NUL character.
std::string_view cutAtNul(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

// Every reference is counted, but only the first is kept, and no more than its first 40 bytes of
// it.
void TXmlUnreadableReferences::Note(std::string_view reference)
{
    constexpr std::size_t kShown = 40;
    if (Count++ == 0)
        First = reference.substr(0, kShown);
}

// Merges another tally. Its first reference becomes this one's only when this tally has seen none.
void TXmlUnreadableReferences::Add(const TXmlUnreadableReferences& other)
{
    if (Count == 0)
        First = other.First;
    Count += other.Count;
}

// Replaces references anywhere in raw, without the line-end handling done for text and attribute
// values. "a &lt; b &x;" becomes "a < b &x;", since a reference the reader does not know stays as
// it is.
std::string DecodeXmlReferences(std::string_view raw, TXmlUnreadableReferences& unreadable)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const std::size_t after = raw[i] == '&' ? replaceReference(raw, i, out, unreadable) : 0;
        if (after == 0)
            out += raw[i++];
        else
            i = after;
    }
    return std::string(cutAtNul(out));
}

// Encodes code as UTF-8 in one to four bytes: 0xE9 gives C3 A9, and 0x1F600 gives F0 9F 98 80.
void AppendXmlCharacterCode(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(static_cast<std::uint8_t>(0xF0 | (code >> 18)));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

TXmlPullReader::TXmlPullReader(std::string_view document) : bytes_(document.data()), size_(document.size()) {}

// Reads just the one element starting at elementStart. Once that element closes,
// singleElementDone_ stops the reader from going past it.
TXmlPullReader::TXmlPullReader(std::string_view document, std::size_t elementStart)
    : bytes_(document.data()), size_(document.size()), pos_(elementStart), singleElement_(true)
{
}

// Always returns false, so that callers can return its result directly. Clearing pendingOpen_
// keeps a half-read start tag from being entered, skipped or read later.
bool TXmlPullReader::fail(TXmlPullFault fault, std::size_t at)
{
    if (fault_ == TXmlPullFault::None) {
        fault_ = fault;
        faultOffset_ = at;
    }
    pendingOpen_ = false;
    return false;
}

bool TXmlPullReader::failAt(std::size_t at)
{
    // A NUL byte is reported as such, while any other unexpected byte, or the end of the document,
    // counts as malformed.
    return fail(!atEnd(at) && bytes_[at] == '\0' ? TXmlPullFault::NulByte : TXmlPullFault::Malformed, at);
}

// Returns true only when a start tag has just been read. Returning false without a fault means the
// current element has closed, or the document ended at the top level.
bool TXmlPullReader::NextElement()
{
    if (fault_ != TXmlPullFault::None)
        return false;
    // A pending element the caller neither entered nor read is skipped whole, so the scan goes on
    // after it.
    if (pendingOpen_)
        Skip();
    if (fault_ != TXmlPullFault::None)
        return false;
    // An entered "<a/>" has no content, so the first call afterwards closes its level, just as an
    // end tag would.
    if (!levels_.empty() && levels_.back().empty) {
        finishLevel();
        return false;
    }
    if (levels_.empty() && singleElementDone_)
        return false;
    for (;;) {
        // At the top level the end of the bytes is a normal end. Inside an element it is
        // malformed.
        if (atEnd(pos_)) {
            // Elements left open: the document ends inside them.
            return levels_.empty() ? false : fail(TXmlPullFault::Malformed, pos_);
        }
        if (bytes_[pos_] != '<') {
            if (levels_.empty())
                passTopText();
            else
                readText();
            if (fault_ != TXmlPullFault::None)
                return false;
            continue;
        }
        // After "<", a name begins an element and "</" ends the current one. "<?" and "<!" are
        // passed over and the scan goes on, and anything else is malformed.
        const char next = at(pos_ + 1);
        if (isNameStart(next))
            return readStartTag();
        if (next == '/') {
            readEndTag();
            return false;
        }
        if (next == '?') {
            if (!passQuestion())
                return false;
        } else if (next == '!') {
            if (!passExclamation())
                return false;
        } else {
            return failAt(pos_ + 1);
        }
    }
}

// Looks through the attributes of the last start tag read, in order, so a repeated name gives its
// first value. The value is decoded on each call.
bool TXmlPullReader::Attribute(std::string_view name, std::string_view& value)
{
    for (const RawAttribute& attribute : attributes_) {
        if (attribute.name == name) {
            value = decodeAttribute(attribute.value);
            return true;
        }
    }
    return false;
}

// Only the element just returned by NextElement can be entered. Once entered, its NextElement
// calls walk its children until its end tag.
void TXmlPullReader::Enter()
{
    if (!pendingOpen_)
        return;
    pendingOpen_ = false;
    levels_.push_back({name_, {}, false, pendingEmpty_});
}

void TXmlPullReader::Skip() { pass(false); }

// Passes over the pending element and everything inside it by pulling elements until the level
// count drops back to where it was.
void TXmlPullReader::pass(bool keepOwnText)
{
    if (!pendingOpen_)
        return;
    // At the top level an empty element is still entered, so that closing it runs finishLevel and
    // ends a single-element reader.
    if (pendingEmpty_ && !levels_.empty()) {
        // "<a/>" inside an element: nothing to pass over.
        pendingOpen_ = false;
        leftText_ = {};
        return;
    }
    const std::size_t outer = levels_.size();
    // What is passed over is not read: its references are not noted.
    const std::size_t noted = notedDepth_;
    // decodeText notes references only at depths up to notedDepth_. With keepOwnText the element's
    // own level (outer + 1) still counts, but its children's levels do not. min keeps a narrower
    // limit from an enclosing pass.
    notedDepth_ = std::min(notedDepth_, keepOwnText ? outer + 1 : outer);
    Enter();
    // NextElement returns false without a fault each time a level closes, so the loop ends once
    // the element itself has closed.
    while (levels_.size() > outer) {
        if (NextElement())
            Enter();
        else if (fault_ != TXmlPullFault::None)
            break;
    }
    notedDepth_ = noted;
}

// Gives the first piece of text directly inside the pending element, with blanks alone counting as
// none. Returns empty when nothing is pending or on a fault.
std::string_view TXmlPullReader::ReadText()
{
    if (!pendingOpen_)
        return {};
    if (!pendingEmpty_ && !levels_.empty()) {
        // Most elements read for their text are "<a>text</a>": read straight through. Anything
        // else (a child, a comment, a blank in the end tag, a NUL byte) takes the general way
        // from the same place.
        bool plain = true;
        bool blank = true;
        std::size_t p = pos_;
        // Scans to the first "<" or NUL, noting whether any byte needs decoding and whether all of
        // them are blanks.
        for (; p < size_ && bytes_[p] != '<' && bytes_[p] != '\0'; ++p) {
            plain = plain && !is(bytes_[p], TextSpecial);
            blank = blank && isSpace(bytes_[p]);
        }
        // The end tag must follow at once and match exactly. For "<date>1850</date>", raw is
        // "1850", and pos_ moves past the "</", the name and the ">". No level is pushed, so none
        // has to be closed.
        if (at(p) == '<' && at(p + 1) == '/' && std::string_view(bytes_ + p + 2, std::min(name_.size(), size_ - p - 2)) == name_ &&
            at(p + 2 + name_.size()) == '>' && !atEnd(p + 2 + name_.size())) {
            const std::string_view raw(bytes_ + pos_, p - pos_);
            pendingOpen_ = false;
            pos_ = p + 3 + name_.size();
            // Blanks alone are no text.
            leftText_ = blank ? std::string_view{} : plain ? raw : decodeText(raw, false);
            return leftText_;
        }
    }
    // The general way enters the element and passes over its children, leaving in leftText_ the
    // text that finishLevel kept for its level.
    pass(true);
    return fault_ == TXmlPullFault::None ? leftText_ : std::string_view{};
}

// The level's text points into the document or into room_, so it stays valid after the level is
// popped.
void TXmlPullReader::finishLevel()
{
    const Level& level = levels_.back();
    leftText_ = level.hasText ? level.text : std::string_view{};
    levels_.pop_back();
    if (levels_.empty() && singleElement_)
        singleElementDone_ = true;
}

// Reads a start tag from pos_ at "<". Its name and attribute values are kept as undecoded views,
// and pos_ moves on only once the whole tag has been read.
bool TXmlPullReader::readStartTag()
{
    elementStart_ = pos_;
    std::size_t p = pos_ + 1;
    const std::size_t nameStart = p;
    while (isNameChar(at(p)))
        ++p;
    name_ = {bytes_ + nameStart, p - nameStart};
    attributes_.clear();
    bool empty = false;
    char c = at(p);
    if (c == '>') {
        ++p;
    } else if (c == '/') {
        if (at(p + 1) != '>')
            return failAt(p + 1);
        p += 2;
        empty = true;
    } else if (!isSpace(c) || atEnd(p)) {
        return failAt(p);
    } else {
        ++p;
        for (;;) {
            while (isSpace(at(p)))
                ++p;
            c = at(p);
            if (isNameStart(c)) {
                const std::size_t attributeStart = p;
                while (isNameChar(at(p)))
                    ++p;
                const std::string_view attributeName(bytes_ + attributeStart, p - attributeStart);
                if (isSpace(at(p))) {
                    while (isSpace(at(p)))
                        ++p;
                }
                // Blanks may stand around "=", but the value must be quoted.
                if (at(p) != '=' || atEnd(p))
                    return failAt(p);
                ++p;
                while (isSpace(at(p)))
                    ++p;
                const char quote = at(p);
                if (quote != '"' && quote != '\'')
                    return failAt(p);
                const std::size_t valueStart = ++p;
                // A value ends at its own kind of quote, so 'a"b' is one value. A NUL or the end
                // of the document before the quote is a fault.
                while (!atEnd(p) && bytes_[p] != quote && bytes_[p] != '\0')
                    ++p;
                if (atEnd(p) || bytes_[p] == '\0')
                    return failAt(p);
                attributes_.push_back({attributeName, {bytes_ + valueStart, p - valueStart}});
                ++p;
                // A name straight after the closing quote, as in a="1"b="2", is malformed, since
                // attributes must be kept apart by blanks.
                if (isNameStart(at(p)))
                    return failAt(p);
            } else if (c == '/') {
                if (at(p + 1) != '>')
                    return failAt(p + 1);
                p += 2;
                empty = true;
                break;
            } else if (c == '>' && !atEnd(p)) {
                ++p;
                break;
            } else {
                return failAt(p);
            }
        }
    }
    // The element is left pending, and the caller decides whether to Enter, Skip or ReadText it.
    pos_ = p;
    pendingEmpty_ = empty;
    pendingOpen_ = true;
    if (levels_.empty())
        foundTopElement_ = true;
    return true;
}

// Closes only the innermost open element. The isNameChar test keeps "</ab>" from closing "a".
// Blanks may come before ">".
bool TXmlPullReader::readEndTag()
{
    std::size_t p = pos_ + 2;
    if (levels_.empty())
        return failAt(p);
    const std::string_view name = levels_.back().name;
    if (std::string_view(bytes_ + p, std::min(name.size(), size_ - p)) != name || isNameChar(at(p + name.size())))
        return failAt(p);
    p += name.size();
    while (isSpace(at(p)))
        ++p;
    if (at(p) != '>' || atEnd(p))
        return failAt(p);
    pos_ = p + 1;
    finishLevel();
    return true;
}

// Runs of blanks between tags are passed over. Any other text, up to the next "<", is kept whole,
// with its leading blanks and CRs, and a NUL in it is a fault.
bool TXmlPullReader::readText()
{
    std::size_t p = pos_;
    while (p < size_ && isSpace(bytes_[p]))
        ++p;
    if (p == size_ || bytes_[p] == '<') {
        // Blanks alone are no text.
        pos_ = p;
        return true;
    }
    // The blanks before the text belong to it, a CR among them too.
    bool plain = true;
    for (p = pos_; p < size_ && bytes_[p] != '<'; ++p) {
        if (is(bytes_[p], TextSpecial)) {
            if (bytes_[p] == '\0')
                return failAt(p);
            plain = false;
        }
    }
    // keepText keeps only a level's first piece of text, so "<a>x<!--c-->y</a>" reads as "x".
    keepText({bytes_ + pos_, p - pos_}, false, plain);
    pos_ = p;
    return true;
}

void TXmlPullReader::passTopText()
{
    // Text at the top is not read; a NUL byte there ends the document. The XML library still
    // refused a document whose last byte is "<", wherever it had stopped reading.
    std::size_t p = pos_;
    while (p < size_ && bytes_[p] != '<' && bytes_[p] != '\0')
        ++p;
    if (p < size_ && bytes_[p] == '\0') {
        pos_ = size_;
        // size_ is at least one here, since p < size_ held.
        if (bytes_[size_ - 1] == '<')
            fail(TXmlPullFault::Malformed, size_ - 1);
        return;
    }
    pos_ = p;
}

// Only the first text read for a level is kept, and later pieces are dropped.
void TXmlPullReader::keepText(std::string_view raw, bool cdata, bool plain)
{
    Level& level = levels_.back();
    if (level.hasText)
        return;
    level.text = plain ? raw : decodeText(raw, cdata);
    level.hasText = true;
}

// Requires a name right after "<?", then passes everything up to "?>" without looking at it.
bool TXmlPullReader::passQuestion()
{
    std::size_t p = pos_ + 2;
    if (!isNameStart(at(p)))
        return failAt(p);
    while (isNameChar(at(p)))
        ++p;
    for (;; ++p) {
        if (atEnd(p) || bytes_[p] == '\0')
            return failAt(p);
        if (bytes_[p] == '?' && at(p + 1) == '>' && !atEnd(p + 1))
            break;
    }
    pos_ = p + 2;
    return true;
}

bool TXmlPullReader::passExclamation()
{
    std::size_t p = pos_ + 2;
    // Checks the expected word byte by byte, reporting the offset of the first byte that differs.
    const auto startsWith = [&](std::string_view word) {
        for (std::size_t i = 0; i < word.size(); ++i)
            if (at(p + i) != word[i] || atEnd(p + i))
                return failAt(p + i);
        return true;
    };
    if (at(p) == '-' && !atEnd(p)) {
        if (!startsWith("--"))
            return false;
        for (p += 2;; ++p) {
            if (atEnd(p) || bytes_[p] == '\0')
                return failAt(p);
            // A comment ends at the first "-->". A "--" inside it is passed over.
            if (bytes_[p] == '-' && at(p + 1) == '-' && at(p + 2) == '>' && !atEnd(p + 2))
                break;
        }
        pos_ = p + 3;
        return true;
    }
    if (at(p) == '[' && !atEnd(p)) {
        if (!startsWith("[CDATA["))
            return false;
        pos_ = p + 7;
        return readCdata();
    }
    // The inner min keeps the length from underflowing when p is beyond size_.
    if (std::string_view(bytes_ + p, std::min<std::size_t>(7, size_ - std::min(p, size_))) == "DOCTYPE") {
        // A document type is accepted only outside every element.
        if (!levels_.empty())
            return fail(TXmlPullFault::Malformed, p);
        return passDoctype();
    }
    return failAt(p);
}

bool TXmlPullReader::readCdata()
{
    std::size_t p = pos_;
    for (;; ++p) {
        if (atEnd(p) || bytes_[p] == '\0')
            return failAt(p);
        // CDATA content has no references, but a CR in it still has to be normalized, so only then
        // is it decoded.
        if (bytes_[p] == ']' && at(p + 1) == ']' && at(p + 2) == '>' && !atEnd(p + 2))
            break;
    }
    // A CDATA section at the top is no one's text.
    if (!levels_.empty())
        keepText({bytes_ + pos_, p - pos_}, true, std::string_view(bytes_ + pos_, p - pos_).find('\r') == std::string_view::npos);
    pos_ = p + 3;
    return true;
}

// A document type declaration: groups in angle brackets, quoted texts, comments and processing
// instructions, up to the ">" that closes the outermost group.
bool TXmlPullReader::passDoctype()
{
    // Each "<!" group, such as "<!ENTITY", deepens the count, and each ">" closes one. In
    // "<!DOCTYPE g [<!ENTITY e "x>">]>" the quoted "x>" is passed whole, and the last ">" ends the
    // declaration. Declared entities are never used: "&e;" stays as written.
    std::size_t depth = 0;
    pos_ += 2;
    while (!atEnd(pos_) && bytes_[pos_] != '\0') {
        const char c = bytes_[pos_];
        // "<!-" is left out here so that a comment is handled by passDoctypePrimitive. "<!["
        // starts a conditional section.
        if (c == '<' && at(pos_ + 1) == '!' && at(pos_ + 2) != '-') {
            if (at(pos_ + 2) == '[') {
                if (!passDoctypeIgnore())
                    return false;
            } else {
                pos_ += 2;
                ++depth;
            }
        } else if (c == '<' || c == '"' || c == '\'') {
            if (!passDoctypePrimitive())
                return false;
        } else if (c == '>') {
            ++pos_;
            if (depth == 0)
                return true;
            --depth;
        } else {
            ++pos_;
        }
    }
    return failAt(pos_);
}

// Passes a quoted string up to the same quote, "<?" up to "?>", or "<!--" up to "-->". Any other
// "<" here is malformed.
bool TXmlPullReader::passDoctypePrimitive()
{
    std::size_t p = pos_;
    const auto scanFor = [&](std::string_view end) {
        for (;; ++p) {
            if (atEnd(p) || bytes_[p] == '\0')
                return failAt(p);
            if (std::string_view(bytes_ + p, std::min(end.size(), size_ - p)) == end) {
                pos_ = p + end.size();
                return true;
            }
        }
    };
    const char c = bytes_[p];
    if (c == '"' || c == '\'') {
        ++p;
        return scanFor(std::string_view(&bytes_[pos_], 1));
    }
    if (at(p + 1) == '?') {
        p += 2;
        return scanFor("?>");
    }
    if (at(p + 1) == '!' && at(p + 2) == '-' && at(p + 3) == '-') {
        p += 4;
        return scanFor("-->");
    }
    return failAt(p);
}

// Passes a conditional section with its nested "<![" ... "]]>" sections, counted by depth, without
// looking inside them.
bool TXmlPullReader::passDoctypeIgnore()
{
    std::size_t depth = 0;
    std::size_t p = pos_ + 3;
    while (!atEnd(p) && bytes_[p] != '\0') {
        if (bytes_[p] == '<' && at(p + 1) == '!' && at(p + 2) == '[') {
            p += 3;
            ++depth;
        } else if (bytes_[p] == ']' && at(p + 1) == ']' && at(p + 2) == '>') {
            p += 3;
            if (depth == 0) {
                pos_ = p;
                return true;
            }
            --depth;
        } else {
            ++p;
        }
    }
    return failAt(p);
}

// CR and CR LF each become LF, and references are replaced unless the text is CDATA. "a\r\nb &amp;
// c" becomes "a\nb & c", and the result is cut at its first NUL and kept in room_.
std::string_view TXmlPullReader::decodeText(std::string_view raw, bool cdata)
{
    TXmlUnreadableReferences passed;
    // References in text being passed over are tallied in a local that is then dropped.
    TXmlUnreadableReferences& unreadable = levels_.size() <= notedDepth_ ? unreadableReferences_ : passed;
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '\r') {
            out += '\n';
            i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
        } else if (c == '&' && !cdata) {
            const std::size_t after = replaceReference(raw, i, out, unreadable);
            if (after == 0) {
                out += '&';
                ++i;
            } else {
                i = after;
            }
        } else {
            out += c;
            ++i;
        }
    }
    const std::string_view decoded = cutAtNul(out);
    return {room_.store(decoded), decoded.size()};
}

// A value with no special byte is returned as a view into the document, with no copy made.
std::string_view TXmlPullReader::decodeAttribute(std::string_view raw)
{
    bool plain = true;
    for (const char c : raw)
        plain = plain && !is(c, ValueSpecial);
    if (plain)
        return raw;
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        // CR LF, CR, LF and tab each become one space, so "a\r\nb" reads as "a b".
        if (c == '\r') {
            out += ' ';
            i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
        } else if (c == '\n' || c == '\t') {
            out += ' ';
            ++i;
        } else if (c == '&') {
            const std::size_t after = replaceReference(raw, i, out, unreadableReferences_);
            if (after == 0) {
                out += '&';
                ++i;
            } else {
                i = after;
            }
        } else {
            out += c;
            ++i;
        }
    }
    const std::string_view decoded = cutAtNul(out);
    return {room_.store(decoded), decoded.size()};
}

}  // namespace orvane::genealogy
