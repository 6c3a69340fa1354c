#include "engine/core/objects/memory_object_source.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/exception.h"
#include "engine/core/base/regular_file.h"
#include "engine/core/base/stream.h"
#include "engine/core/context/globe_context.h"

namespace orvane::engine {

TGMemoryObjectSource::TGMemoryObjectSource(TGGlobeContext* globe) : TGObjectSource(globe) { SetID(NewGuid()); }

TGMemoryObjectSource::~TGMemoryObjectSource()
{
    // The objects outlive the source when someone else holds them: they must not point back.
    for (TGMapObjectRef& object : objects_)
        if (object && object->GetObjectSource() == this)
            object->SetObjectSource(nullptr);
}

std::uint32_t TGMemoryObjectSource::GetObjectCount() const
{
    return static_cast<std::uint32_t>(objects_.size() - static_cast<std::size_t>(freeSlots_));
}

namespace {

// The id of the first object at or after the entry; 0 when there is none.
TGObjectID firstFrom(const std::vector<TGMapObjectRef>& objects, std::size_t entry)
{
    for (; entry < objects.size(); ++entry)
        if (objects[entry])
            return static_cast<TGObjectID>(entry + 1);
    return 0;
}

}  // namespace

TGObjectID TGMemoryObjectSource::FirstID() { return firstFrom(objects_, 0); }

TGObjectID TGMemoryObjectSource::NextID(TGObjectID id)
{
    if (id == 0 || id >= objects_.size())
        return 0;
    return firstFrom(objects_, id);  // entry id follows entry id - 1
}

TGMapObjectRef TGMemoryObjectSource::ObjectByID(TGObjectID id)
{
    if (id < 1 || id > objects_.size())
        return nullptr;
    TGMapObjectRef object = objects_[id - 1];
    if (object) {
        object->SetObjectSource(this);
        object->SetObjectID(id);
    }
    return object;
}

std::unique_ptr<TGListIterator> TGMemoryObjectSource::SearchMER(const TGMER&)
{
    auto ids = std::make_unique<TGListIterator>(*this);
    for (std::size_t entry = 0; entry < objects_.size(); ++entry)
        if (objects_[entry])
            ids->AddID(static_cast<TGObjectID>(entry + 1));
    return ids;
}

void TGMemoryObjectSource::ForEachInMER(const TGMER& mer, const ObjectCallback& callback)
{
    const std::unique_ptr<TGListIterator> found = SearchMER(mer);
    bool stop = false;
    for (const TGObjectID id : found->IDs()) {
        callback(id, stop);
        if (stop)
            break;
    }
}

void TGMemoryObjectSource::VisitInMER(const TGMER& mer, const ObjectVisitor& visit)
{
    // The ids listed at the start decide what is visited. With a gap, an object added into it
    // during the walk would not be listed: such a source lists them.
    if (freeSlots_ > 0) {
        TGObjectSource::VisitInMER(mer, visit);
        return;
    }
    // Without gaps every entry is listed. Objects added during the walk go to the end, or into a
    // gap an object removed during the walk left, whose id was listed and is visited either way.
    const PassHold hold(*this);
    const std::size_t listed = objects_.size();
    bool stop = false;
    for (std::size_t entry = 0; entry < listed && entry < objects_.size() && !stop; ++entry) {
        IGMapPoint* object = objects_[entry].get();
        if (!object)
            continue;
        // As ObjectByID hands it out.
        object->SetObjectSource(this);
        object->SetObjectID(static_cast<TGObjectID>(entry + 1));
        visit(*object, stop);
    }
}

void TGMemoryObjectSource::Add(const TGMapObjectRef& object)
{
    if (!object)
        return;
    TGObjectSource::Add(object);
    if (freeSlots_ > 0) {
        const auto gap = std::find(objects_.begin(), objects_.end(), TGMapObjectRef());
        *gap = object;
        object->SetObjectID(static_cast<TGObjectID>(gap - objects_.begin() + 1));
        --freeSlots_;
    } else {
        objects_.push_back(object);
        object->SetObjectID(static_cast<TGObjectID>(objects_.size()));
    }
}

void TGMemoryObjectSource::Remove(IGMapPoint& object)
{
    const auto found = std::find_if(objects_.begin(), objects_.end(),
                                    [&object](const TGMapObjectRef& held) { return held.get() == &object; });
    if (found == objects_.end())
        return;
    SetObjectSelected(static_cast<TGObjectID>(found - objects_.begin() + 1), false);
    LetGo(std::exchange(*found, nullptr));
    ++freeSlots_;
}

void TGMemoryObjectSource::Clear()
{
    TGObjectSource::Clear();
    std::vector<TGMapObjectRef> dropped;
    dropped.swap(objects_);
    freeSlots_ = 0;
    for (TGMapObjectRef& object : dropped)
        LetGo(std::move(object));
}

bool TGMemoryObjectSource::LoadImage(TGBitmap& bitmap, std::string& fileName)
{
    TGGlobeContext* context = Context();
    return context && context->LoadImage(bitmap, fileName);
}

void TGMemoryObjectSource::ReadFile(const std::string& fileName, TGStream& stream)
{
    TGRegularFile file(fileName);
    if (!file.IsOpen())
        return;
    WriteCountedFile(file, "TGMemoryObjectSource.ReadFile", stream);
}

void TGMemoryObjectSource::SetDataReader(std::unique_ptr<TGDataReader> reader)
{
    dataReader_ = std::move(reader);
    if (!dataReader_)
        return;
    Clear();
    SetName(dataReader_->Name());
    for (TGMapObjectRef object = dataReader_->First(); object; object = dataReader_->Next())
        Add(object);
    TakeReaderSettings(*dataReader_);
}

void TGMemoryObjectSource::LoadEnvironment(const TGXML_Element* element)
{
    TGObjectSource::LoadEnvironment(element);
    if (!element)
        return;
    if (const TGXML_Element* readerElement = element->FindElement("DataReader")) {
        std::unique_ptr<TGDataReader> reader = CreateFromXML<TGDataReader>(Globe(), readerElement);
        if (reader)
            SetDataReader(std::move(reader));
    }
}

void TGMemoryObjectSource::SaveEnvironment(TGXML_Element& element) const
{
    TGObjectSource::SaveEnvironment(element);
    if (dataReader_)
        dataReader_->SaveEnvironment(element.AddElement("DataReader"));
}

}  // namespace orvane::engine
