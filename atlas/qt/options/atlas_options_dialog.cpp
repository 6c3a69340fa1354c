/*
 * Builds the atlas options dialog: four tab pages of controls, a preview globe and the dialog's
 * buttons. Each control's handler writes into WorkingOptions() and then calls RedrawPreview, which
 * applies all of the working options to the preview. LoadControls fills the controls from the
 * working options with loading_ set, so their change signals do not write back. SetOptions hands
 * in the options to edit; OK and Apply copy the working copy back to that source, and Apply also
 * emits OptionsApplied. Colour schemes are listed from a folder and loaded, saved or deleted
 * there, and ShowAtlasOptions runs the dialog for a map.
 */
#include "atlas/qt/options/atlas_options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "atlas/core/options/atlas_options.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/controls/color_edit.h"
#include "atlas/qt/globals/cell_editors.h"
#include "atlas/qt/globals/globals_module.h"
#include "atlas/qt/map/map_frame.h"
#include "atlas/qt/util/qt_text.h"
#include "engine/core/globe/globe_database_sync.h"
#include "engine/core/view/projector.h"
#include "engine/qt/globe_widget.h"

namespace orvane::atlas {

using namespace engine;

namespace {

constexpr int kPreviewSize = 240;
constexpr int kShapePictureSize = 48;

// The captions of the colour pickers, in the colours' stored order; the four land colours share
// one caption.
constexpr const char* kColorCaptions[] = {"Background :", "Water :", "Lat./Long. Lines :", "Borders :", "Land :",
                                          nullptr,        nullptr,   nullptr,              "Label Text :",
                                          "Label Outlines :", "Scale Foreground :", "Scale Background :",
                                          "Scale Text :"};

// Indexed by the shape list's row, which the page fills from 0 to 2.
constexpr const char* kShapeCaptions[] = {"Sphere", "Flat (Cartesian)", "Flat (Mercator)"};

// The shape list's pictures: a shaded ball, a plain rectangle and a tall rectangle whose
// parallels spread towards the poles.
QIcon ShapePicture(int shape)
{
    QPixmap picture(kShapePictureSize, kShapePictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 64, 128), 1.5));
    painter.setBrush(QColor(174, 217, 249));
    const QRectF box(4, 4, kShapePictureSize - 8, kShapePictureSize - 8);
    // Sphere: an outline, a central meridian ellipse half as wide, and an equator line.
    if (shape == msSpherical) {
        painter.drawEllipse(box);
        painter.drawEllipse(box.adjusted(box.width() / 4, 0, -box.width() / 4, 0));
        painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        return picture;
    }
    // The Cartesian map takes a quarter of the height off the top and the bottom, so the 40x40 box
    // becomes 40x20; the Mercator map keeps the full box.
    const QRectF map = shape == msCartesian ? box.adjusted(0, box.height() / 4, 0, -box.height() / 4) : box;
    painter.drawRect(map);
    // Parallels at the middle, at 0.3 and 0.7, and near the edges: at 0.1 and 0.9 for Cartesian,
    // at 0.05 and 0.95 for Mercator.
    const double steps[] = {0.5, 0.3, 0.7, shape == msCartesian ? 0.1 : 0.05, shape == msCartesian ? 0.9 : 0.95};
    for (double at : steps)
        painter.drawLine(QPointF(map.left(), map.top() + map.height() * at), QPointF(map.right(), map.top() + map.height() * at));
    for (double at : {0.25, 0.5, 0.75})
        painter.drawLine(QPointF(map.left() + map.width() * at, map.top()), QPointF(map.left() + map.width() * at, map.bottom()));
    return picture;
}

// findText matches the name exactly; a missing name is inserted at the top, so later calls with
// the same name find it and do not insert it again.
void SelectFontName(QComboBox& combo, const std::string& name)
{
    const QString family = ToQString(name);
    int index = combo.findText(family);
    if (index < 0) {
        // A font this system lacks is kept as the options name it.
        combo.insertItem(0, family);
        index = 0;
    }
    combo.setCurrentIndex(index);
}

}  // namespace

