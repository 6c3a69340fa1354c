#pragma once

// The registry of genealogy importers, which the import wizard lists by name and builds its
// file filter from. Each importer registers itself once at start-up.

#include "genealogy/gen_database.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::genealogy {

struct TGenReaderInfo {
    std::string Name;         // shown in the wizard's list, and its sort key
    std::string Description;  // used in the file filter
    std::string DefaultExt;   // without the dot
    std::string FileMask;     // one or more masks joined by ";"
    TGenReaderClass ReaderClass;

    // "GEDCOM Files (*.ged)|*.ged"
    std::string GetFilter() const;
};

class TGenReaderList {
public:
    void Add(TGenReaderInfo info);
    std::size_t GetCount() const { return items_.size(); }
    // Entries come sorted by name (byte order), whatever order they were registered in.
    const TGenReaderInfo& GetItem(std::size_t index);

private:
    std::vector<TGenReaderInfo> items_;
    bool sorted_ = true;
};

// The one registry of the process.
TGenReaderList& GenReaderList();

// The first registered reader (in name order) one of whose masks ("*.vqtc;*.vqt") matches the
// file name, ignoring case; null when none does.
const TGenReaderInfo* FindGenReaderForFile(std::string_view fileName);

void RegisterGenReader(std::string name, std::string description, std::string defaultExt, std::string fileMask,
                       TGenReaderClass readerClass);

// Registers `Reader` the first time it is called and does nothing afterwards, for a reader's
// own Register...Reader(), which both its start-up code and RegisterGenealogyReaders() call.
template <typename Reader>
void RegisterGenReaderOnce(std::string name, std::string description, std::string defaultExt, std::string fileMask)
{
    static const bool registered = (RegisterGenReader(std::move(name), std::move(description), std::move(defaultExt),
                                                      std::move(fileMask), GenReaderClass<Reader>()),
                                    true);
    (void)registered;
}

}  // namespace orvane::genealogy
