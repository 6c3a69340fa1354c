/*
 * Runs the Publish Map dialog: it edits a TPublishOptions (paper, margins, titles, fonts, legend
 * position and map quality), previews the layout with a thumbnail of the map, and on Publish fills
 * a new publisher window's document from the map. Every control change goes through ReadControls
 * into options_, and TPublishPreview paints from options_ after UpdateLayout has placed the bands.
 * ShowOptions writes options_ into the controls with showing_ set so those writes do not echo
 * back. Publish reads the controls once more, publishes under a progress window and shows the
 * publisher modally before closing this dialog.
 */
#include "publisher/qt/publish_map_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/util/wait_cursor.h"
#include "atlas/qt/windows/progress_window.h"
#include "publisher/core/page_preview.h"
#include "publisher/qt/map_publishing.h"
#include "publisher/qt/publisher_dialogs.h"
#include "publisher/qt/publisher_window.h"

namespace orvane::publisher {
namespace {

constexpr QRgb kSilver = 0xFFC0C0C0;

// Legend buttons in their order on the dialog and the positions they stand for.
constexpr TLegendPosition kLegendButtons[] = {TLegendPosition::None, TLegendPosition::Left, TLegendPosition::Right,
                                              TLegendPosition::Top, TLegendPosition::Bottom};

// Falls back to 96 when there is no primary screen or it reports a non-positive logical DPI.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
    return dpi > 0 ? dpi : 96;
}

QFont ToQFont(const TPublishFont& font)
{
    QFont result(QString::fromStdString(font.Name));
    // Sizes below 1 point are raised to 1, since QFont ignores a non-positive point size.
    result.setPointSize(std::max(1, font.Size));
    result.setBold((font.Style & fsBold) != 0);
    result.setItalic((font.Style & fsItalic) != 0);
    result.setUnderline((font.Style & fsUnderline) != 0);
    result.setStrikeOut((font.Style & fsStrikeOut) != 0);
    return result;
}

void FromQFont(const QFont& font, TPublishFont& target)
{
    target.Name = font.family().toStdString();
    // pointSize is -1 for a font sized in pixels, so the stored size never drops below 1.
    target.Size = std::max(1, font.pointSize());
    // The style is rebuilt from nothing, so a style turned off in the font dialog is cleared in
    // the target.
    std::uint8_t style = 0;
    if (font.bold())
        style |= fsBold;
    if (font.italic())
        style |= fsItalic;
    if (font.underline())
        style |= fsUnderline;
    if (font.strikeOut())
        style |= fsStrikeOut;
    target.Style = style;
}


}  // namespace

// The page with its shadow, the title, subtitle and legend bands dotted in silver, and the map's
// thumbnail on the map rectangle.
class TPublishPreview : public QWidget {
public:
    explicit TPublishPreview(TfrmPublishMap& dialog) : QWidget(&dialog), dialog_(dialog)
    {
        setObjectName(QStringLiteral("pbxPreview"));
        setMinimumSize(260, 220);
    }

protected:
    // Paints from the dialog's options rather than its controls, and runs UpdateLayout itself so
    // the bands follow every edit before publishing.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        TPublishOptions& options = dialog_.Options();
        const auto fit =
            FitPreviewPage(options.PaperWidth, options.PaperHeight, options.Landscape, width(), height());
        if (!fit)
            return;
        options.UpdateLayout();
        const TPixelRect& page = fit->Page;
        const QRect pageRect(page.Left, page.Top, page.Width(), page.Height());
        painter.fillRect(pageRect.translated(kPreviewShadowOffset, kPreviewShadowOffset), palette().dark());
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(pageRect.adjusted(0, 0, -1, -1));

        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgb(kSilver), 1, Qt::DotLine));
        // Empty bands are skipped, so only the parts the layout gave room to are outlined.
        for (const TPublishRect* band : {&options.TitleRect, &options.SubtitleRect, &options.LegendRect}) {
            if (band->IsEmpty())
                continue;
            const TPixelRect r = fit->ToPixels(*band);
            painter.drawRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
        }
        if (!options.MapRect.IsEmpty()) {
            const TPixelRect r = fit->ToPixels(options.MapRect);
            // A map rectangle that rounds to no pixels gets no thumbnail; the page width passed
            // follows the orientation so the thumbnail's scale matches the page's width on screen.
            if (r.Width() > 0 && r.Height() > 0) {
                const double pageWidthMm = options.Landscape ? options.PaperHeight : options.PaperWidth;
                painter.drawImage(QPoint(r.Left, r.Top), dialog_.Thumbnail(r.Width(), r.Height(), pageWidthMm));
            }
        }
    }

