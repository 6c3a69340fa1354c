/*
 * Drives the explorer frame over a GEDCOM fixture opened afresh for each test, covering its
 * navigation history, the page each kind of object opens, links followed by real mouse and
 * keyboard input, names that look like URL syntax or HTML, links the program does not own, failure
 * while making a page, the styled home table, and whether the view's rewritten HTML shows what the
 * generator wrote. The fixture opens the database, hands it to the frame and shows the frame at a
 * fixed size. Helpers read the browser's plain text and locate a link by searching the document
 * for its visible text. Each test moves the frame with Reset, ShowObject, Navigate or link clicks,
 * then inspects History, CurrentAddress and the shown text.
 */
#include "atlas/qt/explorer/explorer_frame.h"

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/explorer/gen_html.h"
#include "atlas/core/markers/place_marker.h"
#include "atlas/qt/explorer/explorer_view_page.h"
#include "atlas/qt/util/qt_text.h"
#include "engine/core/base/log.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gen_database.h"
#include "atlas/qt/tests/window_test_support.h"

namespace orvane::atlas {
namespace {

using namespace genealogy;

// Joined with the compile-time source folder by literal concatenation, so the fixture is read from
// the source tree, not the build folder.
const std::string kFixture = ORVANE_SOURCE_DIR "/atlas/core/tests/data/explorer_family.ged";
// The single entry the tests expect history to hold after Reset.
const std::string kHome = "orvane://home";

// Keeps every line passed to WriteLine, in order; the failure test counts these lines and searches
// them for the thrown message.
class LogLines : public engine::TGLogSink {
public:
    void WriteLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

class ExplorerFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion here ends the test before the frame is touched, and reports the reader's
        // LastError.
        ASSERT_TRUE(database_.Open(kFixture, GenReaderClass<TGedcomReader>())) << database_.LastError();
        frame_.SetDatabase(&database_);
        frame_.resize(760, 560);
        // Showing and waiting for exposure comes before any test uses cursorRect, anchorAt or
        // grab, which need a laid-out, visible view.
        frame_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    }

    // Converted to UTF-8 so it can be compared with the std::string literals, which hold UTF-8
    // bytes such as the accented e.
    std::string Text() { return ToUtf8(frame_.Browser().toPlainText()); }
    bool Shows(const std::string& text) { return Text().find(text) != std::string::npos; }

    TGenIndiv* Indiv(const std::string& fullName)
    {
        for (TGenIndiv* indiv : database_.Individuals)
            if (indiv->GetFullName() == fullName)
                return indiv;
        // Throwing rather than returning null makes a missing fixture name fail the test at once.
        throw std::runtime_error("no " + fullName);
    }

    TGenPlace* Place(const std::string& fullName)
    {
        for (TGenPlace* place : database_.Places)
            if (place->GetFullName() == fullName)
                return place;
        throw std::runtime_error("no " + fullName);
    }

    // Where the link whose visible text starts with `text` shows in the viewport, after
    // scrolling it into view; a null point when there is no such link.
    QPoint LinkPoint(const QString& text)
    {
        TExplorerBrowser& browser = frame_.Browser();
        // The same text can also sit outside a link, for example in a page heading, so every match
        // is tried until one lies inside an anchor.
        QTextCursor found = browser.document()->find(text);
        while (!found.isNull()) {
            QTextCursor inside(browser.document());
            // A cursor reports the format of the character before it, so one past the match start
            // reads the first matched character.
            inside.setPosition(found.selectionStart() + 1);
            if (inside.charFormat().isAnchor()) {
                // Setting the cursor and ensuring it is visible scrolls the link into the
                // viewport, so cursorRect returns viewport coordinates a click can use.
                browser.setTextCursor(inside);
                browser.ensureCursorVisible();
                return browser.cursorRect(inside).center();
            }
            // Searching from the previous match continues after it, so the loop ends when the
            // document holds no further match.
            found = browser.document()->find(text, found);
        }
        return {};
    }

    // Clicks the link as a user does, through the real view.
    void ClickLink(const QString& text)
    {
        const QPoint point = LinkPoint(text);
        ASSERT_FALSE(point.isNull()) << "no link " << text.toStdString() << " in " << Text();
        // anchorAt confirms that a link really lies under the point before the click is sent to
        // the viewport, where the browser takes mouse input.
        ASSERT_FALSE(frame_.Browser().anchorAt(point).isEmpty());
        QTest::mouseClick(frame_.Browser().viewport(), Qt::LeftButton, {}, point);
    }

