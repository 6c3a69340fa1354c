/*
 * Runs a file search on a worker thread and shows its finds in a sortable table from which the
 * user picks one file. TvkFindFilesThread walks the roots with TFileSearchWalker, gathers finds in
 * a private batch and emits it, with the latest folder, at most every 50 ms or 500 files. The
 * frame appends each batch to files_, which TFoundFilesModel reads by reference. Each Start
 * numbers its search so signals still queued from a stopped worker are ignored. The form starts
 * the search on its first show and stops it in done().
 */
#include "atlas/qt/windows/find_files.h"

#include "atlas/qt/util/qt_text.h"

#include <QApplication>
#include <QDateTime>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace orvane::atlas {

namespace {

// How often the worker hands its finds over, at most: the list grows smoothly without a queued
// event per file.
constexpr qint64 kBatchIntervalMs = 50;
// Hands over early once this many finds wait, even before the interval has passed.
constexpr std::size_t kBatchSize = 500;

qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The locale's short date and long time of the modification time, read as seconds since the epoch
// in local time.
QString DateText(std::time_t modified)
{
    const QLocale locale;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(modified));
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time.time(), QLocale::LongFormat);
}

// Folder and name are joined as they stand, with no separator added between them.
QString FullName(const TFoundFile& file)
{
    return ToQString(file.Folder) + ToQString(file.Name);
}

}  // namespace

// Truncates to whole kilobytes, then inserts a comma every three digits from the right: 1,300,000
// bytes gives 1269, then "1,269 KB"; under 1024 bytes gives "0 KB".
QString FoundFileSizeText(std::uint64_t bytes)
{
    QString digits = QString::number(bytes / 1024);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits + QStringLiteral(" KB");
}

// --- worker ---

TvkFindFilesThread::TvkFindFilesThread(const QString& masks, std::vector<std::filesystem::path> roots, QObject* parent)
    : QThread(parent), masks_(ToUtf8(masks)), roots_(std::move(roots))
{
    // Registers the vector type so it can be carried by the queued FilesFound signal.
    qRegisterMetaType<std::vector<orvane::atlas::TFoundFile>>();
}

TvkFindFilesThread::~TvkFindFilesThread()
{
    // Destroying a QThread that is still running aborts the program, so the worker is stopped and
    // joined first.
    StopAndWait();
}

void TvkFindFilesThread::Pause()
{
    // Only sets the flag; the worker notices it at its next entry, in WaitWhilePaused.
    const std::lock_guard lock(mutex_);
    paused_ = true;
}

void TvkFindFilesThread::Resume()
{
    {
        const std::lock_guard lock(mutex_);
        paused_ = false;
    }
    // Notified after the lock is released, so the woken worker can take it at once.
    wake_.notify_all();
}

bool TvkFindFilesThread::Paused() const
{
    const std::lock_guard lock(mutex_);
    return paused_;
}

void TvkFindFilesThread::RequestStop()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

// Called from the GUI thread; blocks until run() returns, which happens at the walker's next
// StopRequested check.
void TvkFindFilesThread::StopAndWait()
{
    RequestStop();
    wait();
}

// Called by the walker before each entry. While paused, it first sends what it has and then sleeps
// on wake_ until resumed or stopped; otherwise it sends once 50 ms have passed or 500 finds wait.
// The lock is dropped around SendBatch, because batch_ belongs to the worker alone.
bool TvkFindFilesThread::WaitWhilePaused()
{
    std::unique_lock lock(mutex_);
    if (paused_ && !stop_) {
        // The GUI keeps what was found up to here while the search rests.
        lock.unlock();
        SendBatch();
        lock.lock();
        wake_.wait(lock, [this] { return !paused_ || stop_; });
    }
    if (!stop_ && (NowMs() - lastSent_ >= kBatchIntervalMs || batch_.size() >= kBatchSize)) {
        lock.unlock();
        SendBatch();
        lock.lock();
    }
    return stop_;
}

// Worker thread only. The folder goes first, so the status line changes before the files are
// added, and only the latest folder since the last batch is reported. Queued connections copy the
// argument, so batch_ can be cleared and refilled straight away.
void TvkFindFilesThread::SendBatch()
{
    lastSent_ = NowMs();
    if (!pendingFolder_.isEmpty()) {
        emit FolderReached(pendingFolder_);
        pendingFolder_.clear();
    }
    if (!batch_.empty()) {
        emit FilesFound(batch_);
        batch_.clear();
    }
}

