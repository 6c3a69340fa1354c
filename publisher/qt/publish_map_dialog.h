#pragma once

// TfrmPublishMap ("Publish Map"): the choices of publishing the atlas's map onto a page (paper,
// orientation, margins, titles and their fonts, the legend's place and font, the map's quality)
// with a preview of the page, and "&Publish", which builds a new, unnamed Publisher page and
// shows the Publisher on it modally. Made afresh for every use, so it starts from the defaults.

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <memory>

#include "publisher/core/publish_options.h"
#include "publisher/qt/length_spin_box.h"
#include "publisher/qt/page_layout_box.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvane::atlas {
class TfrmMap;
class TOVMapItemList;
}  // namespace orvane::atlas

namespace orvane::publisher {

class TPublishPreview;
class TfrmPublisher;

class TfrmPublishMap : public QDialog {
    Q_OBJECT

public:
    // `items` may be null (no legend entries). The map frame must outlive the dialog.
    TfrmPublishMap(atlas::TfrmMap& map, const atlas::TOVMapItemList* items, QWidget* owner = nullptr);
    ~TfrmPublishMap() override;

    TPublishOptions& Options() { return options_; }
    QComboBox& PageSize() const { return page_->PageSize(); }
    TLengthSpinBox& PageWidth() const { return page_->PageWidth(); }
    TLengthSpinBox& PageHeight() const { return page_->PageHeight(); }
    QRadioButton& Landscape() const { return page_->Landscape(); }
    QRadioButton& Portrait() const { return page_->Portrait(); }
    // "None", "Left", "Right", "Top", "Bottom" as buttons 0 .. 4.
    QButtonGroup& Legend() const { return *legend_; }
    QButtonGroup& Quality() const { return *quality_; }
    QLineEdit& Title() const { return *txtTitle_; }
    QLineEdit& Subtitle() const { return *txtSubtitle_; }
    TLengthSpinBox& TopMargin() const { return page_->TopMargin(); }
    TLengthSpinBox& BottomMargin() const { return page_->BottomMargin(); }
    TLengthSpinBox& LeftMargin() const { return page_->LeftMargin(); }
    TLengthSpinBox& RightMargin() const { return page_->RightMargin(); }
    QPushButton& PublishButton() const { return *btnPublish_; }
    QWidget& Preview() const;
    // How many times the preview's map thumbnail was rendered.
    int ThumbnailRenders() const { return thumbnailRenders_; }

    // The options shown in the controls.
    void ShowOptions();
    // "&Publish": builds the page and shows the Publisher; the dialog then closes with OK. A map
    // picture too large to make shows a message, and the dialog stays.
    void Publish();

    // Called with the Publisher window just before it is shown (tests look at it there).
    static std::function<void(TfrmPublisher&)>& PublisherShownHook();

    // The map's thumbnail for the preview's map rectangle, rendered only when its size changes.
    const QImage& Thumbnail(int width, int height, double pageWidthMm);

private:
    void PaperChosen(int index);
    void ReadControls();
    void ChooseFont(TPublishFont& font, const QString& title);

    atlas::TfrmMap& map_;
    const atlas::TOVMapItemList* items_;
    TPublishOptions options_;
    TSizeUnit unit_;
    bool showing_ = false;
    QImage thumbnail_;
    int thumbnailRenders_ = 0;

    TPageLayoutBox* page_ = nullptr;
    QButtonGroup* legend_ = nullptr;
    QButtonGroup* quality_ = nullptr;
    QLineEdit* txtTitle_ = nullptr;
    QLineEdit* txtSubtitle_ = nullptr;
    QPushButton* btnPublish_ = nullptr;
    TPublishPreview* preview_ = nullptr;
};

}  // namespace orvane::publisher
