/*
 * Adapts the map frame to the document's view interface, forwarding each call to the frame. It
 * also runs saving and opening under the hourglass and a progress window, and shows the result's
 * errors and warnings afterwards.
 */
#include "atlas/qt/document/atlas_file_commands.h"

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/util/wait_cursor.h"
#include "atlas/qt/windows/progress_window.h"

namespace orvane::atlas {

engine::TGGlobe* TMapFrameAtlasView::Globe() { return &frame_.Globe(); }

std::string TMapFrameAtlasView::SaveGlobeSettings() { return frame_.GlobeSettingsBytes(); }

// Decodes the bytes, applies them to the frame and hands back the decoding warnings, moved out of
// the local settings.
std::vector<std::string> TMapFrameAtlasView::LoadGlobeSettings(std::string_view bytes)
{
    TGlobeSettings settings = GlobeSettingsFromBytes(bytes);
    frame_.ApplyGlobeSettings(settings);
    return std::move(settings.Warnings);
}

void TMapFrameAtlasView::ResetView() { frame_.ResetView(); }

void ShowDataErrors(const TDataResult& result)
{
    for (const std::string& error : result.Errors)
        ShowErrorMessage(error);
    if (result.Warnings.empty())
        return;
    std::string text;
    for (const std::string& warning : result.Warnings)
        text += (text.empty() ? "" : "\n") + warning;
    MessageDlg(text, MessageKind::Warning, static_cast<MessageButtons>(MessageButton::Ok));
}

namespace {

template <typename Work>
bool RunWithProgress(QWidget* parent, Work work)
{
    TDataResult result;
    {
        const TWaitCursor hourglass;
        TfrmProgress progress(parent);
        // The window is shown before the work starts, so it is on screen from the first step.
        progress.ShowNow();
        result = work(progress);
    }
    // The boxes come after the progress window and the hourglass are gone.
    ShowDataErrors(result);
    return result.Ok;
}

}  // namespace

bool SaveAtlasFile(TData& data, const std::filesystem::path& fileName, QWidget* parent)
{
    return RunWithProgress(parent, [&](ProgressReporter& progress) { return data.SaveToFile(fileName, progress); });
}

bool OpenAtlasFile(TData& data, const std::filesystem::path& fileName, QWidget* parent)
{
    return RunWithProgress(parent, [&](ProgressReporter& progress) { return data.LoadFromFile(fileName, progress); });
}

}  // namespace orvane::atlas
