// The time slider control: keys, the play pace from the preferences, a one-year window, dragging
// and the error hook with the shared cell editors.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/locale_formats.h"
#include "atlas/qt/controls/time_slider.h"
#include "atlas/qt/globals/cell_editors.h"
#include "atlas/qt/globals/crash_hook.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/windows/error_window.h"

namespace orvane::atlas {
namespace {

// For the life of a test, installs preferences backed by an in-memory hive, so the test neither
// reads nor writes real settings. The destructor reinstalls the preferences that
// InstallPreferences returned.
class ScopedPreferencesInstalled {
public:
    ScopedPreferencesInstalled()
        : previous_(InstallPreferences(std::make_unique<TPreferences>(std::make_shared<MemorySettingsHive>())))
    {
    }
    ~ScopedPreferencesInstalled() { InstallPreferences(std::move(previous_)); }

private:
    std::unique_ptr<TPreferences> previous_;
};

TEST(TimeSlider, KeysMoveTheWindowAndEnterPlaysAtThePreferencesPace)
{
    const ScopedPreferencesInstalled preferences;
    // AnimationSpeed 0 gives the 388 ms interval checked below, and 255 gives 1 ms with a step of
    // 5.
    Preferences().AnimationSpeed = 0;
    TTimeSlider slider;
    slider.show();
    EXPECT_EQ(slider.size(), QSize(250, 48));
    std::vector<std::pair<int, int>> changes;
    QObject::connect(&slider, &TTimeSlider::SliderChange,
                     [&](TTimeSliderPart, int from, int to) { changes.emplace_back(from, to); });
    slider.SetSliderMin(1700);
    slider.SetSliderMax(1800);
    // Shift+Right moves only the start (1700 to 1701) and Ctrl+Left moves only the end (1800 to
    // 1799). A plain Right then moves both by one, from (1701, 1799) to (1702, 1800).
    QTest::keyClick(&slider, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&slider, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1701, 1800}, {1701, 1799}, {1702, 1800}}));
    // Return starts playing and Space stops it.
    QTest::keyClick(&slider, Qt::Key_Return);
    EXPECT_TRUE(slider.Playing());
    EXPECT_EQ(slider.PlayInterval(), 388);
    QTest::keyClick(&slider, Qt::Key_Space);
    EXPECT_FALSE(slider.Playing());
    Preferences().AnimationSpeed = 255;
    slider.Play();
    EXPECT_EQ(slider.PlayInterval(), 1);
    EXPECT_EQ(slider.PlayStep(), 5);
    slider.Stop();
}