private:
    TfrmPublishMap& dialog_;
};

TfrmPublishMap::TfrmPublishMap(atlas::TfrmMap& map, const atlas::TOVMapItemList* items, QWidget* owner)
    : QDialog(owner), map_(map), items_(items), options_(ScreenDpi()), unit_(CurrentSizeUnit())
{
    setObjectName(QStringLiteral("frmPublishMap"));
    setWindowTitle(QStringLiteral("Publish Map"));

    // Every edit goes through this: all controls are read back into the options, then the preview
    // repaints; preview_ may still be null while the constructor connects signals.
    const auto changed = [this] {
        ReadControls();
        if (preview_ != nullptr)
            preview_->update();
    };
    page_ = new TPageLayoutBox(unit_, this);
    connect(page_, &TPageLayoutBox::Changed, this, changed);
    connect(page_, &TPageLayoutBox::PaperChosen, this, &TfrmPublishMap::PaperChosen);

    auto* legendBox = new QGroupBox(QStringLiteral(" &Legend "), this);
    legendBox->setObjectName(QStringLiteral("boxLegend"));
    legend_ = new QButtonGroup(this);
    auto* legendLayout = new QVBoxLayout(legendBox);
    int id = 0;
    // Ids follow the caption order 0 to 4, which must stay the order of kLegendButtons for
    // ReadControls and ShowOptions to agree.
    for (const char* caption : {"None", "Left", "Right", "Top", "Bottom"}) {
        auto* button = new QRadioButton(QString::fromLatin1(caption), legendBox);
        legend_->addButton(button, id++);
        legendLayout->addWidget(button);
    }
    auto* legendFont = new QPushButton(QStringLiteral("Fo&nt"), legendBox);
    legendFont->setObjectName(QStringLiteral("btnLegendFont"));
    legendLayout->addWidget(legendFont);
    // idToggled fires for the button switched off and the one switched on; reacting only to the
    // latter reads the controls once per choice.
    connect(legend_, &QButtonGroup::idToggled, this, [changed](int, bool on) {
        if (on)
            changed();
    });
    connect(legendFont, &QPushButton::clicked, this, [this] { ChooseFont(options_.LegendFont, QStringLiteral("Legend Font")); });

    auto* titleBox = new QGroupBox(QStringLiteral(" Titles "), this);
    txtTitle_ = new QLineEdit(titleBox);
    txtTitle_->setObjectName(QStringLiteral("txtTitle"));
    txtSubtitle_ = new QLineEdit(titleBox);
    txtSubtitle_->setObjectName(QStringLiteral("txtSubtitle"));
    auto* titleFont = new QPushButton(QStringLiteral(" Font "), titleBox);
    titleFont->setObjectName(QStringLiteral("btnTitleFont"));
    auto* subtitleFont = new QPushButton(QStringLiteral(" Font "), titleBox);
    subtitleFont->setObjectName(QStringLiteral("btnSubtitleFont"));
    auto* titleLayout = new QGridLayout(titleBox);
    titleLayout->addWidget(new QLabel(QStringLiteral("Title :"), titleBox), 0, 0);
    titleLayout->addWidget(txtTitle_, 0, 1);
    titleLayout->addWidget(titleFont, 0, 2);
    titleLayout->addWidget(new QLabel(QStringLiteral("Subtitle :"), titleBox), 1, 0);
    titleLayout->addWidget(txtSubtitle_, 1, 1);
    titleLayout->addWidget(subtitleFont, 1, 2);
    connect(txtTitle_, &QLineEdit::textChanged, this, changed);
    connect(txtSubtitle_, &QLineEdit::textChanged, this, changed);
    connect(titleFont, &QPushButton::clicked, this, [this] { ChooseFont(options_.TitleFont, QStringLiteral("Title Font")); });
    connect(subtitleFont, &QPushButton::clicked, this,
            [this] { ChooseFont(options_.SubtitleFont, QStringLiteral("Subtitle Font")); });

    auto* qualityBox = new QGroupBox(QStringLiteral(" Map &Quality "), this);
    qualityBox->setObjectName(QStringLiteral("boxQuality"));
    quality_ = new QButtonGroup(this);
    auto* qualityLayout = new QVBoxLayout(qualityBox);
    id = 0;
    // Ids 0 to 2 become the options' Quality; ShowOptions shows anything above 2 as 1.
    for (const char* caption : {"Low (75 DPI)", "Medium (150 DPI)", "High (300 DPI)"}) {
        auto* button = new QRadioButton(QString::fromLatin1(caption), qualityBox);
        quality_->addButton(button, id++);
        qualityLayout->addWidget(button);
    }
    connect(quality_, &QButtonGroup::idToggled, this, [changed](int, bool on) {
        if (on)
            changed();
    });

    preview_ = new TPublishPreview(*this);

    auto* buttons = new QDialogButtonBox(this);
    btnPublish_ = buttons->addButton(QStringLiteral("&Publish"), QDialogButtonBox::AcceptRole);
    btnPublish_->setObjectName(QStringLiteral("btnPublish"));
    btnPublish_->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnPublish_, &QPushButton::clicked, this, &TfrmPublishMap::Publish);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(page_);
    auto* middle = new QVBoxLayout;
    middle->addWidget(legendBox);
    middle->addWidget(qualityBox);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(titleBox);
    right->addWidget(preview_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(middle);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    ShowOptions();
}

