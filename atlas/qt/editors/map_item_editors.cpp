/*
 * Three stacked dialogs edit one map item. The base stores the item in LoadMapItem and fills the
 * title row; on OK it asks CloseQuery, then SaveMapItem writes the title back, and the dialog
 * closes. The marker editor adds symbol and label rows backed by member working copies, which its
 * sub-dialogs change and its previews draw, and copies them into the item only on save. The
 * genealogy editor adds People and Events tabs whose selection lives in the tag flags of the
 * shared database: loading clears and sets those tags from the item, and saving reads them back.
 * Each override calls its base first, then acts only when the item casts to its own kind.
 */
#include "atlas/qt/editors/map_item_editors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item.h"
#include "atlas/core/markers/marker.h"
#include "atlas/core/selection/selection_rules.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/editors/label_settings_editor.h"
#include "atlas/qt/editors/preview_box.h"
#include "atlas/qt/editors/symbol_editor.h"
#include "atlas/qt/selection/selection_frames.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/util/wait_cursor.h"
#include "atlas/qt/windows/progress_window.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {

// ---- the title --------------------------------------------------------------------------------

TfrmEditMapItem::TfrmEditMapItem(QWidget* parent)
    : QDialog(parent), grpMapItem_(new QGroupBox(QStringLiteral(" Map Item: "), this)),
      rows_(new QGridLayout(grpMapItem_)), txtTitle_(new QLineEdit(grpMapItem_)), body_(new QVBoxLayout)
{
    setWindowTitle(QStringLiteral("Edit Map Item"));
    setMinimumSize(450, 440);
    grpMapItem_->setObjectName(QStringLiteral("grpMapItem"));
    txtTitle_->setObjectName(QStringLiteral("txtTitle"));
    rows_->addWidget(new QLabel(QStringLiteral("Title :"), grpMapItem_), 0, 0);
    // The title spans columns 1 and 2, so derived editors can put a button in column 2 of later
    // rows and still line up with it.
    rows_->addWidget(txtTitle_, 0, 1, 1, 2);
    // Column 1 takes all spare width, so the label column and the button column keep their natural
    // sizes.
    rows_->setColumnStretch(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpMapItem_);
    // The body gets stretch 1, so the area that derived editors fill grows with the dialog while
    // the group box and the buttons keep their heights.
    layout->addLayout(body_, 1);
    layout->addWidget(buttons);
    txtTitle_->setFocus();
}

void TfrmEditMapItem::LoadMapItem(TOVMapItem& item)
{
    // Only a pointer is kept; SaveMapItem writes through it later, so the item must outlive the
    // dialog.
    mapItem_ = &item;
    txtTitle_->setText(ToQString(item.Title()));
}

void TfrmEditMapItem::SaveMapItem()
{
    // If LoadMapItem never ran, the pointer is still null and saving writes nothing.
    if (mapItem_)
        mapItem_->SetTitle(txtTitle_->text().toStdString());
}

void TfrmEditMapItem::accept()
{
    // A refused close query leaves the dialog open and the item unwritten.
    if (!CloseQuery())
        return;
    // Saving comes before QDialog::accept, so by the time exec returns Accepted the item already
    // holds the edits.
    SaveMapItem();
    QDialog::accept();
}

// ---- symbol and labels ------------------------------------------------------------------------

