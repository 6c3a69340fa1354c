/*
 * Drives a walk over a data source. First closes any walk in progress, opens the source and reads
 * its header. Each Next then reads one object and fires OnReadObject; on the first null result it
 * finishes, closes and marks the walk inactive. Opening and reading feed ReportProgress, which
 * holds ordinary reports to one a second. The file reader adds a file name and, on opening, loads
 * an XMD sidecar document found beside the file.
 */
#include "engine/core/objects/data_reader.h"

#include <filesystem>

#include "engine/core/xml/xml_document.h"

namespace orvane::engine {

TGDataReader::TGDataReader(TGGlobeContext* globe)
    : TGCustomDataReader(globe), presenters_(CreatePresenterStore(globe))
{
    metaData_.SetValue("ColumnNames", "Title");
}

TGDataReader::~TGDataReader()
{
    // Descendants close their own files; a report from a dying reader could throw.
    active_ = false;
}

void TGDataReader::ReportProgress(TGProgressType kind)
{
    if (!OnProgress)
        return;
    // Start, end and error reports reset nextProgress_ to the clock's epoch, so the next ordinary
    // report goes out at once; an ordinary report at time t holds the others back until t plus one
    // second.
    const bool always = kind == pProgressStart || kind == pProgressEnd || kind == pProgressError;
    const auto now = std::chrono::steady_clock::now();
    if (!always && now <= nextProgress_)
        return;
    OnProgress(*this, kind, count_, Position());
    nextProgress_ = always ? std::chrono::steady_clock::time_point{} : now + std::chrono::seconds(1);
}

TGMapObjectRef TGDataReader::ReadObject()
{
    ++count_;
    // Only every hundredth object (count 100, 200, ...) asks for a report.
    if (count_ % 100 == 0)
        ReportProgress(pProgress);
    return nullptr;
}

bool TGDataReader::Open()
{
    ReportProgress(pProgressStart);
    count_ = 0;
    return true;
}

bool TGDataReader::Close()
{
    ReportProgress(pProgressEnd);
    return true;
}

TGMapObjectRef TGDataReader::First()
{
    if (active_)
        Close();
    active_ = Open();
    if (active_ && ReadHeader())
        return Next();
    return nullptr;
}

TGMapObjectRef TGDataReader::Next()
{
    if (!active_)
        return nullptr;
    current_ = ReadObject();
    if (current_) {
        if (OnReadObject)
            OnReadObject(*this, *current_);
    } else {
        Finish();
        Close();
        active_ = false;
    }
    return current_;
}

void TGFileDataReader::SetFileName(const std::string& fileName)
{
    fileName_ = fileName;
    SetName(std::filesystem::path(fileName).stem().string());
}

std::string TGFileDataReader::SidecarFileName(const std::string& fileName)
{
    if (fileName.empty())
        return {};
    std::filesystem::path path(fileName);
    std::error_code error;
    std::filesystem::path own = path;
    // For roads.shp the file's own sidecar roads.xmd is tried first, then shp.xmd in the same
    // folder, shared by all files of that extension; error makes a failed check count as no file.
    own.replace_extension(".xmd");
    if (std::filesystem::is_regular_file(own, error))
        return own.string();
    std::string extension = path.extension().string();
    if (extension.size() <= 1)
        return {};
    extension = extension.substr(1, kMaxExtensionSidecarName);
    const std::filesystem::path shared = path.parent_path() / (extension + ".xmd");
    if (std::filesystem::is_regular_file(shared, error))
        return shared.string();
    return {};
}

bool TGFileDataReader::Open()
{
    const std::string sidecar = SidecarFileName(fileName_);
    if (!sidecar.empty()) {
        TGXML_Document document("XMD");
        document.LoadFromFile(sidecar);
        LoadXMD(document.Root());
    }
    return TGDataReader::Open();
}

void TGFileDataReader::Finish() { MetaData().SetValue("SourceName", fileName_); }

void TGFileDataReader::LoadEnvironment(const TGXML_Element* element)
{
    if (element)
        SetFileName(element->GetAttribute("Filename"));
}

void TGFileDataReader::SaveEnvironment(TGXML_Element& element) const
{
    TGDataReader::SaveEnvironment(element);
    element.SetAttribute("Filename", fileName_);
}

}  // namespace orvane::engine
