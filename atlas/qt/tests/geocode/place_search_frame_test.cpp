/*
 * Tests TfrmPlaceSearch placed in a layout on a QDialog of its own, with a synthetic gazetteer and
 * a personal dictionary holding one entry. The frame looks up the dictionary and the gazetteer,
 * shows the results in a two-column grid of place name and score, and tracks a selected result
 * that enables its OK button. Selection depends on visibility. While hidden, only a clear winner
 * is selected and prefixes find nothing; once shown, prefixes match and the top row is selected.
 * Searches() reads the searcher's gazetteer counter, which shows when a dictionary hit or a
 * repeated text skipped the gazetteer.
 */
#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/tests/window_test_support.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/tests/synthetic_gazetteer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace orvane::atlas {
namespace {

using window_tests::SaveGrab;

// The frame on a dialog of its own, as hosts place it.
class PlaceSearchFrame : public ::testing::Test {
protected:
    PlaceSearchFrame()
    {
        // The frame must find this private name through the dictionary alone, without a gazetteer
        // search.
        personal.Add("Grandpa's farm", "Chatham, Sangamon County, Illinois, United States", 39.67, -89.70);
        // The frame's parent is host, so Qt deletes it together with host and the raw pointer
        // needs no delete.
        frame = new TfrmPlaceSearch(&host);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(frame);
        host.resize(520, 300);
        frame->SetPersonalPlaces(&personal);
        frame->SetPlaceDB(&gazetteer);
    }

    void Show()
    {
        host.show();
        // Exposure is awaited because the frame switches to its shown-window rules once visible,
        // and the grid geometry is only meaningful at that point.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    int Rows() const { return frame->Grid()->model()->rowCount(); }
    std::size_t Searches() const { return frame->Searcher().GazetteerSearches(); }
    // The colour at a point of the grid's cell, as the grid shows it.
    QColor PixelIn(int row, int column, int fromLeft)
    {
        // visualRect uses viewport coordinates, which match the grabbed viewport image. The sample
        // is taken on the cell's vertical centre line.
        const QRect cell = frame->Grid()->visualRect(frame->Grid()->model()->index(row, column));
        const QImage image = frame->Grid()->viewport()->grab().toImage();
        return image.pixelColor(cell.left() + fromLeft, cell.center().y());
    }

    const places::TPlaceDB gazetteer{places::testing::syntheticGazetteer()};
    places::TPersonalPlaceList personal;
    QDialog host;
    TfrmPlaceSearch* frame;
};

TEST_F(PlaceSearchFrame, ADictionaryTextGivesOneWholeBoldRowWithAFullBarAndNoGazetteerSearch)
{
    Show();
    EXPECT_FALSE(frame->OKButton()->isEnabled());
    // SetSearchText returns true when it ran a search. A single dictionary row is selected at
    // once, and its Matched flags hold one true.
    EXPECT_TRUE(frame->SetSearchText("Grandpa's farm"));
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Searches(), 0u);
    ASSERT_NE(frame->SelectedResult(), nullptr);
    EXPECT_EQ(frame->SelectedResult()->Matched, std::vector<bool>{true});
    EXPECT_EQ(frame->Grid()->model()->data(frame->Grid()->model()->index(0, 0)).toString(),
              "Chatham, Sangamon County, Illinois, United States");
    EXPECT_TRUE(frame->OKButton()->isEnabled());
    EXPECT_EQ(frame->Grid()->model()->headerData(0, Qt::Horizontal).toString(), "Place Name");
    EXPECT_EQ(frame->Grid()->model()->headerData(1, Qt::Horizontal).toString(), "Score");
    // The score is a bar across the whole cell, without a number.
    frame->Grid()->clearSelection();
    const int width = frame->Grid()->columnWidth(1);
    const QColor highlight = QApplication::palette().highlight().color();
    EXPECT_EQ(PixelIn(0, 1, width / 2), highlight);
    EXPECT_EQ(PixelIn(0, 1, width - 5), highlight);
    SaveGrab(host, "place_search_dictionary");

