#pragma once

// Windows metafiles (EMF and WMF) become SVG drawings when they are inserted into a page, so
// that every output can draw them as vectors. The converting libraries are old C code that
// damaged files can crash, so the conversion runs in a child process: a crash, a hang (more than
// kConversionSeconds) or an oversized result there becomes an error message here.

#include <cstdint>
#include <span>
#include <string>

namespace orvane::publisher {

enum class TMetafileKind { Emf, Wmf };

inline constexpr int kConversionSeconds = 20;

struct TMetafileConversion {
    std::string Svg;    // the drawing, when Error is empty
    std::string Error;  // why there is none
};

// Converts in a child process (see above). Inputs larger than the picture limit are refused.
TMetafileConversion ConvertMetafileToSvg(std::span<const std::uint8_t> bytes, TMetafileKind kind);

// The conversion itself, in this process: only for the child and for fuzzing.
TMetafileConversion ConvertMetafileInProcess(std::span<const std::uint8_t> bytes, TMetafileKind kind);

}  // namespace orvane::publisher
