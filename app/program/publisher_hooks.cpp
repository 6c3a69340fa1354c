/*
 * Joins the Publisher to the atlas program. RunProgram registers the Publisher's shapes, then
 * fills the main window's hooks with calls that open the Publisher over the window passed in. It
 * then hands the environment to RunOrvane, whose result is the exit code.
 */
#include "app/program/publisher_hooks.h"

#include "atlas/qt/main/program_startup.h"
#include "atlas/qt/util/qt_text.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/qt/publisher_entry.h"

namespace orvane::app {

void AddPublisherHooks(atlas::TMainWindowHooks& hooks)
{
    hooks.OpenPublisherFile = [](QWidget& owner, const std::filesystem::path& fileName) {
        publisher::ShowPublisher(&owner, atlas::ToQString(fileName.string()));
    };
    hooks.ShowPublisher = [](QWidget& owner) { publisher::ShowPublisher(&owner); };
    hooks.PublishMap = [](QWidget& owner, atlas::TfrmMap& map, const atlas::TOVMapItemList& items) {
        publisher::ShowPublishMap(&owner, map, &items);
    };
}

int RunProgram(int argc, char** argv)
{
    // Registration comes first, before RunOrvane starts, so the shapes are known before any hook
    // can open a document.
    publisher::RegisterPublisherShapes();
    atlas::TProgramEnvironment environment;
    AddPublisherHooks(environment.Hooks);
    return atlas::RunOrvane(argc, argv, std::move(environment));
}

}  // namespace orvane::app
