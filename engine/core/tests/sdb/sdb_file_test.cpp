/*
 * Tests for the file-backed page cache: the layout of a new file, page allocation through the
 * bitmap of each group, persistence across reopens, batched reads, header checks, encipherment,
 * read-only and second-process opens, and exhaustion of page ids. OpenCache applies the key and
 * the read-only request before naming the file and opening it. writePage and firstByteOf reach
 * page contents through TGPage. fileWith builds raw file images to be written to disk before an
 * open.
 */
#include "engine/core/sdb/file_page_cache.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace orvane::engine {
namespace {

using sdbtest::Bytes;
using sdbtest::FileLength;
using sdbtest::ReadWholeFile;
using sdbtest::TempFolder;
using sdbtest::WriteWholeFile;

// The first bytes of a new file, written by hand from the format table: version 4, page size
// 8,192, one page, none free, 65,536 pages a group, no catalogue yet, in clear, no digest.
const auto kNewHeader = Bytes({0x04, 0x00, 0x00, 0x20, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

// Opens the cache in its constructor; the tests read the file's bytes back only after an
// OpenCache's scope has ended.
struct OpenCache {
    explicit OpenCache(const std::string& path, const std::string& key = "", bool readOnly = false)
    {
        cache.SetEncryptionKey(key);
        cache.SetReadOnlyRequested(readOnly);
        cache.SetDataFile(path);
        cache.Open();
    }
    TGFilePageCache cache;
};

// Only marks the page dirty, so its bytes reach the file when the cache writes dirty pages, which
// the tests check after the cache's scope closes.
void writePage(TGPageCache& cache, std::uint32_t pageId, std::byte fill)
{
    TGPage page(cache, pageId);
    std::fill(page.Data().begin(), page.Data().end(), fill);
    page.SetDirty();
}

// A page past the end of the file reads as zeros, as PagesSurviveReopenAndPastTheEndReadsZeros
// shows for page 9.
std::byte firstByteOf(TGPageCache& cache, std::uint32_t pageId)
{
    TGPage page(cache, pageId);
    return page.Data()[0];
}

// A bare file with its header fields patched; pages after page 0 are zeros.
std::vector<std::byte> fileWith(void (*patch)(sdb::Header&), std::size_t pages = 1)
{
    // The image is a 4096-byte header block followed by `pages` pages of 8192 bytes, so the
    // default of one page gives 12,288 bytes.
    auto header = sdb::Header::ForNewFile(false);
    patch(header);
    std::vector<std::byte> bytes(4096 + pages * 8192, std::byte{0});
    std::copy(header.bytes().begin(), header.bytes().end(), bytes.begin());
    // Sets bit 0 of bitmap page 0, marking the bitmap page itself as in use.
    bytes[4096] = std::byte{1};
    return bytes;
}

TEST(SdbFile, NewFileIsTheHeaderBlockAndOneBitmapPage)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    {
        OpenCache open(path);
        EXPECT_FALSE(open.cache.GetReadOnly());
        EXPECT_EQ(open.cache.Header().PageCount(), 1u);
        EXPECT_EQ(open.cache.Header().FreeCount(), 0u);
        // 65,535 is the 65,536 pages of group 0 less bitmap page 0.
        EXPECT_EQ(open.cache.GroupFreeCount(0), 65535u);
    }
    // 12,288 bytes is the 4096-byte header block plus one 8192-byte page, and 0x01 at offset 4096
    // is the bitmap's bit for page 0.
    std::vector<std::byte> expected(12288, std::byte{0});
    std::copy(kNewHeader.begin(), kNewHeader.end(), expected.begin());
    expected[4096] = std::byte{0x01};
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(SdbFile, AllocationReusesFreedPages)
{
    TempFolder folder;
    OpenCache open(folder.File("a.sdb"));
    auto& cache = open.cache;
    EXPECT_EQ(cache.NewPage(), 1u);
    EXPECT_EQ(cache.Header().PageCount(), 2u);
    EXPECT_EQ(cache.NewPage(), 2u);
    cache.FreePage(1);
    EXPECT_EQ(cache.Header().FreeCount(), 1u);
    EXPECT_EQ(cache.GroupFreeCount(0), 65534u);
    // The lowest free page is handed out again. PageCount stays at 3 because a reused page does
    // not grow the file.
    EXPECT_EQ(cache.NewPage(), 1u);
    EXPECT_EQ(cache.Header().FreeCount(), 0u);
    EXPECT_EQ(cache.Header().PageCount(), 3u);
    {
        TGPage bitmap(cache, 0);
        // 0x07 sets bits 0, 1 and 2, for the bitmap page and pages 1 and 2.
        EXPECT_EQ(bitmap.Data()[0], std::byte{0x07});
    }
    cache.FreePage(2);
    cache.Close();
    cache.Open();
    // The free count survives Close and Open, so it is kept in the file rather than only in
    // memory.
    EXPECT_EQ(cache.Header().FreeCount(), 1u);
    EXPECT_EQ(cache.GroupFreeCount(0), 65534u);
    EXPECT_EQ(cache.NewPage(), 2u);
}

TEST(SdbFile, FreePageRefusesWhatIsNotAnAllocatedPage)
{
    TempFolder folder;
    OpenCache open(folder.File("a.sdb"));
    auto& cache = open.cache;
    cache.NewPage();
    cache.NewPage();
    cache.FreePage(2);
    // Covers page 0, which is the bitmap; page 2, which is already free; page 3, which equals
    // PageCount and was never allocated; and page 1000, far past the end.
    for (const std::uint32_t page : {0u, 2u, 3u, 1000u})
        EXPECT_THROW(cache.FreePage(page), EGException) << page;
    // Each refused free leaves the count as it was.
    EXPECT_EQ(cache.Header().FreeCount(), 1u);
}

TEST(SdbFile, PagesSurviveReopenAndPastTheEndReadsZeros)
{
    TempFolder folder;
    const auto path = folder.File("a.sdb");
    {
        OpenCache open(path);
        for (int i = 1; i <= 3; ++i)
            writePage(open.cache, open.cache.NewPage(), static_cast<std::byte>(0x10 * i));
    }
    // This is the header block plus pages 0 to 3.
    EXPECT_EQ(FileLength(path), 4096u + 4 * 8192);
    OpenCache open(path);
    EXPECT_EQ(firstByteOf(open.cache, 1), std::byte{0x10});
    EXPECT_EQ(firstByteOf(open.cache, 3), std::byte{0x30});
    EXPECT_EQ(firstByteOf(open.cache, 9), std::byte{0});
}

TEST(SdbFile, ConsecutivePagesAreReadInOneStep)
{
    TempFolder folder;
    const auto path = folder.File("a.sdb");
    {
        OpenCache open(path);
        for (int i = 1; i <= 6; ++i)
            writePage(open.cache, open.cache.NewPage(), static_cast<std::byte>(i));
    }
    OpenCache open(path);
    auto& cache = open.cache;
    const auto before = cache.FileReadCount();
    EXPECT_EQ(firstByteOf(cache, 3), std::byte{3});
    EXPECT_EQ(firstByteOf(cache, 4), std::byte{4});
    // Reading pages 3 and 4 costs one file read between them.
    EXPECT_EQ(cache.FileReadCount(), before + 1);
    // Opening read the bitmap page 0 and so page 1 ahead; reading page 3 parked that image
    // instead of dropping it, so page 1 needs no read now.
    EXPECT_EQ(firstByteOf(cache, 1), std::byte{1});
    EXPECT_EQ(cache.FileReadCount(), before + 1);
    EXPECT_EQ(firstByteOf(cache, 5), std::byte{5});
    EXPECT_EQ(firstByteOf(cache, 6), std::byte{6});
    // Pages 5 and 6 cost one more read together.
    EXPECT_EQ(cache.FileReadCount(), before + 2);
}

TEST(SdbFile, HeaderValuesReadAsDefaults)
{
    TempFolder folder;
    const auto path = folder.File("a.sdb");
    WriteWholeFile(path, fileWith([](sdb::Header& h) {
                       h.SetPagesPerGroup(0);
                       h.SetCipherKind(static_cast<sdb::CipherKind>(3));
                   }));
    OpenCache open(path);
    // A pages-per-group value of 0 reads as 65,536, and the unknown cipher kind 3 reads as clear.
    EXPECT_EQ(open.cache.Header().PagesPerGroup(), 65536u);
    EXPECT_FALSE(open.cache.Header().Enciphered());
    EXPECT_EQ(open.cache.NewPage(), 1u);
}

TEST(SdbFile, CorruptHeadersAreRefused)
{
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    const Case cases[] = {
        {"page size 0", fileWith([](sdb::Header& h) { h.SetPageSize(0); })},
        {"slots too small for the page header", fileWith([](sdb::Header& h) { h.SetPageSize(2304); })},
        {"page size above 8192", fileWith([](sdb::Header& h) { h.SetPageSize(8192 + 256); })},
        {"page size not a multiple of 256", fileWith([](sdb::Header& h) { h.SetPageSize(8000); })},
        {"pages per group above the bitmap's bits", fileWith([](sdb::Header& h) { h.SetPagesPerGroup(65537); })},
        {"page count above the page ids", fileWith([](sdb::Header& h) { h.SetPageCount(0x1000001); })},
        {"shorter than the header block", std::vector<std::byte>(4095, std::byte{0})},
        {"empty", {}},
    };
    // Every case must fail the open, leave the cache inactive and leave the file's bytes
    // untouched.
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder.File("bad.sdb");
        WriteWholeFile(path, c.bytes);
        TGFilePageCache cache;
        cache.SetDataFile(path);
        EXPECT_THROW(cache.Open(), EGException) << c.what;
        EXPECT_FALSE(cache.Active()) << c.what;
        EXPECT_EQ(ReadWholeFile(path), c.bytes) << c.what;
    }
}

TEST(SdbFile, ShortLastPageReadsZeroFilled)
{
    TempFolder folder;
    const auto path = folder.File("a.sdb");
    {
        OpenCache open(path);
        writePage(open.cache, open.cache.NewPage(), std::byte{0xAB});
    }
    auto bytes = ReadWholeFile(path);
    // Cuts the file 100 bytes into page 1, so bytes 0 to 99 keep 0xAB and the rest must be filled
    // with zeros.
    bytes.resize(4096 + 8192 + 100);
    WriteWholeFile(path, bytes);
    // Opened read-only, so nothing writes the shortened file back to full length.
    OpenCache open(path, "", true);
    TGPage page(open.cache, 1);
    EXPECT_EQ(page.Data()[99], std::byte{0xAB});
    EXPECT_EQ(page.Data()[100], std::byte{0});
    EXPECT_EQ(page.Data()[8191], std::byte{0});
}

TEST(SdbFile, EncipheredFilesNeedTheirKey)
{
    TempFolder folder;
    const auto path = folder.File("secret.sdb");
    const std::string key = "TEA:11,22,33,44";
    {
        OpenCache open(path, key);
        EXPECT_TRUE(open.cache.Header().Enciphered());
        writePage(open.cache, open.cache.NewPage(), std::byte{0x5A});
    }
    const auto bytes = ReadWholeFile(path);
    // Byte 34 of the header is 0 in a new clear file (kNewHeader) and reads 1 here.
    EXPECT_EQ(bytes[34], std::byte{1});
    EXPECT_NE(bytes[4096], std::byte{1}) << "the bitmap page is stored enciphered";
    EXPECT_NE(bytes[4096 + 8192], std::byte{0x5A});
    {
        OpenCache open(path, key);
        EXPECT_EQ(firstByteOf(open.cache, 1), std::byte{0x5A});
        EXPECT_EQ(open.cache.NewPage(), 2u);
    }
    struct Case {
        std::string file;
        std::string key;
        const char* message;
    };
    const auto clear = folder.File("clear.sdb");
    { OpenCache open(clear); }
    // A missing key and a wrong key on an enciphered file give the same message, while a key
    // offered for a clear file gives a different one.
    const Case cases[] = {
        {path, "", "Encryption Key missing or Incorrect"},
        {path, "TEA:11,22,33,45", "Encryption Key missing or Incorrect"},
        {clear, key, "Incorrect Encryption Key supplied"},
    };
    for (const auto& c : cases) {
        TGFilePageCache cache;
        cache.SetEncryptionKey(c.key);
        cache.SetDataFile(c.file);
        try {
            cache.Open();
            ADD_FAILURE() << c.message;
        } catch (const EGCryptException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // A failed open leaves the cache inactive.
        EXPECT_FALSE(cache.Active());
    }
}

TEST(SdbFile, ReadOnlyOpenCreatesAndChangesNothing)
{
    TempFolder folder;
    const auto missing = folder.File("missing.sdb");
    {
        TGFilePageCache cache;
        cache.SetReadOnlyRequested(true);
        cache.SetDataFile(missing);
        // Unlike a writable open, which creates a missing file, a read-only open of a missing file
        // throws and leaves no file behind.
        EXPECT_THROW(cache.Open(), EGException);
    }
    EXPECT_FALSE(std::filesystem::exists(missing));

    const auto path = folder.File("a.sdb");
    { OpenCache open(path); }
    const auto before = ReadWholeFile(path);
    {
        OpenCache open(path, "", true);
        EXPECT_TRUE(open.cache.GetReadOnly());
        EXPECT_THROW(open.cache.NewPage(), EGException);
        // The page can still be changed in memory, but the comparison below shows that flushing
        // puts none of it on disk.
        writePage(open.cache, 0, std::byte{0xFF});
        open.cache.FlushDirty();
    }
    EXPECT_EQ(ReadWholeFile(path), before);
}

TEST(SdbFile, SecondWriterFromAnotherProcessFallsBackToReadOnly)
{
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    OpenCache writer(path);
    ASSERT_FALSE(writer.cache.GetReadOnly());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends through _exit, so the parent's objects and the test framework's exit work do
    // not run in the child.
    if (child == 0) {
        // Status 3 means neither branch set a status, 0 means the open fell back to read-only, 1
        // means it opened for writing and 2 means the open threw.
        int status = 3;
        try {
            TGFilePageCache cache;
            cache.SetDataFile(path);
            cache.Open();
            status = cache.GetReadOnly() ? 0 : 1;
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened for writing, 2: the open failed";
}

TEST(SdbFile, ExhaustedPageIdsRaiseSdbFull)
{
    // 2,560-byte pages in groups of 20,480: the last group's bitmap sits at page 0xFFF000 and its
    // bits run past page id 0xFFFFFF. With every page up to there in use, the next free bit
    // would be page 0x1000000, which would alias page 0.
    TempFolder folder;
    const auto path = folder.File("full.sdb");
    // groups = 0x1000000 / 20480 + 1 = 819 + 1 = 820, and the last group starts at 819 × 20480 =
    // 0xFFF000. A 2560-byte page holds 20,480 bits, one for each page of a group.
    constexpr std::uint32_t pageSize = 2560, perGroup = 20480, groups = 0x1000000 / perGroup + 1;
    {
        auto header = sdb::Header::ForNewFile(false);
        header.SetPageSize(pageSize);
        header.SetPagesPerGroup(perGroup);
        header.SetPageCount(0x1000000);
        sdb::SdbFile file(path, sdb::SdbFile::Mode::CreateOrTruncate);
        file.WriteAt(0, header.Block());
        const std::vector<std::byte> full(pageSize, std::byte{0xFF});
        for (std::uint32_t group = 0; group + 1 < groups; ++group)
            file.WriteAt(sdb::PageOffset(group * perGroup, pageSize), full);
        std::vector<std::byte> last(pageSize, std::byte{0});
        // The last group has 0x1000000 − 0xFFF000 = 4096 pages below the id limit, so 4096 / 8 =
        // 512 bytes of 0xFF mark them used and its remaining bits stay clear.
        std::fill_n(last.begin(), (0x1000000 - (groups - 1) * perGroup) / 8, std::byte{0xFF});
        file.WriteAt(sdb::PageOffset((groups - 1) * perGroup, pageSize), last);
    }
    TGFilePageCache cache;
    // 820 + 16 = 836 pages of cache.
    cache.SetCacheSize(groups + 16);
    cache.SetDataFile(path);
    cache.Open();
    try {
        cache.NewPage();
        ADD_FAILURE() << "a page id past 24 bits was handed out";
    } catch (const EGException& error) {
        EXPECT_NE(std::string(error.what()).find("SDB full"), std::string::npos) << error.what();
    }
    // The failed allocation leaves PageCount at the limit rather than growing it past 24 bits.
    EXPECT_EQ(cache.Header().PageCount(), 0x1000000u);
}

}  // namespace
}  // namespace orvane::engine