TfrmAtlasOptions::Environment TfrmAtlasOptions::ProgramEnvironment()
{
    Environment environment;
    // Without the program's globals, the database, defaults and save function stay empty; the
    // dialog then shows no base map sync, and Set as Default does nothing.
    if (HasGlobals()) {
        environment.Database = &modGlobals().SpatialDB();
        environment.Defaults = &modGlobals().DefaultAtlasOptions();
        environment.SaveDefaults = [] { return modGlobals().SaveDefaultAtlasOptions(); };
    }
    environment.SchemeFolder = GetColorSchemeFolder();
    return environment;
}

TfrmAtlasOptions::TfrmAtlasOptions(QWidget* parent) : TfrmAtlasOptions(ProgramEnvironment(), parent) {}

// Every page is built before LoadControls, which needs each control and group. LoadControls
// applies the options (shape included) before FitPreview fits the world to them. The scheme list
// is filled last, with no scheme selected.
TfrmAtlasOptions::TfrmAtlasOptions(Environment environment, QWidget* parent)
    : QDialog(parent),
      environment_(std::move(environment)),
      pages_(new QTabWidget(this)),
      preview_(new TGGlobeWidget(this)),
      lstShape_(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmAtlasOptions"));
    setWindowTitle(QStringLiteral("Atlas Options"));
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->addTab(BuildFeaturesPage(), QStringLiteral("&Features"));
    pages_->addTab(BuildColorsPage(), QStringLiteral("&Colors"));
    pages_->addTab(BuildLabelsPage(), QStringLiteral("&Labels"));
    pages_->addTab(BuildScaleLegendPage(), QStringLiteral("&Scale Legend"));
    // F1 anywhere in the dialog shows the help of the page in front.
    const auto followPage = [this] { setProperty("helpContext", CurrentHelpContext()); };
    connect(pages_, &QTabWidget::currentChanged, this, followPage);
    // currentChanged fires only on later changes, so the first page's help context is set here
    // directly.
    followPage();

    auto* previewBox = new QGroupBox(QStringLiteral(" &Preview "), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setFixedSize(kPreviewSize, kPreviewSize);
    previewLayout->addWidget(preview_);
    previewLayout->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(pages_, 1);
    top->addWidget(previewBox);

    auto button = [this](const char* caption, const char* name) {
        auto* pushButton = new QPushButton(QString::fromUtf8(caption), this);
        pushButton->setObjectName(QString::fromUtf8(name));
        // With auto-default off on every button, Enter presses only OK, the one default button.
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    QPushButton* btnSetDefault = button("&Set as Default", "btnSetDefault");
    QPushButton* btnResetDefault = button("&Reset to Default", "btnResetDefault");
    QPushButton* btnOK = button("&OK", "btnOK");
    QPushButton* btnCancel = button("&Cancel", "btnCancel");
    QPushButton* btnApply = button("&Apply", "btnApply");
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSetDefault);
    buttons->addWidget(btnResetDefault);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(btnSetDefault, &QPushButton::clicked, this, &TfrmAtlasOptions::btnSetDefaultClick);
    connect(btnResetDefault, &QPushButton::clicked, this, &TfrmAtlasOptions::btnResetDefaultClick);
    // Cancel only closes the dialog; the source options change only through OK (accept copies
    // them) or Apply.
    connect(btnOK, &QPushButton::clicked, this, &TfrmAtlasOptions::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAtlasOptions::reject);
    connect(btnApply, &QPushButton::clicked, this, &TfrmAtlasOptions::btnApplyClick);

    SetUpPreview();
    LoadControls();
    FitPreview();
    pages_->setCurrentIndex(0);
    schemes_ = TColorSchemeList(ListColorSchemes(environment_.SchemeFolder));
    FillSchemeList(-1);
}

TfrmAtlasOptions::~TfrmAtlasOptions() = default;

// --- pages -------------------------------------------------------------------------------------

QWidget* TfrmAtlasOptions::BuildFeaturesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageFeatures"));
    auto* layout = new QVBoxLayout(page);

    auto* shapeBox = new QGroupBox(QStringLiteral(" &Shape "), page);
    auto* shapeLayout = new QVBoxLayout(shapeBox);
    lstShape_->setObjectName(QStringLiteral("lstShape"));
    lstShape_->setViewMode(QListView::IconMode);
    lstShape_->setFlow(QListView::LeftToRight);
    lstShape_->setMovement(QListView::Static);
    lstShape_->setWrapping(false);
    lstShape_->setIconSize(QSize(kShapePictureSize, kShapePictureSize));
    lstShape_->setGridSize(QSize(110, 84));
    lstShape_->setWordWrap(true);
    lstShape_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstShape_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstShape_->setFixedHeight(92);
    // LoadControls selects the row equal to the Shape value, so the items are added in shape
    // order.
    for (int shape = 0; shape < 3; ++shape)
        lstShape_->addItem(new QListWidgetItem(ShapePicture(shape), QString::fromUtf8(kShapeCaptions[shape])));
    shapeLayout->addWidget(lstShape_);
    layout->addWidget(shapeBox);
    connect(lstShape_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes from a cleared selection. A new shape needs the world fitted again, so
        // FitPreview follows the redraw.
        if (loading_ || row < 0)
            return;
        WorkingOptions().Shape = ShapeOfItem(row);
        RedrawPreview();
        FitPreview();
    });

    AddVisibilityGroup(page, QStringLiteral(" State / Province Level Borders "), &TAtlasOptions::StatesVisible);
    AddVisibilityGroup(page, QStringLiteral(" County Level Borders "), &TAtlasOptions::CountiesVisible);
    // Radio ids 0 to 2 are turned into graticule values by GraticuleOfItem; LoadControls maps
    // values back with ItemOfGraticule.
    boxGraticule_ = AddRadioGroup(page, QStringLiteral(" Latitude / Longitude Lines "),
                                  {QStringLiteral("&Below Land"), QStringLiteral("&Above Land"), QStringLiteral("&Do Not Show")},
                                  [this](int item) { WorkingOptions().Graticule = GraticuleOfItem(item); });
    layout->addStretch();
    return page;
}

