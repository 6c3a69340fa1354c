// Choosing people for a genealogy marker set, on a synthetic tree of 100,000 people (it has cousin
// marriages, so ancestors are reached along many paths): the marker editor made, filled and shown
// as the Markers menu opens it, an all-generations ancestor and descendant walk, and one surname
// keystroke. The goals: the editor shown under 0.3 s, each walk and the keystroke under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/selection/relative_walks.h"
#include "atlas/core/selection/surname_matches.h"
#include "atlas/qt/editors/map_item_editors.h"
#include "bench/hundred_thousand_tree.h"
#include "genealogy/gen_database.h"

namespace {

using namespace orvane::genealogy;
using namespace orvane::atlas;

constexpr int kPeople = 100'000;

TGenDatabase& Tree()
{
    static const std::unique_ptr<TGenDatabase> database = orvane::bench::SyntheticTree({kPeople, 42});
    return *database;
}

void BM_AncestorsAllGenerations(benchmark::State& state)
{
    TGenDatabase& database = Tree();
    TGenIndiv* youngest = database.Individuals.GetItem(database.Individuals.GetCount() - 1);
    for (auto _ : state) {
        database.Individuals.ClearTags();
        MarkAncestors(youngest, {kAllGenerations, true, true}, true);
    }
}

void BM_DescendantsAllGenerations(benchmark::State& state)
{
    TGenDatabase& database = Tree();
    TGenIndiv* eldest = database.Individuals.GetItem(0);
    for (auto _ : state) {
        database.Individuals.ClearTags();
        MarkDescendants(eldest, {kAllGenerations, true}, true);
    }
}

void BM_SurnameKeystroke(benchmark::State& state)
{
    TGenDatabase& database = Tree();
    const TSurnameMatcher matcher(database.Surnames);
    const std::string surname = database.Surnames.GetItem(0)->Text;
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.Match(surname));
}

void BM_GenealogyEditorLoad(benchmark::State& state)
{
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "selection_bench";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
    TGenDatabase& database = Tree();
    TOVMapItemList list(&database, nullptr);
    auto& set = list.AddItem<TOVGenealogyMarkers>();
    set.AllPeople = true;
    for (auto _ : state) {
        TfrmEditGenealogyMarkers editor(database);
        editor.LoadMapItem(set);
        // Shown and painted once, as exec shows it.
        editor.show();
        QApplication::processEvents();
        editor.hide();
    }
    state.counters["goal_ms"] = 300;
}

}  // namespace

BENCHMARK(BM_GenealogyEditorLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AncestorsAllGenerations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescendantsAllGenerations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameKeystroke)->Unit(benchmark::kMillisecond);
