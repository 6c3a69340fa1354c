/*
 * Implements the behavior every object source shares on top of the id-based storage its
 * descendants supply: walks, iterators, rectangle visits and the united rectangle all go through
 * FirstID, NextID and ObjectByID. Content is saved as engine XML, with a Presenters element and an
 * Objects element whose children are recreated by their Class attribute. Add links an object to
 * this source after copying in the presenter its previous layer used. PassHold and LetGo share the
 * pass counter, so objects released during a draw stay alive until the last hold ends.
 */
#include "engine/core/objects/object_source.h"

#include "engine/core/base/exception.h"
#include "engine/core/base/log.h"
#include "engine/core/objects/data_reader.h"
#include "engine/core/objects/object_classes.h"

namespace orvane::engine {

TGObjectSource::TGObjectSource(TGGlobeContext* globe)
    : TGComponent(globe), presenters_(CreatePresenterStore(globe))
{
    // LoadObjectsXML creates objects by class name, so the classes must be registered before any
    // source loads.
    RegisterObjectClasses();
}

TGObjectSource::~TGObjectSource() = default;

void TGObjectSource::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    // Settings read before a damaged one stay applied; the rest keep their values.
    try {
        SetName(element->GetAttribute("Name", GetName()));
        // A missing ID defaults to the current one; a value that does not parse as a GUID stops
        // here, leaving ColumnNames and User as they were.
        const std::optional<TGGuid> id = StringToGuid(element->GetAttribute("ID", GuidToString(id_)));
        if (!id)
            return;
        SetID(*id);
        SetColumnNames(element->GetAttribute("ColumnNames", ColumnNames()));
        if (const TGXML_Element* user = element->FindElement("User"))
            userXML_ = *user;
    } catch (...) {
        // Meta data that cannot be read leaves the source as it was.
        LogCaughtError("Object source " + GetName() + ": meta data not read");
    }
}

void TGObjectSource::SaveEnvironment(TGXML_Element& element) const
{
    TGComponent::SaveEnvironment(element);
    element.SetAttribute("ID", GuidToString(id_));
    element.SetAttribute("Name", GetName());
    element.SetAttribute("ColumnNames", ColumnNames());
    element.AddElement("User") = userXML_;
}

std::unique_ptr<TGObjectSource> TGObjectSource::Clone()
{
    // The copy is made through the registry under this object's own class name, so a descendant
    // clones as its own class.
    const TGEngineClass* engineClass = FindEngineClassOf<TGObjectSource>(ClassName());
    std::unique_ptr<TGObjectSource> copy = engineClass ? engineClass->Create<TGObjectSource>(Globe()) : nullptr;
    if (!copy)
        throw EGException("TGObjectSource.Clone: Class " + std::string(ClassName()) + " is not registered");
    copy->CopyFrom(*this);
    return copy;
}

void TGObjectSource::CopyFrom(TGObjectSource& source)
{
    // Without this guard Clear would wipe the data about to be copied.
    if (&source == this)
        return;
    Clear();
    metaData_ = source.metaData_;
    presenters_->Assign(*source.presenters_);
    userXML_ = source.userXML_;
    const std::unique_ptr<TGIterator> objects = source.CreateIterator();
    // Each object is cloned, so the copy and the original never share objects.
    for (TGMapObjectRef object = objects->First(); object; object = objects->Next())
        Add(object->Clone());
}

void TGObjectSource::SaveMetaData() { metaData_.SetValue("PresenterXML", presenters_->SaveToXMLString()); }

void TGObjectSource::LoadObjectsXML(const TGXML_Element* element)
{
    // Clear first so loading replaces rather than merges; a null element leaves the source empty
    // and returns before SaveMetaData.
    Clear();
    if (!element)
        return;
    try {
        presenters_->LoadEnvironment(element->FindElement("Presenters"));
        if (const TGXML_Element* objects = element->FindElement("Objects")) {
            for (int index = 0; index < objects->ChildCount(); ++index) {
                const TGXML_Element& child = *objects->GetChild(index);
                // Children whose Class is not registered as an IGMapPoint class are skipped
                // without logging.
                const TGEngineClass* engineClass = FindEngineClassOf<IGMapPoint>(child.GetAttribute("Class"));
                if (!engineClass)
                    continue;
                TGMapObjectRef object;
                try {
                    object = engineClass->CreateShared<IGMapPoint>();
                    if (!object)
                        continue;
                    object->LoadEnvironment(&child);
                    object->InvalidateMER();
                } catch (...) {
                    LogCaughtError("Object source " + GetName() + ": an object is left out");
                    continue;  // an object that cannot be read is left out
                }
                // Add is outside the inner try: if it throws, the outer catch ends the whole loop
                // instead of skipping one object.
                Add(object);
            }
        }
    } catch (...) {
        // The objects read so far stay.
        LogCaughtError("Object source " + GetName() + ": objects not read");
    }
    // Runs after a failure too, so PresenterXML records whatever presenters did load.
    SaveMetaData();
}