    // The same text again does not search.
    EXPECT_FALSE(frame->SetSearchText("Grandpa's farm"));
    EXPECT_EQ(Searches(), 0u);
    EXPECT_EQ(frame->GetSearchText(), "Grandpa's farm");
}

TEST_F(PlaceSearchFrame, HiddenOnlyAClearWinnerIsSelectedVisibleTheTopRow)
{
    // Hidden (geocoding): no winner among the Springfields, nothing selected, no prefixes.
    frame->SetSearchText("Springfield");
    EXPECT_EQ(frame->SelectedResult(), nullptr);
    EXPECT_FALSE(frame->OKButton()->isEnabled());
    // At least three Springfields are found, but none is clear enough to select. The prefix Spring
    // finds nothing at all.
    EXPECT_GE(frame->Searcher().Results().Count(), 3u);
    frame->SetSearchText("Spring");
    EXPECT_TRUE(frame->Searcher().Results().Empty());

    // Shown: prefixes match and the top row is selected whatever its score.
    Show();
    // Once shown, the same text selects row 0 and enables OK, and the prefix now yields at least
    // one row.
    frame->SetSearchText("Springfield");
    ASSERT_GE(Rows(), 3);
    ASSERT_NE(frame->SelectedResult(), nullptr);
    EXPECT_EQ(frame->Grid()->currentIndex().row(), 0);
    EXPECT_EQ(frame->SelectedResult(), &frame->Searcher().Results().Items(0));
    EXPECT_TRUE(frame->OKButton()->isEnabled());
    frame->SetSearchText("Spring");
    EXPECT_GE(Rows(), 1);

    // The user picks another row: it becomes the selected hit.
    frame->SetSearchText("Springfield");
    // Row 2 exists because at least three rows were asserted above.
    frame->Grid()->setCurrentIndex(frame->Grid()->model()->index(2, 0));
    EXPECT_EQ(frame->SelectedResult(), &frame->Searcher().Results().Items(2));
    SaveGrab(host, "place_search_springfield");
}

TEST_F(PlaceSearchFrame, BlanksSearchAndFindNothingAndAnEmptyTextDoesNotSearch)
{
    Show();
    frame->SetSearchText("Chicago");
    const std::size_t before = Searches();
    // Blanks still cost one gazetteer search, which finds nothing, and the text reads back trimmed
    // to empty. The empty string that follows runs no search.
    frame->SetSearchText("   ");
    EXPECT_EQ(Searches(), before + 1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(frame->SelectedResult(), nullptr);
    EXPECT_FALSE(frame->OKButton()->isEnabled());
    EXPECT_EQ(frame->GetSearchText(), "");
    frame->SetSearchText("");
    EXPECT_EQ(Searches(), before + 1);

    // Without a gazetteer nothing is found, not even in the dictionary.
    frame->SetPlaceDB(nullptr);
    frame->SetSearchText("Grandpa's farm");
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(frame->OKButton()->isEnabled());
}

TEST_F(PlaceSearchFrame, EnterSearchesWithoutPressingOKAndADoubleClickPressesIt)
{
    Show();
    // The spy counts OK clicks, showing that Return only searched while the double click pressed
    // OK once.
    QSignalSpy ok(frame->OKButton(), &QPushButton::clicked);
    frame->SearchEdit()->setFocus();
    QTest::keyClicks(frame->SearchEdit(), "Chicago");
    QTest::keyClick(frame->SearchEdit(), Qt::Key_Return);
    EXPECT_GE(Rows(), 1);
    EXPECT_EQ(ok.count(), 0);
    // A zero result and a still-visible host show that Return neither accepted nor closed the
    // dialog.
    EXPECT_EQ(host.result(), 0);
    EXPECT_TRUE(host.isVisible());

    const QRect row = frame->Grid()->visualRect(frame->Grid()->model()->index(0, 0));
    // The single click selects the row first, so the double click has a selected result to
    // confirm.
    QTest::mouseClick(frame->Grid()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(frame->Grid()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(ok.count(), 1);

    // A double click on the empty grid, with nothing selected, does nothing.
    frame->SetSearchText("Nowhere at all");
    ASSERT_EQ(Rows(), 0);
    // With no rows, this point near the top left lies on no cell.
    QTest::mouseClick(frame->Grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseDClick(frame->Grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(ok.count(), 1);
}

}  // namespace
}  // namespace orvane::atlas
