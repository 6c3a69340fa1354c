// The marker-set editors offscreen: the people and event-type frames, the group selection
// dialogs, the set, symbol and label editors, "Add Marker Set" and the Markers commands. Message
// boxes are scripted; modal dialogs are driven once they show.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>

#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/editors/action_dialog.h"
#include "atlas/qt/editors/label_settings_editor.h"
#include "atlas/qt/editors/map_item_commands.h"
#include "atlas/qt/editors/map_item_editors.h"
#include "atlas/qt/editors/preview_box.h"
#include "atlas/qt/editors/symbol_editor.h"
#include "atlas/qt/main/map_item_list_frame.h"
#include "atlas/qt/selection/indiv_select_dialogs.h"
#include "atlas/qt/selection/selection_frames.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/qt/qt_color.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"
#include "atlas/qt/tests/window_test_support.h"

namespace orvane::atlas {
namespace {

using genealogy::TGenIndiv;
using genealogy::TGenSex;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// Builds a date that carries only the year in its first part, with month and day left at zero and
// no qualifier. Family uses it for birth events.
genealogy::TFlexDate Year(int year)
{
    genealogy::TFlexDate date;
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, genealogy::TDateQualifier::None};
    return date;
}

// A small family: John Smith and Mary Jones with their children Ann and Bob (Bob married to
// Cat Smyth), and an unrelated Dan Jones; two event types.
class Family {
public:
    // People, families and event types all draw their IDs from the one `next` counter, so no two
    // records share an ID. For example, John takes ID 1. No Birth type exists yet, so birth() adds
    // it as ID 2, and Mary then gets ID 3.
    Family()
    {
        john = person("John", "Smith", TGenSex::Male, 1850);
        mary = person("Mary", "Jones", TGenSex::Female, 1852);
        // A zero year means unknown, so Ann gets no birth event. The people frame test relies on
        // this to find her Born cell empty.
        ann = person("Ann", "Smith", TGenSex::Female, 0);
        bob = person("Bob", "Smith", TGenSex::Male, 1880);
        cat = person("Cat", "Smyth", TGenSex::Female, 1882);
        dan = person("Dan", "Jones", TGenSex::Male, 1900);
        // John and Mary are the couple of this family, and Ann and Bob are added to it as
        // children. This gives Bob the "As a child of" entry that the family dialog lists.
        auto* parents = reader.AddFamily(next++, john, mary);
        reader.AddChild(parents, ann);
        reader.AddChild(parents, bob);
        // Bob's marriage gives him a second family. It also makes Cat his spouse for the
        // descendants dialog's spouse option.
        reader.AddFamily(next++, bob, cat);
        // With the Birth type that the people's births created, this makes the two event types
        // that the events frame counts as "2 selected".
        reader.AddEventType(next++, "Residence", "");
    }

    // Adds an individual under the next free ID and, when `born` is not zero, a birth event in
    // that year under the shared Birth type.
    TGenIndiv* person(const char* given, const char* surname, TGenSex sex, int born)
    {
        TGenIndiv* made = reader.AddIndividual(next++, given, surname, sex);
        if (born != 0)
            reader.AddIndivEvent(birth(), made, Year(born), nullptr, "", "", true, false, false, false);
        return made;
    }
    // Looks the Birth type up by name on every call and adds it only when it is absent. All birth
    // events therefore share one type, whichever person is created first.
    genealogy::TGenEventType* birth()
    {
        for (auto* type : database.EventTypes)
            if (type->Name == "Birth")
                return type;
        return reader.AddEventType(next++, "Birth", "");
    }
    // Counts individuals whose SelectionTag is set. The tests use it to see what a menu or dialog
    // did to the database itself rather than to the frame's label.
    int tagged() const
    {
        int count = 0;
        for (const TGenIndiv* one : database.Individuals)
            count += one->SelectionTag ? 1 : 0;
        return count;
    }

    genealogy::TGenDatabase database;
    // The reader is built from `database`, so `database` must stay declared above it, because
    // members initialize in declaration order.
    genealogy::TGenReader reader{database};
    // The next ID to hand out. It is shared by individuals, families and event types.
    int next = 1;
    TGenIndiv* john;
    TGenIndiv* mary;
    TGenIndiv* ann;
    TGenIndiv* bob;
    TGenIndiv* cat;
    TGenIndiv* dan;
};

// The grid row that shows `text` in column 1, or an invalid index.
QModelIndex RowOf(const QTableView& view, const QString& text)
{
    // Column 1 holds the "Surname, Given" name. The first row whose name matches is returned as
    // its column 0 index, which is where ClickTick clicks to toggle that person's tick.
    const QAbstractItemModel& model = *view.model();
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 1).data().toString() == text)
            return model.index(row, 0);
    return {};
}

// Clicks the centre of the named row's cell, so the frame must be shown and large enough for the
// row to be visible. A failed ASSERT here leaves only this helper, not the calling test.
void ClickTick(TSelectionFrame& frame, const QString& name)
{
    QTableView& view = frame.View();
    const QModelIndex index = RowOf(view, name);
    ASSERT_TRUE(index.isValid()) << name.toStdString();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
}

