#include "atlas/qt/main/atlas_document.h"

#include "atlas/core/import/genealogy_import.h"
#include "atlas/core/util/date_time.h"
#include "atlas/qt/map/map_frame.h"

namespace orvane::atlas {

TAtlasDocument::TAtlasDocument(TfrmMap& map)
    : map_(map), view_(map), data_(view_), sources_(std::make_unique<TDataSources>(data_))
{
}

// The grid sources go before the document they follow.
TAtlasDocument::~TAtlasDocument() { sources_.reset(); }

bool TAtlasDocument::HasImportedGenealogy() const
{
    // Any recorded import counts, not only a genealogy: an atlas takes one import.
    return data_.Config().ImportType != TImportType::None;
}

bool TAtlasDocument::LoadFromFile(const std::filesystem::path& fileName)
{
    return OpenAtlasFile(data_, fileName, map_.window());
}

bool TAtlasDocument::SaveToFile(const std::filesystem::path& fileName)
{
    return SaveAtlasFile(data_, fileName, map_.window());
}

void TAtlasDocument::RecordImport(const TGenealogyImportRecord& record)
{
    TDataConfig& config = data_.Config();
    config.ImportFileName = record.FileName;
    config.ImportFileDate = LocalDateTimeFromUnixTime(record.FileDate);
    config.ImportType = TImportType::Genealogy;
}

}  // namespace orvane::atlas
