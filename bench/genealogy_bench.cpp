// Filling a large genealogy through the reader base, and writing and reading its GenDB.xml.
// Goals: 100,000 people with 300,000 events and 5,000 places fill in under 0.5 s; the
// document writes and reads in under 1 s each. Peak memory of the process is shown beside
// the times (ru_maxrss, so it only grows across the benchmarks of one run).
#include "genealogy/gen_reader.h"
#include "genealogy/gendb_xml.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace orvane::genealogy;

constexpr int kPeople = 100'000;
constexpr int kEventsPerPerson = 3;
constexpr int kPlaces = 5'000;
// Family i pairs people 2i and 2i+1 and takes person 60,000 + i as its child, so with 30,000
// families the highest index used is 89,999, below kPeople.
constexpr int kFamilies = 30'000;

double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A synthetic genealogy, the same on every run. Like a real reader it keeps its own map from
// source identifiers to the items it made.
void fillLargeDatabase(TGenDatabase& db)
{
    TGenReader reader(db);
    // Every value comes from this one engine, so the order of the draws below fixes the data:
    // adding or moving a draw changes every later person.
    std::mt19937 random(1850);
    std::uniform_int_distribution<int> surnameOf(0, 3'999), givenOf(0, 799), placeOf(0, kPlaces - 1),
        yearOf(1700, 1950), monthOf(1, 12), dayOf(1, 28);

    const char* typeNames[] = {"Birth", "Death", "Residence", "Christening", "Burial", "Marriage"};
    std::vector<TGenEventType*> types;
    for (int i = 0; i < 6; ++i)
        types.push_back(reader.AddEventType(i + 1, typeNames[i], i == 2 ? "[Name] lived [InDesc]" : ""));

    std::vector<TGenPlace*> places;
    places.reserve(kPlaces);
    // Coordinates step with the index, from 40.0, -3.0 for the first place to 44.999, 6.998 for
    // the last.
    for (int i = 0; i < kPlaces; ++i)
        places.push_back(reader.AddPlaceWithCoords(
            i + 1, "Town " + std::to_string(i) + ", County " + std::to_string(i % 97) + ", Land " + std::to_string(i % 13),
            40.0 + i * 0.001, -3.0 + i * 0.002, false, true));

    // Each date draws year, month, then day; days stop at 28 so every month's date exists.
    const auto randomDate = [&] {
        TFlexDate date;
        date.Date1 = {static_cast<std::int16_t>(yearOf(random)), static_cast<std::uint8_t>(monthOf(random)),
                      static_cast<std::uint8_t>(dayOf(random)), TDateQualifier::None};
        return date;
    };
    std::vector<TGenIndiv*> people;
    people.reserve(kPeople);
    for (int i = 0; i < kPeople; ++i) {
        TGenIndiv* indiv = reader.AddIndividual(
            i + 1, "Given" + std::to_string(givenOf(random)) + " Given" + std::to_string(givenOf(random)),
            "Surname" + std::to_string(surnameOf(random)), i % 2 ? TGenSex::Female : TGenSex::Male);
        // Events use the first three types, Birth, Death and Residence, in that order, and only
        // the Residence event gets the text "a farm".
        for (int e = 0; e < kEventsPerPerson; ++e)
            reader.AddIndivEvent(types[static_cast<std::size_t>(e)], indiv, randomDate(),
                                 places[static_cast<std::size_t>(placeOf(random))], e == 2 ? "a farm" : "", "",
                                 e == 0, false, e == 1, false);
        people.push_back(indiv);
    }
    for (int i = 0; i < kFamilies; ++i) {
        TGenFamily* family = reader.AddFamily(i + 1, people[static_cast<std::size_t>(2 * i)],
                                              people[static_cast<std::size_t>(2 * i + 1)]);
        reader.AddChild(family, people[static_cast<std::size_t>(kFamilies * 2 + i)]);
    }
}

void BM_FillThroughReaderBase(benchmark::State& state)
{
    for (auto _ : state) {
        // Built and destroyed inside the pass, so freeing the 100,000 people is timed along with
        // filling.
        TGenDatabase db;
        fillLargeDatabase(db);
        benchmark::DoNotOptimize(db.Events.GetCount());
    }
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_FillThroughReaderBase)->Unit(benchmark::kMillisecond);

void BM_WriteGenDBXml(benchmark::State& state)
{
    TGenDatabase db;
    fillLargeDatabase(db);
    db.CleanUp();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new writer each pass; bytes keeps the size of the last document written.
        const std::string document = TGenXMLWriter(db).WriteToString();
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["document_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_WriteGenDBXml)->Unit(benchmark::kMillisecond);

void BM_ReadGenDBXml(benchmark::State& state)
{
    std::string document;
    {
        // The source database lives only in this block, so it is freed before the reads and only
        // the document text is kept.
        TGenDatabase db;
        fillLargeDatabase(db);
        db.CleanUp();
        document = TGenXMLWriter(db).WriteToString();
    }
    for (auto _ : state) {
        // Each pass reads into an empty database, destroyed at the end of the pass inside the
        // timing.
        TGenDatabase db;
        TGenXMLReader reader(db);
        if (!reader.ReadBytes(document))
            state.SkipWithError(reader.ErrorMessage().c_str());
        db.CleanUp();
        benchmark::DoNotOptimize(db.Individuals.GetCount());
    }
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_ReadGenDBXml)->Unit(benchmark::kMillisecond);

}  // namespace