// Members are built in order, so preferences and the scripted message service are in place before
// the family and before any widget a test creates. `owner` serves as the parent for dialogs.
class MarkerEditorsTest : public ::testing::Test {
protected:
    testing_support::ScopedPreferences preferences;
    // Tests call Answer before the action that raises a message box, and read the questions asked
    // back through MessageTexts.
    ScopedScriptedMessages messages;
    Family family;
    QWidget owner;
};

// ---- frames -----------------------------------------------------------------------------------

TEST_F(MarkerEditorsTest, PeopleFrameCountsTickClicksAndShowsUnknownYearsEmpty)
{
    // The frame lists every individual of the family's database with a tick, a name and a birth
    // year. The label counts the ticks.
    TfrmSelectPeople frame(family.database);
    frame.resize(460, 260);
    frame.show();
    EXPECT_EQ(frame.SelectedLabel().text(), QStringLiteral("0 selected"));

    // These are four clicks on three names. Mary's second click clears her tick again, which
    // leaves John and Ann ticked, hence "2 selected" and the tags checked below.
    ClickTick(frame, QStringLiteral("Smith, John"));
    ClickTick(frame, QStringLiteral("Jones, Mary"));
    ClickTick(frame, QStringLiteral("Smith, Ann"));
    ClickTick(frame, QStringLiteral("Jones, Mary"));
    EXPECT_EQ(frame.SelectedLabel().text(), QStringLiteral("2 selected"));
    EXPECT_TRUE(family.john->SelectionTag);
    EXPECT_FALSE(family.mary->SelectionTag);
    EXPECT_TRUE(family.ann->SelectionTag);

    // Name first (then Born), and Ann's unknown birth year as an empty cell.
    const QAbstractItemModel& model = *frame.View().model();
    // Rows are sorted by name, so "Jones, Dan" comes before "Jones, Mary" and every Smith and
    // Smyth, which makes it row 0.
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Jones, Dan"));
    const QModelIndex ann = RowOf(frame.View(), QStringLiteral("Smith, Ann"));
    EXPECT_EQ(model.index(ann.row(), 2).data().toString(), QString());
    EXPECT_EQ(model.index(RowOf(frame.View(), QStringLiteral("Smith, John")).row(), 2).data().toString(),
              QStringLiteral("1850"));
    SaveGrab(frame, QStringLiteral("select_people_frame"));
}

TEST_F(MarkerEditorsTest, PeopleMenuEnablesPersonEntriesOnlyWithAFocusedRow)
{
    TfrmSelectPeople frame(family.database);
    frame.show();
    // Prepares the button's menu first, because that is where entries are enabled or disabled. It
    // then finds the entry by its action data. An entry that is not found counts as disabled.
    const auto enabled = [&frame](int buttonTag, int entry) {
        frame.PrepareMenu(buttonTag);
        for (QAction* action : frame.SelectMenu(buttonTag).actions())
            if (action->data().toInt() == entry)
                return action->isEnabled();
        return false;
    };
    // With no current row there is no focused person. The family, ancestors and descendants
    // entries are then off, while the surname entry needs nobody and stays on.
    frame.View().setCurrentIndex({});
    EXPECT_FALSE(enabled(TfrmSelectPeople::kSelectTag, TfrmSelectPeople::kFamily));
    EXPECT_FALSE(enabled(TfrmSelectPeople::kSelectTag, TfrmSelectPeople::kAncestors));
    EXPECT_FALSE(enabled(TfrmSelectPeople::kUnselectTag, TfrmSelectPeople::kDescendants));
    EXPECT_TRUE(enabled(TfrmSelectPeople::kSelectTag, TfrmSelectPeople::kSurname));
    EXPECT_TRUE(frame.SelectMode());
    // Preparing the Unselect menu switches the frame into unselect mode, which the group dialogs
    // opened from it then follow.
    frame.PrepareMenu(TfrmSelectPeople::kUnselectTag);
    EXPECT_FALSE(frame.SelectMode());

    // Focusing Bob's row gives the person entries someone to work from, and FocusedIndividual
    // reports that person.
    frame.View().setCurrentIndex(RowOf(frame.View(), QStringLiteral("Smith, Bob")));
    EXPECT_TRUE(enabled(TfrmSelectPeople::kSelectTag, TfrmSelectPeople::kFamily));
    EXPECT_EQ(frame.FocusedIndividual(), family.bob);

    // "All Individuals" asks first: No changes nothing, Yes ticks everyone.
    messages->Answer(MessageButton::No);
    // The last PrepareMenu call, inside `enabled`, used kSelectTag, so this click selects rather
    // than unselects. The scripted No answer stops it before anything is tagged.
    frame.SelectMenuClick(TfrmSelectPeople::kAllIndividuals);
    EXPECT_EQ(family.tagged(), 0);
    messages->Answer(MessageButton::Yes);
    // With Yes, all six family members are ticked, and their database tags are set as well.
    frame.SelectMenuClick(TfrmSelectPeople::kAllIndividuals);
    EXPECT_EQ(frame.SelectedLabel().text(), QStringLiteral("6 selected"));
    EXPECT_EQ(messages->MessageTexts().back(), "Do you want to select all the individuals?");

    // The buttons' faces do nothing: only their menus act.
    frame.SelectButton().click();
    frame.UnselectButton().click();
    EXPECT_EQ(frame.SelectedLabel().text(), QStringLiteral("6 selected"));
    // The two recorded questions are the two "All Individuals" prompts, so clicking the button
    // faces asked nothing.
    EXPECT_EQ(messages->MessageTexts().size(), 2U);
}

