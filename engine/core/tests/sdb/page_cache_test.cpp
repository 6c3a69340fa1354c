/*
 * Exercises the file-backed page cache through its public calls: the frame limit, eviction order
 * under a manual tick source, write-back of evicted dirty pages, listener notification order, and
 * transactions journaled in a file beside the data file with the ".TRN" suffix. The fixture keeps
 * one cache over a temporary file, and OpenWith configures it and opens it before any page is
 * locked. A page stays locked only while its TGPage object lives, so the helpers below release
 * their lock when they return. The SdbJournal tests first leave a crash state on disk, then open
 * new caches to check whether a leftover journal is replayed, skipped or kept.
 */
#include "engine/core/base/log.h"
#include "engine/core/sdb/file_page_cache.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace orvane::engine {
namespace {

using sdbtest::FileLength;
using sdbtest::ManualTicks;
using sdbtest::ReadWholeFile;
using sdbtest::TempFolder;
using sdbtest::WriteWholeFile;

// Locks the page for the length of the call, fills every byte and marks it dirty, so the cache
// writes it back when it flushes, evicts or closes.
void fillPage(TGPageCache& cache, std::uint32_t pageId, std::byte fill)
{
    TGPage page(cache, pageId);
    std::fill(page.Data().begin(), page.Data().end(), fill);
    page.SetDirty();
}

// Reads one byte from inside the page. Callers fill whole pages, so any offset shows the fill
// value. Locking the page here also counts as a use of that page for eviction order.
std::byte byteOf(TGPageCache& cache, std::uint32_t pageId)
{
    TGPage page(cache, pageId);
    return page.Data()[100];
}

class PageCacheTest : public ::testing::Test {
protected:
    // Tests that register listeners do so before calling this, so that they hear the notifications
    // these setup calls and Open produce.
    void OpenWith(std::size_t frames)
    {
        cache.SetTickSource(ticks);
        cache.SetCacheSize(frames);
        cache.SetDataFile(path);
        cache.Open();
    }

    // Scans pages 0 to upTo in ascending order, so front() is the lowest cached page.
    std::vector<std::uint32_t> Cached(std::uint32_t upTo) const
    {
        std::vector<std::uint32_t> pages;
        for (std::uint32_t page = 0; page <= upTo; ++page)
            if (cache.IsCached(page))
                pages.push_back(page);
        return pages;
    }

