#pragma once

// Data readers turn an outside source of geographic data into map objects, presenters and
// metadata for an object source: open, read a header, read objects one by one, close, with
// progress reports and an event per object. File readers add a file name and an optional XML
// sidecar (".xmd") describing the file.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/xml/component.h"
#include "engine/core/objects/map_object.h"
#include "engine/core/objects/meta_data.h"
#include "engine/core/objects/presenter_store_interface.h"

namespace orvane::engine {


enum TGProgressType : std::uint8_t {
    pProgressStart,
    pProgressEnd,
    pProgressError,
    pImporting,
    pExporting,
    pIndexing,
    pCompacting,
    pProgress,
};

class TGCustomDataReader : public TGComponent {
public:
    using ProgressEvent = std::function<void(TGCustomDataReader& sender, TGProgressType kind, int count,
                                             double percentage)>;

    explicit TGCustomDataReader(TGGlobeContext* globe) : TGComponent(globe) {}

    virtual bool ReadHeader() = 0;
    virtual void Finish() = 0;
    virtual TGMapObjectRef ReadObject() = 0;
    virtual bool Close() = 0;
    virtual bool Open() = 0;
    // How far the walk has come, 0 to 100.
    virtual double Position() = 0;
    // Starts a walk and returns its first object; nothing when there is none.
    virtual TGMapObjectRef First() = 0;
    virtual TGMapObjectRef Next() = 0;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    ProgressEvent OnProgress;

private:
    std::string name_;
};

class TGDataReader : public TGCustomDataReader {
public:
    using ReadObjectEvent = std::function<void(TGDataReader& sender, IGMapPoint& object)>;

    explicit TGDataReader(TGGlobeContext* globe);
    ~TGDataReader() override;

    bool ReadHeader() override { return true; }
    void Finish() override {}
    // Counts the object; descendants read it.
    TGMapObjectRef ReadObject() override;
    bool Close() override;
    bool Open() override;
    TGMapObjectRef First() override;
    TGMapObjectRef Next() override;

    IGPresenterStore& Presenters() const { return *presenters_; }
    TGMetaData& MetaData() { return metaData_; }
    const TGMetaData& MetaData() const { return metaData_; }
    const TGMapObjectRef& Current() const { return current_; }
    bool Active() const { return active_; }
    int Count() const { return count_; }

    ReadObjectEvent OnReadObject;

protected:
    // Start, end and error reports are always made; others at most once a second.
    void ReportProgress(TGProgressType kind);

private:
    std::unique_ptr<IGPresenterStore> presenters_;
    TGMetaData metaData_;
    TGMapObjectRef current_;
    bool active_ = false;
    int count_ = 0;
    std::chrono::steady_clock::time_point nextProgress_{};
};

class TGFileDataReader : public TGDataReader {
public:
    // A sidecar name built from a file's extension takes at most this many of its characters.
    static constexpr std::size_t kMaxExtensionSidecarName = 64;

    explicit TGFileDataReader(TGGlobeContext* globe) : TGDataReader(globe) {}

    const std::string& FileName() const { return fileName_; }
    // Also names the reader after the file, without folder and extension.
    void SetFileName(const std::string& fileName);

    // Loads the sidecar, when there is one, before the walk starts.
    bool Open() override;
    // Notes the file as the source of the data.
    void Finish() override;
    virtual void LoadXMD(const TGXML_Element&) {}
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;

    // The sidecar file of a data file, or an empty name when there is none.
    static std::string SidecarFileName(const std::string& fileName);

private:
    std::string fileName_;
};

}  // namespace orvane::engine