TEST_F(MarkerEditorsTest, EmptyAtlasShowsNoneSelectedAfterSelectingAll)
{
    // An empty database still gets the question. With nobody to tick, the count stays at zero, and
    // the frame works without being shown.
    genealogy::TGenDatabase empty;
    TfrmSelectPeople people(empty);
    messages->Answer(MessageButton::Yes);
    people.PrepareMenu(TfrmSelectPeople::kSelectTag);
    people.SelectMenuClick(TfrmSelectPeople::kAllIndividuals);
    EXPECT_EQ(people.SelectedLabel().text(), QStringLiteral("0 selected"));

    TfrmSelectEvents events(family.database);
    events.resize(400, 220);
    events.show();
    // Yes to "select all" ticks both the Birth and the Residence event types.
    messages->Answer(MessageButton::Yes);
    events.SelectAllButton().click();
    EXPECT_EQ(events.SelectedLabel().text(), QStringLiteral("2 selected"));
    messages->Answer(MessageButton::Yes);
    events.UnselectAllButton().click();
    EXPECT_EQ(events.SelectedLabel().text(), QStringLiteral("0 selected"));
    EXPECT_EQ(messages->MessageTexts().back(), "Do you want to unselect all the event types?");
    // A fresh events frame has the LDS proxy option checked. No code in this test touches it.
    EXPECT_TRUE(events.NoLDSProxyEvents().isChecked());
    SaveGrab(events, QStringLiteral("select_events_frame"));
}

// ---- group dialogs ----------------------------------------------------------------------------

