#include "atlas/qt/globals/globals_module.h"

#include <stdexcept>

namespace orvane::atlas {
namespace {

TmodGlobals* current = nullptr;

}  // namespace

TmodGlobals::TmodGlobals(const TGlobalDataFolders& folders, QObject* parent)
    : QObject(parent),
      data_(std::make_unique<TGlobalData>(folders)),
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

TmodGlobals& modGlobals()
{
    if (!current)
        throw std::logic_error("modGlobals: the global data module does not exist");
    return *current;
}

bool HasGlobals() { return current != nullptr; }

}  // namespace orvane::atlas
