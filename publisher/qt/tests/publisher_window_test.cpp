/*
 * Drives a shown TfrmPublisher through its actions, lists and colour pickers: which commands are
 * enabled for a selection, how the formatting controls show and change the selected shapes, zoom
 * and size input, inserting shapes with the mouse, and the file, print and export commands. Each
 * fixture test gets a fresh window inside a ScriptedEnvironment, whose message boxes and file
 * dialogs take their answers from queues, so every answer is queued before the command that asks.
 * TearDown marks the document unmodified so closing never asks. The parameterised suites take
 * their test names from each case's name field.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <ostream>

#include "atlas/core/util/file_search.h"
#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/windows/find_files.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/qt/document_file.h"
#include "publisher/qt/publisher_entry.h"
#include "publisher/qt/publisher_window.h"
#include "publisher_test_support.h"
#include "testing/files_beside.h"

namespace orvane::publisher {
namespace {

using atlas::MessageButton;

// Each test starts on a new, exposed window; `env` is declared first, so it is built before and
// destroyed after `window`.
class PublisherWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration runs before the window exists, so the shape kinds are known before anything
        // is created or loaded.
        RegisterPublisherShapes();
        window = std::make_unique<TfrmPublisher>();
        window->show();
        // Waiting for exposure lets grabs, key clicks and mouse events reach real on-screen
        // widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Closing must not ask: the tests decide themselves what is saved.
        window->Document().SetModified(false);
        window->close();
        window.reset();
    }

    TdtpDocument& Document() { return window->Document(); }
    // Action is expected to find the name; a wrong name would dereference null.
    bool Enabled(const char* name) { return window->Action(name)->isEnabled(); }
    bool Checked(const char* name) { return window->Action(name)->isChecked(); }

    template <class Shape>
    Shape& Add(double left, double top, double width = 20, double height = 10)
    {
        // AddShape hands back the base shape, cast back to the type just made; adding through the
        // document counts as a change, which is why Undo and Save are enabled after it.
        auto& shape = static_cast<Shape&>(Document().AddShape(std::make_unique<Shape>()));
        // Bounds are left, top, width and height in page millimetres.
        shape.SetBounds({left, top, width, height});
        return shape;
    }
    TdtpTextShape& AddText(const std::string& font, double size, std::uint8_t style = 0, int alignment = taLeftJustify)
    {
        // Every text goes at (10, 10), 20 x 10, with auto-size off so those bounds stay fixed.
        auto& text = Add<TdtpTextShape>(10, 10);
        text.SetAutoSize(false);
        text.SetText("Lee");
        text.SetFontName(font);
        text.SetFontSize(size);
        text.SetFontStyle(style);
        text.SetAlignment(alignment);
        return text;
    }
    // Replaces the whole edit text and commits it with Return, as a user would.
    void Type(QComboBox& list, const QString& text)
    {
        list.lineEdit()->selectAll();
        list.setEditText(text);
        QTest::keyClick(list.lineEdit(), Qt::Key_Return);
    }
    // A page saved as a file, and the window left on a new page.
    QString SavedPage(const QString& name)
    {
        // A separate document, so the window's own page is not touched; the file holds one
        // rectangle, which is why opened pages count one shape.
        TdtpDocument document;
        document.AddShape(std::make_unique<TdtpRectangleShape>()).SetBounds({5, 5, 30, 20});
        const QString file = env.File(name);
        // An empty string from SaveDocumentFile means the save worked.
        EXPECT_TRUE(SaveDocumentFile(document, file).isEmpty());
        return file;
    }
    // Something changed on the page, so the save question comes.
    void Modify() { Add<TdtpEllipseShape>(40, 40); }

    testing::ScriptedEnvironment env;
    std::unique_ptr<TfrmPublisher> window;
};

// --- Command states ---

struct SelectionCase {
    const char* name;
    // Indices into the four top-level shapes built by the test body.
    std::vector<int> selected;  // indices on a page of two groups, a rectangle and a text
    bool group, ungroup, arrange, cut;
};

// Makes gtest print the case's name instead of its raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandStatesTest : public PublisherWindowTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(CommandStatesTest, CommandsFollowTheSelectionAndTheShapesOnThePage)
{
    // Trace: at i = 0 shapes 0 and 1 are grouped into index 0; at i = 1 the new pair sits at
    // indices 1 and 2 and becomes the group at index 1. The rectangle then lands at 2 and the text
    // at 3.
    for (int i = 0; i < 2; ++i) {
        Add<TdtpRectangleShape>(10 + 30 * i, 10);
        Add<TdtpEllipseShape>(10 + 30 * i, 30);
        Document().SetSelection({&Document().CurrentPage().Shapes()[i], &Document().CurrentPage().Shapes()[i + 1]});
        Document().GroupSelection();
    }
    Add<TdtpRectangleShape>(100, 10);
    AddText("Arial", 12);
    ASSERT_EQ(Document().CurrentPage().Shapes().Count(), 4);
    std::vector<TdtpShape*> selection;
    for (int index : GetParam().selected)
        selection.push_back(&Document().CurrentPage().Shapes()[index]);
    Document().SetSelection(selection);

    // Group and the align commands want two or more shapes; Ungroup only a single group; the
    // arrange commands turn off once everything on the page is selected; Cut, Copy and Delete want
    // any selection.
    EXPECT_EQ(Enabled("actGroup"), GetParam().group);
    EXPECT_EQ(Enabled("actAlignLeft"), GetParam().group);
    EXPECT_EQ(Enabled("actAlignBottom"), GetParam().group);
    EXPECT_EQ(Enabled("actUngroup"), GetParam().ungroup);
    for (const char* name : {"actBringToFront", "actSendToBack", "actBringForward", "actSendBackward"})
        EXPECT_EQ(Enabled(name), GetParam().arrange) << name;
    for (const char* name : {"actCut", "actCopy", "actDelete"})
        EXPECT_EQ(Enabled(name), GetParam().cut) << name;
    // Undo is enabled by the adds and groupings; nothing has been undone, so Redo stays off, and
    // the changed page enables Save.
    EXPECT_TRUE(Enabled("actUndo"));
    EXPECT_FALSE(Enabled("actRedo"));
    EXPECT_TRUE(Enabled("actSave"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandStatesTest,
                         ::testing::Values(SelectionCase{"Nothing", {}, false, false, false, false},
                                           SelectionCase{"OneRectangle", {2}, false, false, true, true},
                                           SelectionCase{"OneGroup", {0}, false, true, true, true},
                                           SelectionCase{"TwoGroups", {0, 1}, true, false, true, true},
                                           SelectionCase{"Everything", {0, 1, 2, 3}, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublisherWindowTest, ANewWindowHasItsCaptionBarsAndAnUnmodifiedPage)
{
    EXPECT_EQ(window->windowTitle(), "Orvane Publisher");
    EXPECT_EQ(window->objectName(), "frmPublisher");
    EXPECT_FALSE(Enabled("actSave"));
    EXPECT_FALSE(Enabled("actUndo"));
    // A new page is A4 landscape: 297 x 210 mm.
    EXPECT_DOUBLE_EQ(Document().CurrentPage().Width(), 297);
    EXPECT_DOUBLE_EQ(Document().CurrentPage().Height(), 210);
    for (const char* bar : {"Toolbar", "Drawing", "Text", "Formatting"})
        EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(bar)), nullptr) << bar;
    EXPECT_EQ(window->Action("actClose")->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
    EXPECT_EQ(window->Action("actBringToFront")->shortcut(), QKeySequence(QStringLiteral("Alt+F6")));
    // The zoom list holds 13 entries; the size list runs from 4 to 72.
    EXPECT_EQ(window->ZoomList().count(), 13);
    EXPECT_EQ(window->SizeList().itemText(0), "4");
    EXPECT_EQ(window->SizeList().itemText(window->SizeList().count() - 1), "72");
}

// --- Formatting controls ---

TEST_F(PublisherWindowTest, MixedTextsShowEmptyListsAndOredStyles)
{
    auto& arial = AddText("Arial", 10, fsBold);
    auto& tahoma = AddText("Tahoma", 12, fsItalic);
    Document().SetSelection({&arial, &tahoma});
    // Differing fonts and sizes leave both lists blank, while the style buttons show the OR of the
    // styles: Bold from one text and Italic from the other are both checked.
    EXPECT_EQ(window->FontList().currentText(), "");
    EXPECT_EQ(window->SizeList().currentText(), "");
    EXPECT_TRUE(Checked("actBold"));
    EXPECT_TRUE(Checked("actItalic"));
    EXPECT_FALSE(Checked("actUnderline"));

    // With only one text selected, every control shows that text's own values again.
    Document().SetSelection({&arial});
    EXPECT_EQ(window->FontList().currentText(), "Arial");
    EXPECT_EQ(window->SizeList().currentText(), "10");
    EXPECT_FALSE(Checked("actItalic"));
}

TEST_F(PublisherWindowTest, ACentredTitleChecksOnlyCenterAndAnyFontNameIsKept)
{
    auto& title = AddText("Arial", 14, fsBold, taCenter);
    Document().SetSelection({&title});
    EXPECT_TRUE(Checked("actAlignTextCenter"));
    EXPECT_FALSE(Checked("actAlignTextLeft"));
    EXPECT_FALSE(Checked("actAlignTextRight"));
    // A family the system may not have is shown and set as it is.
    Type(window->FontList(), QStringLiteral("No Such Family"));
    EXPECT_EQ(title.FontName(), "No Such Family");
    EXPECT_EQ(window->FontList().currentText(), "No Such Family");
}

TEST_F(PublisherWindowTest, ATextAndARectangleFillBothControlSets)
{
    auto& text = AddText("Tahoma", 18);
    text.SetFontColor(0x0000FF);
    auto& rectangle = Add<TdtpRectangleShape>(50, 50);
    rectangle.SetFillColor(0x00FF00);
    rectangle.SetOutlineColor(0xFF0000);
    Document().SetSelection({&text, &rectangle});
    // Text controls take their values from the text and the fill and outline pickers from the
    // rectangle, so a mixed selection fills both sets.
    EXPECT_EQ(window->FontList().currentText(), "Tahoma");
    EXPECT_EQ(window->SizeList().currentText(), "18");
    EXPECT_EQ(window->TextColor().Color(), 0x0000FFu);
    EXPECT_EQ(window->FillColor().Color(), 0x00FF00u);
    EXPECT_EQ(window->OutlineColor().Color(), 0xFF0000u);
}

TEST_F(PublisherWindowTest, FormatCommandsChangeTheSelectionInOneUndoStep)
{
    auto& first = AddText("Arial", 10);
    auto& second = AddText("Arial", 12);
    Document().SetSelection({&first, &second});
    // Bold on two shapes must add exactly one undo step, not one per shape.
    const int undo = Document().UndoCount();
    window->Action("actBold")->trigger();
    EXPECT_EQ(first.FontStyle(), fsBold);
    EXPECT_EQ(second.FontStyle(), fsBold);
    EXPECT_EQ(Document().UndoCount(), undo + 1);
    window->Action("actShadow")->trigger();
    EXPECT_NE(first.Shadow(), nullptr);
    // A shadow added this way starts with an offset of 1 on the x axis.
    EXPECT_DOUBLE_EQ(first.Shadow()->DeltaX, 1);
    // Undoing an effect puts back the shape's earlier form (a new object).
    Document().Undo();
    // After Undo `first` no longer refers to the page's shape, so the page is read again.
    EXPECT_EQ(Document().CurrentPage().Shapes()[0].Shadow(), nullptr);
}

struct ListCase {
    const char* name;
    const char* typed;
    double expected;
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class ZoomListTest : public PublisherWindowTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ZoomListTest, AWholeNumberAboveZeroWithOrWithoutPercentSetsTheZoom)
{
    // Zoom starts at 100, so rejected input ("0", "abc") leaves 100, and the list shows the result
    // with a percent sign, e.g. "125%" gives 125 and shows "125%".
    window->View().SetZoom(100);
    Type(window->ZoomList(), QString::fromLatin1(GetParam().typed));
    EXPECT_DOUBLE_EQ(window->View().Zoom(), GetParam().expected);
    EXPECT_EQ(window->ZoomList().currentText(), QString::number(GetParam().expected) + "%");
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomListTest,
                         ::testing::Values(ListCase{"Number", "125", 125}, ListCase{"Percent", "125%", 125},
                                           ListCase{"Zero", "0", 100}, ListCase{"NoNumber", "abc", 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublisherWindowTest, ASizeOfZeroOrNoNumberChangesNothing)
{
    auto& text = AddText("Arial", 10);
    Document().SetSelection({&text});
    const int undo = Document().UndoCount();
    // Zero and a non-number are both refused without an undo step; only 14 is applied.
    Type(window->SizeList(), QStringLiteral("0"));
    Type(window->SizeList(), QStringLiteral("x"));
    EXPECT_EQ(text.FontSize(), 10);
    EXPECT_EQ(Document().UndoCount(), undo);
    Type(window->SizeList(), QStringLiteral("14"));
    EXPECT_EQ(text.FontSize(), 14);
}

void ChoosePaletteEntry(atlas::TvkColorEdit& picker, const char* entry)
{
    // The palette opens first, then its entry is found by object name and clicked; a missing entry
    // ends only this helper.
    picker.ShowPalette();
    auto* button = picker.Palette()->findChild<QToolButton*>(QString::fromLatin1(entry));
    ASSERT_NE(button, nullptr) << entry;
    button->click();
}

TEST_F(PublisherWindowTest, NoFillTurnsFillsOffAndNewShapesTakeItWhileNoColourElsewhereChangesNothing)
{
    auto& rectangle = Add<TdtpRectangleShape>(50, 50);
    auto& text = AddText("Arial", 10);
    text.SetFontColor(0x0000FF);
    rectangle.SetOutlineColor(0xFF0000);
    Document().SetSelection({&rectangle, &text});
    // The fill palette's default entry means no fill: the rectangle's fill is turned off and the
    // picker shows clNone.
    ChoosePaletteEntry(window->FillColor(), "defaultEntry");
    EXPECT_FALSE(rectangle.FillUsed());
    EXPECT_EQ(window->FillColor().Color(), engine::clNone);

    // Choosing clNone on the outline and text pickers must leave the outline and text colours as
    // they were.
    window->OutlineColor().SetColor(engine::clNone);
    emit window->OutlineColor().ColorChosen(engine::clNone);
    window->TextColor().SetColor(engine::clNone);
    emit window->TextColor().ColorChosen(engine::clNone);
    EXPECT_EQ(rectangle.OutlineColor(), 0xFF0000u);
    EXPECT_EQ(text.FontColor(), 0x0000FFu);

    // A new rectangle drawn now has no fill.
    Document().ClearSelection();
    // With nothing selected, the fill picker's value becomes the default for shapes drawn next.
    window->FillColor().SetColor(engine::clNone);
    window->Action("actInsertRectangle")->trigger();
    QWidget* viewport = window->View().viewport();
    // The new rectangle is dragged from (150, 100) to (180, 120) mm.
    const QPoint from = window->View().PageToView({150, 100}).toPoint();
    const QPoint to = window->View().PageToView({180, 120}).toPoint();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    auto* added = dynamic_cast<TdtpRectangleShape*>(Document().FocusedShape());
    ASSERT_NE(added, nullptr);
    // The focused shape must be the newly drawn rectangle, not the earlier one.
    EXPECT_NE(added, &rectangle);
    EXPECT_FALSE(added->FillUsed());
}

TEST_F(PublisherWindowTest, EscapeDuringAnInsertionShowsInsertCancelled)
{
    window->Action("actInsertEllipse")->trigger();
    ASSERT_TRUE(window->View().Inserting());
    // Escape goes to the view itself; afterwards the tool is off, the status bar reports it and
    // the page stays empty.
    QTest::keyClick(&window->View(), Qt::Key_Escape);
    EXPECT_FALSE(window->View().Inserting());
    EXPECT_EQ(window->StatusText(), "Insert Cancelled");
    EXPECT_TRUE(Document().CurrentPage().Shapes().Empty());
}

TEST_F(PublisherWindowTest, ANewTextGoesStraightIntoEditingWithTheTextDefaults)
{
    // Size 20 and Bold set with nothing selected become the defaults of the next text.
    Type(window->SizeList(), QStringLiteral("20"));
    window->Action("actBold")->setChecked(true);
    window->Action("actInsertText")->trigger();
    const QPoint at = window->View().PageToView({50, 50}).toPoint();
    // A click rather than a drag places the text, which opens in editing with kEditHint shown as a
    // hint, Arial and a character spacing of 0.1.
    QTest::mouseClick(window->View().viewport(), Qt::LeftButton, {}, at);
    auto* text = dynamic_cast<TdtpTextShape*>(Document().FocusedShape());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), kEditHint);
    EXPECT_EQ(text->FontSize(), 20);
    EXPECT_EQ(text->FontStyle(), fsBold);
    EXPECT_EQ(text->FontName(), "Arial");
    EXPECT_TRUE(text->ShowHint());
    EXPECT_DOUBLE_EQ(text->CharSpacing(), 0.1);
    EXPECT_TRUE(window->View().EditingText());
    // Ends the edit before TearDown closes the window.
    window->View().FinishTextEditing();
}

// --- Files ---

TEST_F(PublisherWindowTest, TheSaveQuestionOfANewPageAndCancelKeepsThePageForEveryOpeningCommand)
{
    const QString saved = SavedPage(QStringLiteral("kept.orvm"));
    // Puts the file on the recent list so OpenRecent has it to open.
    window->AddToMRU(saved);
    // The page now holds one ellipse and is modified, so each opening command asks first.
    Modify();
    env.dialogs->AnswerFile(saved);  // the search finds a file before the question
    // Cancel is queued before each of the four commands; after each one the page keeps its ellipse
    // and stays modified.
    for (int command = 0; command < 4; ++command) {
        env.messages->Answer(MessageButton::Cancel);
        switch (command) {
        case 0: window->Action("actNew")->trigger(); break;
        case 1: window->Action("actOpen")->trigger(); break;
        case 2: window->OpenRecent(saved); break;
        case 3: window->Action("actSearchForFiles")->trigger(); break;
        }
        EXPECT_EQ(Document().CurrentPage().Shapes().Count(), 1) << command;
        EXPECT_TRUE(Document().Modified());
    }
    const auto texts = env.messages->MessageTexts();
    // Four questions, one per command, all with the same text.
    ASSERT_EQ(texts.size(), 4u);
    for (const std::string& text : texts)
        EXPECT_EQ(text, "The map has changed.\n\nDo you want to save the changes?");
    EXPECT_EQ(env.messages->Requests()[0].Message->Kind, atlas::MessageKind::Warning);
    // Open asked no file dialog after Cancel; the search ran before the question.
    EXPECT_TRUE(env.dialogs->Asked().empty());
    // Only the search ran, once.
    ASSERT_EQ(env.dialogs->Searched().size(), 1u);
    EXPECT_EQ(env.dialogs->Searched()[0].Title, "Search for Orvane Publisher Maps");
    EXPECT_EQ(env.dialogs->Searched()[0].SearchMasks, "*.orvm");
    EXPECT_EQ(env.dialogs->Searched()[0].OKButtonText, "&Open");
}

TEST_F(PublisherWindowTest, SearchForFilesFindsThePublisherMapsInAFolderTreeAndOpensTheOneChosen)
{
    // A saved page two folders down, with files of other kinds beside it.
    QDir(env.folder.path()).mkpath(QStringLiteral("maps/1890"));
    // The other files differ only in extension or carry a suffix after .orvm, so none may match
    // the *.orvm mask.
    const QString saved = SavedPage(QStringLiteral("maps/1890/lee-family.orvm"));
    for (const char* other : {"maps/notes.txt", "maps/1890/lee-family.orvl", "maps/1890/lee-family.orvm.bak"}) {
        QFile file(env.File(QString::fromUtf8(other)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The real search window, not a file dialog.
    const std::shared_ptr<PublisherDialogs> scripted = InstallPublisherDialogs(nullptr);
    std::vector<std::string> found;
    testing::WhenShown<atlas::TvkFindFilesForm>([&](atlas::TvkFindFilesForm& form) {
        EXPECT_EQ(form.windowTitle(), "Search for Orvane Publisher Maps");
        EXPECT_EQ(form.OKButton()->text(), "&Open");
        atlas::TvkFindFilesFrame& frame = *form.FindFiles();
        EXPECT_EQ(frame.SearchMasks(), "*.orvm");
        // The test's folder tree rather than the whole home folder.
        frame.SetSearchRoots({env.folder.path().toStdString()});
        frame.Start();
        // The search runs in the background; this waits up to 20 seconds for it to finish.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 20000));
        for (const atlas::TFoundFile& file : frame.Files())
            found.push_back(file.Folder + file.Name);
        if (!frame.Files().empty())
            frame.FileList()->setCurrentIndex(frame.FileList()->model()->index(0, 0));
        testing::SaveGrab(form, QStringLiteral("search_for_publisher_maps"));
        // Rejects when OK is off, so the modal form closes either way and the command returns.
        if (form.OKButton()->isEnabled())
            form.OKButton()->click();
        else
            form.reject();
    });
    // Returns only once the search form has closed, whether OK opened the chosen file or the form
    // was rejected.
    window->Action("actSearchForFiles")->trigger();
    InstallPublisherDialogs(scripted);
    EXPECT_EQ(found, std::vector<std::string>{saved.toStdString()});
    EXPECT_EQ(window->FileName(), saved);
    EXPECT_EQ(window->windowTitle(), "Orvane Publisher - lee-family.orvm");
    EXPECT_EQ(Document().CurrentPage().Shapes().Count(), 1);
}

TEST_F(PublisherWindowTest, SaveOnANewPageRunsSaveAsAndNamesTheWindowOnlyAfterTheSave)
{
    Modify();
    const QString file = env.File(QStringLiteral("first.orvm"));
    // An unnamed page has nothing to save to, so Save asks through Save As for this answered file.
    env.dialogs->AnswerFile(file);
    window->Action("actSave")->trigger();
    ASSERT_EQ(env.dialogs->Asked().size(), 1u);
    EXPECT_EQ(env.dialogs->Asked()[0].Title, "Save Orvane Publisher Map");
    EXPECT_EQ(env.dialogs->Asked()[0].DefaultSuffix, "orvm");
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(window->FileName(), file);
    EXPECT_EQ(window->windowTitle(), "Orvane Publisher - first.orvm");
    EXPECT_FALSE(Document().Modified());
    EXPECT_FALSE(Enabled("actSave"));
    // The saved file becomes the newest recent entry.
    EXPECT_EQ(window->RecentFiles().value(0), file);

    // A save into a folder that does not exist fails: the name stays the old one.
    env.dialogs->AnswerFile(env.File(QStringLiteral("missing/second.orvm")));
    EXPECT_FALSE(window->FileSaveAs());
    EXPECT_EQ(window->FileName(), file);
    EXPECT_EQ(env.messages->MessageTexts().size(), 1u);
}

TEST_F(PublisherWindowTest, YesThenACancelledSaveAsDoesNotGoOn)
{
    Modify();
    env.messages->Answer(MessageButton::Yes);
    // Yes leads to Save As, which is cancelled because no file is queued, so New gives up and the
    // page keeps its shape.
    window->Action("actNew")->trigger();  // Save As is cancelled: no file answered
    EXPECT_EQ(Document().CurrentPage().Shapes().Count(), 1);
    EXPECT_TRUE(Document().Modified());

    // No: the page goes.
    env.messages->Answer(MessageButton::No);
    window->Action("actNew")->trigger();
    EXPECT_TRUE(Document().CurrentPage().Shapes().Empty());
    EXPECT_FALSE(Document().Modified());
}

TEST_F(PublisherWindowTest, ADeletedFileGivesCannotFindAndAnEmptyUnnamedPage)
{
    const QString file = SavedPage(QStringLiteral("gone.orvm"));
    window->OpenDocument(file);
    EXPECT_EQ(Document().CurrentPage().Shapes().Count(), 1);
    EXPECT_EQ(window->windowTitle(), "Orvane Publisher - gone.orvm");
    QFile::remove(file);
    // The file is gone, so opening it gives "Cannot find <path>" and an empty, unnamed page.
    window->OpenRecent(file);
    ASSERT_EQ(env.messages->MessageTexts().size(), 1u);
    EXPECT_EQ(env.messages->MessageTexts()[0], ("Cannot find " + file).toStdString());
    EXPECT_TRUE(Document().CurrentPage().Shapes().Empty());
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Orvane Publisher");
}

TEST_F(PublisherWindowTest, ADamagedFileReportsItsErrorAndLeavesAnEmptyUnnamedPage)
{
    const QString file = env.File(QStringLiteral("damaged.orvm"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A file cut off inside its first tag: opening it gives one error message and an unnamed page.
    out.write("<OrvanePublisherMap version=");
    out.close();
    window->OpenDocument(file);
    EXPECT_EQ(env.messages->MessageTexts().size(), 1u);
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Orvane Publisher");
    // A file that fails to load still goes to the top of the recent list.
    EXPECT_EQ(window->RecentFiles().value(0), file);
}

// Beside a Publisher map lie files of the user's whose names look like partial files, the partial
// files of saves killed long ago and that of a save under way: opening the map leaves them all,
// and saving it removes the killed saves' alone.
TEST_F(PublisherWindowTest, OnlyWhatKilledSavesLeftGoesAndOnlyWithASave)
{
    const QString file = SavedPage(QStringLiteral("page.orvm"));
    // TFilesBeside lays out the files beside the map; Left() lists those still present.
    const files_beside::TFilesBeside beside(QFile::encodeName(file).toStdString());
    ASSERT_EQ(beside.Left(), beside.All());
    window->OpenDocument(file);
    EXPECT_EQ(window->FileName(), file);
    EXPECT_EQ(beside.Left(), beside.All());
    Modify();
    // Saving is the only step that removes anything, and only the killed saves' partial files.
    window->Action("actSave")->trigger();
    EXPECT_TRUE(env.messages->MessageTexts().empty());
    EXPECT_FALSE(Document().Modified());
    EXPECT_EQ(beside.Left(), beside.AllButTheKilledSaves());
}

TEST_F(PublisherWindowTest, ADeletedRecentFileIsGoneTheNextTimeTheWindowOpens)
{
    const QString kept = SavedPage(QStringLiteral("kept.orvm"));
    const QString gone = SavedPage(QStringLiteral("gone.orvm"));
    window->OpenDocument(gone);
    window->OpenDocument(kept);
    // The recent list runs newest first: kept, opened last, comes before gone.
    EXPECT_EQ(window->RecentFiles(), (QStringList{kept, gone}));
    window->close();
    QFile::remove(gone);
    // A new window drops recent entries whose files no longer exist.
    window = std::make_unique<TfrmPublisher>();
    EXPECT_EQ(window->RecentFiles(), QStringList{kept});
}

TEST_F(PublisherWindowTest, ClosingAsksAndCancelKeepsTheWindow)
{
    Modify();
    env.messages->Answer(MessageButton::Cancel);
    // close() returns false on Cancel and the window stays; after No it closes without saving.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    env.messages->Answer(MessageButton::No);
    EXPECT_TRUE(window->close());
    window->show();
}

TEST(ExportDialogTest, AnotherTypeRewritesTheTypedExtensionAndLeavesAnEmptyName)
{
    const auto spec = ExportImageDialogSpec({});
    EXPECT_EQ(spec.Title, "Export Map to Graphic File");
    // The typed extension is replaced or, if none is typed, added; an empty name stays empty.
    EXPECT_EQ(ReplaceExtension(QStringLiteral("map.jpg"), QStringLiteral("png")), "map.png");
    EXPECT_EQ(ReplaceExtension(QString(), QStringLiteral("png")), "");
    EXPECT_EQ(ReplaceExtension(QStringLiteral("map"), QStringLiteral("gif")), "map.gif");

    QTemporaryDir folder;
    TFileDialogSpec inFolder = spec;
    inFolder.Folder = folder.path();
    for (const QString& typed : {QStringLiteral("map.jpg"), QString()}) {
        // Built as a Qt widget dialog, not a native one, so its file name edit and type combo can
        // be found by object name.
        auto dialog = MakeFileDialog(inFolder, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(types, nullptr);
        name->setText(typed);
        // The user picks the PNG entry, two below JPEG.
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), 2);
        EXPECT_EQ(name->text(), typed.isEmpty() ? QString() : QStringLiteral("map.png"));
        EXPECT_EQ(dialog->defaultSuffix(), "png");
    }
}

TEST_F(PublisherWindowTest, PrintingWithoutPrintersSaysSoAndAnInjectedPrinterPrintsThePage)
{
    // With no printer the command only reports it and never opens a print dialog.
    env.dialogs->Printer = false;
    window->Action("actPrint")->trigger();
    EXPECT_EQ(env.messages->MessageTexts(),
              std::vector<std::string>{"There is no printer installed. Please install a printer first."});
    EXPECT_EQ(env.dialogs->PrintDialogs, 0);

    Modify();
    const QString pdf = env.File(QStringLiteral("printed.pdf"));
    env.dialogs->Printer = true;
    // Sends the print to a PDF file so the output can be checked by its "%PDF-" header.
    env.dialogs->PrepareOnPrint = [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    window->Action("actPrint")->trigger();
    EXPECT_EQ(env.dialogs->PrintDialogs, 1);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF-"));
    // The one message is still the earlier no-printer notice; printing added none.
    EXPECT_EQ(env.messages->MessageTexts().size(), 1u);
}

TEST_F(PublisherWindowTest, ExportsWriteTheImageAtTwentyPixelsPerMillimetreAndThePdf)
{
    auto& rectangle = Add<TdtpRectangleShape>(10, 10, 50, 30);
    rectangle.SetFillColor(0x0000FF);
    const QString png = env.File(QStringLiteral("page.png"));
    env.dialogs->AnswerFile(png);
    window->Action("actExportGraphic")->trigger();
    EXPECT_EQ(env.dialogs->Asked().back().Title, "Export Map to Graphic File");
    // Other tests lower the process's image allocation limit; this picture is 100 MB.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    const QImage image(png);
    QImageReader::setAllocationLimit(limit);
    // 20 pixels per millimetre: 297 x 20 = 5940 and 210 x 20 = 4200. Pixel (700, 500) is (35, 25)
    // mm, inside the rectangle spanning 10 to 60 by 10 to 40 mm, and its fill 0x0000FF reads back
    // as red.
    EXPECT_EQ(image.size(), QSize(5940, 4200));
    EXPECT_EQ(image.pixelColor(20 * 35, 20 * 25), QColor(Qt::red));

    const QString pdf = env.File(QStringLiteral("page.pdf"));
    env.dialogs->AnswerFile(pdf);
    window->Action("actExportPdf")->trigger();
    EXPECT_EQ(env.dialogs->Asked().back().Title, "Export Published Map to PDF");
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(env.messages->MessageTexts().empty());
}

TEST_F(PublisherWindowTest, ShowPublisherOpensTheFileModallyAndTheEntryKnowsTheExtension)
{
    const QString file = SavedPage(QStringLiteral("X.ORVM"));
    // The extension check ignores case, so X.ORVM counts as a Publisher file.
    EXPECT_TRUE(IsPublisherFile(file));
    EXPECT_FALSE(IsPublisherFile(QStringLiteral("atlas.orvl")));
    QString caption;
    int shapes = -1;
    testing::WhenShown<TfrmPublisher>([&](TfrmPublisher& shown) {
        caption = shown.windowTitle();
        shapes = shown.Document().CurrentPage().Shapes().Count();
        shown.close();
    });
    // The fixture's own window is hidden so WhenShown picks the window ShowPublisher opens rather
    // than this one.
    window->hide();
    // Returns only after the shown window is closed from WhenShown's callback.
    ShowPublisher(nullptr, file);
    EXPECT_EQ(caption, "Orvane Publisher - X.ORVM");
    EXPECT_EQ(shapes, 1);
    window->show();
}

}  // namespace
}  // namespace orvane::publisher