TEST_F(MarkerEditorsTest, FamilyDialogListsFamiliesAndUnselectModeRewritesOnlyItsOwnTexts)
{
    // The dialog gets its database and person before it is shown. Select mode is set to false so
    // that accept clears tags instead of setting them.
    TfrmIndivSelectFamily dialog(&owner);
    dialog.Database = &family.database;
    dialog.SetIndividual(family.bob);
    dialog.SetSelectMode(false);
    dialog.show();
    // Unselect mode rewrites the title, the group box caption and the families question. The name
    // label is unaffected.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Unselect Family"));
    EXPECT_EQ(dialog.WhatBox().title(), QStringLiteral(" What families do you want to unselect? "));
    EXPECT_EQ(dialog.NameLabel().text(), QStringLiteral("Name : Bob Smith"));
    // Bob appears in two families: once as a child of John and Mary, and once as Cat's husband.
    ASSERT_EQ(dialog.Families().count(), 2);
    EXPECT_EQ(dialog.Families().item(0)->text(), QStringLiteral("As a child of John Smith and Mary Jones"));
    EXPECT_EQ(dialog.Families().item(1)->text(), QStringLiteral("As a husband of Cat Smyth"));
    SaveGrab(dialog, QStringLiteral("select_family_dialog"));

    // Everyone is tagged first so that the unselect effect of accept is visible on each person.
    for (TGenIndiv* one : family.database.Individuals)
        one->SelectionTag = true;
    dialog.Families().item(1)->setCheckState(Qt::Unchecked);
    // Only the still-checked family, Bob's parents' family, is unselected. This clears John, Ann
    // and Bob, while Cat and the unrelated Dan keep their tags.
    dialog.accept();
    EXPECT_FALSE(family.john->SelectionTag);
    EXPECT_FALSE(family.ann->SelectionTag);
    EXPECT_FALSE(family.bob->SelectionTag);
    EXPECT_TRUE(family.cat->SelectionTag);  // her family was cleared in the list
    EXPECT_TRUE(family.dan->SelectionTag);

    // Switching back to select mode rewrites the title again on the already shown dialog.
    dialog.SetSelectMode(true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Family"));
}

TEST_F(MarkerEditorsTest, DescendantsDialogTypingGenerationsChoosesTheFirstGenerations)
{
    TfrmIndivSelectDescendants dialog(&owner);
    dialog.Database = &family.database;
    dialog.SetIndividual(family.john);
    dialog.show();
    // All generations is checked first so that the test shows that typing a count moves the choice
    // to the first-generations option.
    dialog.AllGenerations().setChecked(true);
    dialog.Generations().selectAll();
    QTest::keyClicks(&dialog.Generations(), QStringLiteral("1"));
    EXPECT_TRUE(dialog.FirstGenerations().isChecked());
    // Without spouses, one generation from John marks his children Ann and Bob but not Bob's wife
    // Cat. John himself is not marked.
    dialog.IncludeSpouses().setChecked(false);
    SaveGrab(dialog, QStringLiteral("select_descendants_dialog"));
    dialog.accept();
    EXPECT_TRUE(family.ann->SelectionTag);
    EXPECT_TRUE(family.bob->SelectionTag);
    EXPECT_FALSE(family.cat->SelectionTag);
    EXPECT_FALSE(family.john->SelectionTag);

    // The ancestors dialog is only checked for its title and for siblings being off by default. It
    // gets no database.
    TfrmIndivSelectAncestors ancestors(&owner);
    ancestors.SetIndividual(family.bob);
    ancestors.show();
    EXPECT_EQ(ancestors.windowTitle(), QStringLiteral("Select Ancestors"));
    EXPECT_FALSE(ancestors.IncludeSiblings().isChecked());
    SaveGrab(ancestors, QStringLiteral("select_ancestors_dialog"));
}

TEST_F(MarkerEditorsTest, SurnameDialogTakesEqualNamesAndKeepsTicksWhileTyping)
{
    TfrmIndivSelectSurname dialog(&owner);
    dialog.Database = &family.database;
    dialog.show();
    // Typing "SMITH" gives one exact surname, kept outside the list, and lists "Smyth" as the only
    // similar surname.
    QTest::keyClicks(&dialog.SurnameEdit(), QStringLiteral("SMITH"));
    ASSERT_EQ(dialog.Surnames().count(), 1);
    EXPECT_EQ(dialog.Surnames().item(0)->text(), QStringLiteral("Smyth"));
    ASSERT_EQ(dialog.ExactSurnames().size(), 1U);
    // The tick is set on the list item itself. The next steps show that it outlives a rebuild of
    // the list.
    dialog.Surnames().item(0)->setCheckState(Qt::Checked);

    // Backspace and "H" leave the text as it was. The list is rebuilt through an intermediate
    // text, yet Smyth's tick is still there afterwards.
    QTest::keyClick(&dialog.SurnameEdit(), Qt::Key_Backspace);
    QTest::keyClicks(&dialog.SurnameEdit(), QStringLiteral("H"));
    ASSERT_EQ(dialog.Surnames().count(), 1);
    EXPECT_EQ(dialog.Surnames().item(0)->checkState(), Qt::Checked);
    SaveGrab(dialog, QStringLiteral("select_surname_dialog"));
    // Accept tags the exact Smith surname and the ticked Smyth. That takes in John, the Smiths and
    // Cat, but not Mary Jones.
    dialog.accept();
    EXPECT_TRUE(family.john->SelectionTag);
    EXPECT_TRUE(family.cat->SelectionTag);
    EXPECT_FALSE(family.mary->SelectionTag);
}

// ---- editors ----------------------------------------------------------------------------------

TEST_F(MarkerEditorsTest, CancelKeepsTheSetAfterTheInnerDialogsWereConfirmed)
{
    TOVMapItemList list(&family.database, nullptr);
    auto& set = list.AddItem<TOVGenealogyMarkers>();
    set.SetTitle("Family");
    set.ShowInLegend = true;
    // Copies of the set's symbol and label settings are kept for the comparison after the editor
    // is cancelled.
    const TOVSymbolArtist symbol = set.SymbolArtist();
    const TOVLabelSettings labels = set.LabelSettings();

    TfrmEditGenealogyMarkers editor(family.database, &owner);
    editor.LoadMapItem(set);
    editor.show();
    editor.Title().setText(QStringLiteral("Changed"));
    editor.ShowInLegend().setChecked(false);
    // The handler is registered before the click, because the click blocks in the modal dialog
    // until the handler accepts it.
    WhenShown<TfrmEditSymbol>(editor, [](TfrmEditSymbol& dialog) {
        dialog.Size().setValue(0);
        // Border thickness index 0 becomes a border size of 0, as the check after the click shows.
        dialog.BorderThickness().setCurrentIndex(0);
        SaveGrab(dialog, QStringLiteral("edit_symbol_dialog"));
        dialog.accept();
    });
    editor.EditSymbolButton().click();
    // The accepted symbol dialog changed only the editor's own symbol, which the editor reports
    // through SymbolArtist.
    EXPECT_EQ(editor.SymbolArtist().Size, 0);
    EXPECT_EQ(editor.SymbolArtist().BorderSize, 0);
    WhenShown<TfrmEditLabelSettings>(editor, [](TfrmEditLabelSettings& dialog) {
        dialog.Template().setEditText(QStringLiteral("[Name] born"));
        dialog.Bold().setChecked(true);
        SaveGrab(dialog, QStringLiteral("edit_labels_dialog"));
        dialog.accept();
    });
    editor.EditLabelButton().click();
    EXPECT_EQ(editor.LabelSettings().Template, "[Name] born");
    // Rejecting the editor discards the title, legend, symbol and label changes together. Every
    // value of the set is still the one it had before.
    editor.reject();

    EXPECT_EQ(set.Title(), "Family");
    EXPECT_TRUE(set.ShowInLegend);
    EXPECT_EQ(set.SymbolArtist().Size, symbol.Size);
    EXPECT_EQ(set.SymbolArtist().FillColor, symbol.FillColor);
    EXPECT_EQ(set.SymbolArtist().BorderSize, symbol.BorderSize);
    EXPECT_EQ(set.LabelSettings().Template, labels.Template);
    EXPECT_EQ(set.LabelSettings().Font.Style(), labels.Font.Style());
}

TEST_F(MarkerEditorsTest, SymbolDialogPreviewDrawsTheFillAndCopiesBackOnlyOnOk)
{
    TOVSymbolArtist artist;
    // A size-20 square gives the preview a filled area at its centre. The pixel there must equal
    // the fill colour.
    artist.Size = 20;
    artist.Shape = ssSquare;
    TfrmEditSymbol dialog(&owner);
    dialog.SetSymbolArtist(&artist);
    dialog.show();
    // Pending events are processed so that the shown dialog is laid out before its preview is
    // grabbed.
    QApplication::processEvents();
    const QImage picture = dialog.Preview().grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.rect().center()).rgb(), engine::ToQColor(artist.FillColor).rgb());

    // Changes go to the dialog's working copy. The artist passed in stays at 20 until the dialog
    // is accepted, and rejecting leaves it at 20.
    dialog.Size().setValue(0);
    EXPECT_EQ(dialog.Working().Size, 0);
    EXPECT_EQ(artist.Size, 20);
    dialog.reject();
    EXPECT_EQ(artist.Size, 20);

    TfrmEditSymbol again(&owner);
    again.SetSymbolArtist(&artist);
    // Connector index 3 becomes a connector size of 3. Shape index ssDiamond selects ssDiamond, so
    // the shape combo follows the enum's order. This dialog is never shown, and accept still
    // copies back.
    again.ConnectorThickness().setCurrentIndex(3);
    again.Shape().setCurrentIndex(ssDiamond);
    again.accept();
    EXPECT_EQ(artist.ConnectorSize, 3);
    EXPECT_EQ(artist.Shape, ssDiamond);
}

