/*
 * Runs the place-matching dialog. AddPlace and Settled append unmatched targets to entries_ and to
 * the list widget together, and the first show sorts both once. After that, the selected row
 * drives the embedded search frame. Accept Match or Ignore Place settles the selected entry
 * through MatchPlace and removes it from both. When none remain the dialog accepts itself, and the
 * destructor saves the personal place list only when a settlement used it.
 */
#include "atlas/qt/geocode/geocode_match.h"

#include "atlas/qt/geocode/place_search_frame.h"
#include "atlas/qt/util/qt_text.h"
#include "genealogy/gen_text.h"
#include "places/personal_places.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QScreen>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace orvane::atlas {

TfrmGeocodeMatch::TfrmGeocodeMatch(QWidget* parent)
    : QDialog(parent),
      placeSearch_(new TfrmPlaceSearch),
      lstPlaces_(new QListWidget),
      lblUnmatched_(new QLabel),
      btnIgnore_(new QPushButton(QStringLiteral("&Ignore Place"))),
      chkRemember_(new QCheckBox(QStringLiteral("&Remember this choice (add to the Personal Place List)"))),
      btnClose_(new QPushButton(QStringLiteral("&Close")))
{
    setObjectName(QStringLiteral("frmGeocodeMatch"));
    setWindowTitle(QStringLiteral("Match Places"));
    resize(622, 436);
    lstPlaces_->setObjectName(QStringLiteral("lstPlaces"));
    lblUnmatched_->setObjectName(QStringLiteral("lblUnmatched"));
    btnIgnore_->setObjectName(QStringLiteral("btnIgnore"));
    chkRemember_->setObjectName(QStringLiteral("chkRemember"));
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    chkRemember_->setChecked(true);
    // These buttons never become the default, so pressing Enter does not trigger Ignore Place or
    // Close.
    btnIgnore_->setAutoDefault(false);
    btnClose_->setAutoDefault(false);
    placeSearch_->OKButton()->setText(QStringLiteral("&Accept Match"));
    placeSearch_->Instructions()->setText(QStringLiteral("Matching Places: (Select a match and click \"Accept Match\")"));

    auto* group = new QGroupBox(QStringLiteral(" Search for Matches "));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(placeSearch_);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(chkRemember_);
    choiceRow->addStretch();
    choiceRow->addWidget(btnIgnore_);
    groupLayout->addLayout(choiceRow);

    auto* listSide = new QWidget;
    auto* listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(lblUnmatched_);
    listLayout->addWidget(lstPlaces_);

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->addWidget(listSide);
    splitter_->addWidget(group);
    splitter_->setStretchFactor(0, 2);
    splitter_->setStretchFactor(1, 3);
    // The list side starts narrower, and extra width is shared 2 to 3 between the sides.
    splitter_->setSizes({230, 370});

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter_, 1);
    layout->addLayout(bottom);

    connect(placeSearch_->OKButton(), &QPushButton::clicked, this, [this] { SettleSelected(true); });
    connect(btnIgnore_, &QPushButton::clicked, this, [this] { SettleSelected(false); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    // Row changes before the first show are ignored; showEvent then starts the first search
    // itself.
    connect(lstPlaces_, &QListWidget::currentRowChanged, this, [this] {
        if (sorted_)
            SearchForSelected();
    });
}

TfrmGeocodeMatch::~TfrmGeocodeMatch()
{
    places::TPersonalPlaceList* dictionary = placeSearch_->PersonalPlaces();
    // Saved only when some settlement had Remember checked and the list reports a change.
    if (changedDictionary_ && dictionary != nullptr && dictionary->Modified())
        dictionary->Save();
}

QPushButton* TfrmGeocodeMatch::AcceptButton() const
{
    return placeSearch_->OKButton();
}

TGeocodeOutcome TfrmGeocodeMatch::AddPlace(const TGeocodeTarget& target)
{
    placeSearch_->SetSearchText(ToQString(target.SearchText()));
    const TGeocodeOutcome outcome = run_.Apply(placeSearch_->Searcher(), target);
    // Outcomes other than Unmatched get no row.
    if (outcome == TGeocodeOutcome::Unmatched)
        List(target);
    return outcome;
}

void TfrmGeocodeMatch::Settled(const THeldPlace& place, TGeocodeOutcome outcome)
{
    if (outcome == TGeocodeOutcome::Unmatched)
        List(place.Target);
}

void TfrmGeocodeMatch::List(const TGeocodeTarget& target)
{
    // The shown text has blanks trimmed; the whole target is kept for MatchPlace.
    TUnmatchedPlace entry{std::string(genealogy::TrimBlanks(target.SearchText())), target};
    lstPlaces_->addItem(ToQString(entry.Text));
    // entries_ and the list's rows stay parallel: row i shows entries_[i], and every insertion,
    // sort and removal changes both.
    entries_.push_back(std::move(entry));
}

void TfrmGeocodeMatch::FitListToPlaces()
{
    // The widest item plus the frame on both sides plus the scroll bar, so the longest text still
    // fits when the bar shows.
    const int needed = lstPlaces_->sizeHintForColumn(0) + 2 * lstPlaces_->frameWidth() +
                       lstPlaces_->verticalScrollBar()->sizeHint().width();
    QList<int> sizes = splitter_->sizes();
    // Nothing to do when the splitter does not hold two panes or the list side is already wide
    // enough.
    if (sizes.size() != 2 || sizes[0] >= needed)
        return;
    const int room = screen() != nullptr ? screen()->availableGeometry().width() - frameGeometry().width() : 0;
    // The dialog grows only into the free screen width. For example, with needed 300, a list side
    // of 230 and room of 40, it widens by 40.
    resize(width() + std::clamp(needed - sizes[0], 0, std::max(room, 0)), height());
    // Activated so that the splitter's sizes reflect the new width before they are read again.
    layout()->activate();
    sizes = splitter_->sizes();
    const int total = sizes[0] + sizes[1];
    // The search side keeps at least its minimum width. For example, with a total of 640 and a
    // minimum of 400, first is min(300, 240) = 240.
    const int first = std::min(needed, total - splitter_->widget(1)->minimumSizeHint().width());
    splitter_->setSizes({first, total - first});
}

void TfrmGeocodeMatch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!sorted_) {
        // Sorted once by text, as the user reads the list; settled entries leave it in place.
        std::vector<std::size_t> order(entries_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // A stable sort, so entries with equal text keep the order in which they were added.
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return QString::localeAwareCompare(ToQString(entries_[a].Text), ToQString(entries_[b].Text)) < 0;
        });
        std::vector<TUnmatchedPlace> sorted;
        sorted.reserve(entries_.size());
        // The list is rebuilt without emitting row changes.
        const QSignalBlocker blocker(lstPlaces_);
        lstPlaces_->clear();
        for (const std::size_t index : order) {
            sorted.push_back(entries_[index]);
            lstPlaces_->addItem(ToQString(entries_[index].Text));
        }
        entries_ = std::move(sorted);
        sorted_ = true;
        FitListToPlaces();
    }
    // Called on every show. With no entries it queues the dialog's accept, because the dialog is
    // visible by now.
    UpdateLabel();
    if (!entries_.empty()) {
        const QSignalBlocker blocker(lstPlaces_);
        // Selected silently; the one search runs below, and with an empty list it searches an
        // empty text.
        lstPlaces_->setCurrentRow(0);
    }
    SearchForSelected();
}