TfrmPublishMap::~TfrmPublishMap() = default;

QWidget& TfrmPublishMap::Preview() const
{
    return *preview_;
}

// A function-local static shared by every dialog, empty unless set; Publish calls it with the new
// publisher window just before showing it.
std::function<void(TfrmPublisher&)>& TfrmPublishMap::PublisherShownHook()
{
    static std::function<void(TfrmPublisher&)> hook;
    return hook;
}

void TfrmPublishMap::ShowOptions()
{
    // While showing_ is set, ReadControls and PaperChosen ignore the signals raised by filling the
    // fields, so half-filled controls never overwrite the options.
    showing_ = true;
    txtTitle_->setText(QString::fromStdString(options_.Title));
    txtSubtitle_->setText(QString::fromStdString(options_.Subtitle));
    if (QAbstractButton* button = quality_->button(options_.Quality <= 2 ? options_.Quality : 1))
        button->setChecked(true);
    // A paper name missing from the combo shows as the custom row with the stored size.
    const int paper = PageSize().findText(QString::fromStdString(options_.PaperName));
    page_->ShowPaper(paper >= 0 ? paper : TPageLayoutBox::CustomRow());
    page_->ShowSize(options_.PaperWidth, options_.PaperHeight);
    page_->ShowOrientation(options_.Landscape);
    page_->ShowMargins(options_.MarginLeft, options_.MarginTop, options_.MarginRight, options_.MarginBottom);
    // A position missing from kLegendButtons leaves every legend button unchecked, and
    // ReadControls then keeps the stored position.
    for (int i = 0; i < 5; ++i)
        if (kLegendButtons[i] == options_.LegendPosition)
            legend_->button(i)->setChecked(true);
    showing_ = false;
    if (preview_ != nullptr)
        preview_->update();
}

void TfrmPublishMap::PaperChosen(int index)
{
    // Indexes outside the paper table, including -1, are ignored.
    if (showing_ || index < 0 || index >= static_cast<int>(PaperSizes().size()))
        return;
    // The page box has shown the row's size already.
    const TPaperSize& paper = PaperSizes()[static_cast<std::size_t>(index)];
    // Only here is the paper name set; ReadControls copies sizes but never the name.
    options_.PaperName = std::string(paper.Name);
    options_.PaperWidth = paper.Width;
    options_.PaperHeight = paper.Height;
    if (preview_ != nullptr)
        preview_->update();
}

