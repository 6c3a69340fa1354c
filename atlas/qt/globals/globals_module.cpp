/*
 * Builds the process's single global data module and makes it reachable through modGlobals(). The
 * constructor registers the module only after all its members exist, so a constructor that throws
 * leaves no module registered. The destructor clears the registration only while it still points
 * at this module.
 */
#include "atlas/qt/globals/globals_module.h"

#include <stdexcept>
#include <string>

#include "atlas/core/ui/message_service.h"

namespace orvane::atlas {
namespace {

// The registered module: null before the constructor finishes and after the destructor runs.
TmodGlobals* current = nullptr;

}  // namespace

TmodGlobals::TmodGlobals(const TGlobalDataFolders& folders, QObject* parent)
    : QObject(parent),
      data_(std::make_unique<TGlobalData>(folders, nullptr, [](const std::string& error) { ShowErrorMessage(error); })),
      color_(new TCellEditorDelegate(TCellEditorKind::Color, this)),
      lineThickness_(new TCellEditorDelegate(TCellEditorKind::LineThickness, this)),
      date_(new TCellEditorDelegate(TCellEditorKind::Date, this)),
      latitude_(new TCellEditorDelegate(TCellEditorKind::Latitude, this)),
      longitude_(new TCellEditorDelegate(TCellEditorKind::Longitude, this)),
      mapVisibility_(new TCellEditorDelegate(TCellEditorKind::MapVisibility, this)),
      timelineImages_(MakeTimelineImages()),
      timelineOptionsImages_(MakeTimelineOptionsImages())
{
    current = this;
}

TmodGlobals::~TmodGlobals()
{
    if (current == this)
        current = nullptr;
}

bool TmodGlobals::SaveDefaultAtlasOptions() const
{
    const TFileResult saved = data_->SaveDefaultAtlasOptions();
    if (!saved)
        ShowErrorMessage(saved.Error);
    // Callers get false and the user has already seen the error box.
    return saved.Ok;
}

TmodGlobals& modGlobals()
{
    // Code that may run without the module checks HasGlobals first, as the genealogy import wizard
    // does.
    if (!current)
        throw std::logic_error("modGlobals: the global data module does not exist");
    return *current;
}

bool HasGlobals() { return current != nullptr; }

}  // namespace orvane::atlas