    // Declared before the frame, so the frame, which keeps a pointer to it, is destroyed first.
    TGenDatabase database_;
    TfrmExplorer frame_;
};

// Only moves the program makes are recorded: Reset, ShowObject, GoHome, GoBack and GoForward. A
// link clicked inside the page changes the page but not the history.
TEST_F(ExplorerFrame, HistoryHoldsOnlyWhatTheProgramOpened)
{
    QSignalSpy changed(&frame_, &TfrmExplorer::HistoryChanged);
    frame_.Reset();
    EXPECT_EQ(frame_.History(), std::vector<std::string>{kHome});
    EXPECT_FALSE(frame_.CanGoBack());
    EXPECT_FALSE(frame_.CanGoForward());
    EXPECT_TRUE(Shows("Click on one of the following links"));

    // A map click on a place, then Back: home again, with Forward enabled.
    TGenPlace* london = Place("London, England");
    frame_.ShowObject(london);
    const std::string londonAddress = "orvane://place?" + std::to_string(london->ID);
    EXPECT_EQ(frame_.History(), (std::vector<std::string>{kHome, londonAddress}));
    EXPECT_TRUE(Shows("There are 2 events that happened here."));
    EXPECT_TRUE(frame_.CanGoBack());
    frame_.GoBack();
    EXPECT_TRUE(Shows("Click on one of the following links"));
    EXPECT_FALSE(frame_.CanGoBack());
    EXPECT_TRUE(frame_.CanGoForward());
    frame_.GoForward();
    EXPECT_EQ(frame_.CurrentAddress(), londonAddress);
    EXPECT_FALSE(frame_.CanGoForward());
    frame_.GoForward();  // nothing ahead: stays
    EXPECT_EQ(frame_.HistoryIndex(), 1);

    // A link followed in the page is not recorded.
    ClickLink("London");
    EXPECT_TRUE(Shows("Place Name: London"));
    EXPECT_EQ(frame_.History().size(), 2u);

    // Back, then a new map click drops the forward entry.
    frame_.GoBack();
    TGenPlace* york = Place("York, England");
    frame_.ShowObject(york);
    EXPECT_EQ(frame_.History(), (std::vector<std::string>{kHome, "orvane://place?" + std::to_string(york->ID)}));
    EXPECT_FALSE(frame_.CanGoForward());

    // Home twice records home twice.
    frame_.GoHome();
    frame_.GoHome();
    // The two GoHome calls append to [home, York], giving four entries, and two equal addresses in
    // a row are both kept.
    EXPECT_EQ(frame_.History().size(), 4u);
    EXPECT_EQ(frame_.History()[2], kHome);
    EXPECT_EQ(frame_.History()[3], kHome);

    frame_.Reset();
    EXPECT_EQ(frame_.History(), std::vector<std::string>{kHome});
    EXPECT_FALSE(frame_.CanGoBack());
    // The spy counts HistoryChanged across all the moves above; the test asks for at least eight,
    // not an exact number.
    EXPECT_GE(changed.count(), 8);
}

// Each case resets the frame first, so its heading is checked on a page reached straight from
// home. A null object, a marker that is neither a place nor an event, and an empty marker place
// all fall back to the home page.
TEST_F(ExplorerFrame, ShowObjectOpensEachItemsPage)
{
    TGenIndiv* john = Indiv("John Henry Smith");
    // The first spouse family; its marriage supplies the event, event type and place cases below.
    TGenFamily* family = john->SpouseFamilies.GetItem(0);
    TGenEvent* marriage = family->Marriage;
    TPlaceMarker marker;
    struct Case {
        std::function<void()> show;
        std::string heading;
    };
    const Case cases[] = {
        {[&] { frame_.ShowObject(john); }, "Individual: John Henry Smith"},
        {[&] { frame_.ShowObject(family); }, "Family: John Henry Smith and Mary Jones"},
        {[&] { frame_.ShowObject(marriage->EventType); }, "Event Type: Marriage"},
        {[&] { frame_.ShowObject(marriage); }, "Event: John Henry Smith and Mary Jones"},
        {[&] { frame_.ShowObject(marriage->Place); }, "Place: London England"},
        {[&] { frame_.ShowObject(john->Surname); }, "Surname: Smith"},
        {[&] { frame_.ShowObject(john->GivenNames.GetItem(1)); }, "Given Name: Henry"},
        {[&] { frame_.ShowObject(marriage->Place->Names.GetItem(0)); }, "Place Name: London"},
        {[&] { frame_.ShowObject(Indiv("50%+#1?&'\xC3\xA9 T\xC3\xA9st & Co")->Surname); }, "Surname: T\xC3\xA9st & Co"},
        {[&] { frame_.ShowObject(Indiv("50%+#1?&'\xC3\xA9 T\xC3\xA9st & Co")->GivenNames.GetItem(0)); },
         "Given Name: 50%+#1?&'\xC3\xA9\nThere is 1 individual"},
        {[&] { frame_.ShowObject(nullptr); }, "Home"},
        {[&] { frame_.ShowMarkerPlace(TMarkerPlace{const_cast<const TGenPlace*>(marriage->Place)}); },
         "Place: London England"},
        {[&] { frame_.ShowMarkerPlace(TMarkerPlace{const_cast<const TGenEvent*>(marriage)}); },
         "Event: John Henry Smith and Mary Jones"},
        {[&] { frame_.ShowMarkerPlace(TMarkerPlace{static_cast<const TPlaceMarker*>(&marker)}); }, "Home"},
        {[&] { frame_.ShowMarkerPlace(TMarkerPlace{}); }, "Home"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the heading of the case that produced it.
        SCOPED_TRACE(c.heading);
        frame_.Reset();
        c.show();
        EXPECT_TRUE(Text().starts_with(c.heading)) << Text();
    }
}

// A name full of URL-special characters (percent, plus, hash, question mark, ampersand, quote) and
// a non-ASCII letter must survive the round trip through a link address. All three moves are
// clicks, so history keeps only the ShowObject entry.
TEST_F(ExplorerFrame, LinksWithAwkwardCharactersLeadToTheirPages)
{
    frame_.ShowObject(Indiv("50%+#1?&'\xC3\xA9 T\xC3\xA9st & Co"));
    ClickLink(QString::fromUtf8("50%+#1?&'\xC3\xA9"));
    EXPECT_TRUE(Text().starts_with("Given Name: 50%+#1?&'\xC3\xA9\nThere is 1 individual")) << Text();
    ClickLink(QString::fromUtf8("T\xC3\xA9st & Co, 50%"));  // the individual table's reverse name
    EXPECT_TRUE(Text().starts_with("Individual: 50%+#1?&'\xC3\xA9 T\xC3\xA9st & Co")) << Text();
    ClickLink(QString::fromUtf8("T\xC3\xA9st & Co"));
    EXPECT_TRUE(Text().starts_with("Surname: T\xC3\xA9st & Co\nThere is 1 individual")) << Text();
    EXPECT_EQ(frame_.History().size(), 1u);
}

// Names written as HTML tags and entities must show as literal text and still lead to their own
// pages when clicked.
TEST_F(ExplorerFrame, HostileNamesShowLiterallyAndTheirLinksWork)
{
    frame_.ShowObject(Indiv("<b> &amp; \"Q\" O'Neil <i>"));
    EXPECT_TRUE(Text().starts_with("Individual: <b> &amp; \"Q\" O'Neil <i>\nSex: Female")) << Text();
    EXPECT_TRUE(Shows("<script>alert(1)</script>"));  // the last part of the birth place
    window_tests::SaveGrab(frame_, "explorer_hostile_indiv");

    ClickLink("&amp;");
    EXPECT_TRUE(Text().starts_with("Given Name: &amp;\nThere is 1 individual")) << Text();
    ClickLink("O'Neil <i>, <b>");
    EXPECT_TRUE(Shows("Sex: Female"));
    ClickLink("O'Neil <i>");
    EXPECT_TRUE(Text().starts_with("Surname: O'Neil <i>\nThere is 1 individual")) << Text();
    ClickLink("O'Neil <i>, <b>");
    ClickLink("Birth");
    EXPECT_TRUE(Text().starts_with("Event: <b> &amp; \"Q\" O'Neil <i>")) << Text();
    // The place name is itself an anchor tag pointing at home; following it must open the place
    // page, and the check below confirms the home page did not load.
    ClickLink("<a href=\"orvane://home\">Trap</a>");
    EXPECT_TRUE(Text().starts_with("Place: <a href=\"orvane://home\">Trap</a> <script>alert(1)</script>")) << Text();
    EXPECT_FALSE(Shows("Click on one of the following links"));
}

// The assertion checks that Tab really put the cursor inside a link before Return is sent.
TEST_F(ExplorerFrame, ALinkChosenWithTheKeyboardLoadsToo)
{
    frame_.ShowObject(Indiv("50%+#1?&'\xC3\xA9 T\xC3\xA9st & Co"));
    TExplorerBrowser& browser = frame_.Browser();
    browser.setFocus();
    // Tab moves to the first link, the given name; Return follows it.
    QTest::keyClick(&browser, Qt::Key_Tab);
    ASSERT_TRUE(browser.textCursor().charFormat().isAnchor());
    QTest::keyClick(&browser, Qt::Key_Return);
    EXPECT_TRUE(Text().starts_with("Given Name: 50%+#1?&'\xC3\xA9\nThere is 1 individual")) << Text();
    EXPECT_EQ(frame_.History().size(), 1u);
}

// A page holding a web link and a file link is set directly; clicking either leaves the address at
// home and leaves the same text on show.
TEST_F(ExplorerFrame, OnlyTheProgramsOwnLinksAct)
{
    frame_.Reset();
    const QString before = frame_.Browser().toHtml();
    frame_.Browser().setHtml("<p><a href=\"http://example.com/\">away</a> <a href=\"file:///etc/passwd\">file</a></p>");
    ClickLink("away");
    ClickLink("file");
    EXPECT_EQ(frame_.CurrentAddress(), kHome);
    EXPECT_TRUE(Shows("away file"));
}

TEST_F(ExplorerFrame, APageThatCannotBeMadeLeavesTheShownPage)
{
    frame_.Reset();
    LogLines log;
    // Every later page build throws, so Navigate must keep the home page and address and write
    // exactly one log line with the message.
    frame_.SetDatabaseSource([]() -> TGenDatabase* { throw std::runtime_error("the atlas is gone"); });
    frame_.Navigate("orvane://indivs");
    EXPECT_TRUE(Shows("Click on one of the following links"));
    EXPECT_EQ(frame_.CurrentAddress(), kHome);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("the atlas is gone"), std::string::npos);
    // Without a database the pages show an empty family tree.
    frame_.SetDatabase(nullptr);
    frame_.GoHome();
    // Any of tab, newline or space is accepted between the label and its count, since the
    // plain-text form of adjacent table cells is not pinned down here.
    EXPECT_TRUE(Shows("Individuals\t0") || Shows("Individuals 0") || Shows("Individuals\n0")) << Text();
}

TEST_F(ExplorerFrame, NoContextMenuShows)
{
    frame_.Reset();
    // A mouse-reason context menu event is sent straight to the viewport; the check is that no
    // popup widget became active.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), frame_.Browser().viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(frame_.Browser().viewport(), &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// How many pixels of the colour lie on the viewport's row through the point.
int PixelsOnRow(const QImage& image, int y, QColor colour)
{
    // Only exact colour matches count, so blended pixels at line or text edges are left out.
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour)
            ++count;
    return count;
}

TEST_F(ExplorerFrame, HomeShowsTheStyledTable)
{
    frame_.Reset();
    window_tests::SaveGrab(frame_, "explorer_home");
    // The centre of the Record Type header text gives the y of the header row.
    const QPoint header = [&] {
        QTextCursor found = frame_.Browser().document()->find("Record Type");
        return frame_.Browser().cursorRect(found).center();
    }();
    const QPoint first = LinkPoint("Individuals");
    const QPoint second = LinkPoint("Families");
    const QImage image = frame_.Browser().viewport()->grab().toImage();
    const int width = image.width();
    // The header row is dark blue across more than half its width.
    EXPECT_GT(PixelsOnRow(image, header.y(), QColor(0x00, 0x33, 0x99)), width / 2);
    // A white row shows the grid only: a light blue line at the table's edges and between its cells.
    EXPECT_GE(PixelsOnRow(image, first.y(), QColor(0xCC, 0xEB, 0xFF)), 3);
    EXPECT_LT(PixelsOnRow(image, first.y(), QColor(0xCC, 0xEB, 0xFF)), 10);
    // The Families row has a light blue fill across more than half its width, unlike the white
    // Individuals row.
    EXPECT_GT(PixelsOnRow(image, second.y(), QColor(0xCC, 0xEB, 0xFF)), width / 2);
}

// What a document shows: its text, each link with its text, and the shape of each table.
struct TShownPage {
    QString Text;
    std::vector<std::pair<QString, QString>> Links;
    std::vector<std::pair<int, int>> Tables;
};

// Parses the HTML into a document and collects its plain text, each anchor fragment's href and
// text in document order, and the rows and columns of each table directly under the root frame;
// nested tables are not counted.
TShownPage ShownPage(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    TShownPage shown{document.toPlainText(), {}, {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (const QTextFragment part = fragment.fragment(); part.charFormat().isAnchor())
                shown.Links.emplace_back(part.charFormat().anchorHref(), part.text());
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (const auto* table = qobject_cast<QTextTable*>(frame))
            shown.Tables.emplace_back(table->rows(), table->columns());
    return shown;
}

// The view swaps the page's style sheet and table openings for ones it lays out quickly; every
// text, link and table cell of every kind of page stays as the generator wrote it.
TEST_F(ExplorerFrame, TheViewShowsEveryTextLinkAndCellOfThePageAsWritten)
{
    // IDs become page parameters, as they would be in an explorer address.
    const std::string hostile = std::to_string(Indiv("<b> &amp; \"Q\" O'Neil <i>")->ID);
    const std::string awkward = std::to_string(Indiv("50%+#1?&'\xC3\xA9 T\xC3\xA9st & Co")->ID);
    // Covers every list page, one page of each single kind, parameters that look like HTML, and
    // names with no page of their own.
    const std::pair<std::string, std::string> pages[] = {
        {"home", ""},       {"indivs", ""},       {"families", ""}, {"events", ""},   {"eventtypes", ""},
        {"places", ""},     {"placenames", ""},   {"givens", ""},   {"surnames", ""}, {"indiv", hostile},
        {"indiv", awkward}, {"family", "1"},      {"event", "0"},   {"place", "1"},   {"surname", "O'Neil <i>"},
        {"given", "&amp;"}, {"placename", "<table width=\"100%\">"}, {"welcome", ""}, {"nothing", ""},
    };
    for (const auto& [name, param] : pages) {
        SCOPED_TRACE(name + "?" + param);
        const std::string page = GenerateExplorerPage(database_, name, param);
        const TShownPage written = ShownPage(ToQString(page));
        const TShownPage viewed = ShownPage(ExplorerViewHtml(page));
        EXPECT_EQ(viewed.Text, written.Text);
        EXPECT_EQ(viewed.Links, written.Links);
        EXPECT_EQ(viewed.Tables, written.Tables);
        // The names ending in s here are the list pages, and each must hold at least one table as
        // generated.
        if (name.ends_with("s")) {
            EXPECT_FALSE(written.Tables.empty());
        }
    }
}

// A page looks as the view shows it when the page is set whole: the scroll bar shows exactly
// when the page is taller than the view, and every pixel is the same, for a page that scrolls
// and one that does not, loaded after one of the other kind.
TEST_F(ExplorerFrame, PagesLookAsTheViewShowsThemSetWhole)
{
    // At a height of 200 the events and individuals pages are taller than the view and the welcome
    // page is not; the case order makes each page load after one of the other kind.
    frame_.resize(760, 200);
    const struct {
        std::string page;
        bool scrolls;
    } cases[] = {{"events", true}, {"welcome", false}, {"indivs", true}};
    for (const auto& [page, scrolls] : cases) {
        SCOPED_TRACE(page);
        frame_.Navigate("orvane://" + page);
        // A fresh browser given the whole page in one setHtml call is the reference for the scroll
        // bar and for every viewport pixel.
        TExplorerBrowser plain;
        plain.resize(frame_.Browser().size());
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
        plain.setHtml(ExplorerViewHtml(GenerateExplorerPage(database_, page, "")));
        EXPECT_EQ(frame_.Browser().verticalScrollBar()->isVisible(), scrolls);
        EXPECT_EQ(plain.verticalScrollBar()->isVisible(), scrolls);
        EXPECT_EQ(frame_.Browser().viewport()->grab().toImage(), plain.viewport()->grab().toImage());
    }
}

// Home is shown twice at the same address; after the database is cleared, the second showing must
// be rebuilt, so the count of 8 individuals no longer appears anywhere.
TEST_F(ExplorerFrame, SameAddressTwiceIsMadeAfresh)
{
    frame_.Reset();
    EXPECT_TRUE(Shows("Individuals\t8") || Shows("Individuals\n8") || Shows("Individuals 8")) << Text();
    database_.Clear();
    frame_.GoHome();
    EXPECT_FALSE(Shows("8")) << Text();
}

}  // namespace
}  // namespace orvane::atlas
