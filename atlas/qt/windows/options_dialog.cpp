/*
 * Builds a preferences dialog in which a list of three icons picks one of three notebook pages;
 * both are filled in the same order, so a list row is a page index. The constructor builds every
 * control and then ShowPreferences copies the preferences into them. Only an accepted close runs
 * StorePreferences, through the done override, which reads the controls back, saves, and reports a
 * failed save. Radio choices are button groups whose ids are their positions, and the coordinate,
 * distance, bearing and repeat ids are mapped to and from the preference values by hand.
 */
#include "atlas/qt/windows/options_dialog.h"

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/controls/header_panel.h"
#include "atlas/qt/controls/notebook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::atlas {

namespace {

// A group of radio buttons in a group box, numbered from 0 in order; the box goes into `layout`
// at `row` and `column` of a grid, or at the end of a box layout.
QButtonGroup* AddChoices(QWidget* page, QLayout* layout, const QString& title, const QStringList& choices, int row = -1,
                         int column = 0)
{
    auto* box = new QGroupBox(title, page);
    auto* boxLayout = new QVBoxLayout(box);
    // The group is a child of the box, so it goes with it; ids count from 0 in the order of
    // `choices`, which the mappings in ShowPreferences and StorePreferences rely on.
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i], box);
        group->addButton(button, i);
        boxLayout->addWidget(button);
    }
    // A grid given no row, and any other layout, takes the box at its end.
    if (auto* grid = qobject_cast<QGridLayout*>(layout); grid != nullptr && row >= 0)
        grid->addWidget(box, row, column);
    else
        layout->addWidget(box);
    return group;
}

void Check(QButtonGroup* group, int id)
{
    // An id with no button, such as a stored value beyond the choices, leaves the group with
    // nothing checked, and checkedId() then gives -1.
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

}  // namespace