TfrmEditMarker::TfrmEditMarker(QWidget* parent)
    : TfrmEditMapItem(parent),
      symbolPreview_(new TPreviewBox(
          [this](engine::TGRenderer& renderer, const engine::TRect& rect) { symbolArtist_.Draw(renderer, rect); })),
      btnEditSymbol_(new QPushButton(QStringLiteral("&Edit"))),
      labelPreview_(new TPreviewBox(
          [this](engine::TGRenderer& renderer, const engine::TRect& rect) { labelSettings_.Draw(renderer, rect); })),
      btnEditLabel_(new QPushButton(QStringLiteral("E&dit"))),
      chkShowInLegend_(new QCheckBox(QStringLiteral("Show this marker in the map's printed legend")))
{
    // The base group box is reused and only retitled; the marker rows go below the title at row 0.
    MapItemBox().setTitle(QStringLiteral(" Marker "));
    symbolPreview_->setObjectName(QStringLiteral("SymbolPreview"));
    symbolPreview_->setFixedHeight(40);
    btnEditSymbol_->setObjectName(QStringLiteral("btnEditSymbol"));
    labelPreview_->setObjectName(QStringLiteral("LabelPreview"));
    labelPreview_->setFixedHeight(40);
    btnEditLabel_->setObjectName(QStringLiteral("btnEditLabel"));
    chkShowInLegend_->setObjectName(QStringLiteral("chkShowInLegend"));
    Rows().addWidget(new QLabel(QStringLiteral("Symbol :")), 1, 0);
    Rows().addWidget(symbolPreview_, 1, 1);
    Rows().addWidget(btnEditSymbol_, 1, 2);
    Rows().addWidget(new QLabel(QStringLiteral("Labels :")), 2, 0);
    Rows().addWidget(labelPreview_, 2, 1);
    Rows().addWidget(btnEditLabel_, 2, 2);
    // The legend check box spans all three columns of row 3.
    Rows().addWidget(chkShowInLegend_, 3, 0, 1, 3);
    connect(btnEditSymbol_, &QPushButton::clicked, this, &TfrmEditMarker::EditSymbol);
    connect(btnEditLabel_, &QPushButton::clicked, this, &TfrmEditMarker::EditLabels);
}

void TfrmEditMarker::LoadMapItem(TOVMapItem& item)
{
    TfrmEditMapItem::LoadMapItem(item);
    // For an item that is not a marker, only the title loads and the working copies keep the
    // values they were constructed with.
    if (const auto* marker = dynamic_cast<const TOVMarker*>(&item)) {
        // The style goes into the dialog's own members, which the edit buttons and previews use;
        // the marker's own artist is written only in SaveMapItem.
        symbolArtist_.Assign(marker->SymbolArtist());
        labelSettings_.Assign(marker->LabelSettings());
        chkShowInLegend_->setChecked(marker->ShowInLegend);
    }
}

void TfrmEditMarker::SaveMapItem()
{
    TfrmEditMapItem::SaveMapItem();
    if (auto* marker = dynamic_cast<TOVMarker*>(MapItem())) {
        // Working copies go back into the marker only on save, which the base runs after a
        // successful close query.
        marker->SymbolArtist().Assign(symbolArtist_);
        marker->LabelSettings().Assign(labelSettings_);
        marker->ShowInLegend = chkShowInLegend_->isChecked();
    }
}

void TfrmEditMarker::EditSymbol()
{
    // The sub-dialog edits symbolArtist_ through the pointer; exec's result is not checked, so
    // whatever state the sub-dialog leaves there stays.
    TfrmEditSymbol dialog(this);
    dialog.SetSymbolArtist(&symbolArtist_);
    dialog.exec();
    // The preview's draw lambda reads symbolArtist_, so a repaint shows the new style.
    symbolPreview_->update();
}

void TfrmEditMarker::EditLabels()
{
    TfrmEditLabelSettings dialog(this);
    dialog.SetLabelSettings(&labelSettings_);
    dialog.exec();
    labelPreview_->update();
}

// ---- people and event types -------------------------------------------------------------------

TfrmEditGenealogyMarkers::TfrmEditGenealogyMarkers(genealogy::TGenDatabase& database, QWidget* parent)
    : TfrmEditMarker(parent), database_(database), pages_(new QTabWidget(this)),
      frmPeople_(new TfrmSelectPeople(database)), frmEvents_(new TfrmSelectEvents(database))
{
    setWindowTitle(QStringLiteral("Edit Genealogy Markers"));
    // The help context number is attached as a dynamic property.
    setProperty("helpContext", kHelpContext);
    auto* group = new QGroupBox(QStringLiteral(" Genealogy Markers "), this);
    group->setObjectName(QStringLiteral("grpGenealogyMarkers"));
    pages_->setObjectName(QStringLiteral("pgcGenealogy"));
    // Each tab holds an instruction label above the selection frame, and the frame takes the spare
    // height.
    const auto page = [this](const char* caption, const char* instructions, QWidget* frame) {
        auto* widget = new QWidget;
        auto* layout = new QVBoxLayout(widget);
        layout->addWidget(new QLabel(QString::fromUtf8(instructions)));
        layout->addWidget(frame, 1);
        pages_->addTab(widget, QString::fromUtf8(caption));
    };
    page("&People", "Select the people that you would like to plot in this marker:", frmPeople_);
    page("&Events", "Select the types of events that you would like to plot in this marker:", frmEvents_);
    (new QVBoxLayout(group))->addWidget(pages_);
    // The genealogy group fills the body area below the marker rows.
    Body().addWidget(group);
    resize(560, 600);
}

