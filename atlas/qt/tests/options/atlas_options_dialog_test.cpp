// The atlas options dialog driven through its widgets: the controls show and write the options'
// values, the preview follows every change, colour schemes are saved, chosen and deleted, and
// "&Apply", OK, "&Cancel", "&Set as Default" and "&Reset to Default" reach the right options.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <fstream>

#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/main/program_help.h"
#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/options/atlas_options_dialog.h"
#include "atlas/qt/tests/window_test_support.h"
#include "engine/qt/globe_widget.h"

namespace orvane::atlas {
namespace {

using engine::MakeColor;
using engine::TColor;
using testing_support::ScratchFolder;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// The palette button that, by the checks below, gives kRed.
constexpr int kRedInPalette = 16;
const TColor kRed = MakeColor(255, 0, 0);

bool Near(QRgb pixel, TColor color)
{
    // Unpacks TColor with red in the low byte, then green, then blue. Each channel may differ by
    // up to 11, so a pixel of (250,5,3) still matches pure red.
    const int red = static_cast<int>(color & 0xFF), green = static_cast<int>((color >> 8) & 0xFF),
              blue = static_cast<int>((color >> 16) & 0xFF);
    return std::abs(qRed(pixel) - red) < 12 && std::abs(qGreen(pixel) - green) < 12 && std::abs(qBlue(pixel) - blue) < 12;
}

// Whether most of a 15-pixel square around the widget's centre has the colour (the graticule's
// lines cross it).
bool MostlyOfColor(QWidget& widget, TColor color)
{
    const QImage image = widget.grab().toImage();
    const QPoint centre(widget.width() / 2, widget.height() / 2);
    int matching = 0, all = 0;
    // 15 × 15 = 225 pixels; more than half, at least 113, must match.
    for (int dy = -7; dy <= 7; ++dy)
        for (int dx = -7; dx <= 7; ++dx, ++all)
            matching += Near(image.pixel(centre + QPoint(dx, dy)), color) ? 1 : 0;
    return matching * 2 > all;
}

template <typename T>
T& Child(QWidget& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    // A missing object name fails the test with that name instead of dereferencing null.
    if (child == nullptr)
        throw std::runtime_error("no child " + name.toStdString());
    return *child;
}

// The radio button of that caption inside the group box of that title.
QRadioButton& Radio(QWidget& dialog, const QString& boxTitle, const QString& caption)
{
    // Titles are matched exactly, including their padding spaces. The first matching button found
    // is returned.
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        if (box->title() == boxTitle)
            for (QRadioButton* radio : box->findChildren<QRadioButton*>())
                if (radio->text() == caption)
                    return *radio;
    throw std::runtime_error("no radio " + caption.toStdString() + " in " + boxTitle.toStdString());
}

// Picks a palette colour with the real picker.
void ChooseColor(QWidget& dialog, std::string_view key, int paletteIndex)
{
    // Each colour picker is named "color_" followed by the colour's key.
    auto& picker = Child<TvkColorEdit>(dialog, QStringLiteral("color_") + QString::fromUtf8(key.data(), static_cast<int>(key.size())));
    picker.ShowPalette();
    // In a void helper the ASSERT only returns early, and the test then records the failure.
    ASSERT_NE(picker.Palette(), nullptr);
    // The palette's buttons are named "color" plus their index.
    picker.Palette()->findChild<QToolButton*>(QStringLiteral("color%1").arg(paletteIndex))->click();
}

class AtlasOptionsDialog : public ::testing::Test {
protected:
    AtlasOptionsDialog()
    {
        // Remembers whether XDG_DATA_HOME was set, and to what, so the destructor can restore it
        // or remove it. Meanwhile the variable points at the scratch folder.
        const char* previous = std::getenv("XDG_DATA_HOME");
        previousDataHome_ = previous ? previous : "";
        hadDataHome_ = previous != nullptr;
        setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    }
    ~AtlasOptionsDialog() override
    {
        if (hadDataHome_)
            setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    std::unique_ptr<TfrmAtlasOptions> MakeDialog()
    {
        TfrmAtlasOptions::Environment environment;
        environment.Defaults = &defaults;
        // Counts each save of the defaults and reports success, so tests can tell whether Set as
        // Default saved.
        environment.SaveDefaults = [this] {
            ++defaultSaves;
            return true;
        };
        // The folder is fetched after the constructor has changed XDG_DATA_HOME.
        environment.SchemeFolder = GetColorSchemeFolder();
        auto dialog = std::make_unique<TfrmAtlasOptions>(environment);
        dialog->show();
        return dialog;
    }

    static bool PreviewShows(TfrmAtlasOptions& dialog, TColor color) { return MostlyOfColor(*dialog.Preview().viewport(), color); }

    ScratchFolder data_;
    std::string previousDataHome_;
    bool hadDataHome_ = false;
    TAtlasOptions defaults;
    int defaultSaves = 0;
    // Gives the dialog scripted answers to its prompts and keeps its requests and message texts
    // for the tests to read.
    ScopedScriptedMessages messages;
};

TEST_F(AtlasOptionsDialog, TheControlsShowTheBoundOptions)
{
    TAtlasOptions atlas;
    atlas.Shape = msCartesian;
    atlas.StatesVisible = lvOn;
    atlas.CountiesVisible = lvOff;
    atlas.Graticule = gmInFront;
    atlas.Colors.Set(TAtlasColors::kLand2, MakeColor(1, 2, 3));
    atlas.SingleLandColor = true;
    // A font that is not installed must still show by name in the font list.
    atlas.LabelFont = {"NoSuchFont Sans", 17, false, true, false, false};
    atlas.LabelOutline = false;
    atlas.ScaleFont.Size = 30;
    atlas.ScaleFont.Underline = true;
    atlas.CountyLabelsVisible = lvOff;
    atlas.ScaleLegend = slNone;
    const auto dialog = MakeDialog();
    dialog->SetOptions(&atlas);

    // Row 1 of the shape list is Cartesian, which the preview's projection class confirms.
    EXPECT_EQ(Child<QListWidget>(*dialog, "lstShape").currentRow(), 1);
    EXPECT_TRUE(Radio(*dialog, " State / Province Level Borders ", "Always &Show").isChecked());
    EXPECT_TRUE(Radio(*dialog, " County Level Borders ", "&Never Show").isChecked());
    EXPECT_TRUE(Radio(*dialog, " Latitude / Longitude Lines ", "&Above Land").isChecked());
    EXPECT_EQ(Child<TvkColorEdit>(*dialog, "color_land2").Color(), MakeColor(1, 2, 3));
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkOneLandColor").isChecked());
    EXPECT_EQ(Child<QComboBox>(*dialog, "labelFontName").currentText(), "NoSuchFont Sans");
    EXPECT_EQ(Child<QSpinBox>(*dialog, "labelFontSize").value(), 17);
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "labelItalic").isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "labelBold").isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "labelOutline").isChecked());
    EXPECT_EQ(Child<QSpinBox>(*dialog, "scaleFontSize").value(), 30);
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "scaleUnderline").isChecked());
    EXPECT_TRUE(Radio(*dialog, " County Level Labels ", "&Never Show").isChecked());
    EXPECT_TRUE(Radio(*dialog, " Country Level Labels ", "Show &Automatically").isChecked());
    EXPECT_TRUE(Radio(*dialog, " Scale Legend ", "None").isChecked());
    EXPECT_EQ(dialog->Preview().Globe().Projector().ProjectionClass(), "TGCartesianPrj");
    // Filling the controls writes nothing different back.
    EXPECT_EQ(dialog->WorkingOptions(), atlas);
    // 1450 is the help context of the first page.
    EXPECT_EQ(dialog->CurrentHelpContext(), 1450);
}

