/*
 * Builds the two selection grids and keeps their count labels in step with the tick flags of the
 * genealogy items. TSelectionFrame takes ownership of the data source handed to it, wraps it in a
 * TSelectionSortProxy and shows that in a table where one row is selected at a time. A click in
 * the tick column flips one flag in the source and moves the count by one. TfrmSelectPeople and
 * TfrmSelectEvents add controls that change many flags at once; after each such change they call
 * RefreshGrid and then UpdateSelectedCount, which counts the flagged items in the database again.
 * In the people frame, opening a group menu first records through PrepareMenu whether it selects
 * or unselects, and the chosen entry then runs in that mode.
 */
#include "atlas/qt/selection/selection_frames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "atlas/core/selection/selection_rules.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/document/data_sources.h"
#include "atlas/qt/selection/indiv_select_dialogs.h"
#include "atlas/qt/selection/selection_sort_proxy.h"
#include "atlas/qt/util/qt_text.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {

namespace {

// Column 0 holds the tick in every grid, and the proxy keeps the same column number, so this value
// serves both models.
constexpr int kTickColumn = 0;
// Pixel width of the fixed tick column; every other column stretches.
constexpr int kTickWidth = 25;

// True only when the user answers Yes; any other button returned counts as No.
bool AskYesNo(const char* text)
{
    return MessageDlg(text, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No) == MessageButton::Yes;
}

}  // namespace

// ---- the shared frame -------------------------------------------------------------------------

