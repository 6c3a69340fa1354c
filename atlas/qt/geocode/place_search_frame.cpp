/*
 * Implements the place search frame. A table model exposes TPlaceSearch's hits by reference. Two
 * delegates paint the name with its matched parts in bold and the score as a bar. The frame widget
 * runs searches and tracks the selection. Search sets searching_ while the grid is reset, so the
 * grid's own selection signals do not reach FocusedRecordChanged. It then either selects the first
 * row (when visible) or takes OK's state from the search's own selection (when hidden). Because
 * the model reads search_ live, the grid matches the hits only after DataChanged.
 */
#include "atlas/qt/geocode/place_search_frame.h"

#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/util/wait_cursor.h"
#include "places/place_db_results.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace orvane::atlas {

namespace {

// Reads back the pointer that data() stored under kResultRole. An index outside the hits gives an
// empty QVariant, which converts to 0 and so to null; both delegates check for that.
const places::TPlaceDBSearchResult* ResultOf(const QModelIndex& index)
{
    return reinterpret_cast<const places::TPlaceDBSearchResult*>(
        index.data(TSearchResultsDataSource::kResultRole).value<quintptr>());
}

// Fills the cell as the view would (selected rows in the highlight) and gives the text colour.
QColor FillCell(QPainter& painter, const QStyleOptionViewItem& option)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter.fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    return selected ? option.palette.highlightedText().color() : option.palette.text().color();
}

}  // namespace

int TSearchResultsDataSource::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so child indexes have no rows. The row count is the current hit count,
    // read live from search_.
    return parent.isValid() ? 0 : static_cast<int>(search_.Results().Count());
}

int TSearchResultsDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TSearchResultsDataSource::data(const QModelIndex& index, int role) const
{
    // Rows past the current hit count yield nothing. The hits can change without a model reset,
    // because hidden searches skip DataChanged.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= search_.Results().Count())
        return {};
    const places::TPlaceDBSearchResult& result = search_.Results().Items(static_cast<std::size_t>(index.row()));
    // The pointer points into search_'s results, so it is valid only until the next search
    // replaces them.
    if (role == kResultRole)
        return QVariant::fromValue(reinterpret_cast<quintptr>(&result));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The score column's delegate draws a bar in place of this value, and the name column's
    // delegate draws the name pieces itself.
    if (index.column() == 0)
        return ToQString(result.GetFullName());
    return static_cast<double>(result.Score);
}

QVariant TSearchResultsDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Place Name") : QStringLiteral("Score");
}

void TSearchResultsDataSource::DataChanged()
{
    // A full reset is used because the row count changes with each search; the view also drops its
    // current index and selection.
    beginResetModel();
    endResetModel();
}

void TPlaceNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const places::TPlaceDBSearchResult* result = ResultOf(index);
    painter->save();
    painter->setPen(FillCell(*painter, option));
    if (result != nullptr) {
        // Pieces are laid from left to right, and each one moves x on by its text width plus one
        // pixel. The loop stops once x passes the right edge, and each box is clipped to the width
        // that remains. Example: names {Springfield, Sangamon, Illinois} with Matched {false,
        // true} draw Springfield normal, then Sangamon bold, then Illinois normal (Matched is
        // shorter than Names), with a normal ", " between them.
        const QRect inner = option.rect.adjusted(2, 2, -2, -2);
        QFont normal = option.font;
        QFont bold = option.font;
        bold.setBold(true);
        int x = inner.left();
        const auto piece = [&](const QString& text, const QFont& font) {
            painter->setFont(font);
            const QRect box(x, inner.top(), std::max(0, inner.right() - x + 1), inner.height());
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            x += QFontMetrics(font).horizontalAdvance(text) + 1;
        };
        for (std::size_t i = 0; i < result->Names.size() && x <= inner.right(); ++i) {
            if (i > 0)
                piece(QStringLiteral(", "), normal);
            const bool matched = i < result->Matched.size() && result->Matched[i];
            piece(ToQString(result->Names[i]), matched ? bold : normal);
        }
    }
    painter->restore();
}

void TScoreBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const places::TPlaceDBSearchResult* result = ResultOf(index);
    painter->save();
    // The bar is drawn in the highlight colour: on a selected row's highlight it would vanish.
    painter->fillRect(option.rect, option.palette.base());
    if (result != nullptr) {
        const QRect inner = option.rect.adjusted(2, 2, -2, -2);
        // The score is clamped to 0..1 and scaled to the inner width. For example, the fixed
        // 80-pixel column leaves 76 pixels inside, and a score of 0.6 gives lround(45.6) = 46. A
        // width of 0 draws neither bar nor frame.
        const double score = std::clamp(static_cast<double>(result->Score), 0.0, 1.0);
        const int width = static_cast<int>(std::lround(inner.width() * score));
        if (width > 0) {
            const QRect bar(inner.left(), inner.top(), width, inner.height());
            painter->fillRect(bar, QApplication::palette().highlight());
            painter->setPen(QApplication::palette().shadow().color());
            painter->drawRect(bar.adjusted(0, 0, -1, -1));
        }
    }
    painter->restore();
}