QWidget* TfrmAtlasOptions::BuildColorsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageColors"));
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    int row = 0;
    for (std::size_t i = 0; i < TAtlasColors::kCount; ++i) {
        auto* picker = new TvkColorEdit(page);
        picker->setObjectName(QStringLiteral("color_") + ToQString(TAtlasColors::kKeys[i]));
        colorPickers_[i] = picker;
        const auto index = static_cast<TAtlasColors::Index>(i);
        // index is captured by value, so each picker writes its own colour.
        connect(picker, &TvkColorEdit::ColorChosen, this, [this, index](TColor color) {
            WorkingOptions().Colors.Set(index, color);
            RedrawPreview();
            // The colours no longer match a saved scheme.
            cbxColorScheme_->setCurrentIndex(-1);
            UpdateSchemeButtons();
        });
        // Land colours 2 to 4 go on the Land row (row - 1, since Land already moved row on), in
        // columns 2 to 4, beside the Land picker in column 1.
        if (i > TAtlasColors::kLand1 && i <= TAtlasColors::kLand4) {
            grid->addWidget(picker, row - 1, 1 + static_cast<int>(i - TAtlasColors::kLand1));
            continue;
        }
        grid->addWidget(new QLabel(QString::fromUtf8(kColorCaptions[i]), page), row, 0);
        grid->addWidget(picker, row, 1);
        ++row;
    }
    layout->addLayout(grid);

    chkOneLandColor_ = new QCheckBox(QStringLiteral("Use only a single color for land"), page);
    chkOneLandColor_->setObjectName(QStringLiteral("chkOneLandColor"));
    layout->addWidget(chkOneLandColor_);
    connect(chkOneLandColor_, &QCheckBox::toggled, this, [this](bool ticked) {
        if (loading_)
            return;
        WorkingOptions().SingleLandColor = ticked;
        UpdateLandPickers();
        RedrawPreview();
    });

    auto* schemeBox = new QGroupBox(QStringLiteral(" Color Scheme "), page);
    auto* schemeLayout = new QHBoxLayout(schemeBox);
    cbxColorScheme_ = new QComboBox(schemeBox);
    cbxColorScheme_->setObjectName(QStringLiteral("cbxColorScheme"));
    cbxColorScheme_->setMinimumContentsLength(16);
    btnColorSchemeSave_ = new QPushButton(QStringLiteral("&Save"), schemeBox);
    btnColorSchemeSave_->setObjectName(QStringLiteral("btnColorSchemeSave"));
    btnColorSchemeDelete_ = new QPushButton(QStringLiteral("&Delete"), schemeBox);
    btnColorSchemeDelete_->setObjectName(QStringLiteral("btnColorSchemeDelete"));
    for (QPushButton* pushButton : {btnColorSchemeSave_, btnColorSchemeDelete_})
        pushButton->setAutoDefault(false);
    schemeLayout->addWidget(cbxColorScheme_, 1);
    schemeLayout->addWidget(btnColorSchemeSave_);
    schemeLayout->addWidget(btnColorSchemeDelete_);
    layout->addWidget(schemeBox);
    layout->addStretch();
    // activated fires only on a user's choice, so the programmatic index changes elsewhere never
    // load a scheme; currentIndexChanged fires both ways and keeps the Delete button current.
    connect(cbxColorScheme_, &QComboBox::activated, this, &TfrmAtlasOptions::cbxColorSchemeClick);
    connect(cbxColorScheme_, &QComboBox::currentIndexChanged, this, &TfrmAtlasOptions::UpdateSchemeButtons);
    connect(btnColorSchemeSave_, &QPushButton::clicked, this, &TfrmAtlasOptions::btnColorSchemeSaveClick);
    connect(btnColorSchemeDelete_, &QPushButton::clicked, this, &TfrmAtlasOptions::btnColorSchemeDeleteClick);
    return page;
}