TEST_F(MarkerEditorsTest, LabelDialogSuggestsByOwnerAndKeepsAMissingFontName)
{
    TOVMapItemList list(&family.database, nullptr);
    TfrmEditGenealogyMarkers genealogyEditor(family.database, &owner);
    TfrmEditMarker markerEditor(&owner);
    // Suggestions depend on the owning editor. A genealogy editor offers a list starting with
    // "[Name]" that holds "[Date]" exactly once, while a marker editor offers none.
    const QStringList suggested = TfrmEditLabelSettings::TemplateSuggestions(&genealogyEditor);
    ASSERT_FALSE(suggested.isEmpty());
    EXPECT_EQ(suggested.front(), QStringLiteral("[Name]"));
    EXPECT_EQ(suggested.count(QStringLiteral("[Date]")), 1);
    EXPECT_TRUE(TfrmEditLabelSettings::TemplateSuggestions(&markerEditor).isEmpty());

    TOVLabelSettings settings;
    settings.Font.SetName("No Such Font Family");
    settings.Template = "anything [Name]";
    // Built with the genealogy editor as owner, the template combo holds exactly those suggestions
    // before any settings are loaded.
    TfrmEditLabelSettings dialog(&genealogyEditor);
    EXPECT_EQ(dialog.Template().count(), suggested.size());
    dialog.SetLabelSettings(&settings);
    // A font that is not installed is still shown by name, and accept writes the same name back.
    EXPECT_EQ(dialog.FontName().currentText(), QStringLiteral("No Such Font Family"));
    dialog.FontSize().setValue(14);
    dialog.accept();
    EXPECT_EQ(settings.Font.Name(), "No Such Font Family");
    EXPECT_EQ(settings.Font.Size(), 14);
    // A template that is not among the suggestions survives the round trip unchanged.
    EXPECT_EQ(settings.Template, "anything [Name]");
}

TEST_F(MarkerEditorsTest, GenealogyEditorSavesEveryoneTickedAsAllPeopleAndAsksAboutAnEmptyChoice)
{
    TOVMapItemList list(&family.database, nullptr);
    auto& set = list.AddItem<TOVGenealogyMarkers>();
    // The set names Bob only but takes all event types. This shows the people list loaded as one
    // tick and the event types as all ticked.
    set.AllPeople = false;
    set.People.Add(family.bob);
    set.AllEventTypes = true;
    set.NoLDSProxyEvents = false;

    TfrmEditGenealogyMarkers editor(family.database, &owner);
    editor.LoadMapItem(set);
    editor.show();
    // With this small family the editor loads without a progress display.
    EXPECT_FALSE(editor.ShowedProgress());
    EXPECT_EQ(editor.People().SelectedLabel().text(), QStringLiteral("1 selected"));
    EXPECT_EQ(editor.Events().SelectedLabel().text(), QStringLiteral("2 selected"));
    EXPECT_FALSE(editor.Events().NoLDSProxyEvents().isChecked());
    SaveGrab(editor, QStringLiteral("edit_genealogy_markers_people"));
    // Page 1 is the event types page.
    editor.Pages().setCurrentIndex(1);
    SaveGrab(editor, QStringLiteral("edit_genealogy_markers_events"));

    // Nobody: the question; Cancel keeps the editor open, OK closes it.
    ClickTick(editor.People(), QStringLiteral("Smith, Bob"));
    messages->Answer(MessageButton::Cancel);
    editor.accept();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(messages->MessageTexts().back(), "You have not selected any people for this map item.");

    // Two Yes answers go to the "select all" and "unselect all" prompts. The Ok answer then goes
    // to the empty event types question, which closes the editor.
    messages->Answer(MessageButton::Yes);
    editor.People().PrepareMenu(TfrmSelectPeople::kSelectTag);
    editor.People().SelectMenuClick(TfrmSelectPeople::kAllIndividuals);
    messages->Answer(MessageButton::Yes);
    editor.Events().UnselectAllButton().click();
    messages->Answer(MessageButton::Ok);
    editor.accept();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(messages->MessageTexts().back(), "You have not selected any event types for this map item.");
    // Everyone ticked is saved as AllPeople with an empty People list. No event types ticked is
    // saved as AllEventTypes off with an empty list.
    EXPECT_TRUE(set.AllPeople);
    EXPECT_EQ(set.People.GetCount(), 0U);
    EXPECT_FALSE(set.AllEventTypes);
    EXPECT_EQ(set.EventTypes.GetCount(), 0U);
}