// dataSource_ binds to search_ by reference in the initializer list. This works because search_ is
// declared before the widgets and so is already built.
TfrmPlaceSearch::TfrmPlaceSearch(QWidget* parent)
    : QWidget(parent),
      txtSearchText_(new QLineEdit(this)),
      btnSearch_(new QPushButton(QStringLiteral("&Search"), this)),
      lblInstructions_(new QLabel(QStringLiteral("Matching Places: (Select a match and click \"OK\")"), this)),
      grid_(new QTableView(this)),
      dataSource_(new TSearchResultsDataSource(search_, this)),
      btnOK_(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("frmPlaceSearch"));
    txtSearchText_->setObjectName(QStringLiteral("txtSearchText"));
    btnSearch_->setObjectName(QStringLiteral("btnSearch"));
    lblInstructions_->setObjectName(QStringLiteral("lblInstructions"));
    grid_->setObjectName(QStringLiteral("Grid"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));

    auto* searchLabel = new QLabel(QStringLiteral("Search for :"), this);
    searchLabel->setBuddy(txtSearchText_);
    // The filter takes Enter in the edit before it can press the default OK button.
    txtSearchText_->installEventFilter(this);

    grid_->setModel(dataSource_);
    grid_->setItemDelegateForColumn(0, new TPlaceNameDelegate(grid_));
    grid_->setItemDelegateForColumn(1, new TScoreBarDelegate(grid_));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(false);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grid_->horizontalHeader()->resizeSection(1, 80);

    // OK starts disabled. It is enabled only by a selected hit, set in FocusedRecordChanged or at
    // the end of a hidden Search.
    btnOK_->setDefault(true);
    btnOK_->setAutoDefault(true);
    btnOK_->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(searchLabel, 0, 0);
    layout->addWidget(txtSearchText_, 0, 1);
    layout->addWidget(btnSearch_, 0, 2);
    layout->addWidget(lblInstructions_, 1, 0, 1, 3);
    layout->addWidget(grid_, 2, 0, 1, 3);
    layout->addWidget(btnOK_, 3, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);

    connect(btnSearch_, &QPushButton::clicked, this, &TfrmPlaceSearch::Search);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { FocusedRecordChanged(current); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        // A double click presses OK only when a hit is selected and OK is enabled, so the host's
        // action never runs without a hit.
        if (SelectedResult() != nullptr && btnOK_->isEnabled())
            btnOK_->click();
    });
}

void TfrmPlaceSearch::SetPlaceDB(const places::TPlaceDB* placeDB)
{
    // The same gazetteer (null included) triggers no new search.
    if (placeDB == search_.PlaceDB())
        return;
    search_.SetPlaceDB(placeDB);
    Search();
}

QString TfrmPlaceSearch::GetSearchText() const
{
    return txtSearchText_->text().trimmed();
}

bool TfrmPlaceSearch::SetSearchText(const QString& text)
{
    // The comparison is exact and untrimmed, so " York" and "York" differ and search again,
    // although GetSearchText returns "York" for both.
    if (text == txtSearchText_->text())
        return false;
    txtSearchText_->setText(text);
    Search();
    return true;
}

bool TfrmPlaceSearch::IsShownToUser() const
{
    // True only when the frame sits inside another window and that window is shown. A frame with
    // no parent is its own window and counts as hidden.
    return window() != this && window()->isVisible();
}

void TfrmPlaceSearch::Search()
{
    // Read once before searching, so the search mode and the grid handling after it agree.
    const bool visible = IsShownToUser();
    searching_ = true;
    {
        TWaitCursor wait;
        const std::string text = ToUtf8(txtSearchText_->text());
        // A text already held has not been searched with this visibility: search it again.
        if (!search_.SetText(text, visible))
            search_.Search(visible);
        // Hidden, the grid is left alone: nobody sees it, and geocoding runs thousands of these.
        if (visible)
            dataSource_->DataChanged();
    }
    // Cleared before row 0 is made current, so the resulting currentRowChanged reaches
    // FocusedRecordChanged and selects that hit in search_.
    searching_ = false;
    if (visible) {
        grid_->selectionModel()->clearCurrentIndex();
        grid_->clearSelection();
        if (dataSource_->rowCount() > 0)
            grid_->setCurrentIndex(dataSource_->index(0, 0));
        else
            FocusedRecordChanged({});
    } else {
        // Hidden: the grid is untouched, so the search's own selection (its clear best match or
        // none) decides OK and the signal.
        btnOK_->setEnabled(SelectedResult() != nullptr);
        emit SelectedResultChanged();
    }
}

void TfrmPlaceSearch::FocusedRecordChanged(const QModelIndex& current)
{
    // Ignores the grid's selection changes while Search resets it; Search settles the selection
    // itself afterwards.
    if (searching_)
        return;
    // A grid row is an index into search_'s results, because the model maps row r to Items(r).
    search_.Select(current.isValid() ? std::optional<std::size_t>(static_cast<std::size_t>(current.row()))
                                     : std::nullopt);
    btnOK_->setEnabled(SelectedResult() != nullptr);
    emit SelectedResultChanged();
}

bool TfrmPlaceSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the search text searches; the key goes no further (not to the default button).
    if (watched == txtSearchText_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnSearch_->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvane::atlas
