#pragma once

// The SVG drawings a page holds must draw from their own bytes only: a drawing that names a file
// ("/home/ann/photo.png", "notes.svg#g", a pipe) would show that file on the page, or wait on it
// for ever, when the page is drawn. What a drawing may keep:
//
//   - an image of its own bytes, `<image xlink:href="data:...">`, when it is a raster picture
//     (PNG, JPEG or GIF: its declared type and its first bytes agree), or a drawing itself
//     ("image/svg+xml"), which is kept by these same rules at any depth (up to kMaxNestedDrawings
//     drawings inside one another; a deeper one goes). A kept image is written anew as
//     "data:TYPE;base64,BYTES" of the bytes that were checked, so that the renderer reads those;
//   - references inside the drawing: `#id` in an href of any element but an image or a link,
//     and `url(#g)` in attributes and style sheets.
//
// Every other href is removed, every other url(...) becomes none and every @import rule of a style
// sheet goes. The drawing is written anew from its parsed tree, so that nothing the parser would
// not show (a document type declaring entities, processing instructions such as a style sheet's)
// reaches the renderer.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::publisher {

inline constexpr int kMaxNestedDrawings = 16;

struct TSelfContainedSvg {
    // False when the bytes are no XML document; Svg is then empty.
    bool Readable = false;
    // The drawing, UTF-8 without an XML declaration.
    std::string Svg;
    // The references taken out, those of the drawings inside it included.
    std::size_t Removed = 0;
};

TSelfContainedSvg KeepSvgSelfContained(std::string_view svg);

}  // namespace orvane::publisher