TEST(TimeSlider, DraggingTheBodyReportsEachMoveAndTheEnd)
{
    QWidget parent;
    auto* slider = new TTimeSlider(&parent);
    slider->resize(600, 48);
    parent.show();
    slider->SetSliderMin(1600);
    slider->SetSliderMax(1700);
    int reports = 0;
    QObject::connect(slider, &TTimeSlider::SliderChange, [&](TTimeSliderPart part, int, int) {
        EXPECT_EQ(part, tsSliderBody);
        ++reports;
    });
    const TTimeSliderLayout layout = slider->Layout();
    // The grip is the middle of the slider body, so the press drags the whole window rather than
    // one handle.
    const QPoint grip((layout.Body().Left + layout.Body().Right) / 2, (layout.Body().Top + layout.Body().Bottom) / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(slider, grip + QPoint(100, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grip + QPoint(100, 0));
    // One report for the move and one for the release.
    EXPECT_EQ(reports, 2);
    // 100 pixels on a 600-wide slider move the window by more than 50 years, while its span stays
    // 100.
    EXPECT_GT(slider->SliderMin(), 1650);
    EXPECT_EQ(slider->SliderMax() - slider->SliderMin(), 100);
    window_tests::SaveGrab(parent, "time_slider_dragged");
}

TEST(TimeSlider, AOneYearWindowShowsItsYearOnceCentred)
{
    QWidget parent;
    auto* slider = new TTimeSlider(&parent);
    slider->resize(400, 48);
    parent.show();
    // A start equal to the end makes a one-year window.
    slider->SetSliderMin(1750);
    slider->SetSliderMax(1750);
    const QImage image = slider->grab().toImage();
    window_tests::SaveGrab(parent, "time_slider_one_year");
    // The year's text is centred on the handle's edge: ink on both sides of it in the text row.
    const int x = slider->Layout().MinHandle().Right;
    const QFontMetrics metrics = slider->fontMetrics();
    const int half = metrics.horizontalAdvance("1750") / 2;
    auto inkIn = [&](int from, int to) {
        for (int px = from; px < to; ++px)
            for (int py = 8; py < 8 + metrics.height(); ++py)
                if (qGray(image.pixel(px, py)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(x - half, x - 1));
    EXPECT_TRUE(inkIn(x + 1, x + half));
    // The test looks from 4 to 40 pixels past the text's right half for a second year.
    EXPECT_FALSE(inkIn(x + half + 4, x + half + 40));  // no second year after it
}

TEST(TimeSlider, AWindowBeforeTheCommonEraShowsItsYearsWithTheirEra)
{
    QWidget parent;
    auto* slider = new TTimeSlider(&parent);
    slider->resize(400, 48);
    parent.show();
    slider->SetMinYear(-560);
    slider->SetMaxYear(1850);
    slider->SetSliderMax(600);
    slider->SetSliderMin(-44);
    const QImage image = slider->grab().toImage();
    window_tests::SaveGrab(parent, "time_slider_before_common_era");
    // "44 BC" ends at the start handle: ink as far left as its width, beyond where "-44" would end.
    const int x = slider->Layout().MinHandle().Right;
    const QFontMetrics metrics = slider->fontMetrics();
    auto inkIn = [&](int from, int to) {
        // The start is clamped to 0 because x - era may lie left of the image.
        for (int px = std::max(from, 0); px < to; ++px)
            for (int py = 8; py < 8 + metrics.height(); ++py)
                if (qGray(image.pixel(px, py)) < 100)
                    return true;
        return false;
    };
    const int era = metrics.horizontalAdvance("44 BC");
    const int minus = metrics.horizontalAdvance("-44");
    // Without this gap the range checked below would be empty or would fall within where "-44"
    // would end.
    ASSERT_GT(era - minus, 6);
    EXPECT_TRUE(inkIn(x - era, x - minus - 2));
}

// --- the error hook and the cell editors -------------------------------------------------------

TEST(ErrorHook, ACellValidationErrorPassesAndOthersShowTheErrorWindow)
{
    // Message boxes are recorded in MessageTexts instead of being shown.
    const ScopedScriptedMessages messages;
    // A validation error from a cell editor returns Passed and shows no error window.
    EXPECT_EQ(HandleUnhandledError(std::make_exception_ptr(ECellValidationError("Please enter a valid date."))),
              TErrorOutcome::Passed);
    QString shown;
    // The handler is set before the call, because the error window appears during
    // HandleUnhandledError; Don't Send gives NotSent.
    window_tests::WhenShown<TfrmErrorMessage>([&](TfrmErrorMessage& window) {
        shown = window.ErrorMessage();
        window.DontSendButton()->click();
    });
    EXPECT_EQ(HandleUnhandledError(std::make_exception_ptr(std::runtime_error("disk on fire"))), TErrorOutcome::NotSent);
    EXPECT_EQ(shown, "disk on fire");
    EXPECT_TRUE(messages->MessageTexts().empty());
}

TEST(ErrorHook, SendSavesTheReportAndSaysWhere)
{
    const ScopedScriptedMessages messages;
    // A folder named after the process ID keeps parallel runs apart. XDG_STATE_HOME points the
    // saved report there, and both are cleaned up at the end.
    const QString state = QDir::tempPath() + "/orvane-hook-" + QString::number(QCoreApplication::applicationPid());
    qputenv("XDG_STATE_HOME", state.toUtf8());
    window_tests::WhenShown<TfrmErrorMessage>([](TfrmErrorMessage& window) { window.SendButton()->click(); });
    std::optional<std::filesystem::path> saved;
    EXPECT_EQ(HandleUnhandledError(std::make_exception_ptr(std::out_of_range("vector::at")), &saved), TErrorOutcome::Saved);
    ASSERT_TRUE(saved);
    // The report lands in <state>/Orvane.
    EXPECT_EQ(saved->parent_path(), std::filesystem::path(state.toStdString()) / "Orvane");
    ASSERT_EQ(messages->MessageTexts().size(), 1u);
    EXPECT_EQ(messages->MessageTexts()[0], "The error report was saved to " + saved->string() + ".");
    std::filesystem::remove_all(state.toStdString());
    qunsetenv("XDG_STATE_HOME");
}

TEST(CellEditors, ADateCellTakesOnlyAValidDateRewrittenInTheLongForm)
{
    const ScopedScriptedMessages messages;
    // Dates use '.' as the separator and day-before-month order.
    const ScopedLocaleFormats formats({'.', genealogy::DateOrder::DayMonth});
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "1 Jan 1900");
    QTableView view;
    TCellEditorDelegate delegate(TCellEditorKind::Date);
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.show();
    view.edit(model.index(0, 0));
    auto* editor = view.findChild<TValidatedLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("not a date at all");
    // Invalid text gives the validation message and leaves the cell at "1 Jan 1900".
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages->MessageTexts(), std::vector<std::string>{"Please enter a valid date."});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1 Jan 1900");
    // A valid date in lower case is stored in the long form, with weekday and full month name.
    editor->setText("4 jul 1776");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor's data queued
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Thursday, 4 July 1776");
}

}  // namespace
}  // namespace orvane::atlas