TSelectionFrame::TSelectionFrame(TAtlasDataSource& source, QStringList captions, int firstKey, int secondKey,
                                 QList<int> blankZeroColumns, QWidget* parent)
    : QWidget(parent), source_(source),
      proxy_(new TSelectionSortProxy(source, std::move(captions), firstKey, secondKey, std::move(blankZeroColumns), this)),
      view_(new QTableView(this)), lblSelected_(new QLabel(QStringLiteral("0 selected"), this))
{
    // The derived frames create the source with new and pass it in, so parenting it here makes the
    // frame its owner.
    source_.setParent(this);
    view_->setObjectName(QStringLiteral("View"));
    view_->setModel(proxy_);
    // The indicator first, so that turning sorting on sorts the rows once, in this order.
    view_->horizontalHeader()->setSortIndicator(firstKey, Qt::AscendingOrder);
    view_->setSortingEnabled(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Set after the stretch mode for all sections, so the tick column alone stays fixed at
    // kTickWidth.
    view_->horizontalHeader()->setSectionResizeMode(kTickColumn, QHeaderView::Fixed);
    view_->horizontalHeader()->resizeSection(kTickColumn, kTickWidth);
    lblSelected_->setObjectName(QStringLiteral("lblSelected"));
    lblSelected_->setAlignment(Qt::AlignCenter);
    // A single tick changes only through this handler: the proxy strips the checkable and editable
    // flags, so the view never toggles one itself.
    connect(view_, &QTableView::clicked, this, &TSelectionFrame::ViewCellClick);
}

int TSelectionFrame::SourceRow(const QModelIndex& index) const
{
    // An invalid index, such as no current row, gives -1, which callers treat as no row.
    return index.isValid() ? proxy_->mapToSource(index).row() : -1;
}

void TSelectionFrame::SetSelectedCount(int count)
{
    // selectedCount_ starts at -1, so the first call always writes the label, even for a count of
    // 0.
    if (count == selectedCount_)
        return;
    selectedCount_ = count;
    // A negative count is shown as 0.
    lblSelected_->setText(ToQString(SelectedCountText(static_cast<std::size_t>(std::max(count, 0)))));
}

void TSelectionFrame::ViewCellClick(const QModelIndex& index)
{
    // Clicks in other columns only move the current row.
    if (!index.isValid() || index.column() != kTickColumn)
        return;
    // Writes to the source directly, through the proxy's row map, because the proxy does not allow
    // editing.
    const QModelIndex cell = source_.index(SourceRow(index), kTickColumn);
    const bool ticked = !source_.data(cell, Qt::EditRole).toBool();
    source_.setData(cell, ticked, Qt::EditRole);
    // Adjusts the count instead of recounting: with 3 ticked, ticking another gives 4 and
    // unticking one gives 2.
    SetSelectedCount(selectedCount_ + (ticked ? 1 : -1));
}

// A row count that differs from the source's means the proxy's row maps no longer cover the
// source, so the full DataChanged path is taken instead of TicksChanged.
void TSelectionFrame::RefreshGrid()
{
    // Only ticks change while the frame is shown; sorting every row again would cost far more.
    if (proxy_->rowCount() == source_.rowCount())
        source_.TicksChanged();
    else
        source_.DataChanged();
}

// ---- people -----------------------------------------------------------------------------------

TfrmSelectPeople::TfrmSelectPeople(genealogy::TGenDatabase& database, QWidget* parent)
    : TSelectionFrame(*new TIndivDataSource(database),
                      {QString(), QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Died")}, 1, 2, {2, 3},
                      parent),
      database_(database),
      btnSelect_(new QToolButton(this)), btnUnselect_(new QToolButton(this))
{
    setObjectName(QStringLiteral("frmPeople"));
    // Shared setup for both group buttons; the tag passed here also decides which mode PrepareMenu
    // sets when that button's menu opens.
    const auto setUp = [this](QToolButton* button, const char* name, const char* caption, int tag) {
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(caption));
        button->setProperty("tag", tag);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The face does nothing; only the menu acts.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setMenu(BuildMenu(tag));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    };
    setUp(btnSelect_, "btnSelect", "&Select Group", kSelectTag);
    setUp(btnUnselect_, "btnUnselect", "&Unselect Group", kUnselectTag);
    // The menus are kept so that SelectMenu can return them; BuildMenu gave them this frame as
    // parent.
    selectMenu_ = btnSelect_->menu();
    unselectMenu_ = btnUnselect_->menu();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnSelect_);
    buttons->addWidget(btnUnselect_);
    buttons->addStretch();
    // The count label sits under the buttons, and the stretch pushes it to the bottom.
    buttons->addWidget(lblSelected_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid takes all spare width (stretch 1).
    layout->addWidget(&View(), 1);
    layout->addLayout(buttons);
    // Shows the number of individuals already flagged when the frame opens.
    UpdateSelectedCount();
}

// Both menus get the same five entries and differ only in the button tag passed to PrepareMenu,
// which decides whether an entry selects or unselects.
QMenu* TfrmSelectPeople::BuildMenu(int buttonTag)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(buttonTag == kSelectTag ? QStringLiteral("SelectMenu") : QStringLiteral("UnselectMenu"));
    const std::pair<const char*, int> entries[] = {{"&All Individuals", kAllIndividuals},
                                                   {"&Family", kFamily},
                                                   {"&Ancestors", kAncestors},
                                                   {"&Descendants", kDescendants},
                                                   {"By &Surname", kSurname}};
    for (const auto& [caption, tag] : entries) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setData(tag);
        // The entry's tag is captured by value; the mode comes from selectMode_, which was set
        // when the menu opened.
        connect(action, &QAction::triggered, this, [this, tag = tag] { SelectMenuClick(tag); });
    }
    connect(menu, &QMenu::aboutToShow, this, [this, buttonTag] { PrepareMenu(buttonTag); });
    return menu;
}

QMenu& TfrmSelectPeople::SelectMenu(int buttonTag) const
{
    // Any tag other than kSelectTag gives the unselect menu.
    return buttonTag == kSelectTag ? *selectMenu_ : *unselectMenu_;
}

genealogy::TGenIndiv* TfrmSelectPeople::FocusedIndividual() const
{
    // Maps the grid row to a source row through the proxy; source row i is taken to be item i of
    // Individuals.
    const int row = SourceRow(View().currentIndex());
    // No current row (-1), or a row past the end of the list, gives null.
    if (row < 0 || row >= static_cast<int>(database_.Individuals.GetCount()))
        return nullptr;
    return database_.Individuals.GetItem(static_cast<std::size_t>(row));
}

void TfrmSelectPeople::UpdateSelectedCount()
{
    SetSelectedCount(static_cast<int>(CountTagged(database_.Individuals)));
}

void TfrmSelectPeople::PrepareMenu(int buttonTag)
{
    // Set on every opening, so a later entry click acts in the mode of the menu it came from.
    selectMode_ = buttonTag == kSelectTag;
    const bool focused = FocusedIndividual() != nullptr;
    for (QAction* action : SelectMenu(buttonTag).actions()) {
        const int tag = action->data().toInt();
        // Only the three entries that start from a person depend on a focused row; All Individuals
        // and By Surname are never disabled here.
        if (tag == kFamily || tag == kAncestors || tag == kDescendants)
            action->setEnabled(focused);
    }
}

