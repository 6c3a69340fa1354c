#pragma once

// A deterministic synthetic GEDCOM file for benchmarks and tests: families over several
// generations with dates from 1600 to 2000, about 5,000 places (most of them with coordinates),
// sources, notes and change dates as real files carry them, and a few pedigree collapses
// (cousins who marry). The same options always give the same bytes, on every machine.

#include <cstdint>
#include <ostream>

namespace orvane::genealogy {

struct TSyntheticGedcomOptions {
    std::int32_t people = 1000;
    std::uint64_t seed = 1;
};

struct TSyntheticGedcomCounts {
    std::int32_t individuals = 0;
    std::int32_t families = 0;
};

TSyntheticGedcomCounts WriteSyntheticGedcom(std::ostream& out, const TSyntheticGedcomOptions& options);

}  // namespace orvane::genealogy