void TfrmGeocodeMatch::SearchForSelected()
{
    const int row = lstPlaces_->currentRow();
    const QString text = row >= 0 && row < GetUnmatchedCount() ? ToQString(entries_[static_cast<std::size_t>(row)].Text)
                                                               : QString();
    if (!placeSearch_->SetSearchText(text))
        placeSearch_->Search();
}

void TfrmGeocodeMatch::SettleSelected(bool accept)
{
    const int row = lstPlaces_->currentRow();
    // Nothing happens without a valid selected row.
    if (row < 0 || row >= GetUnmatchedCount())
        return;
    const places::TPlaceDBSearchResult* hit = accept ? placeSearch_->SelectedResult() : nullptr;
    // Accept Match needs a selected result; Ignore Place passes null.
    if (accept && hit == nullptr)
        return;
    places::TPersonalPlaceList* remember = chkRemember_->isChecked() ? placeSearch_->PersonalPlaces() : nullptr;
    MatchPlace(entries_[static_cast<std::size_t>(row)], hit, remember);
    // Once a settlement has used the list, the flag stays true.
    changedDictionary_ = changedDictionary_ || remember != nullptr;

    // Erased only after MatchPlace has finished with the entry.
    entries_.erase(entries_.begin() + row);
    {
        const QSignalBlocker blocker(lstPlaces_);
        // takeItem only detaches the item, so it is deleted here.
        delete lstPlaces_->takeItem(row);
        if (!entries_.empty())
            lstPlaces_->setCurrentRow(std::min(row, GetUnmatchedCount() - 1));
    }
    UpdateLabel();
    // With no entries left no search runs, and UpdateLabel has already queued the accept.
    if (!entries_.empty())
        SearchForSelected();
}

void TfrmGeocodeMatch::UpdateLabel()
{
    const int count = GetUnmatchedCount();
    if (count == 0) {
        lblUnmatched_->clear();
        // Everything is settled: the window has done its work.
        if (isVisible())
            QTimer::singleShot(0, this, &QDialog::accept);
        return;
    }
    lblUnmatched_->setText(count == 1 ? QStringLiteral("1 unmatched place")
                                      : QStringLiteral("%1 unmatched places").arg(count));
}

}  // namespace orvane::atlas