TEST_F(AtlasOptionsDialog, EachControlWritesItsFieldAsStored)
{
    const auto dialog = MakeDialog();
    TAtlasOptions& working = dialog->WorkingOptions();
    QTest::mouseClick(&Radio(*dialog, " County Level Borders ", "&Never Show"), Qt::LeftButton);
    EXPECT_EQ(working.CountiesVisible, lvOff);
    QTest::mouseClick(&Radio(*dialog, " County Level Borders ", "Show &Automatically"), Qt::LeftButton);
    EXPECT_EQ(working.CountiesVisible, lvAutomatic);
    QTest::mouseClick(&Radio(*dialog, " State / Province Level Labels ", "Always &Show"), Qt::LeftButton);
    EXPECT_EQ(working.StateLabelsVisible, lvOn);
    QTest::mouseClick(&Radio(*dialog, " Latitude / Longitude Lines ", "&Do Not Show"), Qt::LeftButton);
    EXPECT_EQ(working.Graticule, gmOff);
    QTest::mouseClick(&Radio(*dialog, " Latitude / Longitude Lines ", "&Above Land"), Qt::LeftButton);
    EXPECT_EQ(working.Graticule, gmInFront);
    QTest::mouseClick(&Radio(*dialog, " Scale Legend ", "Large"), Qt::LeftButton);
    EXPECT_EQ(working.ScaleLegend, slLarge);
    // Each click toggles its box. Bold and scale italic start off and end on, and the scale
    // outline starts on and ends off.
    Child<QCheckBox>(*dialog, "labelBold").click();
    Child<QCheckBox>(*dialog, "scaleItalic").click();
    Child<QCheckBox>(*dialog, "scaleOutline").click();
    EXPECT_TRUE(working.LabelFont.Bold);
    EXPECT_FALSE(working.LabelFont.Italic);
    EXPECT_TRUE(working.ScaleFont.Italic);
    EXPECT_FALSE(working.ScaleOutline);

    // A typed size is taken without a click on the arrows.
    auto& scaleSize = Child<QSpinBox>(*dialog, "scaleFontSize");
    // Selecting all first makes the typed digits replace the old size instead of adding to it.
    scaleSize.selectAll();
    QTest::keyClicks(scaleSize.findChild<QLineEdit*>(), "24");
    EXPECT_EQ(working.ScaleFont.Size, 24);
    auto& labelSize = Child<QSpinBox>(*dialog, "labelFontSize");
    labelSize.selectAll();
    QTest::keyClicks(labelSize.findChild<QLineEdit*>(), "9");
    EXPECT_EQ(working.LabelFont.Size, 9);

    // A new shape is drawn and fitted again.
    const double sphereScale = dialog->Preview().Globe().Projector().ScaleFactor();
    // Row 2 is Mercator. The changed scale factor shows that the preview was fitted to the new
    // shape.
    Child<QListWidget>(*dialog, "lstShape").setCurrentRow(2);
    EXPECT_EQ(working.Shape, msMercator);
    EXPECT_EQ(dialog->Preview().Globe().Projector().ProjectionClass(), "TGMercatorPrj");
    EXPECT_NE(dialog->Preview().Globe().Projector().ScaleFactor(), sphereScale);
}

