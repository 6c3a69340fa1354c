#pragma once

// TfrmOptions, "Orvane Options": the program's preferences in three pages chosen from a list of
// large icons ("Formats", "Folders", "Time Slider"). The controls show the preferences when the
// dialog is made; OK writes them back and saves them (a settings file that cannot be written is
// reported in an error box; the options stay in force for this session), Cancel changes nothing.

#include "atlas/core/settings/preferences.h"

#include <QDialog>

#include <array>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QSlider;

namespace orvane::atlas {

class TvkHeaderPanel;
class TvkNotebook;

class TfrmOptions : public QDialog {
    Q_OBJECT

public:
    enum Page { Formats = 0, Folders = 1, TimeSlider = 2 };

    // Shows and edits `preferences`, which must outlive the dialog.
    explicit TfrmOptions(QWidget* parent = nullptr, TPreferences& preferences = Preferences());

    // Chooses page `index` and shows the dialog modally; gives the dialog's result.
    int ShowPage(int index);
    // Chooses page `index` without showing the dialog.
    void SelectPage(int index);

    // The controls, for those who drive the dialog (tests).
    QListWidget* PageList() const { return pageList_; }
    TvkHeaderPanel* PageTitle() const { return title_; }
    TvkNotebook* Pages() const { return notebook_; }
    QButtonGroup* DistanceChoice() const { return distance_; }
    QButtonGroup* SizeChoice() const { return size_; }
    QButtonGroup* LatLongChoice() const { return latLong_; }
    QButtonGroup* BearingChoice() const { return bearing_; }
    QLineEdit* FolderEdit(int index) const { return folders_[static_cast<std::size_t>(index)]; }
    QAbstractButton* FolderButton(int index) const { return folderButtons_[static_cast<std::size_t>(index)]; }
    QSlider* SpeedSlider() const { return speed_; }
    QButtonGroup* RepeatChoice() const { return repeat_; }
    QCheckBox* ShowNoDates() const { return showNoDates_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

protected:
    void done(int result) override;

private:
    QWidget* BuildFormatsPage(QWidget* page);
    QWidget* BuildFoldersPage(QWidget* page);
    QWidget* BuildTimeSliderPage(QWidget* page);
    void ShowPreferences();
    void StorePreferences();
    void BrowseFolder(int index);

    TPreferences& preferences_;
    QListWidget* pageList_ = nullptr;
    TvkHeaderPanel* title_ = nullptr;
    TvkNotebook* notebook_ = nullptr;
    QButtonGroup* distance_ = nullptr;
    QButtonGroup* size_ = nullptr;
    QButtonGroup* latLong_ = nullptr;
    QButtonGroup* bearing_ = nullptr;
    std::array<QLineEdit*, 4> folders_{};
    std::array<QAbstractButton*, 4> folderButtons_{};
    QSlider* speed_ = nullptr;
    QButtonGroup* repeat_ = nullptr;
    QCheckBox* showNoDates_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    // The distance choice the dialog opened with.
    int shownDistance_ = 0;
};

// What the user is told when the options could not be written to the settings at `location` (a
// file's path, or empty when unknown).
std::string OptionsNotSavedMessage(const std::string& location);

}  // namespace orvane::atlas