void TfrmPublishMap::ReadControls()
{
    if (showing_)
        return;
    // Lengths are stored as float millimetres, whatever unit the fields show.
    const auto mm = [](const TLengthSpinBox& field) { return static_cast<float>(field.Millimetres()); };
    options_.PaperWidth = mm(PageWidth());
    options_.PaperHeight = mm(PageHeight());
    options_.Landscape = Landscape().isChecked();
    options_.MarginTop = mm(TopMargin());
    options_.MarginBottom = mm(BottomMargin());
    options_.MarginLeft = mm(LeftMargin());
    options_.MarginRight = mm(RightMargin());
    options_.Title = txtTitle_->text().toStdString();
    options_.Subtitle = txtSubtitle_->text().toStdString();
    const int legend = legend_->checkedId();
    // checkedId is -1 when no button is checked; the stored position and quality then stay as they
    // were.
    if (legend >= 0 && legend < 5)
        options_.LegendPosition = kLegendButtons[legend];
    const int quality = quality_->checkedId();
    if (quality >= 0)
        options_.Quality = static_cast<std::uint8_t>(quality);
}

void TfrmPublishMap::ChooseFont(TPublishFont& font, const QString& title)
{
    // An empty result leaves the font unchanged and skips the repaint.
    const auto chosen = CurrentPublisherDialogs().ChooseFont(ToQFont(font), title, this);
    if (!chosen)
        return;
    FromQFont(*chosen, font);
    if (preview_ != nullptr)
        preview_->update();
}

const QImage& TfrmPublishMap::Thumbnail(int width, int height, double pageWidthMm)
{
    // The thumbnail is reused while the preview's map rectangle keeps its pixel size;
    // thumbnailRenders_ counts the real renders.
    if (thumbnail_.width() != width || thumbnail_.height() != height) {
        // The page width in screen pixels is its width in inches times the DPI: 210 mm at 96 DPI
        // is about 793.7 pixels, so a 200-pixel thumbnail gets a scale near 0.252.
        const double scale = width / (pageWidthMm * 0.0393700787 * options_.ScreenDpi());
        thumbnail_ = map_.RenderToImage(width, height, static_cast<float>(scale), options_.ScreenDpi());
        // A failed render leaves a white image of the asked size, so the preview still has
        // something to draw.
        if (thumbnail_.isNull()) {
            thumbnail_ = QImage(width, height, QImage::Format_RGB32);
            thumbnail_.fill(Qt::white);
        }
        ++thumbnailRenders_;
    }
    return thumbnail_;
}

void TfrmPublishMap::Publish()
{
    // Reads the controls again and lays the page out so the publish uses what the dialog shows.
    ReadControls();
    options_.UpdateLayout();
    TfrmPublisher publisher(parentWidget());
    QString error;
    {
        atlas::TfrmProgress progress(this);
        progress.SetTitle("Publishing Map");
        progress.SetMax(kPublishSteps);
        progress.ShowNow();
        atlas::TWaitCursor hourGlass;
        // Without a map item list the legend gets no items.
        const std::vector<TLegendItem> legend = items_ != nullptr ? LegendItemsOf(*items_) : std::vector<TLegendItem>{};
        error = PublishMapInto(publisher.Document(), options_, MapFrameRenderer(map_, options_.ScreenDpi()), legend,
                               progress);
    }
    // On failure the dialog stays open with the user's settings.
    if (!error.isEmpty()) {
        atlas::MessageDlg(error.toStdString(), atlas::MessageKind::Error,
                          static_cast<atlas::MessageButtons>(atlas::MessageButton::Ok));
        return;
    }
    publisher.View().ZoomWholePage();
    if (PublisherShownHook())
        PublisherShownHook()(publisher);
    // The publisher window is local: it lives until ShowModal returns, and only then does this
    // dialog accept.
    publisher.ShowModal();
    accept();
}

}  // namespace orvane::publisher
