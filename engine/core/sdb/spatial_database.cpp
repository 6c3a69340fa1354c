/*
 * Owns one file's page cache, the catalogue built on it and the layer list built on the catalogue,
 * created in that order and released in reverse. Open and Close wrap the cache's own open and
 * close in listener notifications and the optional On callbacks. Flush writes the layers and the
 * catalogue, then empties both object caches. Notifications are dropped while an update is running
 * and once destruction has begun.
 */
#include "engine/core/sdb/spatial_database.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/base/log.h"

#include <algorithm>
#include <filesystem>

namespace orvane::engine {
namespace {

std::string trimmed(const std::string& text) { return std::string(TrimBlanks(text)); }

}  // namespace

TGSpatialDatabase::TGSpatialDatabase()
    : cache_(std::make_unique<TGFilePageCache>()),
      catalogue_(std::make_unique<TGSDBSysRoot>(*cache_)),
      layerList_(std::make_unique<TGSDBLayerList>(*catalogue_))
{
    // Changes in the layer list reach listeners as kSDBChanged, and the kept id lets the
    // destructor remove this listener.
    layerListener_ = layerList_->AddListener([this](TGSDBLayerList&) { Changed(); });
}

TGSpatialDatabase::~TGSpatialDatabase()
{
    // Told first, while the layers still exist, so listeners can let go of them; after this
    // nothing is notified.
    const auto listeners = listeners_;
    listeners_.clear();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        try {
            (*it)->DatabaseNotify(*this, kSDBDestroying);
        } catch (const std::exception& error) {
            LogError(std::string("An SDB listener failed while the database went: ") + error.what());
        }
    }
    // Set before Flush and Close so that their notifications reach no one.
    destroying_ = true;
    try {
        Flush();
        Close();
    } catch (const std::exception& error) {
        LogError(std::string("SDB could not be closed: ") + error.what());
    }
    // The layer list goes before the catalogue it was built on.
    layerList_->RemoveListener(layerListener_);
    layerList_.reset();
    catalogue_.reset();
}

void TGSpatialDatabase::SetActive(bool value)
{
    // SetActive never opens with a blank data source name.
    if (trimmed(dataSourceName_).empty())
        value = false;
    if (value == Active())
        return;
    if (value)
        Open();
    else
        Close();
}

void TGSpatialDatabase::Open()
{
    Notify(kSDBOpening);
    if (OnBeforeOpen)
        OnBeforeOpen(*this);
    // The key and the read-only request are handed over before the cache opens the file.
    cache_->SetEncryptionKey(encryptionKey_);
    cache_->SetReadOnlyRequested(readOnlyRequested_);
    // A read-only database never creates its file.
    if (readOnlyRequested_ && !std::filesystem::exists(cache_->FileName()))
        throw EGException("OpenFile: cannot open " + cache_->FileName() + ": No such file or directory");
    cache_->Open();
    Notify(kSDBOpened);
    if (OnAfterOpen)
        OnAfterOpen(*this);
}

void TGSpatialDatabase::Close()
{
    if (!Active())
        return;
    if (OnBeforeClose)
        OnBeforeClose(*this);
    Notify(kSDBClosing);
    // Flushed while still active, since Flush does nothing once the cache is closed.
    Flush();
    cache_->Close();
    Notify(kSDBClosed);
    if (OnAfterClose)
        OnAfterClose(*this);
}

void TGSpatialDatabase::SetDataSourceName(const std::string& name)
{
    // Names are compared after trimming, so "a.sdb " after "a.sdb" changes nothing.
    const std::string kept = trimmed(name);
    if (kept == dataSourceName_)
        return;
    const bool wasActive = Active();
    Close();
    dataSourceName_ = kept;
    cache_->SetDataFile(kept);
    if (wasActive)
        SetActive(true);
}

bool TGSpatialDatabase::GetReadOnly() const { return readOnlyRequested_ || (Active() && cache_->GetReadOnly()); }

void TGSpatialDatabase::SetReadOnly(bool value)
{
    if (Active()) {
        cache_->SetReadOnlyRequested(value);
        // The flag takes what the cache reports after the request, not the value asked for.
        readOnlyRequested_ = cache_->GetReadOnly();
    } else {
        readOnlyRequested_ = value;
    }
}

TGSDBLayer& TGSpatialDatabase::CreateLayer(const std::string& name, TGGuid& guid)
{
    if (GetReadOnly())
        throw EGException("CreateLayer: SDB is ReadOnly");
    if (!Active())
        throw EGException("CreateLayer: SDB is not open");
    guid = NewGuid();
    return *layerList_->CreateLayer(name, guid);
}

void TGSpatialDatabase::DeleteLayer(const TGGuid& guid)
{
    if (GetReadOnly())
        throw EGException("DeleteLayer: SDB is ReadOnly");
    TGSDBLayer* layer = layerList_->LayerByID(guid);
    if (layer == nullptr)
        return;
    // Objects whose source carries the layer's id are dropped from both caches before the layer is
    // deleted.
    const auto belongs = [&guid](IGMapPoint& object) {
        const TGObjectSource* source = object.GetObjectSource();
        return source != nullptr && source->ID() == guid;
    };
    readCache_.RemoveIf(belongs);
    editCache_.RemoveIf(belongs);
    layerList_->DeleteLayer(layer);
}

void TGSpatialDatabase::Flush()
{
    if (!Active() || GetReadOnly())
        return;
    layerList_->Flush();
    catalogue_->FlushAll();
    readCache_.Clear();
    editCache_.Clear();
}

void TGSpatialDatabase::Notify(SDBNotifyCode code)
{
    // Notifications raised between BeginUpdate and EndUpdate are dropped, not queued.
    if (updateCount_ != 0 || destroying_)
        return;
    // A copy, so listeners may add or remove themselves while being told.
    const auto listeners = listeners_;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->DatabaseNotify(*this, code);
    if (code == kSDBChanged && OnChanged)
        OnChanged(*this);
}

void TGSpatialDatabase::AddListener(IGSDBListener& listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void TGSpatialDatabase::RemoveListener(IGSDBListener& listener) { std::erase(listeners_, &listener); }

}  // namespace orvane::engine
