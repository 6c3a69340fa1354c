#include "genealogy/reader_registry.h"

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

void RegisterGenReader(std::string name, std::string description, std::string defaultExt, std::string fileMask,
                       TGenReaderClass readerClass)
{
    GenReaderList().Add({std::move(name), std::move(description), std::move(defaultExt), std::move(fileMask),
                         std::move(readerClass)});
}

}  // namespace orvane::genealogy
