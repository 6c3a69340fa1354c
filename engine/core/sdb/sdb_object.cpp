/*
 * Flush passes the object to its root's WriteObject only while it is marked modified and then
 * clears the mark, so repeated flushes write once. FlushOnDestruction runs Flush from destructors
 * and logs any std::exception instead of raising it.
 */
#include "engine/core/sdb/sdb_object.h"

#include "engine/core/sdb/sdb_catalogue.h"
#include "engine/core/base/log.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {

TGSDBObject::TGSDBObject(TGSDBSysRoot& root, std::string name) : root_(&root), name_(std::move(name)) {}

void TGSDBObject::Flush()
{
    if (!modified_)
        return;
    root_->WriteObject(*this);
    modified_ = false;
}

void TGSDBObject::DumpXML(TGXML_Element& element) { element.SetAttribute("Name", name_); }

void TGSDBObject::FlushOnDestruction() noexcept
{
    try {
        Flush();
    } catch (const std::exception& error) {
        LogError("SDB object " + name_ + " could not be written: " + error.what());
    }
}

}  // namespace orvane::engine
