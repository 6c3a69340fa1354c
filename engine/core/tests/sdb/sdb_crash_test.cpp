// Crash consistency of the storage: a writer process is killed at random moments while it runs
// transactions; every transaction it committed must be found whole after the next writable
// open, and nothing of a transaction it had not committed.

#include "engine/core/sdb/file_page_cache.h"
#include "engine/core/sdb/sdb_catalogue.h"

#include "engine/core/tests/sdb_test_support.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::engine {
namespace {

using sdbtest::TempFolder;

constexpr std::uint32_t kSeed = 0x5DB0C4A5;
constexpr const char* kTable = "Journal";

// What transaction `txn` writes: a seeded number of rows of seeded sizes, each row starting with
// the transaction and its index within it, the rest a pattern of both.
std::vector<std::vector<std::byte>> rowsOf(std::uint32_t txn)
{
    std::mt19937 random(kSeed ^ (txn * 2654435761u));
    const auto count = 1 + random() % 12;
    std::vector<std::vector<std::byte>> rows;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::size_t size = random() % 16 == 0 ? 9000 + random() % 12000 : 8 + random() % 1500;
        std::vector<std::byte> row(size);
        writeLittleEndian(row.data(), txn);
        writeLittleEndian(row.data() + 4, index);
        for (std::size_t i = 8; i < size; ++i)
            row[i] = static_cast<std::byte>((i * 7 + txn * 13 + index) & 0xFF);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::unique_ptr<TGSDBTable> openTable(TGSDBSysRoot& root)
{
    auto found = root.FindObject("TGSDBTable", kTable);
    if (found)
        return std::unique_ptr<TGSDBTable>(static_cast<TGSDBTable*>(found.release()));
    auto table = std::make_unique<TGSDBTable>(root, std::string(), kTable);
    table->SetModified();
    return table;
}

// The writer: transactions from `firstTxn` on, each reported on `report` once committed.
[[noreturn]] void runWriter(const std::string& path, const std::string& key, std::uint32_t firstTxn, int report)
{
    try {
        TGFilePageCache cache;
        cache.SetEncryptionKey(key);
        cache.SetCacheSize(24);  // small, so that evictions write pages in the middle of transactions
        cache.SetDataFile(path);
        cache.Open();
        TGSDBSysRoot root(cache);
        for (std::uint32_t txn = firstTxn; txn < firstTxn + 100000; ++txn) {
            cache.BeginTransaction();
            auto table = openTable(root);
            for (const auto& row : rowsOf(txn))
                table->AddRow(row);
            table->Flush();
            table.reset();
            // Every other transaction leaves its pages to the commit to write.
            if (txn % 2 == 0)
                root.FlushAll();
            cache.CommitTransaction();
            if (::write(report, &txn, sizeof txn) != sizeof txn)
                ::_exit(3);
            // A pause between transactions, as a program has: a kill here finds the last
            // transaction committed, so it must be on the disk already.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(0);
}

// Opens the file for writing, which replays a journal, and answers the transactions found in
// it, each with the rows it holds; a damaged file fails the test.
std::map<std::uint32_t, std::vector<std::vector<std::byte>>> readBack(const std::string& path, const std::string& key)
{
    std::map<std::uint32_t, std::vector<std::vector<std::byte>>> found;
    TGFilePageCache cache;
    cache.SetEncryptionKey(key);
    cache.SetDataFile(path);
    cache.Open();
    EXPECT_FALSE(cache.GetReadOnly());
    EXPECT_FALSE(std::filesystem::exists(path + ".TRN"));
    TGSDBSysRoot root(cache);
    auto stored = root.FindObject("TGSDBTable", kTable);
    if (!stored)
        return found;
    auto& table = static_cast<TGSDBTable&>(*stored);
    std::size_t rows = 0;
    table.ForEachRow([&](RowId row) {
        auto bytes = table.ReadRow(row);
        const auto txn = readLittleEndian<std::uint32_t>(bytes.data());
        found[txn].push_back(std::move(bytes));
        ++rows;
    });
    EXPECT_EQ(table.RowCount(), rows);
    table.SetModified(false);
    return found;
}

struct CrashCase {
    const char* name;
    std::string key;
    int trials;
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class SdbCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(SdbCrash, KilledWritersLoseNothingCommittedAndKeepNothingUncommitted)
{
    const auto& [name, key, trials] = GetParam();
    TempFolder folder;
    const auto path = folder.File("MapData.sdb");
    {
        TGFilePageCache cache;
        cache.SetEncryptionKey(key);
        cache.SetDataFile(path);
        cache.Open();
        TGSDBSysRoot root(cache);
    }
    std::mt19937 random(kSeed);
    std::uint32_t committed = 0;
    int killedInsideATransaction = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            runWriter(path, key, committed + 1, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);

        // Let a few transactions finish, then kill the writer somewhere in the next ones.
        std::uint32_t reported = committed;
        const auto waitFor = random() % 3;
        for (std::uint32_t seen = 0; seen < waitFor; ++seen)
            if (::read(pipeEnds[0], &reported, sizeof reported) != sizeof reported)
                break;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        std::uint32_t txn = 0;
        while (::read(pipeEnds[0], &txn, sizeof txn) == sizeof txn)
            reported = txn;
        ::close(pipeEnds[0]);

        const auto found = readBack(path, key);
        // The transaction in flight when the writer died may have committed just before it
        // could report so; any other must be all there or not at all.
        const std::uint32_t last = found.empty() ? 0 : found.rbegin()->first;
        ASSERT_TRUE(last == reported || last == reported + 1)
            << "trial " << trial << ": reported " << reported << ", found up to " << last;
        ASSERT_EQ(found.size(), last) << "trial " << trial << ": a transaction is missing";
        for (const auto& [number, rows] : found)
            ASSERT_EQ(rows, rowsOf(number)) << "trial " << trial << ": transaction " << number << " is not whole";
        killedInsideATransaction += last == reported ? 1 : 0;
        committed = last;
    }
    EXPECT_GT(committed, static_cast<std::uint32_t>(trials)) << "the writers got little done";
    RecordProperty("transactions", static_cast<int>(committed));
    RecordProperty("killed_inside_a_transaction", killedInsideATransaction);
}

// In clear, and enciphered, where the journal keeps the pages as they are stored.
INSTANTIATE_TEST_SUITE_P(Files, SdbCrash,
                         ::testing::Values(CrashCase{"Clear", "", 200}, CrashCase{"Enciphered", "TEA:3,1,4,1", 50}),
                         case_names::ByName());

}  // namespace
}  // namespace orvane::engine