// Runs on the worker thread. The walker's callbacks fill pendingFolder_ and batch_; the final
// SendBatch runs even after a stop, though the frame then ignores it.
void TvkFindFilesThread::run()
{
    lastSent_ = NowMs();
    TFileSearchWalker walker(masks_);
    walker.OnFolder = [this](const std::string& folder) { pendingFolder_ = ToQString(folder); };
    walker.OnFile = [this](const TFoundFile& file) { batch_.push_back(file); };
    walker.StopRequested = [this] { return WaitWhilePaused(); };
    walker.Search(roots_);
    SendBatch();
}

// --- result rows ---

int TFoundFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int TFoundFilesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant TFoundFilesModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond files_ return nothing, in case a view asks between a change to files_ and the
    // model's notice of it.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= files_.size())
        return {};
    const TFoundFile& file = files_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return ToQString(file.Name);
        case 1:
            return ToQString(file.Folder);
        case 2:
            return FoundFileSizeText(file.Size);
        default:
            return DateText(file.Modified);
        }
    case Qt::ToolTipRole:
        return FullName(file) + QStringLiteral("\nSize: ") + FoundFileSizeText(file.Size) +
               QStringLiteral("\nLast Modified: ") + DateText(file.Modified);
    case Qt::DecorationRole:
        if (index.column() == 0) {
            // One provider shared by all rows and made on first use; every file shows the same
            // generic file icon.
            static const QFileIconProvider icons;
            return icons.icon(QFileIconProvider::File);
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == 2)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TFoundFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole && section == 2)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList captions{QStringLiteral("Filename"), QStringLiteral("In Folder"), QStringLiteral("Size"),
                                      QStringLiteral("Date Modified")};
    return captions.value(section);
}

// The caller has already grown files_; the begin and end calls only tell the views about rows
// first to last.
void TFoundFilesModel::RowsAppended(int first, int last)
{
    beginInsertRows({}, first, last);
    endInsertRows();
}

// Used after files_ has been cleared or reordered, so the views fetch everything again.
void TFoundFilesModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// --- frame ---

TvkFindFilesFrame::TvkFindFilesFrame(QWidget* parent)
    : QWidget(parent),
      roots_(DefaultSearchRoots()),
      lblCount_(new QLabel(this)),
      animation_(new QProgressBar(this)),
      btnPause_(new QPushButton(QStringLiteral("&Pause"), this)),
      lstFiles_(new QTableView(this)),
      model_(new TFoundFilesModel(files_, this)),
      lblStatus_(new QLabel(this))
{
    setObjectName(QStringLiteral("FindFiles"));
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    lblCount_->setWordWrap(true);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    btnPause_->setObjectName(QStringLiteral("btnPause"));
    btnPause_->setAutoDefault(false);
    btnPause_->hide();
    // The running search shows as a busy bar.
    animation_->setRange(0, 0);
    animation_->setTextVisible(false);
    animation_->setFixedSize(120, 16);
    animation_->hide();

    lstFiles_->setObjectName(QStringLiteral("lstFiles"));
    lstFiles_->setModel(model_);
    lstFiles_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstFiles_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFiles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFiles_->setShowGrid(false);
    lstFiles_->setWordWrap(false);
    lstFiles_->setTextElideMode(Qt::ElideMiddle);
    lstFiles_->verticalHeader()->hide();
    lstFiles_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row heights taken from the font let the view lay out rows without asking each one for
    // its size.
    lstFiles_->verticalHeader()->setDefaultSectionSize(lstFiles_->fontMetrics().height() + 4);
    QHeaderView* header = lstFiles_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->setSectionResizeMode(3, QHeaderView::Fixed);
    header->resizeSection(2, 80);
    header->resizeSection(3, 150);
    header->setSectionsClickable(true);
    // Sorting is done by the frame on files_ itself, so the model only sees a reset.
    connect(header, &QHeaderView::sectionClicked, this, &TvkFindFilesFrame::SortByColumn);
    // The user's choice is the selection: the current row alone is no choice, as Qt makes the
    // first row current when the list takes the focus.
    connect(lstFiles_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TvkFindFilesFrame::SelectionChanged);
    connect(lstFiles_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit OnOpen();
    });
    connect(btnPause_, &QPushButton::clicked, this, &TvkFindFilesFrame::PauseClicked);

    auto* top = new QHBoxLayout;
    top->addWidget(lblCount_, 1);
    top->addWidget(animation_);
    top->addWidget(btnPause_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(lstFiles_, 1);
    layout->addWidget(lblStatus_);
}

TvkFindFilesFrame::~TvkFindFilesFrame()
{
    Stop();
}

