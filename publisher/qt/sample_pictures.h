#pragma once

// The sample page (every shape kind at fixed places) with its picture and drawing made here: a
// 64 x 48 opaque PNG of colour bands and a small SVG drawing.

#include "publisher/core/sample_document.h"

namespace orvane::publisher {

inline constexpr int kSamplePictureWidth = 64;
inline constexpr int kSamplePictureHeight = 48;

void BuildSampleWithPictures(TdtpDocument& document);

}  // namespace orvane::publisher