void TGObjectSource::SaveObjectsXML(TGXML_Element& element)
{
    presenters_->SaveEnvironment(element.AddElement("Presenters"));
    TGXML_Element& objects = element.AddElement("Objects");
    const std::unique_ptr<TGIterator> walk = CreateIterator();
    for (TGMapObjectRef object = walk->First(); object; object = walk->Next())
        object->SaveEnvironment(objects.AddElement("Obj"));
}

TGMapObjectRef TGObjectSource::First() { return ObjectByID(FirstID()); }

TGMapObjectRef TGObjectSource::Next(const IGMapPoint* object)
{
    // A null object gives null, which ends the loops built on First and Next.
    return object ? ObjectByID(NextID(object->GetObjectID())) : nullptr;
}

std::unique_ptr<TGIterator> TGObjectSource::CreateIterator() { return std::make_unique<TGIterator>(*this); }

void TGObjectSource::VisitInMER(const TGMER& mer, const ObjectVisitor& visit)
{
    ForEachInMER(mer, [this, &visit](TGObjectID id, bool& stop) {
        if (const TGMapObjectRef object = ObjectByID(id))
            visit(*object, stop);
    });
}

TGObjectSource::PassHold::~PassHold()
{
    // Nested holds only count; only the outermost one to end frees anything.
    if (--source_.openPasses_ == 0) {
        // Freeing may run code that holds the source again: the list is empty before that.
        std::vector<TGMapObjectRef> kept;
        kept.swap(source_.keptForPass_);
    }
}

void TGObjectSource::LetGo(TGMapObjectRef object)
{
    // With no open pass, the moved-in reference is dropped when the parameter leaves scope, which
    // frees the object if no one else holds it.
    if (object && openPasses_ > 0)
        keptForPass_.push_back(std::move(object));
}

void TGObjectSource::Clear()
{
    // Name, ID, owner and cull size are kept.
    presenters_->Clear();
    metaData_.Clear();
    userXML_ = TGXML_Element("User");
}

void TGObjectSource::SetObjectSelected(TGObjectID id, bool selected)
{
    if (owner_)
        owner_->SourceObjectSelected(id, selected);
}

void TGObjectSource::AdoptPresenterOf(IGMapPoint& object)
{
    TGObjectSource* previous = object.GetObjectSource();
    if (!previous || !previous->owner_)
        return;
    const std::int32_t id = object.GetPresenterID();
    if (presenters_->PresenterByID(id))
        return;
    if (const TGPresenter* presenter = previous->owner_->PresenterOfID(id))
        presenters_->Assign(*presenter);
}

void TGObjectSource::Add(const TGMapObjectRef& object)
{
    if (!object)
        return;
    // Must run before SetObjectSource, because adoption reads the object's previous source.
    AdoptPresenterOf(*object);
    object->SetObjectSource(this);
}

TGMER TGObjectSource::GetMER()
{
    TGMER united{};
    const std::unique_ptr<TGIterator> walk = CreateIterator();
    for (TGMapObjectRef object = walk->First(); object; object = walk->Next())
        united = MERIsEmpty(united) ? object->GetMER() : MERUnion(united, object->GetMER());
    return united;
}

void TGObjectSource::TakeReaderSettings(const TGDataReader& reader)
{
    presenters_->Assign(reader.Presenters());
    metaData_ = reader.MetaData();
}

void TGObjectSource::LoadFromReader(TGDataReader* reader)
{
    if (!reader)
        return;
    SetName(reader->Name());
    for (TGMapObjectRef object = reader->First(); object; object = reader->Next())
        Add(object);
    // Runs after the objects are added, so the reader's presenters replace any presenters Add
    // adopted meanwhile.
    TakeReaderSettings(*reader);
}

}  // namespace orvane::engine
