#pragma once

// The publisher's document file (".orvm") and the clipboard's form of shapes: one UTF-8 XML
// document. The root element names the format and carries "version" and "minversion" (the oldest
// reader version that can read it) and the document's settings; pages follow with their shapes in
// stacking order, each shape an element with its "class" and its named properties as attributes,
// effects and group children nested, pictures as base64 text. Numbers use "."; colours are
// decimal 0x00BBGGRR (536870911 for none). Neither undo nor the selection is stored.
//
// Reading treats the bytes as outside input: the sizes of the file and of its pictures are
// capped, nesting is capped, PNG headers are checked before anything decodes them, and values
// that are not finite or out of range read as their defaults.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/core/dtp_document.h"

namespace orvane::publisher {

inline constexpr std::string_view kFileFormatName = "OrvanePublisherMap";
inline constexpr std::string_view kClipboardFormatName = "OrvanePublisherShapes";
inline constexpr int kFileFormatVersion = 1;
inline constexpr std::size_t kMaxFileBytes = std::size_t{512} << 20;
inline constexpr int kMaxShapeNesting = 64;
inline constexpr int kMaxShapeCount = 100000;
inline constexpr int kMaxPageCount = 1000;

struct TdtpReadResult {
    // Empty when the input was read; else why not (and nothing was changed).
    std::string Error;
    // What was skipped: "Unknown shape class: TdtpCloud", damaged pictures.
    std::vector<std::string> Warnings;

    bool Ok() const { return Error.empty(); }
};

// The whole document as the file stores it.
std::string WriteDocument(const TdtpDocument& document);

// Replaces the document's pages and settings with the file's; on error the document is left as
// it was. The document is unmodified afterwards and has no undo steps.
TdtpReadResult ReadDocument(TdtpDocument& document, std::string_view bytes);

// Shapes in the clipboard's form (also the file form undo keeps of removed shapes).
std::string WriteShapes(const std::vector<const TdtpShape*>& shapes);

// The shapes of a clipboard text; on error `result.Error` is set and nothing is returned.
std::vector<std::unique_ptr<TdtpShape>> ReadShapes(std::string_view text, TdtpReadResult& result);

}  // namespace orvane::publisher