TEST_F(AtlasOptionsDialog, AColourShowsInThePreviewAndOneLandColourHidesTheOtherPickers)
{
    const auto dialog = MakeDialog();
    EXPECT_TRUE(PreviewShows(*dialog, TAtlasColors::kDefaults[TAtlasColors::kWater]));
    ChooseColor(*dialog, "water", kRedInPalette);
    EXPECT_EQ(dialog->WorkingOptions().Colors.Water(), kRed);
    EXPECT_TRUE(PreviewShows(*dialog, kRed));

    // Set directly in the working options. Hiding its picker must keep the value, as checked
    // below.
    dialog->WorkingOptions().Colors.Set(TAtlasColors::kLand3, MakeColor(9, 9, 9));
    Child<QCheckBox>(*dialog, "chkOneLandColor").click();
    EXPECT_TRUE(dialog->WorkingOptions().SingleLandColor);
    EXPECT_FALSE(Child<TvkColorEdit>(*dialog, "color_land1").isHidden());
    for (const char* hidden : {"color_land2", "color_land3", "color_land4"})
        EXPECT_TRUE(Child<TvkColorEdit>(*dialog, hidden).isHidden()) << hidden;
    EXPECT_EQ(dialog->WorkingOptions().Colors.Get(TAtlasColors::kLand3), MakeColor(9, 9, 9));
    Child<QCheckBox>(*dialog, "chkOneLandColor").click();
    EXPECT_FALSE(Child<TvkColorEdit>(*dialog, "color_land4").isHidden());
}