    TempFolder folder;
    std::string path = folder.File("MapData.sdb");
    ManualTicks ticks;
    TGFilePageCache cache;
};

// The two live TGPage objects lock both frames. The third lock finds no unlocked frame it can
// evict, so it throws.
TEST_F(PageCacheTest, LockingMoreThanTheFramesFails)
{
    OpenWith(2);
    TGPage first(cache, 0);
    TGPage second(cache, 1);
    try {
        TGPage third(cache, 2);
        ADD_FAILURE() << "a third page was locked";
    } catch (const EGException& error) {
        EXPECT_STREQ(error.what(), "MakeCacheSpace: Out of Cache Table Space");
    }
}

TEST_F(PageCacheTest, AMissEvictsAFifthOfTheCandidatesPlusOne)
{
    // Page 0 is already cached, so pages 1 to 10 fill all eleven frames. The miss on page 11
    // evicts three frames: a fifth of ten or eleven is 2 in integer division, plus one. Page 11
    // then takes one of the freed frames, which leaves 11 - 3 + 1 = 9 cached.
    OpenWith(11);
    for (std::uint32_t page = 1; page <= 10; ++page)
        byteOf(cache, page);
    EXPECT_EQ(Cached(20).size(), 11u);
    byteOf(cache, 11);
    const auto cached = Cached(20);
    EXPECT_EQ(cached.size(), 11u - 3 + 1);
    EXPECT_EQ(cached.front(), 0u) << "the bitmap page stays cached";
}

TEST_F(PageCacheTest, FramesLockedOnlyOnceGoBeforeFramesLockedAgainLater)
{
    OpenWith(11);
    // Pages 1 to 5 are last used at tick 100, and pages 6 to 10 are used again at tick 1000. So
    // the three frames freed for page 11 at tick 1100 must all come from pages 1 to 5.
    ticks.now = 100;
    for (std::uint32_t page = 1; page <= 10; ++page)
        byteOf(cache, page);
    ticks.now = 1000;
    for (std::uint32_t page = 6; page <= 10; ++page)
        byteOf(cache, page);
    ticks.now = 1100;
    byteOf(cache, 11);
    int evictedOnce = 0;
    for (std::uint32_t page = 1; page <= 5; ++page)
        evictedOnce += cache.IsCached(page) ? 0 : 1;
    EXPECT_EQ(evictedOnce, 3);
    for (std::uint32_t page = 6; page <= 11; ++page)
        EXPECT_TRUE(cache.IsCached(page)) << page;
}

TEST_F(PageCacheTest, EvictedDirtyFramesReachTheFile)
{
    // Four frames cannot hold page 0 and twelve new pages, so most new pages are evicted before
    // Close. The file must therefore already reach past ten 8192-byte pages after the 4096-byte
    // header block.
    OpenWith(4);
    for (std::uint32_t page = 1; page <= 12; ++page)
        fillPage(cache, cache.NewPage(), static_cast<std::byte>(page));
    EXPECT_GE(FileLength(path), 4096u + 10 * 8192) << "evicted pages were written";
    // After the close and reopen, the bytes checked below have to come back from the file.
    cache.Close();
    cache.Open();
    for (std::uint32_t page = 1; page <= 12; ++page)
        EXPECT_EQ(byteOf(cache, page), static_cast<std::byte>(page));
}

// Appends the listener's name followed by the notify code to a log that several listeners share,
// so one vector records the order across all of them.
struct RecordingListener final : ICacheListener {
    RecordingListener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void CacheNotify(TGPageCache&, CacheNotifyCode code) override { log.push_back(name + std::to_string(code)); }
    std::vector<std::string>& log;
    std::string name;
};

TEST_F(PageCacheTest, ListenersHearTheLastRegisteredFirst)
{
    std::vector<std::string> log;
    RecordingListener a(log, "a"), b(log, "b");
    // a is added a second time after b. The expected log shows that a is still heard only once per
    // event, and still after b.
    cache.AddListener(a);
    cache.AddListener(b);
    cache.AddListener(a);
    OpenWith(16);
    cache.Close();
    cache.Open();
    cache.BeginTransaction();
    cache.Rollback();
    cache.RemoveListener(b);
    cache.Close();
    // Trace of the expected log: the first OpenWith gives codes 0 and 1; each Close gives 3, then
    // 2; the second Open gives 1; BeginTransaction gives nothing; Rollback gives 4; and once b is
    // removed, the last Close reaches a alone.
    const std::vector<std::string> expected{"b0", "a0", "b1", "a1", "b3", "a3", "b2", "a2",
                                            "b1", "a1", "b4", "a4", "a3", "a2"};
    EXPECT_EQ(log, expected);
}

TEST_F(PageCacheTest, RollbackRestoresPagesAndHeader)
{
    OpenWith(64);
    for (std::uint32_t page = 1; page <= 8; ++page)
        fillPage(cache, cache.NewPage(), std::byte{0x11});
    // Writes page 0 and the eight filled pages, so the snapshot taken next is the committed state.
    cache.FlushDirty();
    const auto before = ReadWholeFile(path);

    // The journal file must exist as soon as the transaction begins, before any page changes.
    cache.BeginTransaction();
    EXPECT_TRUE(cache.InTransaction());
    EXPECT_TRUE(std::filesystem::exists(path + ".TRN"));
    fillPage(cache, 5, std::byte{0x55});
    fillPage(cache, 7, std::byte{0x77});
    // Page 0 plus the eight filled pages make nine; the page added here makes ten.
    const auto added = cache.NewPage();
    fillPage(cache, added, std::byte{0x99});
    cache.FlushDirty();
    EXPECT_EQ(cache.Header().PageCount(), 10u);
    // Rollback has to undo writes that were already flushed to the file during the transaction,
    // put back the page count of 9, and free the added page for reuse.
    cache.Rollback();

    EXPECT_FALSE(cache.InTransaction());
    EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
    EXPECT_EQ(byteOf(cache, 5), std::byte{0x11});
    EXPECT_EQ(byteOf(cache, 7), std::byte{0x11});
    EXPECT_EQ(cache.Header().PageCount(), 9u);
    EXPECT_EQ(cache.NewPage(), added) << "the page added in the transaction is free again";
    cache.ClearCache(false);
    EXPECT_EQ(ReadWholeFile(path), before);
}

TEST_F(PageCacheTest, CommitWritesEverythingAndRemovesTheJournal)
{
    OpenWith(64);
    // Transactions nest. The inner commit leaves the transaction open, and only the outer commit
    // ends it, writes the pages and deletes the journal.
    cache.BeginTransaction();
    cache.BeginTransaction();
    fillPage(cache, cache.NewPage(), std::byte{0x42});
    cache.CommitTransaction();
    EXPECT_TRUE(cache.InTransaction());
    cache.CommitTransaction();
    EXPECT_FALSE(cache.InTransaction());
    EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
    const auto bytes = ReadWholeFile(path);
    // The file holds the header block, page 0 and the new page 1, so byte 100 of page 1 sits at
    // 4096 + 8192 + 100.
    ASSERT_EQ(bytes.size(), 4096u + 2 * 8192);
    EXPECT_EQ(bytes[4096 + 8192 + 100], std::byte{0x42}) << "the committed page is on the disk";
    EXPECT_EQ(bytes[6], std::byte{2}) << "and so is the header's page count";
}

TEST_F(PageCacheTest, ClosingCommitsAnOpenTransaction)
{
    OpenWith(64);
    // The transaction is still open when Close runs. Close commits it: the journal is gone, and
    // the new page survives the reopen.
    cache.BeginTransaction();
    fillPage(cache, cache.NewPage(), std::byte{0x42});
    cache.Close();
    EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
    cache.Open();
    EXPECT_EQ(byteOf(cache, 1), std::byte{0x42});
}

// Leaves a file of eight pages filled with 0x11 and, beside it, the journal of a transaction that
// changed pages 5 and 7 to 0x55 and 0x77 and added page 9, as a crash would leave them.
std::vector<std::byte> crashMidTransaction(const std::string& path)
{
    std::vector<std::byte> committed;
    {
        TGFilePageCache cache;
        cache.SetDataFile(path);
        cache.Open();
        for (std::uint32_t page = 1; page <= 8; ++page)
            fillPage(cache, cache.NewPage(), std::byte{0x11});
        cache.FlushDirty();
        committed = ReadWholeFile(path);
        // From here on, the journal records each page as it was before the transaction first
        // changed it. The encipherment test shows this by comparing a recorded page with the
        // committed file.
        cache.BeginTransaction();
        fillPage(cache, 5, std::byte{0x55});
        fillPage(cache, 7, std::byte{0x77});
        // The added page 9 lies past the committed page count, so it gets no journal record. The
        // journal holds records for pages 0, 5 and 7 only.
        fillPage(cache, cache.NewPage(), std::byte{0x99});
        cache.FlushDirty();
        // The crash: the journal and the half-done file stay as they are.
        std::filesystem::copy_file(path, path + ".crash");
        std::filesystem::copy_file(path + ".TRN", path + ".TRN.crash");
        // Rolling back lets this cache close normally. The copies taken before the rollback are
        // moved back into place below.
        cache.Rollback();
    }
    std::filesystem::rename(path + ".crash", path);
    std::filesystem::rename(path + ".TRN.crash", path + ".TRN");
    return committed;
}

TEST(SdbJournal, WritableOpenReplaysALeftoverJournal)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    const auto committed = crashMidTransaction(path);
    // The restored file still holds the transaction's flushed changes.
    EXPECT_NE(ReadWholeFile(path), committed);
    {
        TGFilePageCache cache;
        cache.SetDataFile(path);
        // A writable open replays the journal into the file and deletes the journal.
        cache.Open();
        EXPECT_FALSE(cache.GetReadOnly());
        EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
    }
    EXPECT_EQ(ReadWholeFile(path), committed);
}