TEST_F(MarkerEditorsTest, GenealogyEditorShowsProgressOnlyAboveFiveThousandPeople)
{
    // 5000 and 5001 sit on either side of the limit: only a count strictly above 5000 shows
    // progress. AllPeople ticks every one of them.
    for (const std::size_t count : {std::size_t{5000}, std::size_t{5001}}) {
        genealogy::TGenDatabase database;
        genealogy::TGenReader reader(database);
        for (std::size_t i = 0; i < count; ++i)
            reader.AddIndividual(static_cast<std::int32_t>(i + 1), "Someone", "Many", TGenSex::Unknown);
        TOVMapItemList list(&database, nullptr);
        auto& set = list.AddItem<TOVGenealogyMarkers>();
        set.AllPeople = true;
        TfrmEditGenealogyMarkers editor(database, &owner);
        editor.LoadMapItem(set);
        EXPECT_EQ(editor.ShowedProgress(), count > 5000) << count;
        EXPECT_EQ(editor.People().SelectedCount(), static_cast<int>(count));
    }
}

// ---- "Add Marker Set" and the commands --------------------------------------------------------

TEST_F(MarkerEditorsTest, AddMarkerSetOffersGenealogyAndPlaceSetsAndTakesGenealogyWithoutAChoice)
{
    TfrmAddMapItem dialog(&owner);
    dialog.show();
    // OK is enabled before any item is picked, and clicking it takes the genealogy markers entry.
    EXPECT_TRUE(dialog.OkButton().isEnabled());
    EXPECT_EQ(dialog.Actions().count(), 2);
    EXPECT_TRUE(dialog.Actions().item(1)->flags() & Qt::ItemIsEnabled);
    SaveGrab(dialog, QStringLiteral("add_marker_set_dialog"));
    dialog.OkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Tag(), TfrmAddMapItem::kGenealogyMarkers);
}

class MapItemCommandsTest : public MarkerEditorsTest {
protected:
    // Each host callback feeds a fixture counter or value, so tests can see which callbacks a
    // command used. The lambdas capture `this` and only run after construction.
    MapItemCommandsTest()
    {
        TMapItemCommandHost host;
        host.Owner = &owner;
        host.MapItems = [this]() -> TOVMapItemList& { return list; };
        host.Database = [this] { return &family.database; };
        host.HasImportedGenealogy = [this] { return imported; };
        host.ImportGenealogy = [this] { ++imports; };
        host.MarkModified = [this] { ++modified; };
        host.UpdateTimeSliderRange = [this] { ++sliderUpdates; };
        host.Refresh = [this] { ++refreshes; };
        host.FocusedIndex = [this] { return focused; };
        commands = std::make_unique<TMapItemCommands>(std::move(host));
    }

    // Counts the layers in the list's layer store. It is used to check that a cancelled add leaves
    // no layer behind.
    int LayerCount() const { return list.Layer().Layers().GetCount(); }

    // Uses the base fixture's family database, which exists already, because base members are
    // built before this class's members.
    TOVMapItemList list{&family.database, nullptr};
    std::unique_ptr<TMapItemCommands> commands;
    // Defaults to an imported genealogy, no focused item (-1) and zeroed counters.
    bool imported = true;
    int imports = 0;
    int modified = 0;
    int sliderUpdates = 0;
    int refreshes = 0;
    int focused = -1;
};

TEST_F(MapItemCommandsTest, AddingBeforeAnImportOffersTheImportInstead)
{
    // Without an import, adding asks to import first. Yes runs ImportGenealogy and adds nothing,
    // while No neither imports nor adds.
    imported = false;
    messages->Answer(MessageButton::Yes);
    commands->AddGenealogyMarkers();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(messages->MessageTexts().back(),
              "Before adding a map item, you need to first import a genealogy file.\n\nWould you like to do so now?");
    messages->Answer(MessageButton::No);
    commands->AddGenealogyMarkers();
    EXPECT_EQ(imports, 1);
}

TEST_F(MapItemCommandsTest, CancelledAddLeavesListAndLayersAsTheyWere)
{
    const int layers = LayerCount();
    // A rejected editor leaves the list, the layers and the modified count alone, but the view is
    // still refreshed once.
    WhenShown<TfrmEditGenealogyMarkers>(owner, [](TfrmEditGenealogyMarkers& editor) { editor.reject(); });
    commands->AddGenealogyMarkers();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(LayerCount(), layers);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(refreshes, 1);

    WhenShown<TfrmEditGenealogyMarkers>(owner, [this](TfrmEditGenealogyMarkers& editor) {
        // The title is saved trimmed of its surrounding spaces, as the check of "Family" shows.
        // Accepting marks the document modified and updates the time slider range.
        editor.Title().setText(QStringLiteral("  Family "));
        messages->Answer(MessageButton::Yes);
        editor.People().PrepareMenu(TfrmSelectPeople::kSelectTag);
        editor.People().SelectMenuClick(TfrmSelectPeople::kAllIndividuals);
        editor.accept();
    });
    commands->AddGenealogyMarkers();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Title(), "Family");
    EXPECT_EQ(modified, 1);
    EXPECT_GE(sliderUpdates, 1);
}

