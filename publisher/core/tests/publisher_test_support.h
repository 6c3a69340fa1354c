#pragma once

// Small fixtures of the page-model tests: a real 1 x 1 PNG, a PNG header claiming any size, and
// the sample page with every shape kind.

#include <cstdint>
#include <string>
#include <vector>

#include "publisher/core/base64.h"
#include "publisher/core/dtp_document.h"
#include "publisher/core/sample_document.h"

namespace orvane::publisher::testing {

inline std::vector<std::uint8_t> TinyPng()
{
    return *DecodeBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVQI12P4z8AAAAMBAQAY3Y2wAAAAAElFTkSuQmCC",
                         1024);
}

// The tiny PNG with its IHDR claiming width x height (the chunk's checksum no longer matches).
inline std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    auto png = TinyPng();
    for (int i = 0; i < 4; ++i) {
        png[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[static_cast<std::size_t>(20 + i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

inline const char* kTinySvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"5\" "
    "fill=\"#00f\"/></svg>";

inline void BuildSample(TdtpDocument& document)
{
    BuildSampleDocument(document, TinyPng(), kTinySvg);
}

}  // namespace orvane::publisher::testing
