#include "atlas/core/tests/scratch_folder.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/windows/find_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using window_tests::SaveGrab;
using window_tests::WhenShown;

// root/family.ged (oldest), root/notes.txt, root/sub/FAMILY2.GED, root/sub/famous.txt (newest),
// and root/sub/loop, a link back to root.
class FileSearchTree : public ::testing::Test {
protected:
    FileSearchTree()
    {
        fs::create_directories(root() / "sub");
        Write(root() / "family.ged", 3000, 4000);
        Write(root() / "notes.txt", 10, 3000);
        Write(root() / "sub" / "FAMILY2.GED", 2 * 1024 * 1024, 2000);
        Write(root() / "sub" / "famous.txt", 10, 1000);
        fs::create_directory_symlink(root(), root() / "sub" / "loop");
    }

    const fs::path& root() const { return scratch_.path(); }
    // `age` in hours.
    static void Write(const fs::path& file, std::size_t bytes, int age)
    {
        std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(age));
    }
    // The names found by a frame, in its order.
    static std::vector<std::string> Names(const TvkFindFilesFrame& frame)
    {
        std::vector<std::string> names;
        for (const TFoundFile& file : frame.Files())
            names.push_back(file.Name);
        return names;
    }
    void Search(TvkFindFilesFrame& frame, const QString& masks)
    {
        frame.SetSearchRoots({root()});
        frame.SetSearchMasks(masks);
        frame.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 5000));
    }

    ScratchFolder scratch_;
};

TEST_F(FileSearchTree, MasksGlobWithoutCaseAndALinkLoopIsNotFollowed)
{
    TvkFindFilesFrame frame;
    frame.resize(600, 300);
    ASSERT_NO_FATAL_FAILURE(Search(frame, "*.ged|fam*|"));
    std::vector<std::string> names = Names(frame);
    std::ranges::sort(names);
    // Matching both masks, a file is listed twice; the empty mask matches nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"FAMILY2.GED", "FAMILY2.GED", "family.ged", "family.ged", "famous.txt"}));
    EXPECT_EQ(frame.CountLabel()->text(), "5 files found.");
    EXPECT_EQ(frame.StatusLabel()->text(), "Search complete.");
    EXPECT_TRUE(frame.PauseButton()->isHidden());
    for (const TFoundFile& file : frame.Files())
        EXPECT_EQ(file.Folder.find("/loop/"), std::string::npos) << file.Folder;

    // The rows: the size in kilobytes, the folder with its slash.
    const auto big = std::ranges::find(frame.Files(), std::string("FAMILY2.GED"), &TFoundFile::Name);
    const int row = static_cast<int>(big - frame.Files().begin());
    const QAbstractItemModel& model = *frame.FileList()->model();
    EXPECT_EQ(model.data(model.index(row, 2)).toString(), "2,048 KB");
    EXPECT_EQ(model.data(model.index(row, 1)).toString().toStdString(), (root() / "sub").string() + "/");
    EXPECT_TRUE(model.data(model.index(row, 0), Qt::ToolTipRole).toString().contains("\nSize: 2,048 KB\nLast Modified: "));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Date Modified");
}

TEST_F(FileSearchTree, TheCountReadsOneFileOrFiles)
{
    TvkFindFilesFrame frame;
    ASSERT_NO_FATAL_FAILURE(Search(frame, "notes.txt"));
    EXPECT_EQ(frame.CountLabel()->text(), "1 file found.");
    ASSERT_NO_FATAL_FAILURE(Search(frame, "*.GED"));
    EXPECT_EQ(frame.CountLabel()->text(), "2 files found.");
    // A new search starts empty.
    ASSERT_NO_FATAL_FAILURE(Search(frame, "nothing.here"));
    EXPECT_EQ(frame.CountLabel()->text(), "");
    EXPECT_TRUE(frame.Files().empty());
}

