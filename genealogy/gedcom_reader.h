#pragma once

// The importer of GEDCOM files ("GEDCOM File" among the registered readers). It takes names,
// sex, events with their dates, places, temples and descriptions, and the family links; sources,
// notes, multimedia, addresses, place coordinates and everything else are left out, since places
// get their coordinates from geocoding.

#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "genealogy/gen_reader.h"

namespace orvane::genealogy {

// Records by their cross-reference identifier (case-sensitive). A hash map, since files hold
// hundreds of thousands of records; when a file repeats an identifier, the record added last is
// the one found, so pointers lead to the later record.
template <typename Item>
class TGedcomIndex {
public:
    void Add(std::string_view key, Item* item) { items_.insert_or_assign(std::string(key), item); }

    Item* Find(std::string_view key) const
    {
        const auto found = items_.find(key);
        return found == items_.end() ? nullptr : found->second;
    }

    void Reserve(std::size_t count) { items_.reserve(count); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Item*, Hash, std::equal_to<>> items_;
};

class TGedcomReader final : public TGenReader {
public:
    using TGenReader::TGenReader;

    bool Read(const std::string& fileName) override;
    // Reads GEDCOM text from a seekable stream as Read reads a file.
    bool ReadStream(std::istream& input);
};

// Registers the reader as "GEDCOM File" (once, however often it is called). The reader's own
// start-up code calls it; a program that links the genealogy library statically calls it too,
// since the linker leaves out object files that nothing refers to.
void RegisterGedcomReader();

}  // namespace orvane::genealogy
