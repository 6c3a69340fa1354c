#pragma once

// The synthetic trees of the benchmarks, made in one place: the GEDCOM file of `orvtool gedcom-gen`
// for a size and seed, imported as the program imports it, and for the benchmarks that draw or
// search places every place given a position (the file gives only some of them one).
//
// The 100,000-person tree of the map and Explorer benchmarks is `gedcom-gen --people 100000
// --seed 1`; the older benchmarks of documents, marker sets, selections and imports take seed 42
// of the same size, on which their goals were set.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/gedcom/gedcom_synthetic.h"
#include "genealogy/gen_database.h"

namespace orvane::bench {

inline constexpr genealogy::TSyntheticGedcomOptions kHundredThousandPeople{100'000, 1};
inline constexpr genealogy::TSyntheticGedcomOptions kHundredThousandPeopleSeed42{100'000, 42};

// Where the places of a tree are put: uniformly within the box, the same for the same seed.
struct TPlaceSpread {
    unsigned Seed = 7;
    double South = 36, North = 60, West = -10, East = 30;
};

// Europe from Portugal to the Baltic: the spread of every tree the map benchmarks draw.
inline constexpr TPlaceSpread kEurope{};

// Writes the file `orvtool gedcom-gen` writes for `tree`. Throws when it cannot be written.
inline void WriteSyntheticGedcomFile(const std::filesystem::path& file,
                                     const genealogy::TSyntheticGedcomOptions& tree = kHundredThousandPeople)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    genealogy::WriteSyntheticGedcom(out, tree);
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Gives every place of `database` a position of `spread`, in the order of the place list, in
// place of any position the file gave.
inline void SpreadPlaces(genealogy::TGenDatabase& database, const TPlaceSpread& spread = kEurope)
{
    std::mt19937 random(spread.Seed);
    std::uniform_real_distribution<double> latitude(spread.South, spread.North), longitude(spread.West, spread.East);
    for (genealogy::TGenPlace* place : database.Places) {
        place->SetLatitude(latitude(random));
        place->SetLongitude(longitude(random));
    }
}

// Fills `database` (empty) with the imported tree, its places spread when a spread is given.
inline void ImportSyntheticTree(genealogy::TGenDatabase& database,
                                const genealogy::TSyntheticGedcomOptions& tree = kHundredThousandPeople,
                                const std::optional<TPlaceSpread>& places = std::nullopt)
{
    genealogy::fixtures::LoadSyntheticTree(database, tree);
    if (places)
        SpreadPlaces(database, *places);
}

inline std::unique_ptr<genealogy::TGenDatabase> SyntheticTree(
    const genealogy::TSyntheticGedcomOptions& tree = kHundredThousandPeople,
    const std::optional<TPlaceSpread>& places = std::nullopt)
{
    auto database = std::make_unique<genealogy::TGenDatabase>();
    ImportSyntheticTree(*database, tree, places);
    return database;
}

// The 100,000-person tree with its places over Europe, read once: the atlas the map benchmarks draw.
inline genealogy::TGenDatabase& HundredThousandTree()
{
    static const std::unique_ptr<genealogy::TGenDatabase> database = SyntheticTree(kHundredThousandPeople, kEurope);
    return *database;
}

}  // namespace orvane::bench
