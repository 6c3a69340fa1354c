#pragma once

// Undo steps of a publisher document. A step is a group of actions undone together. A property
// action holds the property's name and old text (the names the file uses) and replays through
// set-property-by-name; structural actions (a shape inserted, removed, moved in the stacking
// order or replaced whole) keep the shape's file form. Shapes are found by their path: the page
// index, then the index in each owner from the page down.

#include <string>
#include <vector>

namespace orvane::publisher {

struct TdtpUndoAction {
    enum class Kind { Property, Inserted, Removed, Moved, Replaced };
    Kind Type = Kind::Property;
    std::vector<int> Path;  // page index, then indices down to the shape
    std::string Name;       // Property: the property's name
    std::string Text;       // Property: old text; Removed, Replaced: the shape's file form
    int FromIndex = 0;      // Moved: where the shape stood before
};

struct TdtpUndoGroup {
    std::vector<TdtpUndoAction> Actions;
};

}  // namespace orvane::publisher