void TfrmEditGenealogyMarkers::LoadMapItem(TOVMapItem& item)
{
    TfrmEditMarker::LoadMapItem(item);
    // For any other kind the database tags are left untouched.
    auto* set = dynamic_cast<TOVGenealogyMarkers*>(&item);
    if (!set)
        return;
    // The wait cursor stays up until the function returns.
    const TWaitCursor waitCursor;
    // Owned here so that a failing step frees it too.
    std::unique_ptr<TfrmProgress> progress;
    // The comparison is strict: for example, 5001 individuals show the progress window, while
    // exactly 5000 do not.
    showedProgress_ = database_.Individuals.GetCount() > kProgressThreshold;
    if (showedProgress_) {
        progress = std::make_unique<TfrmProgress>(this);
        progress->SetTitle(windowTitle().toStdString());
        progress->SetStatus("Preparing Genealogy Marker");
        // The maximum of 6 matches the six step() calls below.
        progress->SetMax(6);
        progress->ShowNow();
    }
    const auto step = [&progress] {
        if (progress)
            progress->StepIt();
    };
    // Tags are cleared first, so flags left over from earlier use of the database do not join the
    // selection; then either everyone or just the set's listed people are tagged.
    database_.ClearTags();
    if (set->AllPeople)
        SetAllTags(database_.Individuals, true);
    else
        SetAllTags(set->People, true);
    step();
    // The grid and the selected count are refreshed after tagging, so they reflect the new tags;
    // CloseQuery later reads that count.
    frmPeople_->RefreshGrid();
    step();
    frmPeople_->UpdateSelectedCount();
    step();
    if (set->AllEventTypes)
        SetAllTags(database_.EventTypes, true);
    else
        SetAllTags(set->EventTypes, true);
    step();
    frmEvents_->RefreshGrid();
    step();
    frmEvents_->UpdateSelectedCount();
    step();
    frmEvents_->NoLDSProxyEvents().setChecked(set->NoLDSProxyEvents);
}

void TfrmEditGenealogyMarkers::SaveMapItem()
{
    TfrmEditMarker::SaveMapItem();
    auto* set = dynamic_cast<TOVGenealogyMarkers*>(MapItem());
    if (!set)
        return;
    // The list is rebuilt from the tags. When every individual is tagged, AllPeople becomes true
    // and the list stays empty.
    set->People.Clear();
    set->AllPeople = AllTagged(database_.Individuals);
    if (!set->AllPeople)
        for (genealogy::TGenIndiv* person : TaggedItems(database_.Individuals))
            set->People.Add(person);
    set->EventTypes.Clear();
    set->AllEventTypes = AllTagged(database_.EventTypes);
    if (!set->AllEventTypes)
        for (genealogy::TGenEventType* type : TaggedItems(database_.EventTypes))
            set->EventTypes.Add(type);
    set->NoLDSProxyEvents = frmEvents_->NoLDSProxyEvents().isChecked();
}

bool TfrmEditGenealogyMarkers::CloseQuery()
{
    const char* text = nullptr;
    // People are checked first, so with neither chosen only the people message shows.
    if (frmPeople_->SelectedCount() <= 0)
        text = "You have not selected any people for this map item.";
    else if (frmEvents_->SelectedCount() <= 0)
        text = "You have not selected any event types for this map item.";
    if (!text)
        return true;
    // Ok closes anyway and lets accept save; Cancel keeps the dialog open.
    return MessageDlg(text, MessageKind::Information, MessageButton::Ok | MessageButton::Cancel) == MessageButton::Ok;
}

}  // namespace orvane::atlas