// Clears the old results before making the new worker, and OnChange lets the form disable OK at
// once. The worker gets copies of the masks and roots, so later Set calls affect only the next
// search.
void TvkFindFilesFrame::Start()
{
    Stop();
    files_.clear();
    model_->Reset();
    lblCount_->clear();
    SetFilename({});
    emit OnChange();

    animation_->show();
    btnPause_->setText(QStringLiteral("&Pause"));
    btnPause_->show();
    thread_ = new TvkFindFilesThread(searchMasks_, roots_, this);
    // The handlers belong to this search only: a batch or an end still queued from a stopped
    // search carries an older number and is dropped. (A worker's address tells nothing: the next
    // worker may be made where the freed one was.)
    const std::uint64_t search = ++lastSearch_;
    // lastSearch_ only grows, so no number repeats while the frame lives; 0 stays free to mean no
    // search.
    runningSearch_ = search;
    connect(thread_, &TvkFindFilesThread::FolderReached, this, [this, search](const QString& folder) {
        if (search == runningSearch_)
            FolderReached(folder);
    });
    connect(thread_, &TvkFindFilesThread::FilesFound, this, [this, search](const std::vector<TFoundFile>& files) {
        if (search == runningSearch_)
            FilesFound(files);
    });
    // finished is queued after the last batch emitted by run(), so the final finds arrive before
    // Completed.
    connect(thread_, &QThread::finished, this, [this, search] {
        if (search == runningSearch_)
            Completed();
    });
    thread_->start(QThread::LowPriority);
}

// Does nothing when no search runs. Otherwise it blocks until the worker ends, then finishes the
// way a completed search would, so signals still queued from that worker are ignored.
void TvkFindFilesFrame::Stop()
{
    if (thread_ == nullptr)
        return;
    thread_->StopAndWait();
    Completed();
}

// Reached from Stop or from the worker's finished signal. Clearing runningSearch_ first turns
// every still-queued signal of this search into a no-op before the worker is deleted.
void TvkFindFilesFrame::Completed()
{
    runningSearch_ = 0;
    if (thread_ != nullptr) {
        // finished can arrive just before the thread has fully ended, so it is waited for before
        // deletion.
        thread_->wait();
        // Finds not yet handed over are lost with a stopped search; a completed one sent all.
        delete thread_;
        thread_ = nullptr;
    }
    animation_->hide();
    btnPause_->hide();
    lblStatus_->setText(QStringLiteral("Search complete."));
    emit SearchFinished();
}

void TvkFindFilesFrame::FolderReached(const QString& folder)
{
    const QString lead = QStringLiteral("Searching in ");
    const QFontMetrics metrics(lblStatus_->font());
    // The room left after the lead text and a 6-pixel allowance; eliding in the middle keeps both
    // the start and the end of the path.
    const int room = std::max(0, lblStatus_->width() - metrics.horizontalAdvance(lead) - 6);
    lblStatus_->setText(lead + metrics.elidedText(folder, Qt::ElideMiddle, room));
}

void TvkFindFilesFrame::FilesFound(const std::vector<TFoundFile>& files)
{
    if (files.empty())
        return;
    // Example: with 3 files held and a batch of 2, rows 3 to 4 are announced once files_ has 5
    // entries.
    const int first = static_cast<int>(files_.size());
    files_.insert(files_.end(), files.begin(), files.end());
    model_->RowsAppended(first, static_cast<int>(files_.size()) - 1);
    const std::size_t count = files_.size();
    lblCount_->setText(QStringLiteral("%1 %2 found.").arg(count).arg(count == 1 ? QStringLiteral("file")
                                                                                : QStringLiteral("files")));
}

// Toggles between paused and running, and while paused the button reads "&Search". A range of 0 to
// 0 makes the bar a busy indicator; 0 to 1 at value 0 makes it an empty still bar.
void TvkFindFilesFrame::PauseClicked()
{
    if (thread_ == nullptr)
        return;
    if (thread_->Paused()) {
        btnPause_->setText(QStringLiteral("&Pause"));
        animation_->setRange(0, 0);
        thread_->Resume();
    } else {
        btnPause_->setText(QStringLiteral("&Search"));
        // A still bar: the search rests.
        animation_->setRange(0, 1);
        animation_->setValue(0);
        thread_->Pause();
    }
}

