// Family Explorer pages of the 100,000-person tree of the map benchmarks (hundred_thousand_tree.h;
// no page shows the positions of its places). Goals: the first page of all individuals, its sort
// included, under 0.1 s; the first page of all events under 0.1 s; a 500-row page generated, set
// into the Explorer's view and laid out under 0.1 s, beside the same page set as the generator
// wrote it (its collapsed borders and descendant rules, which the view swaps for a style sheet
// the browser lays out quickly: explorer_view_page.h). The whole list of individuals on one page,
// set into the view, shows why list pages are paged: its layout takes far longer than a second.
#include "atlas/core/explorer/gen_html.h"
#include "atlas/qt/explorer/explorer_frame.h"
#include "atlas/qt/util/qt_text.h"
#include "bench/hundred_thousand_tree.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace {

using namespace orvane;

// Widgets need a widget application: each measurement of the view makes its own and ends it
// before it returns, so that nothing of Qt is left to the statics at exit.
class WidgetApplication {
public:
    WidgetApplication()
    {
        if (QCoreApplication::instance() != nullptr)
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    bool Usable() const { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

private:
    int argc_ = 1;
    char name_[16] = "orvane_bench";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

void PageCase(benchmark::State& state, const char* page)
{
    genealogy::TGenDatabase& tree = bench::HundredThousandTree();
    for (auto _ : state) {
        std::string html = atlas::GenerateExplorerPage(tree, page, "");
        benchmark::DoNotOptimize(html);
    }
    state.SetLabel("people " + std::to_string(tree.Individuals.GetCount()) + ", events " +
                   std::to_string(tree.Events.GetCount()));
    state.counters["goal_ms"] = 100;
}

void BM_ExplorerIndivsFirstPage(benchmark::State& state) { PageCase(state, "indivs"); }
BENCHMARK(BM_ExplorerIndivsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExplorerEventsFirstPage(benchmark::State& state) { PageCase(state, "events"); }
BENCHMARK(BM_ExplorerEventsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sets the page into the Explorer's browser and lays the document out, as showing it does; or,
// `asWritten`, sets the generator's own text, with the same care for the scroll bar.
void ShowInView(benchmark::State& state, std::size_t rows, bool asWritten = false)
{
    const WidgetApplication application;
    if (!application.Usable()) {
        state.SkipWithError("another benchmark made a GUI application without widgets; run this one alone");
        return;
    }
    genealogy::TGenDatabase& tree = bench::HundredThousandTree();
    atlas::TGenHTML generator(tree);
    generator.SetListPageRows(rows);
    atlas::TExplorerBrowser browser;
    browser.resize(800, 600);
    // Hidden, the browser gives its document no width and nothing is laid out.
    browser.show();
    QApplication::processEvents();
    for (auto _ : state) {
        std::string html;
        generator.GenerateExplorerPage("indivs", "", html);
        if (asWritten) {
            browser.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            browser.setHtml(atlas::ToQString(html));
            browser.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else {
            browser.ShowPage(html);
        }
        // Asking where the last block lies lays out the whole document.
        QTextDocument& document = *browser.document();
        benchmark::DoNotOptimize(document.documentLayout()->blockBoundingRect(document.lastBlock()));
    }
    state.SetLabel("rows " + std::to_string(rows == 0 ? tree.Individuals.GetCount() : rows));
    if (rows != 0)
        state.counters["goal_ms"] = 100;
}

void BM_ExplorerPageIntoView(benchmark::State& state) { ShowInView(state, atlas::TGenHTML::kListPageRows); }
BENCHMARK(BM_ExplorerPageIntoView)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExplorerPageAsWrittenIntoView(benchmark::State& state) { ShowInView(state, atlas::TGenHTML::kListPageRows, true); }
BENCHMARK(BM_ExplorerPageAsWrittenIntoView)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExplorerUnpagedIndivsIntoView(benchmark::State& state) { ShowInView(state, 0); }
BENCHMARK(BM_ExplorerUnpagedIndivsIntoView)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