TEST(SdbJournal, ReadOnlyOpenLeavesTheJournal)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    crashMidTransaction(path);
    const auto journal = ReadWholeFile(path + ".TRN");
    TGFilePageCache cache;
    // A read-only open neither replays nor deletes the journal, so the journal stays byte for byte
    // as it was.
    cache.SetReadOnlyRequested(true);
    cache.SetDataFile(path);
    cache.Open();
    cache.Close();
    EXPECT_EQ(ReadWholeFile(path + ".TRN"), journal);
}

TEST(SdbJournal, TornTailsAndStrayIdsAreSkipped)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    const auto committed = crashMidTransaction(path);
    auto journal = ReadWholeFile(path + ".TRN");
    // After the 4096-byte header block, each record is a 4-byte page id followed by one 8192-byte
    // page.
    ASSERT_EQ(journal.size(), 4096u + 3 * (4 + 8192)) << "the header, pages 0, 5 and 7";
    // A record for a page the transaction never had, then a record cut off after 100 bytes.
    std::vector<std::byte> stray(4 + 8192, std::byte{0xEE});
    writeLittleEndian<std::uint32_t>(stray.data(), 500);
    journal.insert(journal.end(), stray.begin(), stray.end());
    std::vector<std::byte> torn(4 + 100, std::byte{0xEE});
    writeLittleEndian<std::uint32_t>(torn.data(), 3);
    journal.insert(journal.end(), torn.begin(), torn.end());
    // Replay has to skip both the record for page 500, which lies past the file, and the 104-byte
    // cut-off record for page 3. Applying either one would make the file differ from the committed
    // bytes.
    WriteWholeFile(path + ".TRN", journal);
    {
        TGFilePageCache cache;
        cache.SetDataFile(path);
        cache.Open();
        EXPECT_FALSE(cache.GetReadOnly());
    }
    EXPECT_EQ(ReadWholeFile(path), committed);
    EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
}