QWidget* TfrmAtlasOptions::BuildLabelsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageLabels"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(BuildFontBox(QStringLiteral(" Label &Font "), true));
    AddVisibilityGroup(page, QStringLiteral(" Country Level Labels "), &TAtlasOptions::CountryLabelsVisible);
    AddVisibilityGroup(page, QStringLiteral(" State / Province Level Labels "), &TAtlasOptions::StateLabelsVisible);
    AddVisibilityGroup(page, QStringLiteral(" County Level Labels "), &TAtlasOptions::CountyLabelsVisible);
    layout->addStretch();
    return page;
}

QWidget* TfrmAtlasOptions::BuildScaleLegendPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageScaleLegend"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(BuildFontBox(QStringLiteral(" Scale Legend Font "), false));
    boxScaleLegend_ = AddRadioGroup(page, QStringLiteral(" Scale Legend "),
                                    {QStringLiteral("Large"), QStringLiteral("Small"), QStringLiteral("None")},
                                    [this](int item) { WorkingOptions().ScaleLegend = ScaleLegendOfItem(item); });
    layout->addStretch();
    return page;
}

QWidget* TfrmAtlasOptions::BuildFontBox(const QString& title, bool label)
{
    auto* box = new QGroupBox(title);
    const QString prefix = label ? QStringLiteral("label") : QStringLiteral("scale");
    box->setObjectName(prefix + QStringLiteral("FontBox"));
    FontControls& controls = label ? labelFont_ : scaleFont_;
    // Member pointers choose the label fields or the scale fields, so one builder serves both
    // boxes.
    TAtlasFont TAtlasOptions::*font = label ? &TAtlasOptions::LabelFont : &TAtlasOptions::ScaleFont;
    bool TAtlasOptions::*outline = label ? &TAtlasOptions::LabelOutline : &TAtlasOptions::ScaleOutline;

    auto* grid = new QGridLayout(box);
    controls.Name = new QComboBox(box);
    controls.Name->setObjectName(prefix + QStringLiteral("FontName"));
    controls.Name->addItems(QFontDatabase::families());
    controls.Size = new QSpinBox(box);
    controls.Size->setObjectName(prefix + QStringLiteral("FontSize"));
    controls.Size->setRange(kMinOptionFontSize, kMaxOptionFontSize);
    grid->addWidget(new QLabel(QStringLiteral("Font :"), box), 0, 0);
    grid->addWidget(controls.Name, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Size :"), box), 1, 0);
    grid->addWidget(controls.Size, 1, 1);
    const char* styleCaptions[] = {"Bold", "Italic", "Underline"};
    // tag - 1 indexes both the captions and Styles, which fit only tags 1 to 3.
    for (int tag = kBoldTag; tag <= kUnderlineTag; ++tag) {
        auto* tick = new QCheckBox(QString::fromUtf8(styleCaptions[tag - 1]), box);
        tick->setObjectName(prefix + QString::fromUtf8(styleCaptions[tag - 1]));
        controls.Styles[tag - 1] = tick;
        grid->addWidget(tick, 2, tag - 1);
        connect(tick, &QCheckBox::toggled, this, [this, font, tag](bool ticked) {
            if (loading_)
                return;
            SetFontStyle(WorkingOptions().*font, tag, ticked);
            RedrawPreview();
        });
    }
    controls.Outline = new QCheckBox(QStringLiteral("Outline"), box);
    controls.Outline->setObjectName(prefix + QStringLiteral("Outline"));
    grid->addWidget(controls.Outline, 2, 3);

    // textActivated comes only from the user, so the setCurrentIndex in SelectFontName during
    // loading does not reach this handler.
    connect(controls.Name, &QComboBox::textActivated, this, [this, font](const QString& name) {
        (WorkingOptions().*font).Name = ToUtf8(name);
        RedrawPreview();
    });
    // Every size change is taken, typed or stepped. The label size shows with the next redraw.
    connect(controls.Size, &QSpinBox::valueChanged, this, [this, font, label](int size) {
        // setValue in LoadControls emits valueChanged, hence the guard.
        if (loading_)
            return;
        (WorkingOptions().*font).Size = size;
        if (!label)
            RedrawPreview();
    });
    connect(controls.Outline, &QCheckBox::toggled, this, [this, outline](bool ticked) {
        if (loading_)
            return;
        WorkingOptions().*outline = ticked;
        RedrawPreview();
    });
    return box;
}

TMapVisibilityGroup* TfrmAtlasOptions::AddVisibilityGroup(QWidget* page, const QString& title,
                                                          TLayerVisibility TAtlasOptions::*field)
{
    auto* box = new QGroupBox(title, page);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new TMapVisibilityGroup(box);
    boxLayout->addWidget(group);
    page->layout()->addWidget(box);
    // Stored with its field, so LoadControls can fill each group from the options.
    visibilityGroups_.emplace_back(group, field);
    connect(group, &TMapVisibilityGroup::ValueChanged, this, [this, group, field] {
        WorkingOptions().*field = group->Value();
        RedrawPreview();
    });
    return group;
}

QButtonGroup* TfrmAtlasOptions::AddRadioGroup(QWidget* page, const QString& title, const QStringList& items,
                                              std::function<void(int)> chosen)
{
    auto* box = new QGroupBox(title, page);
    auto* boxLayout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        // Button ids equal item positions, starting at 0.
        group->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    page->layout()->addWidget(box);
    // idClicked comes only from clicks, not from setChecked, so filling the radios during loading
    // writes nothing back.
    connect(group, &QButtonGroup::idClicked, this, [this, chosen = std::move(chosen)](int item) {
        chosen(item);
        RedrawPreview();
    });
    return group;
}

// --- preview -----------------------------------------------------------------------------------

void TfrmAtlasOptions::SetUpPreview()
{
    TGGlobe& globe = preview_->Globe();
    preview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    globe.SetMouseButtons(mzbNone, mzbNone, mzbLeft);
    globe.SetMinObjectColor(clGray);
    globe.SetSurfaceColor(clAqua);
    TGRenderer& renderer = globe.Renderer();
    renderer.SetDoubleBuffer(true);
    renderer.SetMinTextHeight(5);
    renderer.SetMaxTextHeight(50);
    TGGraticule& graticule = globe.Graticule();
    graticule.SetLongitudeStep(10);
    graticule.SetLatitudeStep(10);
    TGPen pen = graticule.GraticulePen();
    pen.SetColor(clSilver);
    pen.SetWidth(1);
    pen.SetWidthUnit(guPixel);
    graticule.SetGraticulePen(pen);
    TGProjector& projector = globe.Projector();
    projector.SetFieldOfViewAngle(50);
    // The preview is tilted by 23.5 degrees, the same tilt as the map's reset view.
    projector.SetDegree(ppCentralParallel, 23.5);
    projector.SetXRotation(23.5);
    // The base map sync exists only when the environment has a spatial database.
    if (environment_.Database)
        previewSync_ = std::make_unique<TGGlobeDatabaseSync>(globe, *environment_.Database);
}

void TfrmAtlasOptions::FitPreview()
{
    TGGlobe& globe = preview_->Globe();
    // The fit, the shrink and the centring are batched between BeginUpdate and EndUpdate. The
    // shrink to 90% leaves a margin round the world: a scale factor of 2.0 becomes 1.8.
    globe.BeginUpdate();
    TGProjector& projector = globe.Projector();
    globe.FitWorld();
    projector.SetScaleFactor(projector.ScaleFactor() * 0.9);
    projector.SetOrigin({globe.ClientWidth() / 2, globe.ClientHeight() / 2});
    globe.EndUpdate();
    globe.Redraw();
    preview_->viewport()->update();
}

void TfrmAtlasOptions::RedrawPreview()
{
    TGGlobe& globe = preview_->Globe();
    // Every working option is applied on each redraw, not just the one that changed.
    WorkingOptions().ApplyToGlobe(globe);
    globe.Redraw();
    preview_->viewport()->update();
}

// --- filling -----------------------------------------------------------------------------------

void TfrmAtlasOptions::SetOptions(TAtlasOptions* options)
{
    // The controls are reloaded only when editing_ accepts the options.
    if (editing_.SetOptions(options))
        LoadControls();
}

void TfrmAtlasOptions::LoadControls()
{
    // While loading_ is set, the handlers skip their writes and redraws, so the load ends in one
    // redraw with all values in place.
    loading_ = true;
    const TAtlasOptions& options = WorkingOptions();
    lstShape_->setCurrentRow(options.Shape);
    for (auto& [group, field] : visibilityGroups_)
        group->SetValue(options.*field);
    boxGraticule_->button(ItemOfGraticule(options.Graticule))->setChecked(true);
    // Loaded colours need not match any saved scheme, so no scheme is shown as selected.
    cbxColorScheme_->setCurrentIndex(-1);
    LoadColorPickers();
    chkOneLandColor_->setChecked(options.SingleLandColor);
    const auto loadFont = [](FontControls& controls, const TAtlasFont& font, bool outline) {
        SelectFontName(*controls.Name, font.Name);
        controls.Size->setValue(font.Size);
        controls.Styles[kBoldTag - 1]->setChecked(font.Bold);
        controls.Styles[kItalicTag - 1]->setChecked(font.Italic);
        controls.Styles[kUnderlineTag - 1]->setChecked(font.Underline);
        controls.Outline->setChecked(outline);
    };
    loadFont(labelFont_, options.LabelFont, options.LabelOutline);
    loadFont(scaleFont_, options.ScaleFont, options.ScaleOutline);
    boxScaleLegend_->button(options.ScaleLegend)->setChecked(true);
    UpdateLandPickers();
    UpdateSchemeButtons();
    loading_ = false;
    RedrawPreview();
}

void TfrmAtlasOptions::LoadColorPickers()
{
    for (std::size_t i = 0; i < TAtlasColors::kCount; ++i)
        colorPickers_[i]->SetColor(WorkingOptions().Colors.Get(static_cast<TAtlasColors::Index>(i)));
}

void TfrmAtlasOptions::UpdateLandPickers()
{
    // The other land colours keep their values while hidden.
    for (std::size_t i = TAtlasColors::kLand2; i <= TAtlasColors::kLand4; ++i)
        colorPickers_[i]->setVisible(!WorkingOptions().SingleLandColor);
}

int TfrmAtlasOptions::CurrentHelpContext() const
{
    const int page = pages_->currentIndex();
    // Each of the four pages has its own help context; no current page (-1) falls back to the
    // dialog's context.
    return page >= 0 && page < 4 ? kAtlasOptionsPageHelpContexts[page] : kAtlasOptionsHelpContext;
}

// --- colour schemes ----------------------------------------------------------------------------

void TfrmAtlasOptions::UpdateSchemeButtons() { btnColorSchemeDelete_->setEnabled(cbxColorScheme_->currentIndex() >= 0); }

void TfrmAtlasOptions::FillSchemeList(int selected)
{
    {
        // Blocking signals stops a currentIndexChanged for every clear, add and select; the
        // buttons are updated once afterwards.
        const QSignalBlocker blocker(cbxColorScheme_);
        cbxColorScheme_->clear();
        for (const std::string& name : schemes_.Names())
            cbxColorScheme_->addItem(ToQString(name));
        cbxColorScheme_->setCurrentIndex(selected);
    }
    UpdateSchemeButtons();
}

void TfrmAtlasOptions::cbxColorSchemeClick()
{
    const int index = cbxColorScheme_->currentIndex();
    if (index < 0)
        return;
    try {
        // The combo's items are Names() in the same order, so the index picks the matching name.
        // When loading fails, the working colours keep their values.
        WorkingOptions().Colors = LoadColorScheme(SchemeFolder(), schemes_.Names()[static_cast<std::size_t>(index)]);
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
        return;
    }
    // Filling the pickers sends no change, so the chosen scheme stays selected.
    LoadColorPickers();
    RedrawPreview();
    UpdateSchemeButtons();
}

void TfrmAtlasOptions::btnColorSchemeSaveClick()
{
    std::string name;
    // A cancelled name prompt saves nothing.
    if (!InputQuery("Enter Color Scheme Name", "Name: ", name))
        return;
    try {
        SaveColorScheme(SchemeFolder(), name, WorkingOptions().Colors);
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
        return;
    }
    // The saved name is added to the list and selected.
    FillSchemeList(schemes_.Add(name));
}

void TfrmAtlasOptions::btnColorSchemeDeleteClick()
{
    const int index = cbxColorScheme_->currentIndex();
    if (index < 0)
        return;
    // The name is copied before Remove changes the list it came from.
    const std::string name = schemes_.Names()[static_cast<std::size_t>(index)];
    DeleteColorScheme(SchemeFolder(), name);
    schemes_.Remove(name);
    FillSchemeList(-1);
}

// --- buttons -----------------------------------------------------------------------------------

void TfrmAtlasOptions::btnApplyClick()
{
    // Without source options there is nothing to copy back. ShowAtlasOptions connects
    // OptionsApplied to the map's ApplyOptions, so the map is updated while the dialog stays open.
    if (!SourceOptions())
        return;
    editing_.CopyToSource();
    emit OptionsApplied();
}

void TfrmAtlasOptions::btnSetDefaultClick()
{
    // The question is asked first; without defaults in the environment, a Yes then does nothing.
    if (MessageDlg("Do you wish to make these the default options for all new atlases?", MessageKind::Confirmation,
                   MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    if (!environment_.Defaults)
        return;
    editing_.MakeDefault(*environment_.Defaults);
    if (environment_.SaveDefaults)
        environment_.SaveDefaults();
}

void TfrmAtlasOptions::btnResetDefaultClick()
{
    // Resets to the program defaults, or to a freshly built TAtlasOptions when there are none.
    // Only the working copy changes until OK or Apply.
    editing_.ResetTo(environment_.Defaults ? *environment_.Defaults : TAtlasOptions());
    LoadControls();
}

void TfrmAtlasOptions::accept()
{
    editing_.CopyToSource();
    QDialog::accept();
}

// --- the map's command -------------------------------------------------------------------------

bool ShowAtlasOptions(TfrmMap& map, QWidget* parent)
{
    // The dialog is modal and lives on the stack. On OK, accept has already copied the working
    // options into map.Options(), so the map applies them once exec returns; the result is read
    // after the dialog has closed.
    TfrmAtlasOptions dialog(parent);
    dialog.SetOptions(&map.Options());
    QObject::connect(&dialog, &TfrmAtlasOptions::OptionsApplied, &map, &TfrmMap::ApplyOptions);
    if (dialog.exec() == QDialog::Accepted)
        map.ApplyOptions();
    return dialog.SourceChanged();
}

}  // namespace orvane::atlas
