#pragma once

// The tree of `orvtool gedcom-gen --people 100000 --seed 1`, read once, every place given a
// position in Europe: the 100,000-person atlas the map benchmarks draw.

#include <memory>
#include <random>
#include <sstream>

#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gedcom/gedcom_synthetic.h"
#include "genealogy/gen_database.h"

namespace orvane::bench {

inline genealogy::TGenDatabase& HundredThousandTree()
{
    static const std::unique_ptr<genealogy::TGenDatabase> database = [] {
        std::stringstream gedcom;
        genealogy::WriteSyntheticGedcom(gedcom, {100'000, 1});
        auto tree = std::make_unique<genealogy::TGenDatabase>();
        genealogy::TGedcomReader reader(*tree);
        reader.ReadStream(gedcom);
        tree->CleanUp();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> latitude(36, 60), longitude(-10, 30);
        for (genealogy::TGenPlace* place : tree->Places) {
            place->SetLatitude(latitude(random));
            place->SetLongitude(longitude(random));
        }
        return tree;
    }();
    return *database;
}

}  // namespace orvane::bench
