// Figures for the geography routines that searches and imports call once per place or word.
#include "places/coordinate_text.h"
#include "places/great_circle.h"
#include "places/metaphone.h"
#include "places/national_grid.h"
#include "places/place_text.h"
#include "text/code_page.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvane::places;

// The word has 23 letters and the limit of 20 is passed as given, so every iteration runs the key
// rules over a long input.
void MetaphoneKeyOfASurname(benchmark::State& state)
{
    // DoNotOptimize keeps each result alive, so the call is not dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(MetaphoneKey("Constantinopolitanische", 20));
}
BENCHMARK(MetaphoneKeyOfASurname);

// One fixed string mixes several words, a hyphen, parentheses and escaped multi-byte text, so each
// call meets more than one kind of character.
void NormalizePlaceTextOfAPart(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(NormalizePlaceText("Probably near the M\xC3\xBCller-Thurgau (old) County"));
}
BENCHMARK(NormalizePlaceTextOfAPart);

void StrToLatLongOfDegreesMinutesSeconds(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToLatLong("51\xC2\xB0 30' 26.46\" N", true, '.'));
}
BENCHMARK(StrToLatLongOfDegreesMinutesSeconds);

void LatLongToBritishGridRefAndBack(benchmark::State& state)
{
    // The grid reference is fed straight back into the reverse conversion, so one iteration times
    // both directions.
    for (auto _ : state)
        benchmark::DoNotOptimize(BritishGridRefToLatLong(LatLongToBritishGridRef(10, 52.65757, 1.71792)));
}
BENCHMARK(LatLongToBritishGridRefAndBack);

void GreatCircleDistanceLondonParis(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GreatCircleDistance(DistanceUnits::Kilometres, 51.5074, -0.1278, 48.8566, 2.3522));
}
BENCHMARK(GreatCircleDistanceLondonParis);

void Windows1252ToUtf8OfAKilobyte(benchmark::State& state)
{
    // Built once before the timed loop. With i % 256 over 1,024 bytes, every byte value from 0 to
    // 255 appears four times, so each code page entry is converted in every iteration.
    std::string bytes;
    for (int i = 0; i < 1024; ++i)
        bytes += static_cast<char>(i % 256);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvane::text::windows1252ToUtf8(bytes));
}
BENCHMARK(Windows1252ToUtf8OfAKilobyte);

}  // namespace