void TfrmSelectPeople::SelectMenuClick(int tag)
{
    if (tag == kAllIndividuals) {
        if (!AskYesNo(selectMode_ ? "Do you want to select all the individuals?"
                                  : "Do you want to unselect all the individuals?"))
            return;
        // Sets every individual's flag to the current mode, then refreshes the grid and counts
        // again.
        SetAllTags(database_.Individuals, selectMode_);
        RefreshGrid();
        UpdateSelectedCount();
        return;
    }
    // Owned here and deleted when this method returns, after the modal exec.
    std::unique_ptr<TfrmIndivSelect> dialog;
    switch (tag) {
    case kFamily: dialog = std::make_unique<TfrmIndivSelectFamily>(this); break;
    case kAncestors: dialog = std::make_unique<TfrmIndivSelectAncestors>(this); break;
    case kDescendants: dialog = std::make_unique<TfrmIndivSelectDescendants>(this); break;
    case kSurname: dialog = std::make_unique<TfrmIndivSelectSurname>(this); break;
    // Unknown tags do nothing.
    default: return;
    }
    dialog->SetSelectMode(selectMode_);
    dialog->Database = &database_;
    // The focused person, if any, is handed to the dialog as its starting individual, the surname
    // dialog included.
    if (genealogy::TGenIndiv* person = FocusedIndividual())
        dialog->SetIndividual(person);
    // Only an accepted dialog can have changed flags, so only then are the grid and the count
    // refreshed; the count is taken again because many flags may have changed.
    if (dialog->exec() == QDialog::Accepted) {
        RefreshGrid();
        UpdateSelectedCount();
    }
}

// ---- event types ------------------------------------------------------------------------------

TfrmSelectEvents::TfrmSelectEvents(genealogy::TGenDatabase& database, QWidget* parent)
    : TSelectionFrame(*new TEventTypeDataSource(database),
                      {QString(), QStringLiteral("Event Type"), QStringLiteral("Count")}, 1, 2, {}, parent),
      database_(database),
      btnSelectAll_(new QPushButton(QStringLiteral("&Select All"), this)),
      btnUnselectAll_(new QPushButton(QStringLiteral("&Unselect All"), this)),
      chkNoLDS_(new QCheckBox(QStringLiteral("Don't include LDS proxy events"), this))
{
    setObjectName(QStringLiteral("frmEvents"));
    btnSelectAll_->setObjectName(QStringLiteral("btnSelectAll"));
    // Tags 1 and 2 are the values SelectClick expects.
    btnSelectAll_->setProperty("tag", 1);
    btnUnselectAll_->setObjectName(QStringLiteral("btnUnselectAll"));
    btnUnselectAll_->setProperty("tag", 2);
    chkNoLDS_->setObjectName(QStringLiteral("chkNoLDSProxyEvents"));
    // The box starts checked; this frame reads it nowhere and only exposes it through
    // NoLDSProxyEvents.
    chkNoLDS_->setChecked(true);
    connect(btnSelectAll_, &QPushButton::clicked, this, [this] { SelectClick(1); });
    connect(btnUnselectAll_, &QPushButton::clicked, this, [this] { SelectClick(2); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnSelectAll_);
    buttons->addWidget(btnUnselectAll_);
    buttons->addStretch();
    buttons->addWidget(lblSelected_);
    auto* grid = new QHBoxLayout;
    grid->addWidget(&View(), 1);
    grid->addLayout(buttons);
    // The grid and buttons sit on top, with the checkbox below them across the full width.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid, 1);
    layout->addWidget(chkNoLDS_);
    UpdateSelectedCount();
}

void TfrmSelectEvents::UpdateSelectedCount()
{
    SetSelectedCount(static_cast<int>(CountTagged(database_.EventTypes)));
}

void TfrmSelectEvents::SelectClick(int tag)
{
    // Any tag other than 1 unselects.
    const bool select = tag == 1;
    if (!AskYesNo(select ? "Do you want to select all the event types?" : "Do you want to unselect all the event types?"))
        return;
    SetAllTags(database_.EventTypes, select);
    RefreshGrid();
    UpdateSelectedCount();
}

}  // namespace orvane::atlas