TEST_F(AtlasOptionsDialog, SchemesAreSavedChosenAndDeletedAndAColourChangeClearsTheChoice)
{
    const auto dialog = MakeDialog();
    auto& list = Child<QComboBox>(*dialog, "cbxColorScheme");
    auto& deleteButton = Child<QPushButton>(*dialog, "btnColorSchemeDelete");
    // The scratch folder starts empty, so no scheme is listed and Delete is disabled.
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(deleteButton.isEnabled());

    ChooseColor(*dialog, "water", kRedInPalette);
    // The answer is queued before the click that asks for a name.
    messages->AnswerText("Test");
    Child<QPushButton>(*dialog, "btnColorSchemeSave").click();
    ASSERT_EQ(messages->Requests().size(), 1u);
    EXPECT_EQ(messages->Requests()[0].Input->Caption, "Enter Color Scheme Name");
    EXPECT_EQ(messages->Requests()[0].Input->Prompt, "Name: ");
    // The scheme is written to the scheme folder as its name plus ".colors".
    EXPECT_TRUE(std::filesystem::exists(dialog->SchemeFolder() / "Test.colors"));
    EXPECT_EQ(list.currentText(), "Test");
    EXPECT_TRUE(deleteButton.isEnabled());
    SaveGrab(*dialog, "atlas-options-scheme-saved");

    // Another colour clears the choice.
    ChooseColor(*dialog, "water", 0);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_FALSE(deleteButton.isEnabled());

    // Saving under a listed name replaces the file and lists the name once.
    messages->AnswerText("Other");
    Child<QPushButton>(*dialog, "btnColorSchemeSave").click();
    messages->AnswerText("Test");
    Child<QPushButton>(*dialog, "btnColorSchemeSave").click();
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(LoadColorScheme(dialog->SchemeFolder(), "Test").Water(), dialog->WorkingOptions().Colors.Water());
    // Written straight to the file, bypassing the dialog, so choosing the scheme must read the
    // file again.
    SaveColorScheme(dialog->SchemeFolder(), "Test", [] {
        TAtlasColors colors;
        colors.Set(TAtlasColors::kWater, kRed);
        return colors;
    }());

    // Choosing a scheme fills the pickers and keeps its selection.
    list.setCurrentIndex(1);
    list.activated(1);
    EXPECT_EQ(list.currentText(), "Test");
    EXPECT_TRUE(deleteButton.isEnabled());
    EXPECT_EQ(Child<TvkColorEdit>(*dialog, "color_water").Color(), kRed);
    EXPECT_TRUE(PreviewShows(*dialog, kRed));

    deleteButton.click();
    EXPECT_FALSE(std::filesystem::exists(dialog->SchemeFolder() / "Test.colors"));
    // After the delete only "Other" is left, no scheme is chosen and no message has been shown.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_FALSE(deleteButton.isEnabled());
    EXPECT_EQ(messages->MessageTexts().size(), 0u);

    // A new dialog lists what is in the folder.
    const auto again = MakeDialog();
    EXPECT_EQ(Child<QComboBox>(*again, "cbxColorScheme").itemText(0), "Other");
}

TEST_F(AtlasOptionsDialog, SchemeNamesThatAreNotFileNamesAreRefusedAndCancelSavesNothing)
{
    const auto dialog = MakeDialog();
    // An empty name, "..", and a name with a slash are each refused with a message.
    for (const char* name : {"", "..", "a/b"}) {
        messages->AnswerText(name);
        Child<QPushButton>(*dialog, "btnColorSchemeSave").click();
    }
    // No answer stands for Cancel: nothing is saved and no message is shown, so the count stays at
    // three.
    messages->AnswerText(std::nullopt);
    Child<QPushButton>(*dialog, "btnColorSchemeSave").click();
    EXPECT_EQ(messages->MessageTexts().size(), 3u);
    EXPECT_EQ(Child<QComboBox>(*dialog, "cbxColorScheme").count(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dialog->SchemeFolder()));

    // A damaged scheme is reported and changes nothing.
    std::ofstream(dialog->SchemeFolder() / "Broken.colors") << "<colorscheme><water>";
    const auto second = MakeDialog();
    auto& list = Child<QComboBox>(*second, "cbxColorScheme");
    list.setCurrentIndex(0);
    list.activated(0);
    // The failed read adds the fourth message and leaves the colours at their defaults.
    EXPECT_EQ(messages->MessageTexts().size(), 4u);
    EXPECT_EQ(second->WorkingOptions().Colors, TAtlasColors());
}

TEST_F(AtlasOptionsDialog, SetAsDefaultAsksAndResetToDefaultFillsTheControls)
{
    const auto dialog = MakeDialog();
    QTest::mouseClick(&Radio(*dialog, " Scale Legend ", "None"), Qt::LeftButton);
    // Answering No copies nothing and saves nothing; Yes copies the working options and saves
    // once. Each click asks the same question, so two messages are recorded.
    messages->Answer(MessageButton::No);
    Child<QPushButton>(*dialog, "btnSetDefault").click();
    EXPECT_EQ(defaults.ScaleLegend, slNormal);
    EXPECT_EQ(defaultSaves, 0);
    messages->Answer(MessageButton::Yes);
    Child<QPushButton>(*dialog, "btnSetDefault").click();
    EXPECT_EQ(defaults.ScaleLegend, slNone);
    EXPECT_EQ(defaultSaves, 1);
    ASSERT_EQ(messages->MessageTexts().size(), 2u);
    EXPECT_EQ(messages->MessageTexts()[0], "Do you wish to make these the default options for all new atlases?");

    // Defaults changed after they were set must still reach the controls on reset, together with
    // the None legend kept in them.
    defaults.Graticule = gmOff;
    QTest::mouseClick(&Radio(*dialog, " Scale Legend ", "Small"), Qt::LeftButton);
    Child<QPushButton>(*dialog, "btnResetDefault").click();
    EXPECT_EQ(dialog->WorkingOptions(), defaults);
    EXPECT_TRUE(Radio(*dialog, " Scale Legend ", "None").isChecked());
    EXPECT_TRUE(Radio(*dialog, " Latitude / Longitude Lines ", "&Do Not Show").isChecked());
}