TEST_F(MapItemCommandsTest, DeleteAsksWithTheTitleOrAsUntitled)
{
    list.AddItem<TOVGenealogyMarkers>().SetTitle("Smith");
    list.AddItem<TOVGenealogyMarkers>();
    // With `focused` at -1 nothing is asked and nothing is deleted.
    commands->DeleteMapItem();  // nothing focused
    EXPECT_TRUE(messages->MessageTexts().empty());

    focused = 0;
    // A No answer keeps the item, and the question quotes its title.
    messages->Answer(MessageButton::No);
    commands->DeleteMapItem();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(messages->MessageTexts().back(), "Do you want to delete the map item \"Smith\"?");
    focused = 1;
    // The second item has no title, so the question calls it untitled. Only this actual deletion
    // counts as a modification.
    messages->Answer(MessageButton::Yes);
    commands->DeleteMapItem();
    EXPECT_EQ(messages->MessageTexts().back(), "Do you want to delete the untitled map item?");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Title(), "Smith");
    EXPECT_EQ(modified, 1);
}

TEST_F(MapItemCommandsTest, CopyKeepsTheTitleAndMovesTheDefaultStyleTwoSteps)
{
    auto& source = list.AddItem<TOVGenealogyMarkers>();
    source.SetTitle("Smith");
    source.LabelSettings().Template = "[Name]";
    focused = 0;
    // `before` and `after` are default artists built around the copy. If `before` has fill index
    // b, the copy has b+2 and the next default has b+3, modulo kDefaultFillColorCount. For
    // example, with b the last index and a count of at least three, the copy wraps to index 1.
    const TOVSymbolArtist before;
    commands->CopyMapItem();
    const TOVSymbolArtist after;
    ASSERT_EQ(list.Count(), 2);
    const auto& copy = dynamic_cast<const TOVGenealogyMarkers&>(list.Items(1));
    EXPECT_EQ(copy.Title(), "Smith");
    EXPECT_EQ(copy.LabelSettings().Template, "[Name]");
    // Finds `before`'s colour among the default fills. If colours repeat, the last matching index
    // is kept.
    int beforeIndex = -1;
    for (int i = 0; i < kDefaultFillColorCount; ++i)
        if (DefaultFillColor(i) == before.FillColor)
            beforeIndex = i;
    ASSERT_GE(beforeIndex, 0);
    EXPECT_EQ(copy.SymbolArtist().FillColor, DefaultFillColor((beforeIndex + 2) % kDefaultFillColorCount));
    // The shape advances by two in the same way, wrapping over kSymbolShapeCount.
    EXPECT_EQ(copy.SymbolArtist().Shape, (before.Shape + 2) % kSymbolShapeCount);
    EXPECT_EQ(after.FillColor, DefaultFillColor((beforeIndex + 3) % kDefaultFillColorCount));
    EXPECT_NE(copy.SymbolArtist().FillColor, source.SymbolArtist().FillColor);
    EXPECT_EQ(modified, 1);
}

