#pragma once

// The file search: a window in which the folders are searched for files by name masks while the
// user watches the list grow, and which returns the file the user picks.
// - TvkFindFilesDialog: what callers use: Title, SearchMasks, OKButtonText; Execute() shows the
//   window modally and, on OK, sets Filename.
// - TvkFindFilesForm: the window (the frame, "&Cancel" and "&OK"); showing it starts the search.
// - TvkFindFilesFrame: the result list (a virtual list: rows are formatted only when shown), the
//   count and status lines and "&Pause".
// - TvkFindFilesThread: the worker that walks the folders (TFileSearchWalker).
//
// Threads: the worker never touches a widget. It hands its finds to the GUI thread in batches by
// queued signals (never a blocking hand-over: a GUI thread waiting for the worker, as it does when
// it stops it, would deadlock with a worker waiting for the GUI). The GUI controls it only through
// pause, resume and stop: a paused worker waits on a condition between entries, holding nothing;
// a stop request wakes it. Stopping waits until the worker has ended, which happens at its next
// entry, so the window never outlives its worker.

#include "atlas/core/util/file_search.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace orvane::atlas {

class TvkFindFilesThread : public QThread {
    Q_OBJECT

public:
    TvkFindFilesThread(const QString& masks, std::vector<std::filesystem::path> roots, QObject* parent = nullptr);
    // Stops the worker and waits for it.
    ~TvkFindFilesThread() override;

    void Pause();
    void Resume();
    bool Paused() const;
    // Asks the worker to end at its next entry (also when paused) and returns at once.
    void RequestStop();
    // RequestStop, then waits until the worker has ended.
    void StopAndWait();

signals:
    // The folder now being searched.
    void FolderReached(const QString& folder);
    // Files found since the last batch, in the order found.
    void FilesFound(const std::vector<orvane::atlas::TFoundFile>& files);

protected:
    void run() override;

private:
    // The walker's question before each entry: waits while paused; true when asked to stop.
    bool WaitWhilePaused();
    void SendBatch();

    const std::string masks_;
    const std::vector<std::filesystem::path> roots_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool paused_ = false;
    bool stop_ = false;
    // The worker's own: filled by the walk, sent as a batch now and then.
    std::vector<TFoundFile> batch_;
    QString pendingFolder_;
    qint64 lastSent_ = 0;
};

// The result rows: Filename, In Folder, Size, Date Modified.
class TFoundFilesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TFoundFilesModel(const std::vector<TFoundFile>& files, QObject* parent = nullptr)
        : QAbstractTableModel(parent), files_(files)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void RowsAppended(int first, int last);
    void Reset();

private:
    const std::vector<TFoundFile>& files_;
};

// "1,234 KB": the size in whole kilobytes with thousands separators.
QString FoundFileSizeText(std::uint64_t bytes);

class TvkFindFilesFrame : public QWidget {
    Q_OBJECT

public:
    explicit TvkFindFilesFrame(QWidget* parent = nullptr);
    ~TvkFindFilesFrame() override;

    QString SearchMasks() const { return searchMasks_; }
    void SetSearchMasks(const QString& masks) { searchMasks_ = masks; }
    // Where the search looks: DefaultSearchRoots() unless set.
    std::vector<std::filesystem::path> SearchRoots() const { return roots_; }
    void SetSearchRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }

    // Folder and name of the result the user selected; empty when none (a current row that is
    // not selected, as the list gets one when it takes the focus, is no choice).
    QString Filename() const { return filename_; }
    const std::vector<TFoundFile>& Files() const { return files_; }
    bool Searching() const { return thread_ != nullptr; }
    bool Paused() const { return thread_ != nullptr && thread_->Paused(); }

    // Stops a running search, clears the results and starts a new search.
    void Start();
    // Stops the running search and waits for its worker.
    void Stop();
    // Sorts by a column as a click on its header does: the same column again toggles the direction.
    void SortByColumn(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }

    QLabel* CountLabel() const { return lblCount_; }
    QLabel* StatusLabel() const { return lblStatus_; }
    QPushButton* PauseButton() const { return btnPause_; }
    QTableView* FileList() const { return lstFiles_; }

signals:
    void OnChange();
    void OnOpen();
    // The search ended (completed or stopped).
    void SearchFinished();

private:
    void FolderReached(const QString& folder);
    void FilesFound(const std::vector<TFoundFile>& files);
    void Completed();
    void PauseClicked();
    void SelectionChanged();
    void SetFilename(const QString& filename);

    QString searchMasks_ = QStringLiteral("*.*");
    std::vector<std::filesystem::path> roots_;
    std::vector<TFoundFile> files_;
    QString filename_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    TvkFindFilesThread* thread_ = nullptr;
    // Searches are numbered from 1; the running one's number, 0 while none runs.
    std::uint64_t lastSearch_ = 0;
    std::uint64_t runningSearch_ = 0;

    QLabel* lblCount_;
    QProgressBar* animation_;
    QPushButton* btnPause_;
    QTableView* lstFiles_;
    TFoundFilesModel* model_;
    QLabel* lblStatus_;
};

class TvkFindFilesForm : public QDialog {
    Q_OBJECT

public:
    explicit TvkFindFilesForm(QWidget* parent = nullptr);

    TvkFindFilesFrame* FindFiles() const { return frame_; }
    QPushButton* OKButton() const { return btnOK_; }
    QPushButton* CancelButton() const { return btnCancel_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TvkFindFilesFrame* frame_;
    QPushButton* btnCancel_;
    QPushButton* btnOK_;
    bool started_ = false;
};

class TvkFindFilesDialog {
public:
    QString Title = QStringLiteral("Search for Files");
    QString SearchMasks;
    QString OKButtonText = QStringLiteral("&OK");
    // Where to search; empty: DefaultSearchRoots().
    std::vector<std::filesystem::path> SearchRoots;

    // The file chosen by the last Execute that ended with OK.
    QString Filename() const { return filename_; }

    // Shows the search window modally over `owner` (the active window when null). True when the
    // user chose a file with OK; Filename() is kept otherwise.
    bool Execute(QWidget* owner = nullptr);

private:
    QString filename_;
};

}  // namespace orvane::atlas