// Sorts an index permutation, so the selected row can be followed to its new place. Stable sorting
// keeps equal keys in their previous order, and descending swaps the arguments, so the date column
// runs oldest first when descending.
void TvkFindFilesFrame::SortByColumn(int column)
{
    if (column == sortColumn_) {
        sortAscending_ = !sortAscending_;
    } else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    const auto less = [column](const TFoundFile& a, const TFoundFile& b) {
        switch (column) {
        case 0:
            return QString::compare(ToQString(a.Name), ToQString(b.Name), Qt::CaseInsensitive) < 0;
        case 1:
            return QString::compare(ToQString(a.Folder), ToQString(b.Folder), Qt::CaseInsensitive) < 0;
        case 2:
            return a.Size < b.Size;
        default:
            return a.Modified > b.Modified;  // the newest first
        }
    };
    // Only the first selected row is followed; single selection allows no more.
    const QModelIndexList selectedRows = lstFiles_->selectionModel()->selectedRows();
    const int selected = selectedRows.isEmpty() ? -1 : selectedRows.first().row();
    std::vector<std::size_t> order(files_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sortAscending_ ? less(files_[a], files_[b]) : less(files_[b], files_[a]);
    });
    std::vector<TFoundFile> sorted;
    sorted.reserve(files_.size());
    int newSelected = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(files_[order[i]]);
        if (static_cast<int>(order[i]) == selected)
            newSelected = static_cast<int>(i);
    }
    files_ = std::move(sorted);
    {
        // Blocking the selection model keeps the reset and reselection from emitting
        // selectionChanged, so Filename and OnChange stay unchanged while the same file is
        // selected again.
        const QSignalBlocker blocker(lstFiles_->selectionModel());
        model_->Reset();
        if (newSelected >= 0)
            lstFiles_->setCurrentIndex(model_->index(newSelected, 0));
    }
    lstFiles_->horizontalHeader()->setSortIndicatorShown(true);
    lstFiles_->horizontalHeader()->setSortIndicator(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The first selected row decides; an empty selection or a row past files_ clears the filename.
void TvkFindFilesFrame::SelectionChanged()
{
    const QModelIndexList rows = lstFiles_->selectionModel()->selectedRows();
    if (rows.isEmpty() || static_cast<std::size_t>(rows.first().row()) >= files_.size()) {
        SetFilename({});
        return;
    }
    SetFilename(FullName(files_[static_cast<std::size_t>(rows.first().row())]));
}

void TvkFindFilesFrame::SetFilename(const QString& filename)
{
    if (filename == filename_)
        return;
    filename_ = filename;
    emit OnChange();
}

// --- window ---

TvkFindFilesForm::TvkFindFilesForm(QWidget* parent)
    : QDialog(parent),
      frame_(new TvkFindFilesFrame(this)),
      btnCancel_(new QPushButton(QStringLiteral("&Cancel"), this)),
      btnOK_(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("vkFindFilesForm"));
    setWindowTitle(QStringLiteral("Find Files"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(600, 400);
    // Caps the window's font at 9 points; a smaller application font is kept as it is.
    QFont font = QApplication::font();
    if (font.pointSizeF() > 9)
        font.setPointSizeF(9);
    setFont(font);

    btnOK_->setDefault(true);
    btnOK_->setEnabled(false);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // OK is enabled exactly while a file is selected.
    connect(frame_, &TvkFindFilesFrame::OnChange, this, [this] { btnOK_->setEnabled(!frame_->Filename().isEmpty()); });
    // A double-click acts as OK, but only when a file is chosen.
    connect(frame_, &TvkFindFilesFrame::OnOpen, this, [this] {
        if (btnOK_->isEnabled())
            btnOK_->click();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_, 1);
    layout->addLayout(buttons);
}

void TvkFindFilesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Starts only on the first show, so hiding and showing the window again does not restart the
    // search.
    if (!started_) {
        started_ = true;
        frame_->Start();
    }
}

void TvkFindFilesForm::done(int result)
{
    // Cancel, OK, Esc and the close button all end the search before the window goes.
    frame_->Stop();
    QDialog::done(result);
}

bool TvkFindFilesDialog::Execute(QWidget* owner)
{
    // The form lives on the stack for this call, so its frame and worker are gone when Execute
    // returns.
    TvkFindFilesForm form(owner != nullptr ? owner : QApplication::activeWindow());
    form.setWindowTitle(Title);
    form.FindFiles()->SetSearchMasks(SearchMasks);
    if (!SearchRoots.empty())
        form.FindFiles()->SetSearchRoots(SearchRoots);
    form.OKButton()->setText(OKButtonText);
    if (form.exec() != QDialog::Accepted)
        return false;
    filename_ = form.FindFiles()->Filename();
    return true;
}

}  // namespace orvane::atlas