TEST_F(FileSearchTree, SortingByDateShowsTheNewestFirstThenTheOldestAndKeepsTheSelection)
{
    TvkFindFilesFrame frame;
    frame.resize(600, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_NO_FATAL_FAILURE(Search(frame, "*.*"));
    ASSERT_EQ(frame.Files().size(), 4u);
    const auto notes = std::ranges::find(frame.Files(), std::string("notes.txt"), &TFoundFile::Name);
    frame.FileList()->setCurrentIndex(frame.FileList()->model()->index(static_cast<int>(notes - frame.Files().begin()), 0));
    EXPECT_EQ(frame.Filename().toStdString(), (root() / "notes.txt").string());

    QHeaderView* header = frame.FileList()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(3) + 10, 5));
    EXPECT_EQ(Names(frame), (std::vector<std::string>{"famous.txt", "FAMILY2.GED", "notes.txt", "family.ged"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(3) + 10, 5));
    EXPECT_EQ(Names(frame), (std::vector<std::string>{"family.ged", "notes.txt", "FAMILY2.GED", "famous.txt"}));
    EXPECT_FALSE(frame.SortAscending());
    EXPECT_EQ(frame.FileList()->currentIndex().row(), 1);
    EXPECT_EQ(frame.Filename().toStdString(), (root() / "notes.txt").string());

    // By name, without regard to case.
    frame.SortByColumn(0);
    EXPECT_EQ(Names(frame), (std::vector<std::string>{"family.ged", "FAMILY2.GED", "famous.txt", "notes.txt"}));
}

TEST_F(FileSearchTree, APausedWorkerKeepsItsListAndGoesOnWhenResumed)
{
    TvkFindFilesThread worker("*.*", {root()});
    std::vector<TFoundFile> found;
    QObject::connect(&worker, &TvkFindFilesThread::FilesFound,
                     [&](const std::vector<TFoundFile>& files) { found.insert(found.end(), files.begin(), files.end()); });
    worker.Pause();
    worker.start();
    QTest::qWait(100);
    EXPECT_TRUE(worker.isRunning());
    EXPECT_TRUE(found.empty());
    worker.Resume();
    ASSERT_TRUE(worker.wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.size() == 4; }, 2000));

    // The frame's button pauses and resumes its worker.
    TvkFindFilesFrame frame;
    frame.SetSearchRoots({root()});
    frame.Start();
    ASSERT_TRUE(frame.Searching());
    frame.PauseButton()->click();
    EXPECT_TRUE(frame.Paused());
    EXPECT_EQ(frame.PauseButton()->text(), "&Search");
    frame.PauseButton()->click();
    EXPECT_EQ(frame.PauseButton()->text(), "&Pause");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 5000));
    EXPECT_EQ(frame.Files().size(), 4u);
}

// A search started while another runs shows its own finds only: what the stopped worker still
// had queued (a batch, its end) is dropped, even when the new worker is made where the old one
// was freed.
TEST_F(FileSearchTree, ASecondSearchKeepsItsResults)
{
    TvkFindFilesFrame frame;
    frame.SetSearchRoots({root()});
    QSignalSpy finished(&frame, &TvkFindFilesFrame::SearchFinished);
    for (int round = 0; round < 12; ++round) {
        frame.SetSearchMasks("*.*");
        frame.Start();
        // The first worker is stopped at once or after it found and queued things; in a build
        // without a sanitizer's quarantine the next worker is often made where it was freed.
        QTest::qWait(round % 4 * 10);
        frame.SetSearchMasks("*.txt");
        frame.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 5000));
        QTest::qWait(50);  // whatever was still queued arrives
        std::vector<std::string> names = Names(frame);
        std::ranges::sort(names);
        EXPECT_EQ(names, (std::vector<std::string>{"famous.txt", "notes.txt"})) << "round " << round;
        EXPECT_EQ(frame.CountLabel()->text(), "2 files found.");
        EXPECT_EQ(frame.StatusLabel()->text(), "Search complete.");
    }
    // Each search ended once: the stopped one when it was stopped, the second when it completed.
    EXPECT_EQ(finished.count(), 24);
}

