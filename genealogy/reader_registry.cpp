/*
 * Keeps the one process-wide list of importers and finds the importer for a file name.
 * RegisterGenReader appends entries, and GetItem sorts them by name lazily on the first access
 * after any Add. FindGenReaderForFile therefore returns the first match in name order. It splits
 * each mask list at ";" and matches each mask case-insensitively with fnmatch.
 */
#include "genealogy/reader_registry.h"

#include <fnmatch.h>

#include <algorithm>
#include <stdexcept>

namespace orvane::genealogy {

std::string TGenReaderInfo::GetFilter() const { return Description + " (" + FileMask + ")|" + FileMask; }

void TGenReaderList::Add(TGenReaderInfo info)
{
    items_.push_back(std::move(info));
    sorted_ = false;
}

const TGenReaderInfo& TGenReaderList::GetItem(std::size_t index)
{
    // Sorting here rather than in Add costs one sort for any number of registrations. The stable
    // sort keeps registration order among equal names.
    if (!sorted_) {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const TGenReaderInfo& a, const TGenReaderInfo& b) { return a.Name < b.Name; });
        sorted_ = true;
    }
    if (index >= items_.size())
        throw std::out_of_range("TGenReaderList: index " + std::to_string(index) + " out of range");
    return items_[index];
}

TGenReaderList& GenReaderList()
{
    // Made on first use, so that importers registering from their own start-up code never find
    // it missing, whatever order the start-up code runs in.
    static TGenReaderList registry;
    return registry;
}

namespace {

bool matchesFileMask(std::string_view fileName, std::string_view masks)
{
    const std::string name(fileName);
    while (!masks.empty()) {
        const auto end = masks.find(';');
        const std::string mask(masks.substr(0, end));
        // An empty mask, as from ";;" or a trailing ";", is skipped rather than passed to fnmatch.
        if (!mask.empty() && fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
        // For "*.vqtc;*.vqt", the first pass tries "*.vqtc" and the second tries "*.vqt". After
        // that no ";" remains, the view becomes empty and the loop ends.
        masks = end == std::string_view::npos ? std::string_view{} : masks.substr(end + 1);
    }
    return false;
}

}  // namespace

const TGenReaderInfo* FindGenReaderForFile(std::string_view fileName)
{
    TGenReaderList& readers = GenReaderList();
    for (std::size_t i = 0; i < readers.GetCount(); ++i)
        if (matchesFileMask(fileName, readers.GetItem(i).FileMask))
            return &readers.GetItem(i);
    return nullptr;
}

void RegisterGenReader(std::string name, std::string description, std::string defaultExt, std::string fileMask,
                       TGenReaderClass readerClass)
{
    GenReaderList().Add({std::move(name), std::move(description), std::move(defaultExt), std::move(fileMask),
                         std::move(readerClass)});
}

}  // namespace orvane::genealogy
