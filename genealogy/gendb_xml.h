#pragma once

// GenDB.xml, the genealogy database's form inside an atlas file: event types, places,
// individuals with their events, families with theirs. Ids are attributes, everything else is
// element text, and values equal to their defaults are left out.

#include "genealogy/gen_reader.h"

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
};

class TGenXMLReader : public TGenReader {
public:
    using TGenReader::TGenReader;

    bool Read(const std::string& fileName) override;

    // Reads a document held in memory. The encoding comes from a byte-order mark or the XML
    // declaration (UTF-8, UTF-16 or windows-1252), UTF-8 without either. Malformed XML adds
    // nothing. A value that cannot be read (a number that is none, a coordinate beyond the
    // globe, a Boolean that is neither) is read as its default, and one warning (Warnings())
    // counts such values and names the first.
    bool ReadBytes(std::string_view bytes);
    // The same for bytes the reader may take over: the document is parsed where they stand, so
    // that a large genealogy is never held twice. They are gone when it returns.
    bool ReadOwnedBytes(std::string bytes);
};

}  // namespace orvane::genealogy