// The list makes its first row current when it takes the focus; that is no choice, and Open stays
// disabled until the user clicks a row.
TEST_F(FileSearchTree, OpenStaysDisabledUntilARowIsClicked)
{
    TvkFindFilesDialog dialog;
    dialog.SearchMasks = "*.ged";
    dialog.OKButtonText = "&Open";
    dialog.SearchRoots = {root()};
    WhenShown<TvkFindFilesForm>([&](TvkFindFilesForm& form) {
        TvkFindFilesFrame& frame = *form.FindFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 5000));
        ASSERT_EQ(frame.Files().size(), 2u);
        QTableView& list = *frame.FileList();
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&list, &focus);
        QApplication::processEvents();
        EXPECT_TRUE(list.currentIndex().isValid()) << "the focus made a row current";
        EXPECT_TRUE(frame.Filename().isEmpty());
        EXPECT_FALSE(form.OKButton()->isEnabled());
        SaveGrab(form, "find_files_nothing_chosen");

        const QModelIndex second = list.model()->index(1, 0);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(second).center());
        EXPECT_TRUE(form.OKButton()->isEnabled());
        EXPECT_EQ(frame.Filename().toStdString(), frame.Files()[1].Folder + frame.Files()[1].Name);
        // Clearing the selection takes the choice back.
        list.clearSelection();
        EXPECT_FALSE(form.OKButton()->isEnabled());
        form.reject();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(FileSearchTree, OKReturnsTheChosenFileAndCancelStopsTheWorkerAndKeepsIt)
{
    TvkFindFilesDialog dialog;
    dialog.SearchMasks = "*.ged";
    dialog.OKButtonText = "&Open";
    dialog.SearchRoots = {root()};
    WhenShown<TvkFindFilesForm>([](TvkFindFilesForm& form) {
        EXPECT_EQ(form.windowTitle(), "Search for Files");
        EXPECT_EQ(form.OKButton()->text(), "&Open");
        EXPECT_FALSE(form.OKButton()->isEnabled());
        TvkFindFilesFrame& frame = *form.FindFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Searching(); }, 5000));
        const auto family = std::ranges::find(frame.Files(), std::string("family.ged"), &TFoundFile::Name);
        const QModelIndex index = frame.FileList()->model()->index(static_cast<int>(family - frame.Files().begin()), 0);
        frame.FileList()->setCurrentIndex(index);
        SaveGrab(form, "find_files");
        // A double click opens.
        const QPoint point = frame.FileList()->visualRect(index).center();
        QTest::mouseClick(frame.FileList()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(frame.FileList()->viewport(), Qt::LeftButton, {}, point);
        if (form.isVisible()) {
            ADD_FAILURE() << "a double click did not open the file";
            form.reject();
        }
    });
    ASSERT_TRUE(dialog.Execute());
    const QString chosen = QString::fromStdString((root() / "family.ged").string());
    EXPECT_EQ(dialog.Filename(), chosen);

    // Cancel while the worker runs (held by a pause): the click itself ends it, without waiting
    // for the pause to be lifted, and Filename stays.
    bool cancelled = false;
    WhenShown<TvkFindFilesForm>([&](TvkFindFilesForm& form) {
        TvkFindFilesFrame& frame = *form.FindFiles();
        // A fresh search, paused at once: the worker rests inside the walk (or has just ended).
        frame.Start();
        ASSERT_TRUE(frame.Searching());
        frame.PauseButton()->click();
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
        EXPECT_FALSE(frame.Searching());
        EXPECT_FALSE(form.isVisible());
        cancelled = true;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(dialog.Filename(), chosen);
}

}  // namespace
}  // namespace orvane::atlas
