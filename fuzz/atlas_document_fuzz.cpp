// Atlas files come from anywhere: any bytes must open as an atlas or fail with a message, the
// archive's member names must never become paths (nothing is written but the work folder's own
// four files), and an atlas that opened must save and open again. The first byte chooses between
// the whole file and Config.xml alone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_config.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/app_xml.h"
#include "atlas/core/util/file_system.h"

using namespace orvane::atlas;
namespace fs = std::filesystem;

namespace {

// Error boxes answered at once and forgotten.
class SilentMessages final : public MessageService {
public:
    MessageButton ShowMessage(const MessageRequest& request) override { return EffectiveDefaultButton(request); }
    std::optional<std::string> AskText(const InputRequest& request) override { return request.Value; }
};

struct Setup {
    Setup() : folder(CreateTempFolder()), file(folder / "input.orvl"), copy(folder / "copy.orvl")
    {
        InstallMessageService(std::make_shared<SilentMessages>());
    }
    ~Setup() { DeleteFolderTree(folder); }
    fs::path folder, file, copy;
};

Setup& Folders()
{
    static Setup setup;
    return setup;
}

bool OnlyMembersIn(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        bool known = false;
        for (const std::string_view member : kAtlasMembers)
            known = known || name == member;
        if (!known || !entry.is_regular_file())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 4 == 0) {
        TDataConfig config;
        try {
            config.LoadFromBytes(bytes);
        } catch (const EAppXMLError&) {
            return 0;
        }
        TDataConfig again;
        again.LoadFromBytes(config.SaveToBytes());
        if (again.ImportFileDate != config.ImportFileDate && config.ImportFileDate > 0)
            __builtin_trap();
        return 0;
    }

    Setup& setup = Folders();
    {
        std::ofstream out(setup.file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    TGlobeAtlasView view;
    TData document(view);
    const TDataResult opened = document.LoadFromFile(setup.file);
    if (!OnlyMembersIn(document.WorkFolder()))
        __builtin_trap();
    // Nothing appeared beside the input.
    for (const auto& entry : fs::directory_iterator(setup.folder))
        if (entry.path() != setup.file && entry.path() != setup.copy)
            __builtin_trap();
    if (!opened.Ok) {
        // Refused: a message (after those of the members that could not be read), nothing kept.
        if (opened.Errors.empty() || !document.FileName.empty() || document.Database().Individuals.GetCount() != 0)
            __builtin_trap();
        return 0;
    }
    const TDataResult saved = document.SaveToFile(setup.copy);
    if (!saved.Ok)
        __builtin_trap();
    TGlobeAtlasView againView;
    TData again(againView);
    const TDataResult reopened = again.LoadFromFile(setup.copy);
    if (!reopened.Ok || again.Database().Individuals.GetCount() != document.Database().Individuals.GetCount() ||
        again.MapItems().Count() != document.MapItems().Count())
        __builtin_trap();
    return 0;
}