TfrmOptions::TfrmOptions(QWidget* parent, TPreferences& preferences) : QDialog(parent), preferences_(preferences)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Orvane Options"));

    pageList_ = new QListWidget(this);
    pageList_->setViewMode(QListView::IconMode);
    pageList_->setFlow(QListView::TopToBottom);
    pageList_->setMovement(QListView::Static);
    pageList_->setIconSize(QSize(32, 32));
    pageList_->setGridSize(QSize(88, 64));
    pageList_->setFixedWidth(96);
    pageList_->setSpacing(5);
    const QStyle& look = *style();
    pageList_->addItem(new QListWidgetItem(look.standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Formats")));
    pageList_->addItem(new QListWidgetItem(look.standardIcon(QStyle::SP_DirIcon), QStringLiteral("Folders")));
    pageList_->addItem(new QListWidgetItem(look.standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Time Slider")));

    title_ = new TvkHeaderPanel(this);
    title_->setFixedHeight(30);
    title_->SetCaption(QStringLiteral("Program Options"));
    notebook_ = new TvkNotebook(this);
    BuildFormatsPage(new TvkNotebookPage(notebook_));
    BuildFoldersPage(new TvkNotebookPage(notebook_));
    BuildTimeSliderPage(new TvkNotebookPage(notebook_));
    // The notebook lays its pages over each other without a layout of its own: it asks for the
    // room of the largest, so that no option's text is cut.
    QSize room;
    for (int index = 0; index < notebook_->GetPageCount(); ++index)
        room = room.expandedTo(notebook_->Page(index)->minimumSizeHint());
    notebook_->setMinimumSize(room);

    // Rows and pages were added in the same order, so a row is a page's index; the header shows
    // the chosen item's text.
    connect(pageList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (const QListWidgetItem* item = pageList_->item(row))
            title_->SetCaption(item->text());
        notebook_->SetActivePageIndex(row);
    });

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(title_);
    right->addWidget(notebook_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(pageList_);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons_);
    resize(520, 400);

    // This runs last because every control it fills must already exist.
    ShowPreferences();
}

QWidget* TfrmOptions::BuildFormatsPage(QWidget* page)
{
    auto* layout = new QGridLayout(page);
    distance_ = AddChoices(page, layout, QStringLiteral(" &Distance and Altitude "),
                           {QStringLiteral("Miles and Feet"), QStringLiteral("Kilometers and Meters")}, 0, 0);
    size_ = AddChoices(page, layout, QStringLiteral(" &Publisher Sizes "),
                       {QStringLiteral("Inches"), QStringLiteral("Centimeters"), QStringLiteral("Millimeters")}, 0, 1);
    latLong_ = AddChoices(page, layout, QStringLiteral(" &Latitude and Longitude "),
                          {QStringLiteral("DD\u00B0 MM' SS.SS\" N/S/E/W"), QStringLiteral("DD.DDDDDDD N/S/E/W"),
                           QStringLiteral("+/- DD\u00B0 MM' SS.SS\""), QStringLiteral("+/- DD.DDDDDDD")},
                          1, 0);
    bearing_ = AddChoices(page, layout, QStringLiteral(" &Bearing "),
                          {QStringLiteral("Quadrant (N/S DDD\u00B0 E/W)"), QStringLiteral("Azimuth (DDD\u00B0 N/S/E/W)")},
                          1, 1);
    // The empty third row takes the spare height, keeping the four boxes at the top.
    layout->setRowStretch(2, 1);
    return page;
}

QWidget* TfrmOptions::BuildFoldersPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral(" &Default Folders "), page);
    auto* grid = new QGridLayout(box);
    const QStringList captions{QStringLiteral("Atlas Files :"), QStringLiteral("Published Map Files :"),
                               QStringLiteral("Genealogy Files :"), QStringLiteral("Pictures :")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* edit = new QLineEdit(box);
        auto* browse = new QToolButton(box);
        browse->setText(QStringLiteral("..."));
        // Each button captures its row, which is also the index into folders_ and into the
        // preference arrays of ShowPreferences and StorePreferences.
        connect(browse, &QToolButton::clicked, this, [this, i] { BrowseFolder(i); });
        grid->addWidget(new QLabel(captions[i], box), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(browse, i, 2);
        folders_[static_cast<std::size_t>(i)] = edit;
        folderButtons_[static_cast<std::size_t>(i)] = browse;
    }
    layout->addWidget(box);
    layout->addStretch();
    return page;
}

QWidget* TfrmOptions::BuildTimeSliderPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* speedBox = new QGroupBox(QStringLiteral(" Animation &Speed "), page);
    auto* speedLayout = new QHBoxLayout(speedBox);
    speed_ = new QSlider(Qt::Horizontal, speedBox);
    // The range is that of std::uint8_t, so the cast of the slider's value in StorePreferences
    // never wraps.
    speed_->setRange(0, 255);
    speedLayout->addWidget(new QLabel(QStringLiteral("Slow"), speedBox));
    speedLayout->addWidget(speed_, 1);
    speedLayout->addWidget(new QLabel(QStringLiteral("Fast"), speedBox));
    layout->addWidget(speedBox);
    repeat_ = AddChoices(page, layout, QStringLiteral(" Animation &Repeat "),
                         {QStringLiteral("Do not Repeat"), QStringLiteral("Continuous Loop")});
    auto* optionsBox = new QGroupBox(QStringLiteral(" &Options "), page);
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    showNoDates_ = new QCheckBox(QStringLiteral("Show events without dates even when filtering by year"), optionsBox);
    optionsLayout->addWidget(showNoDates_);
    layout->addWidget(optionsBox);
    layout->addStretch();
    return page;
}

