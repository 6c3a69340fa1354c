// Figures for the engine's text forms: engine XML of a layer-sized tree, comma lists and numbers.
#include "engine/core/geometry/stream_io.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/base/number_text.h"
#include "engine/core/xml/xml_document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvane::engine;

// A layer with `objects` map objects, each with a few attributes and a point list as text.
std::string layerDocument(int objects)
{
    // Built through the document's own calls and then saved, so the parse and write benchmarks
    // work on text the engine's writer produced; the ampersand in the name and the quotes in each
    // Data value give the saver characters it must escape.
    TGXML_Document document("Layer");
    TGXML_Element& root = document.Root();
    root.SetAttribute("Name", "Countries & Seas");
    TGXML_Element& list = root.AddElement("Objects");
    for (int i = 0; i < objects; ++i) {
        TGXML_Element& object = list.AddElement("Obj");
        object.SetAttribute("Class", "TGMapPoly");
        object.SetIntegerAttribute("ID", i + 1, 0);
        object.SetFloatAttribute("Value", i * 0.25, 0);
        object.SetAttribute("Data", "\"Name " + std::to_string(i) + "\",1,2");
        object.AddElement("Chain").SetText("0,0 5400000,2700000 -972000000,486000000");
    }
    return document.SaveToString();
}

void BM_EngineXmlParse(benchmark::State& state)
{
    // Made before the loop, so only parsing is timed; the rate reported below divides by this
    // text's size.
    const std::string text = layerDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new document each pass: the previous tree is freed at the end of the pass, inside the
        // timing.
        TGXML_Document document("Layer");
        document.LoadFromString(text);
        benchmark::DoNotOptimize(document.Root().ChildCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_EngineXmlParse)->Arg(100)->Arg(10'000);

void BM_EngineXmlWrite(benchmark::State& state)
{
    TGXML_Document document("Layer");
    // The tree to write is loaded from the saved text, so each pass writes what a reader of that
    // text holds.
    document.LoadFromString(layerDocument(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(document.SaveToString());
}
BENCHMARK(BM_EngineXmlWrite)->Arg(100)->Arg(10'000);

void BM_CommaListSplit(benchmark::State& state)
{
    std::vector<std::string> items;
    // Every fourth item, 16 of the 64, holds a comma and quotes, so joining must quote it and
    // splitting must undo that.
    for (int i = 0; i < 64; ++i)
        items.push_back(i % 4 == 0 ? "quoted, \"item\" " + std::to_string(i) : "plain" + std::to_string(i));
    const std::string text = JoinCommaList(items);
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitCommaList(text));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_CommaListSplit);

void BM_GetCommaItemLast(benchmark::State& state)
{
    // Index 31 is the last of the 32 items, so each lookup walks the whole text.
    std::vector<std::string> items(32, "column");
    const std::string text = JoinCommaList(items);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCommaItem(text, 31));
}
BENCHMARK(BM_GetCommaItemLast);

void BM_FloatToStrPoint(benchmark::State& state)
{
    double value = 0.000123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStrPoint(value));
        // The value grows, 0.000123 to 0.3002091 to 0.81035547 and on, so the formatter meets many
        // magnitudes; past 1e18 it starts again.
        value = value * 1.7 + 0.3;
        if (value > 1e18)
            value = 0.000123;
    }
}
BENCHMARK(BM_FloatToStrPoint);

void BM_StreamPointRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        TGMemoryStream stream;
        TGStreamWriter writer(stream);
        for (int i = 0; i < 1000; ++i)
            writer.WritePointLL({i * 5400, -i * 2700, i}, true, false);
        // Rewound so the reader starts at the first point written; the reader takes the same two
        // flags as the writer.
        stream.SetPosition(0);
        TGStreamReader reader(stream);
        std::int64_t sum = 0;
        for (int i = 0; i < 1000; ++i)
            sum += reader.ReadPointLL(true, false).Longitude;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_StreamPointRoundTrip);

}  // namespace
