#pragma once

// The Qt side of multi-resolution images: the "No Image Data" text written into a tile that
// could not be read, and the picture-dialog filter entry of their description files.

namespace orvane::engine {

// The filter entry the program's picture dialogs list multi-resolution images under.
inline constexpr const char* kMultiResolutionImageFilter = "Multi-Resolution Images (*.XMR)";

// Installs the writer of the "No Image Data" text for tiles that could not be read (without
// it those tiles stay plain white). Installing again changes nothing.
void InstallRasterTileText();

}  // namespace orvane::engine