TEST_F(MapItemCommandsTest, ADoubleClickEditsOnlyOutsideTheVisibilityColumn)
{
    list.AddItem<TOVGenealogyMarkers>().SetTitle("Smith");
    TfrmMapItemList frame;
    frame.SetList(&list);
    frame.resize(240, 160);
    frame.show();
    int edits = 0;
    QObject::connect(&frame, &TfrmMapItemList::EditRequested, [&edits] { ++edits; });
    QTableView& view = frame.View();
    // A plain click first, then QTest's double click, at the centre of the row's cell in the given
    // column.
    const auto doubleClick = [&view](int column) {
        const QPoint at = view.visualRect(view.model()->index(0, column)).center();
        // A double click is a press and release followed by the second press.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    };
    // A double click in the visibility column emits no edit request. The same double click in the
    // title column emits one.
    doubleClick(TMapItemListModel::kVisibleColumn);
    EXPECT_EQ(edits, 0);
    doubleClick(TMapItemListModel::kTitleColumn);
    EXPECT_EQ(edits, 1);
}

TEST_F(MapItemCommandsTest, SetsWithoutPeopleOpenInTheirOwnKindOfEditor)
{
    // A plain map item gets exactly a TfrmEditMapItem. The meta-object comparison rejects
    // subclasses, and the editor shows the item's title.
    auto& plain = list.AddItem(TOVMapItem::Class());
    plain.SetTitle("Plain");
    const auto editor = TMapItemCommands::MakeEditor(plain, &family.database, &owner);
    EXPECT_EQ(editor->metaObject(), &TfrmEditMapItem::staticMetaObject);
    editor->LoadMapItem(plain);
    editor->show();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit Map Item"));
    EXPECT_EQ(static_cast<TfrmEditMapItem&>(*editor).Title().text(), QStringLiteral("Plain"));
    SaveGrab(*editor, QStringLiteral("edit_map_item_dialog"));

    auto& marker = list.AddItem(TOVMarker::Class());
    // A marker gets exactly a TfrmEditMarker.
    const auto markerEditor = TMapItemCommands::MakeEditor(marker, &family.database, &owner);
    EXPECT_EQ(markerEditor->metaObject(), &TfrmEditMarker::staticMetaObject);
    markerEditor->LoadMapItem(marker);
    markerEditor->show();
    SaveGrab(*markerEditor, QStringLiteral("edit_marker_dialog"));
}

TEST_F(MapItemCommandsTest, EditOpensTheEditorOfTheSetsKindAndRebuildsOnlyOnOk)
{
    auto& set = list.AddItem<TOVGenealogyMarkers>();
    set.SetTitle("Smith");
    focused = 0;
    // The editor made here is only checked for its type and is destroyed at the end of the
    // statement.
    EXPECT_NE(dynamic_cast<TfrmEditGenealogyMarkers*>(TMapItemCommands::MakeEditor(set, &family.database, &owner).get()),
              nullptr);
    // Rejecting leaves the title as "Smith" and marks nothing modified, but still refreshes once.
    WhenShown<TfrmEditGenealogyMarkers>(owner, [](TfrmEditGenealogyMarkers& editor) {
        editor.Title().setText(QStringLiteral("Jones"));
        editor.reject();
    });
    commands->EditMapItem();
    EXPECT_EQ(set.Title(), "Smith");
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(refreshes, 1);

    // Only an accepted edit writes the new title back and counts as one modification.
    WhenShown<TfrmEditGenealogyMarkers>(owner, [this](TfrmEditGenealogyMarkers& editor) {
        editor.Title().setText(QStringLiteral("Jones"));
        messages->Answer(MessageButton::Yes);
        editor.People().PrepareMenu(TfrmSelectPeople::kSelectTag);
        editor.People().SelectMenuClick(TfrmSelectPeople::kAllIndividuals);
        editor.accept();
    });
    commands->EditMapItem();
    EXPECT_EQ(set.Title(), "Jones");
    EXPECT_EQ(modified, 1);
}

// ---- the check command ------------------------------------------------------------------------

// orvtool select marks whom the ancestors dialog marks, on a generated tree of 20,000 people with
// cousin marriages (large enough for many shared ancestors, small enough for a sanitizer build).
TEST(SelectCommand, PrintsWhomTheAncestorsDialogMarks)
{
    // The tree is written to a temporary folder that is removed with `folder`.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("tree.ged"));
    // Runs the tool at the path the build defines as ORVANE_ORVTOOL and waits up to 240000 ms,
    // which is four minutes. Failures are EXPECTs, so standard output is returned even after a
    // timeout or a nonzero exit.
    const auto run = [](const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral(ORVANE_ORVTOOL), arguments);
        EXPECT_TRUE(tool.waitForFinished(240000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return tool.readAllStandardOutput().toStdString();
    };
    run({QStringLiteral("gedcom-gen"), QStringLiteral("--people"), QStringLiteral("20000"), QStringLiteral("--out"),
         file});

    genealogy::TGenDatabase database;
    ASSERT_TRUE(database.Open(file.toStdString(), genealogy::GenReaderClass<genealogy::TGedcomReader>()));
    // The youngest person is taken as the last entry in load order, before the list is sorted.
    // Tags are cleared so that only the dialog's marks remain.
    TGenIndiv* youngest = database.Individuals.GetItem(database.Individuals.GetCount() - 1);
    database.ClearTags();
    QWidget owner;
    TfrmIndivSelectAncestors dialog(&owner);
    dialog.Database = &database;
    dialog.SetIndividual(youngest);
    // All generations of ancestors plus their siblings, matching the --ancestors and --siblings
    // options of the command below.
    dialog.AllGenerations().setChecked(true);
    dialog.IncludeSiblings().setChecked(true);
    dialog.accept();
    std::vector<std::int32_t> marked;
    // Sorting by ID makes the marked list ascending, so it can be compared as a whole with the
    // tool's listing. More than ten marks guard against a trivially small result.
    database.Individuals.SortByID();
    for (const TGenIndiv* person : database.Individuals)
        if (person->SelectionTag)
            marked.push_back(person->ID);
    ASSERT_GT(marked.size(), 10U);

    const std::string printed = run({QStringLiteral("select"), file, QStringLiteral("--person"),
                                     QString::number(youngest->ID), QStringLiteral("--ancestors"),
                                     QStringLiteral("--siblings")});
    std::vector<std::int32_t> listed;
    std::istringstream lines(printed);
    std::string last;
    // Each listed person is a line of an ID, a tab and further text. Only the ID before the tab is
    // kept. The final line must be the count followed by " marked".
    for (std::string line; std::getline(lines, line);) {
        if (line.find('\t') != std::string::npos)
            listed.push_back(std::stoi(line.substr(0, line.find('\t'))));
        last = line;
    }
    EXPECT_EQ(listed, marked);
    EXPECT_EQ(last, std::to_string(marked.size()) + " marked");
}

}  // namespace
}  // namespace orvane::atlas