TEST(SdbJournal, AJournalCutInsideItsHeaderBlockChangedNothing)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    { TGFilePageCache cache; cache.SetDataFile(path); cache.Open(); }
    const auto before = ReadWholeFile(path);
    // A 1000-byte journal is shorter than its 4096-byte header block, so it holds no page record.
    // The file stays as it was, and the journal is removed.
    WriteWholeFile(path + ".TRN", std::vector<std::byte>(1000, std::byte{0x33}));
    {
        TGFilePageCache cache;
        cache.SetDataFile(path);
        cache.Open();
        EXPECT_FALSE(cache.GetReadOnly());
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
}

TEST(SdbJournal, ABadJournalHeaderIsKeptAndTheFileOpensReadOnly)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    crashMidTransaction(path);
    auto journal = ReadWholeFile(path + ".TRN");
    journal[2] = journal[3] = std::byte{0};  // page size 0
    WriteWholeFile(path + ".TRN", journal);
    const auto file = ReadWholeFile(path);
    // Collects every line written to the log so that the lines can be counted.
    struct Lines final : TGLogSink {
        void WriteLine(const std::string& text) override { lines.push_back(text); }
        std::vector<std::string> lines;
    } log;
    {
        TGFilePageCache cache;
        cache.SetDataFile(path);
        // A journal header that cannot be used makes the cache open read-only, and the cache
        // writes exactly one log line that names the journal.
        cache.Open();
        EXPECT_TRUE(cache.GetReadOnly());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("MapData.sdb.TRN is not replayed"), std::string::npos) << log.lines[0];
        // A page dirtied in the read-only cache must not reach the file when the cache is
        // destroyed.
        fillPage(cache, 1, std::byte{0});
    }
    EXPECT_EQ(ReadWholeFile(path + ".TRN"), journal);
    EXPECT_EQ(ReadWholeFile(path), file);
}

TEST(SdbJournal, EncipheredPagesAreJournaledAsStored)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    const std::string key = "TEA:5,6,7,8";
    std::vector<std::byte> committed;
    {
        TGFilePageCache cache;
        cache.SetEncryptionKey(key);
        cache.SetDataFile(path);
        cache.Open();
        fillPage(cache, cache.NewPage(), std::byte{0x11});
        cache.FlushDirty();
        committed = ReadWholeFile(path);
        cache.BeginTransaction();
        fillPage(cache, 1, std::byte{0x22});
        cache.FlushDirty();
        const auto journal = ReadWholeFile(path + ".TRN");
        // The committed file holds the header, page 0 and page 1, so page 1 is its last 8192
        // bytes. Page 1's journal record is the last 8192 bytes of the journal. The two match, so
        // the journal copies the enciphered bytes as stored, not the plaintext.
        const std::vector<std::byte> stored(committed.begin() + 4096 + 8192, committed.end());
        const std::vector<std::byte> recorded(journal.end() - 8192, journal.end());
        EXPECT_EQ(recorded, stored);
        cache.Rollback();
        EXPECT_EQ(byteOf(cache, 1), std::byte{0x11});
    }
    EXPECT_EQ(ReadWholeFile(path), committed);
}

}  // namespace
}  // namespace orvane::engine
