#include "genealogy/gen_database.h"

#include "genealogy/gen_reader.h"
#include "genealogy/memory/huge_page_block.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>

namespace orvane::genealogy {

namespace detail {

void* AllocateItemBlock(std::size_t bytes)
{
    if (bytes > kSmallItemBlock)
        return AllocateHugePageChunk();
    void* block = std::malloc(bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void FreeItemBlock(void* block, std::size_t bytes) noexcept
{
    if (bytes > kSmallItemBlock)
        FreeHugePageChunk(block);
    else
        std::free(block);
}

}  // namespace detail

namespace {

template <typename Item>
void packEach(const TGenList<Item>& list, auto packItem)
{
    for (Item* item : list)
        packItem(*item);
}

}  // namespace

TGenDatabase::TGenDatabase() : ReaderClass(GenReaderClass<TGenReader>()), WriterClass(GenWriterClass<TGenWriter>())
{
}

TGenDatabase::~TGenDatabase() = default;

void TGenDatabase::Clear()
{
    FileName.clear();
    ReaderClass = GenReaderClass<TGenReader>();
    WriterClass = GenWriterClass<TGenWriter>();
    lastError_.clear();
    importWarnings_.clear();
    // Links never own, so the order of freeing does not matter.
    Individuals.FreeItems();
    Families.FreeItems();
    EventTypes.FreeItems();
    Events.FreeItems();
    Surnames.FreeItems();
    GivenNames.FreeItems();
    Places.FreeItems();
    PlaceNames.FreeItems();
    deferredLinksFrom_.reset();
}

void TGenDatabase::RenumberIDs()
{
    Individuals.Renumber();
    Families.Renumber();
    EventTypes.Renumber();
    Places.Renumber();
}

void TGenDatabase::ClearTags()
{
    Individuals.ClearTags();
    Families.ClearTags();
    EventTypes.ClearTags();
    Places.ClearTags();
}

void TGenDatabase::DeferEventLinks()
{
    // A restarted reading may have freed the events since; it starts from what is left.
    if (!deferredLinksFrom_ || *deferredLinksFrom_ > Events.GetCount())
        deferredLinksFrom_ = Events.GetCount();
}

void TGenDatabase::linkEvent(TGenEvent& event)
{
    if (event.EventType)
        event.EventType->Events.Add(&event);
    if (!event.Place)
        return;
    try {
        event.Place->Events.Add(&event);
    } catch (...) {
        if (event.EventType)
            event.EventType->Events.Delete(event.EventType->Events.GetCount() - 1);
        throw;
    }
}

void TGenDatabase::LinkDeferredEvents()
{
    if (!deferredLinksFrom_)
        return;
    // Event by event, each either in both its lists or in neither, and the index kept on the
    // first one left: should a list fail to grow, what is linked stays linked and what is not
    // stays deferred, and no later CleanUp frees a type or place that an event still names.
    std::size_t at = std::min(*deferredLinksFrom_, Events.GetCount());
    try {
        for (; at < Events.GetCount(); ++at)
            linkEvent(*Events.GetItem(at));
    } catch (...) {
        deferredLinksFrom_ = at;
        throw;
    }
    deferredLinksFrom_.reset();
}

void TGenDatabase::CleanUp()
{
    LinkDeferredEvents();
    EventTypes.FreeItemsWhere([](const TGenEventType& type) { return type.Events.IsEmpty(); });
    packEach(EventTypes, [](TGenEventType& type) { type.Events.Pack(); });

    Surnames.FreeItemsWhere([](const TGenSurname& name) { return name.Individuals.IsEmpty(); });
    packEach(Surnames, [](TGenSurname& name) { name.Individuals.Pack(); });
    GivenNames.FreeItemsWhere([](const TGenGivenName& name) { return name.Individuals.IsEmpty(); });
    packEach(GivenNames, [](TGenGivenName& name) { name.Individuals.Pack(); });

    // A place goes before the name parts, so that a part whose only place went goes too.
    Places.FreeItemsWhere([](TGenPlace& place) {
        if (!place.Events.IsEmpty())
            return false;
        for (TGenPlaceName* part : place.Names) {
            const auto index = part->Places.IndexOf(&place);
            if (index >= 0)
                part->Places.Delete(static_cast<std::size_t>(index));
        }
        return true;
    });
    packEach(Places, [](TGenPlace& place) { place.Events.Pack(); });
    PlaceNames.FreeItemsWhere([](const TGenPlaceName& part) { return part.Places.IsEmpty(); });
    packEach(PlaceNames, [](TGenPlaceName& part) { part.Places.Pack(); });

    packEach(Families, [](TGenFamily& family) {
        family.Children.Pack();
        family.Events.Pack();
    });
    packEach(Individuals, [](TGenIndiv& indiv) {
        indiv.SpouseFamilies.Pack();
        indiv.ParentFamilies.Pack();
        indiv.Events.Pack();
    });

    Individuals.Pack();
    Families.Pack();
    EventTypes.Pack();
    Events.Pack();
    Surnames.Pack();
    GivenNames.Pack();
    Places.Pack();
    PlaceNames.Pack();
}

bool TGenDatabase::Open(const std::string& fileName, TGenReaderClass readerClass)
{
    FileName = fileName;
    ReaderClass = std::move(readerClass);
    lastError_.clear();
    importWarnings_.clear();
    bool ok = false;
    std::string message;
    std::unique_ptr<TGenReader> reader;
    try {
        reader = ReaderClass(*this);
        DoStatus("Opening " + fileName);
        ok = reader->Read(fileName);
        message = reader->ErrorMessage();
    } catch (const std::exception& error) {
        message = error.what();
    }
    // What the reader warned of before a failure is told too: it may say why.
    if (reader)
        importWarnings_ = reader->Warnings();
    reader.reset();
    // What a failed reader added stays, and is pruned like any import.
    DoStatus("Cleaning Up");
    CleanUp();
    DoStatus("Done");
    if (!ok)
        fail(message.empty() ? "Unable to read " + fileName : message);
    return ok;
}

bool TGenDatabase::Save(const std::string& fileName, TGenWriterClass writerClass)
{
    FileName = fileName;
    WriterClass = std::move(writerClass);
    lastError_.clear();
    bool ok = false;
    std::string message;
    try {
        const std::unique_ptr<TGenWriter> writer = WriterClass(*this);
        DoStatus("Cleaning Up");
        CleanUp();
        DoStatus("Saving " + fileName);
        ok = writer->Write(fileName);
        message = writer->ErrorMessage();
        DoStatus("Done");
    } catch (const std::exception& error) {
        message = error.what();
    }
    if (!ok)
        fail(message.empty() ? "Unable to write " + fileName : message);
    return ok;
}

void TGenDatabase::DoStatus(const std::string& text) const
{
    if (OnStatus)
        OnStatus(*this, text);
}

void TGenDatabase::DoProgressMax(int max) const
{
    if (OnProgressMax)
        OnProgressMax(*this, max);
}

void TGenDatabase::DoProgressChange(int position) const
{
    if (OnProgressChange)
        OnProgressChange(*this, position);
}

void TGenDatabase::fail(std::string message)
{
    lastError_ = std::move(message);
    if (OnError)
        OnError(*this, lastError_);
}

}  // namespace orvane::genealogy
