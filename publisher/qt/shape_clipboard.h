#pragma once

// The system clipboard for shapes: the selection goes there under the document's own MIME type
// (application/x-orvane-publisher-shapes) and comes back through the bounded reader, so a
// clipboard filled by another program pastes nothing it cannot read.

#include "publisher/core/dtp_document.h"

namespace orvane::publisher {

// Puts the selected shapes on the clipboard; false without a selection.
bool CopySelectionToClipboard(const TdtpDocument& document);
// Copies, then deletes the selection (one undo step); false without a selection.
bool CutSelectionToClipboard(TdtpDocument& document);
// Whether the clipboard holds shapes of ours.
bool ClipboardHasShapes();
// Pastes the clipboard's shapes onto the current page and selects them; returns how many.
int PasteFromClipboard(TdtpDocument& document);

}  // namespace orvane::publisher
