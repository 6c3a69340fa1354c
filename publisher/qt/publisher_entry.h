#pragma once

// What the main window calls to reach the Publisher.
//
//   ShowPublisher(owner, fileName)       the ".orvm" hook (any case of the extension) and
//                                        "&Publisher...": the Publisher, modally, on the file or
//                                        on a new page (empty name).
//   ShowPublishMap(owner, map, items)    "&Publish Map": a fresh "Publish Map" dialog over the
//                                        map frame and the atlas's marker sets, modally; true
//                                        when a page was published (the Publisher has closed).
//   IsPublisherFile(name)                whether a file name is a Publisher map (".orvm").
//
// The program calls RegisterPublisherShapes() (publisher/core/dtp_shape_registry.h) once at
// start-up, before any of these, so that documents holding the program's own shapes load.

#include <QString>

class QWidget;

namespace orvane::atlas {
class TfrmMap;
class TOVMapItemList;
}  // namespace orvane::atlas

namespace orvane::publisher {

void ShowPublisher(QWidget* owner, const QString& fileName = {});
bool ShowPublishMap(QWidget* owner, atlas::TfrmMap& map, const atlas::TOVMapItemList* items);
bool IsPublisherFile(const QString& fileName);

}  // namespace orvane::publisher
