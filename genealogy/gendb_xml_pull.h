#pragma once

// A pull reader over the UTF-8 bytes of an XML document, for GenDB.xml: it hands out elements one
// at a time, in document order, and keeps nothing of what it has passed but the names of the
// elements still open. A genealogy is built from it as the bytes are read, without a document
// tree of its own beside the genealogy.
//
// It reads the documents the program has always read, as the XML library it read them with
// before reads them, and refuses the same ones:
//   - markup: elements, attributes in single or double quotes (a "<" is allowed in a value), end
//     tags naming the open element, comments, CDATA sections, processing instructions and XML
//     declarations (anywhere, and passed over), a document type declaration before or after the
//     elements at the top (passed over); names of letters, digits, "_", ":", "-", "." and any
//     byte from 128 on;
//   - at the top, any number of elements and text between them, which is passed over unread;
//     at least one element;
//   - text: the references &lt; &gt; &amp; &apos; &quot; &#N; &#xN; are replaced (a reference
//     that is none of these stays as it is written; one whose number names no character, a
//     surrogate or a number past U+10FFFF, is read as U+FFFD and noted), a line break of CR LF or
//     a lone CR becomes LF; text of blanks alone (space, tab, CR, LF) is no text;
//   - an element's text is the first piece of character data among its own children (text or a
//     CDATA section, however comments and child elements cut it up), cut at a NUL character a
//     reference made;
//   - an attribute's value has its references replaced and each tab, LF, CR or CR LF made one
//     blank.
// A NUL byte ends the document where it stands at the top; inside an element it is an error of its
// own kind, so that the message can say what the byte is.
//
// Texts handed out are views of the document's bytes, or of the reader's own room when a
// reference or a CR had to be replaced; they stay valid until ReleaseTexts or the reader goes.

#include "genealogy/memory/gedcom_arena.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

// The character references a reading met whose number names no character (a surrogate, or a
// number past U+10FFFF, however many digits it has): each was read as U+FFFD.
struct TXmlUnreadableReferences {
    std::size_t Count = 0;
    // The first, as written (its first 40 characters).
    std::string First;

    void Note(std::string_view reference);
    void Add(const TXmlUnreadableReferences& other);
};

// Character data (or an attribute's value) with its references replaced as TXmlPullReader
// replaces them, cut at a NUL character a reference made; notes those that name no character.
std::string DecodeXmlReferences(std::string_view raw, TXmlUnreadableReferences& unreadable);

// Why a pull stopped before the end of the document.
enum class TXmlPullFault : std::uint8_t {
    None,
    Malformed,  // the bytes are not a document the reader reads
    NulByte,    // a NUL byte inside an element or its markup
};

class TXmlPullReader {
public:
    // Reads `document` from its start. Its bytes must outlive the reader and the texts it gives.
    explicit TXmlPullReader(std::string_view document);
    // Reads the one element whose "<" stands at `elementStart` (a start tag of `document`), as if
    // it were all there is at the top: for coming back to an element passed over earlier.
    TXmlPullReader(std::string_view document, std::size_t elementStart);

    TXmlPullReader(const TXmlPullReader&) = delete;
    TXmlPullReader& operator=(const TXmlPullReader&) = delete;

    // Finds the next element of the level the reader stands at: an element at the top, or a child
    // of the element last entered. True with the element's start tag read (Name, Attribute).
    // False when the level ends: at the end tag of the element entered, which is read and leaves
    // the reader at the level of that element's parent (LeftText gives the element's text), at
    // the end of the document, or at a fault (Fault).
    bool NextElement();

    // The name of the element found last.
    std::string_view Name() const { return name_; }
    // Where the "<" of the element found last stands in the document.
    std::size_t ElementStart() const { return elementStart_; }
    // The value of the first attribute of this name of the element found last; false without one.
    bool Attribute(std::string_view name, std::string_view& value);

    // Steps into the element found last: NextElement then finds its children.
    void Enter();
    // Passes over the element found last with all it holds.
    void Skip();
    // Passes over the element found last and gives its text.
    std::string_view ReadText();
    // The text of the element whose end NextElement reached last.
    std::string_view LeftText() const { return leftText_; }

    // Forgets the texts made in the reader's own room; views of them are then invalid.
    void ReleaseTexts() { room_.rewind(); }

    // The references read so far that name no character: in the texts of the elements the
    // reader stood in and the attributes asked for, not in what it passed over.
    const TXmlUnreadableReferences& UnreadableReferences() const { return unreadableReferences_; }

    TXmlPullFault Fault() const { return fault_; }
    // Where the fault was found.
    std::size_t FaultOffset() const { return faultOffset_; }
    // Whether at least one element was found at the top, as a document must have.
    bool FoundElement() const { return foundTopElement_; }

private:
    struct Level {
        std::string_view name;
        std::string_view text;
        bool hasText = false;
        bool empty = false;  // written "<a/>"
    };
    struct RawAttribute {
        std::string_view name;
        std::string_view value;  // as written, between the quotes
    };

    bool fail(TXmlPullFault fault, std::size_t at);
    // Faults at `at`, a NUL byte's kind when the byte there is one.
    bool failAt(std::size_t at);
    char at(std::size_t offset) const { return offset < size_ ? bytes_[offset] : '\0'; }
    bool atEnd(std::size_t offset) const { return offset >= size_; }

    // Passes over the element found last; with `keepOwnText`, its own text is read (ReadText).
    void pass(bool keepOwnText);
    bool readStartTag();
    bool readEndTag();
    bool readText();
    void passTopText();
    bool passExclamation();
    bool passQuestion();
    bool passDoctype();
    bool passDoctypePrimitive();
    bool passDoctypeIgnore();
    bool readCdata();
    // `plain`: the text holds nothing to replace.
    void keepText(std::string_view raw, bool cdata, bool plain);
    void finishLevel();

    std::string_view decodeText(std::string_view raw, bool cdata);
    std::string_view decodeAttribute(std::string_view raw);

    const char* bytes_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t elementStart_ = 0;
    std::string_view name_;
    std::string_view leftText_;
    std::vector<RawAttribute> attributes_;
    std::vector<Level> levels_;  // the elements open, the outermost first
    bool pendingEmpty_ = false;  // the element found last was written "<a/>"
    bool pendingOpen_ = false;   // an element was found and neither entered nor passed
    bool singleElement_ = false;
    bool singleElementDone_ = false;
    bool foundTopElement_ = false;
    TXmlPullFault fault_ = TXmlPullFault::None;
    std::size_t faultOffset_ = 0;
    TXmlUnreadableReferences unreadableReferences_;
    // Texts of levels deeper than this are passed over: their references are not noted.
    std::size_t notedDepth_ = SIZE_MAX;
    TGedcomArena room_{TGedcomArena::Pages::Small};
};

// Appends a character code in UTF-8 as the XML library wrote one: four bytes from 0x10000 on,
// whatever the code (a code past Unicode's end keeps its low bits in the lead byte's place), so
// that both readers of GenDB.xml give the texts it always gave.
void AppendXmlCharacterCode(std::string& out, std::uint32_t code);

}  // namespace orvane::genealogy
