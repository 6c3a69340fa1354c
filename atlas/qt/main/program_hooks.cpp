#include "atlas/qt/main/program_hooks.h"

#include "atlas/qt/files/find_files.h"
#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/import/import_genealogy.h"
#include "atlas/qt/util/qt_text.h"

namespace orvane::atlas {

void AddProgramHooks(TMainWindowHooks& hooks)
{
    if (!hooks.ImportGenealogy)
        hooks.ImportGenealogy = [](QWidget& owner, const TGenealogyImportHost& host) {
            ExecuteImportGenealogy(host, &owner);
        };
    if (!hooks.SearchFiles)
        hooks.SearchFiles = [](QWidget& owner) -> std::optional<std::filesystem::path> {
            TvkFindFilesDialog search;
            search.Title = QStringLiteral("Search for Orvane Files");
            search.SearchMasks = QStringLiteral("*.orvl");
            search.OKButtonText = QStringLiteral("&Open");
            if (!search.Execute(&owner))
                return std::nullopt;
            return std::filesystem::path(ToUtf8(search.Filename()));
        };
}

}  // namespace orvane::atlas