void TfrmOptions::ShowPreferences()
{
    // The four choices are numbered 2 for sign plus 1 for decimal: sign and decimal give 3, "+/-
    // DD.DDDDDDD", while compass with degrees, minutes and seconds gives 0.
    const int latLong = (preferences_.LatLongDirectionFormat == places::CoordinateDirectionFormat::Sign ? 2 : 0)
                        + (preferences_.LatLongStringFormat == places::CoordinateStringFormat::Decimal ? 1 : 0);
    Check(latLong_, latLong);
    // Nautical miles are not offered here: they show as miles, and stay stored while the choice
    // is left as it is.
    shownDistance_ = preferences_.DistanceUnits == places::DistanceUnits::Kilometres ? 1 : 0;
    Check(distance_, shownDistance_);
    // The size and bearing ids are the enums' values cast to int, so their choices must keep the
    // enums' order.
    Check(size_, static_cast<int>(preferences_.SizeUnits));
    Check(bearing_, static_cast<int>(preferences_.BearingFormat));
    // The order is the same as the captions on the Folders page.
    const std::array<const std::string*, 4> folders{&preferences_.DefaultAtlasFolder, &preferences_.DefaultMapFolder,
                                                    &preferences_.DefaultGenealogyFolder,
                                                    &preferences_.DefaultPictureFolder};
    for (std::size_t i = 0; i < folders.size(); ++i)
        folders_[i]->setText(QString::fromStdString(*folders[i]));
    speed_->setValue(preferences_.AnimationSpeed);
    Check(repeat_, preferences_.AnimationRepeat == AnimationRepeat::Continuous ? 1 : 0);
    showNoDates_->setChecked(preferences_.TimeShowNoDates);
}

void TfrmOptions::StorePreferences()
{
    const int latLong = latLong_->checkedId();
    preferences_.LatLongDirectionFormat =
        latLong > 1 ? places::CoordinateDirectionFormat::Sign : places::CoordinateDirectionFormat::Compass;
    preferences_.LatLongStringFormat = latLong == 1 || latLong == 3 ? places::CoordinateStringFormat::Decimal
                                                                    : places::CoordinateStringFormat::DegreesMinutesSeconds;
    // The unit is written only when the user changed the choice. Stored nautical miles show as 0
    // and stay stored unless 1 is picked, which stores kilometres. With nothing checked, -1
    // differs from both and stores miles.
    if (distance_->checkedId() != shownDistance_)
        preferences_.DistanceUnits = distance_->checkedId() == 1 ? places::DistanceUnits::Kilometres : places::DistanceUnits::Miles;
    // A -1 from an unchecked group becomes 0, the enum's first value.
    preferences_.SizeUnits = static_cast<SizeUnits>(std::max(0, size_->checkedId()));
    preferences_.BearingFormat = bearing_->checkedId() == 1 ? BearingFormat::Azimuth : BearingFormat::Quadrant;
    const std::array<std::string*, 4> folders{&preferences_.DefaultAtlasFolder, &preferences_.DefaultMapFolder,
                                              &preferences_.DefaultGenealogyFolder, &preferences_.DefaultPictureFolder};
    for (std::size_t i = 0; i < folders.size(); ++i)
        *folders[i] = folders_[i]->text().trimmed().toStdString();
    preferences_.AnimationSpeed = static_cast<std::uint8_t>(speed_->value());
    preferences_.AnimationRepeat = repeat_->checkedId() == 1 ? AnimationRepeat::Continuous : AnimationRepeat::None;
    preferences_.TimeShowNoDates = showNoDates_->isChecked();
    // The preferences keep the new values even when the save fails; only the report tells the
    // user.
    if (!preferences_.Save())
        ShowErrorMessage(OptionsNotSavedMessage(preferences_.Location()));
}

void TfrmOptions::BrowseFolder(int index)
{
    QLineEdit* edit = folders_[static_cast<std::size_t>(index)];
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Browse for Folder"), edit->text().trimmed(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        edit->setText(folder);
}

void TfrmOptions::SelectPage(int index)
{
    pageList_->setCurrentRow(index);
}

int TfrmOptions::ShowPage(int index)
{
    SelectPage(index);
    // exec() blocks until the dialog closes and returns Accepted or Rejected.
    return exec();
}

void TfrmOptions::done(int result)
{
    // Any accept, from OK or from a call to accept(), stores the preferences before the dialog
    // closes and before exec() returns; reject and Escape store nothing.
    if (result == QDialog::Accepted)
        StorePreferences();
    QDialog::done(result);
}

std::string OptionsNotSavedMessage(const std::string& location)
{
    // An empty location falls back to a general phrase: "... because the settings file cannot be
    // written. ..."
    const std::string where = location.empty() ? std::string("the settings file") : location;
    return "Your options could not be saved, because " + where +
           " cannot be written. They apply until Orvane closes.";
}

}  // namespace orvane::atlas
