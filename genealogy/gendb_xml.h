#pragma once

// GenDB.xml, the genealogy database's form inside an atlas file: event types, places,
// individuals with their events, families with theirs. Ids are attributes, everything else is
// element text, and values equal to their defaults are left out.

#include "genealogy/gen_reader.h"

#include <functional>
#include <string>
#include <string_view>

namespace orvane::genealogy {

class TGenXMLWriter : public TGenWriter {
public:
    using TGenWriter::TGenWriter;

    // Writes through a temporary file beside the target, so that a failed write never leaves
    // a half-written file in its place.
    bool Write(const std::string& fileName) override;

    // The document as it would be written: UTF-8, indented, with an XML declaration.
    std::string WriteToString() const;
    // The same bytes handed to `sink` in order, in pieces of about a megabyte as they are
    // written, so that a large genealogy's document is never whole in memory.
    using TPieceSink = std::function<void(std::string_view piece)>;
    void WriteTo(const TPieceSink& sink) const;
};

class TGenXMLReader : public TGenReader {
public:
    using TGenReader::TGenReader;

    bool Read(const std::string& fileName) override;

    // Reads a document held in memory, in one pass that builds the genealogy as it goes
    // (gendb_xml_pull.h says which documents read). The encoding comes from a byte-order mark or
    // the XML declaration (UTF-8, UTF-16, UTF-32 or windows-1252), UTF-8 without either.
    // Malformed XML adds nothing, and fails with the XML library's words for the fault and its
    // offset in the document ("GenDB.xml: Start-end tags mismatch at offset 43"); a NUL byte is
    // named as such. A value that cannot be read (a number that is none, a Boolean that is
    // neither) is read as its default, a place either of whose coordinates cannot be read (no
    // number, or beyond the globe) has none, and one warning (Warnings()) counts such values and
    // names the first.
    bool ReadBytes(std::string_view bytes);
    // The same for bytes the reader may take over, so that a document in another encoding is
    // converted in their place rather than beside them. They are gone when it returns.
    bool ReadOwnedBytes(std::string bytes);

private:
    // `fromUnicode`: the document was converted from UTF-16 or UTF-32.
    bool readDocument(std::string_view document, bool fromUnicode);
};

}  // namespace orvane::genealogy