TEST_F(AtlasOptionsDialog, OkCopiesCancelKeepsWhatApplyWrote)
{
    TAtlasOptions atlas;
    {
        const auto dialog = MakeDialog();
        dialog->SetOptions(&atlas);
        ChooseColor(*dialog, "border", kRedInPalette);
        // Rejecting without Apply leaves the bound options untouched and reports no change.
        dialog->reject();
        EXPECT_EQ(atlas, TAtlasOptions());
        EXPECT_FALSE(dialog->SourceChanged());
    }
    const auto dialog = MakeDialog();
    dialog->SetOptions(&atlas);
    int applied = 0;
    QObject::connect(dialog.get(), &TfrmAtlasOptions::OptionsApplied, [&] { ++applied; });
    ChooseColor(*dialog, "border", kRedInPalette);
    Child<QPushButton>(*dialog, "btnApply").click();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(atlas.Colors.Border(), kRed);
    QTest::mouseClick(&Radio(*dialog, " Scale Legend ", "Large"), Qt::LeftButton);
    // Cancel keeps what Apply wrote and drops the later legend choice, and the dialog still
    // reports that its source changed.
    Child<QPushButton>(*dialog, "btnCancel").click();
    EXPECT_EQ(atlas.Colors.Border(), kRed);
    EXPECT_EQ(atlas.ScaleLegend, slNormal);
    EXPECT_TRUE(dialog->SourceChanged());

    const auto okDialog = MakeDialog();
    okDialog->SetOptions(&atlas);
    QTest::mouseClick(&Radio(*okDialog, " Scale Legend ", "Large"), Qt::LeftButton);
    Child<QPushButton>(*okDialog, "btnOK").click();
    EXPECT_EQ(atlas.ScaleLegend, slLarge);
    EXPECT_EQ(okDialog->result(), QDialog::Accepted);
}

TEST_F(AtlasOptionsDialog, TheMapsCommandAppliesOnApplyAndReportsTheChange)
{
    TfrmMap map(nullptr, nullptr);
    map.resize(400, 300);
    map.show();
    QWidget& ocean = *map.GlobeWidget().viewport();
    EXPECT_TRUE(MostlyOfColor(ocean, TAtlasColors::kDefaults[TAtlasColors::kWater]));

    // The callback runs once the dialog opened by ShowAtlasOptions is shown. It applies red water
    // and then cancels.
    WhenShown<TfrmAtlasOptions>([](TfrmAtlasOptions& dialog) {
        ChooseColor(dialog, "water", kRedInPalette);
        Child<QPushButton>(dialog, "btnApply").click();
        Child<QPushButton>(dialog, "btnCancel").click();
    });
    // Reports true because Apply changed the atlas; the map's sea is redrawn red.
    EXPECT_TRUE(ShowAtlasOptions(map));
    EXPECT_EQ(map.Options().Colors.Water(), kRed);
    EXPECT_TRUE(MostlyOfColor(ocean, kRed));

    WhenShown<TfrmAtlasOptions>([](TfrmAtlasOptions& dialog) { Child<QPushButton>(dialog, "btnOK").click(); });
    EXPECT_FALSE(ShowAtlasOptions(map)) << "OK without a change leaves the atlas unmodified";
}

TEST_F(AtlasOptionsDialog, GrabsOfTheFourPages)
{
    const auto dialog = MakeDialog();
    auto& pages = Child<QTabWidget>(*dialog, "pages");
    // One file name for each of the four pages.
    const char* names[] = {"features", "colors", "labels", "scale-legend"};
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        // Each page's context is 10 above the one before: 1450, 1460, 1470, 1480.
        EXPECT_EQ(dialog->CurrentHelpContext(), 1450 + 10 * page);
        // F1 on any control of the dialog finds the page in front.
        EXPECT_EQ(TProgramHelp::ContextOf(&pages), 1450 + 10 * page);
        SaveGrab(*dialog, QStringLiteral("atlas-options-") + names[page]);
    }
}

}  // namespace
}  // namespace orvane::atlas
