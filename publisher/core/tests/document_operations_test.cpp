/*
 * Checks the editing operations of TdtpDocument. Each operation in the parameterised table runs on
 * a page of three rectangles and must form exactly one undo step, measured by comparing the page
 * text from WriteDocument before and after undo and redo. Separate tests cover grouping geometry,
 * z-order moves, nested undo groups with held change notifications, clearing, hit testing, and
 * pastes of malformed clipboard text. Every page is built through AddShape, and then the undo
 * history and the modified flag are cleared, so each test counts only the steps it makes itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher_test_support.h"

namespace orvane::publisher {
namespace {

// Adds the shape through the document so it joins the current page and the undo history, then
// casts the returned reference back to the rectangle type it was created as. Bounds are Left, Top,
// Width, Height.
TdtpRectangleShape& AddRectangle(TdtpDocument& document, TdtpRect box)
{
    auto& shape = static_cast<TdtpRectangleShape&>(document.AddShape(std::make_unique<TdtpRectangleShape>()));
    shape.SetBounds(box);
    return shape;
}

// Three rectangles on the page, the first two selected, no undo steps.
void ThreeRectangles(TdtpDocument& document)
{
    auto& a = AddRectangle(document, {10, 10, 20, 10});
    auto& b = AddRectangle(document, {40, 30, 10, 30});
    AddRectangle(document, {70, 5, 5, 5});
    // Selecting a and b makes every selection operation below act on the first two shapes. Undo
    // and the modified flag are cleared afterwards because AddShape itself records an undo step,
    // as the Add case shows.
    document.SetSelection({&a, &b});
    document.ClearUndo();
    document.SetModified(false);
}

// One parameterised case. run is the operation under test; prepare is extra setup that runs before
// the undo history is cleared, so steps such as grouping for Ungroup are not counted.
struct OperationCase {
    const char* name;
    std::function<void(TdtpDocument&)> run;
    std::function<void(TdtpDocument&)> prepare = [](TdtpDocument&) {};
};

// Lets GoogleTest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const OperationCase& c, std::ostream* out)
{
    *out << c.name;
}

class OperationUndoTest : public ::testing::TestWithParam<OperationCase> {};

// Every operation changes the page, is one undo step that gives back the page exactly, and redoes
// to the same result.
TEST_P(OperationUndoTest, IsOneUndoStepThatRestoresThePage)
{
    TdtpDocument document;
    ThreeRectangles(document);
    // prepare must run before ClearUndo so that only the step made by run is left for the counts
    // below.
    GetParam().prepare(document);
    document.ClearUndo();
    // The serialised page text is the measure of equality, so undo must give back every saved
    // property, not just bounds.
    const std::string before = WriteDocument(document);
    GetParam().run(document);
    const std::string after = WriteDocument(document);
    // Each case must change the page. That is why SendToBack and SendBackward first select the
    // third rectangle: the selected first two already sit at the back.
    EXPECT_NE(after, before);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(document.UndoCount(), 1);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WriteDocument(document), before);
    EXPECT_EQ(document.UndoCount(), 0);
    EXPECT_EQ(document.RedoCount(), 1);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(WriteDocument(document), after);
    EXPECT_EQ(document.UndoCount(), 1);
}

// Ungroup and ResizeGroup group the selection in prepare, so their run sees one group as the only
// selected shape. The SendToBack and SendBackward lambdas use the comma operator to select first
// and then act.
INSTANTIATE_TEST_SUITE_P(
    Operations, OperationUndoTest,
    ::testing::Values(
        OperationCase{"Add", [](TdtpDocument& d) { d.AddShape(std::make_unique<TdtpEllipseShape>()); }},
        OperationCase{"Delete", [](TdtpDocument& d) { d.DeleteSelection(); }},
        OperationCase{"Cut", [](TdtpDocument& d) { d.CutSelection(); }},
        OperationCase{"Paste", [](TdtpDocument& d) { d.Paste(d.CopySelection()); }},
        OperationCase{"Group", [](TdtpDocument& d) { d.GroupSelection(); }},
        OperationCase{"Ungroup", [](TdtpDocument& d) { d.UngroupSelection(); },
                      [](TdtpDocument& d) { d.GroupSelection(); }},
        OperationCase{"BringToFront", [](TdtpDocument& d) { d.BringToFront(); }},
        OperationCase{"SendToBack",
                      [](TdtpDocument& d) { d.SetSelection({&d.CurrentPage().Shapes()[2]}), d.SendToBack(); }},
        OperationCase{"BringForward", [](TdtpDocument& d) { d.BringForward(); }},
        OperationCase{"SendBackward",
                      [](TdtpDocument& d) { d.SetSelection({&d.CurrentPage().Shapes()[2]}), d.SendBackward(); }},
        OperationCase{"AlignLefts", [](TdtpDocument& d) { d.AlignSelection(TdtpAlign::Lefts); }},
        OperationCase{"AlignCenters", [](TdtpDocument& d) { d.AlignSelection(TdtpAlign::Centers); }},
        OperationCase{"AlignRights", [](TdtpDocument& d) { d.AlignSelection(TdtpAlign::Rights); }},
        OperationCase{"AlignTops", [](TdtpDocument& d) { d.AlignSelection(TdtpAlign::Tops); }},
        OperationCase{"AlignMiddles", [](TdtpDocument& d) { d.AlignSelection(TdtpAlign::Middles); }},
        OperationCase{"AlignBottoms", [](TdtpDocument& d) { d.AlignSelection(TdtpAlign::Bottoms); }},
        OperationCase{"Move", [](TdtpDocument& d) { d.MoveSelection(5, -2); }},
        OperationCase{"Shadow", [](TdtpDocument& d) { d.Selection().front()->SetShadow(true); }},
        OperationCase{"Resize", [](TdtpDocument& d) { d.Selection().front()->MoveHandle(0, {0, 0}); }},
        OperationCase{"FillColor",
                      [](TdtpDocument& d) {
                          // The selected rectangle is reached through TdtpPolygonShape, the type
                          // that carries SetFillColor.
                          static_cast<TdtpPolygonShape*>(d.Selection().front())->SetFillColor(engine::clRed);
                      }},
        OperationCase{"ResizeGroup",
                      [](TdtpDocument& d) {
                          TdtpShape* group = d.Selection().front();
                          // With the group at {10, 10, 40, 50}, handle 4 goes to (60, 80), past
                          // the group's right and bottom edges, so the group's size must change.
                          group->MoveHandle(4, {group->Bounds().Right() + 10, group->Bounds().Bottom() + 20});
                      },
                      [](TdtpDocument& d) { d.GroupSelection(); }}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

TEST(DocumentOperationsTest, GroupFitsItsChildrenAndUngroupGivesThemBack)
{
    TdtpDocument document;
    ThreeRectangles(document);
    TdtpGroupShape* group = document.GroupSelection();
    ASSERT_NE(group, nullptr);
    // The first two rectangles span x 10 to 50 and y 10 to 60, so the group's box is {10, 10, 40,
    // 50}.
    EXPECT_EQ(group->Bounds(), (TdtpRect{10, 10, 40, 50}));
    // Children keep coordinates relative to the group (40 - 10 = 30, 30 - 10 = 20), while
    // PageBounds adds the group's origin back.
    EXPECT_EQ(group->Shapes()[1].Bounds(), (TdtpRect{30, 20, 10, 30}));
    EXPECT_EQ(group->Shapes()[1].PageBounds(), (TdtpRect{40, 30, 10, 30}));
    // The group stands where the top-most grouped shape stood, below the third rectangle.
    EXPECT_EQ(group->IndexInOwner(), 0);
    // The page now holds only the group and the third rectangle.
    EXPECT_EQ(document.CurrentPage().Shapes().Count(), 2);

    // The move puts the group's corner at (15, 15), which the resize below keeps.
    document.MoveSelection(5, 5);
    // Sizing the group to twice its size scales its children.
    group->ResizeTo({15, 15, 80, 100});
    // Doubling scales the child's relative box {30, 20, 10, 30} to {60, 40, 20, 60}.
    EXPECT_EQ(group->Shapes()[1].Bounds(), (TdtpRect{60, 40, 20, 60}));

    document.UngroupSelection();
    // Ungrouping leaves the two former children selected.
    ASSERT_EQ(document.Selection().size(), 2u);
    // The child lands at the group's origin plus its scaled offset: 15 + 60 = 75 and 15 + 40 = 55.
    EXPECT_EQ(document.CurrentPage().Shapes()[1].Bounds(), (TdtpRect{75, 55, 20, 60}));
}

TEST(DocumentOperationsTest, ZOrderMovesSelectedShapesPastUnselectedOnes)
{
    TdtpDocument document;
    ThreeRectangles(document);
    // shapes is a live reference to the page's list, so indexing it after each call sees the new
    // order. The pointers a, b and c keep each shape's identity.
    auto& shapes = document.CurrentPage().Shapes();
    TdtpShape* a = &shapes[0];
    TdtpShape* b = &shapes[1];
    TdtpShape* c = &shapes[2];
    document.BringForward();  // a, b past c
    EXPECT_EQ(&shapes[0], c);
    EXPECT_EQ(&shapes[1], a);
    EXPECT_EQ(&shapes[2], b);
    // The selection is still a and b, so sending to back puts them under c again, in their own
    // order.
    document.SendToBack();
    EXPECT_EQ(&shapes[0], a);
    EXPECT_EQ(&shapes[1], b);
    EXPECT_EQ(&shapes[2], c);
}

TEST(DocumentOperationsTest, UndoGroupsNestAndUpdatesHoldNotifications)
{
    TdtpDocument document;
    ThreeRectangles(document);
    int changes = 0;
    // Counts every change notification the document sends.
    document.OnChange = [&changes] { ++changes; };
    // BeginUpdate holds notifications and BeginUndoGroup merges what follows into one step. The
    // two are nested and closed in reverse order.
    document.BeginUpdate();
    document.BeginUndoGroup();
    document.MoveSelection(1, 1);
    document.AlignSelection(TdtpAlign::Tops);
    document.EndUndoGroup();
    // Both operations have run, yet no notification was sent while the update was open.
    EXPECT_EQ(changes, 0);
    document.EndUpdate();
    // EndUpdate delivers the held notifications as a single one.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(document.UndoCount(), 1);
    // A new step after an undo drops the redo steps.
    document.Undo();
    EXPECT_EQ(document.RedoCount(), 1);
    document.MoveSelection(1, 0);
    EXPECT_EQ(document.RedoCount(), 0);
    // With the redo step dropped, Redo reports failure instead of acting.
    EXPECT_FALSE(document.Redo());
}

TEST(DocumentOperationsTest, ClearLeavesOneEmptyPageWithoutUndo)
{
    TdtpDocument document;
    EXPECT_EQ(document.PageCount(), 1);
    // A fresh document's page is 297 by 210, while the defaults below are 210 by 297. After Clear
    // the page width is 210, so the new page follows the defaults.
    EXPECT_EQ(document.CurrentPage().Width(), 297);
    EXPECT_EQ(document.CurrentPage().Height(), 210);
    EXPECT_EQ(document.DefaultPageWidth, 210);
    EXPECT_EQ(document.DefaultPageHeight, 297);
    EXPECT_EQ(document.DefaultMargins, (TdtpMargins{10, 10, 10, 10}));
    EXPECT_EQ(document.GridSize, 5);
    EXPECT_EQ(document.Resolution, 150);
    EXPECT_EQ(document.HitSensitivity, 1);
    EXPECT_FALSE(document.FontEmbedding);
    EXPECT_FALSE(document.Modified());

    ThreeRectangles(document);
    document.MoveSelection(1, 1);
    // A second page and an undo step make sure Clear drops pages and history, not just shapes.
    document.AddPage(100, 100);
    document.Clear();
    EXPECT_EQ(document.PageCount(), 1);
    EXPECT_TRUE(document.CurrentPage().Shapes().Empty());
    EXPECT_EQ(document.CurrentPage().Width(), 210);
    EXPECT_EQ(document.UndoCount(), 0);
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_FALSE(document.Modified());
}

TEST(DocumentOperationsTest, HitTestFindsTheTopMostShapeUnderAPoint)
{
    TdtpDocument document;
    AddRectangle(document, {10, 10, 40, 40});
    auto& line = static_cast<TdtpLineShape&>(document.AddShape(std::make_unique<TdtpLineShape>()));
    // The four numbers are drag corners from (0, 50) to (50, 0), so the line's box is 50 by 50.
    line.InsertRectFinished({0, 50, 50, 0});  // rising from the bottom-left
    EXPECT_TRUE(line.Rising());
    auto& page = document.CurrentPage();
    // (25, 25) lies on the line and inside the filled rectangle. The line was added later, so it
    // is the top-most hit.
    EXPECT_EQ(page.ShapeAt({25, 25}, 0.5), &line);
    EXPECT_EQ(page.ShapeAt({20, 20}, 0.5), &page.Shapes()[0]);  // off the line, inside the filled box
    // (5, 5) is inside the line's box but left of the rectangle, which starts at 10, and away from
    // the line where x + y = 50.
    EXPECT_EQ(page.ShapeAt({5, 5}, 0.5), nullptr);              // in the line's box, off the line
    static_cast<TdtpPolygonShape&>(page.Shapes()[0]).SetFillUsed(false);
    EXPECT_EQ(page.ShapeAt({20, 20}, 0.5), nullptr);            // unfilled: only the outline hits
    // 10.2 is 0.2 from the rectangle's left edge at x = 10, within the 0.5 tolerance.
    EXPECT_EQ(page.ShapeAt({10.2, 20}, 0.5), &page.Shapes()[0]);
}

struct HostileCase {
    const char* name;
    std::string text;
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostileClipboardTest : public ::testing::TestWithParam<HostileCase> {};

// Paste returns the number of shapes it added. For every input it must add none, leave the page
// text unchanged and record no undo step.
TEST_P(HostileClipboardTest, PastesNothing)
{
    TdtpDocument document;
    ThreeRectangles(document);
    const std::string before = WriteDocument(document);
    EXPECT_EQ(document.Paste(GetParam().text), 0);
    EXPECT_EQ(WriteDocument(document), before);
    EXPECT_EQ(document.UndoCount(), 0);
}

// Builds depth group elements nested inside one another under a shapes root of version 1. The
// DeepNesting case uses 10000 levels.
std::string Nested(int depth)
{
    std::string text = R"(<OrvanePublisherShapes version="1" minversion="1">)";
    for (int i = 0; i < depth; ++i)
        text += R"(<shape class="TdtpGroupShape">)";
    for (int i = 0; i < depth; ++i)
        text += "</shape>";
    return text + "</OrvanePublisherShapes>";
}

// Each case fails in a different way: no text at all, bytes that are not XML, a document root in
// place of the shapes root, both version attributes raised to 9, nesting 10000 deep, only an
// unregistered class name, and an element cut off before its tag closes.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileClipboardTest,
    ::testing::Values(
        HostileCase{"Empty", ""}, HostileCase{"NotXml", "\x89PNG\r\n\x1a\n garbage"},
        HostileCase{"WholeDocumentInstead", R"(<OrvanePublisherMap version="1" minversion="1"><page/></OrvanePublisherMap>)"},
        HostileCase{"NewerFormat",
                    R"(<OrvanePublisherShapes version="9" minversion="9"><shape class="TdtpRectangleShape"/></OrvanePublisherShapes>)"},
        HostileCase{"DeepNesting", Nested(10000)},
        HostileCase{"OnlyUnknownClasses",
                    R"(<OrvanePublisherShapes version="1" minversion="1"><shape class="TdtpCloud"/></OrvanePublisherShapes>)"},
        HostileCase{"Truncated", R"(<OrvanePublisherShapes version="1" minversion="1"><shape class="TdtpRectangleShape")"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::publisher
