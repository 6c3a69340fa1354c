#pragma once

// The page cache over a spatial database file: opening and creating the file, page reads with a
// two-page read buffer, read-ahead and parked pages, page allocation in free-page bitmaps,
// deferred writes and the rollback journal beside the file ("<file name>.TRN").

#include "engine/core/sdb/page_cache.h"
#include "engine/core/sdb/sdb_file.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvane::engine {

class TGFilePageCache final : public TGPageCache {
public:
    static constexpr std::size_t kParkedSlots = 17;

    TGFilePageCache();
    ~TGFilePageCache() override;

    // Keeps the open state: closes, takes the new name and reopens when the cache was open.
    void SetDataFile(const std::string& name);
    const std::string& DataFile() const { return dataFile_; }
    const std::string& FileName() const { return fileName_; }
    std::string JournalFileName() const { return fileName_ + ".TRN"; }
    std::uint64_t FileSize() const { return fileSize_; }

    // Drops every frame writing dirty ones first, then replaces the file by a new empty one
    // (reopening when the cache was open).
    void ClearDatabase();

    std::uint32_t NewPage() override;
    void FreePage(std::uint32_t pageId) override;
    void BeginDeferredWrites() override;
    void EndDeferredWrites() override;
    void ReadHeader() override;
    void WriteHeader() override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void Rollback() override;
    bool InTransaction() const override { return transactionDepth_ > 0; }
    void DumpXML(TGXML_Element& element) const override;

    // Seeds the one random choice: the slot a read-ahead image is parked in when all are taken.
    void SeedParking(std::uint32_t seed) { parkingChoice_.seed(seed); }
    // Page reads that went to the file (statistics for tests and benchmarks).
    std::uint64_t FileReadCount() const { return fileReads_; }
    std::uint32_t GroupFreeCount(std::size_t group) const { return groupFreeCounts_.at(group); }

private:
    enum class JournalOutcome { None, Replayed, Refused };

    void OpenFile() override;
    void CloseFile() noexcept override;
    void ReadPage(TGCachedPage& frame) override;
    void WritePage(TGCachedPage& frame) override;

    void OpenForWriting(bool& isNew);
    void OpenReadOnly();
    bool CreateNewFile();
    JournalOutcome ReplayJournal();
    void RefuseJournal(const char* problem);

    void WriteFrameTo(TGCachedPage& frame, std::uint32_t pageId);
    void JournalHeader();
    void JournalPage(std::uint32_t pageId);
    void SyncJournal();
    void EndJournal();

    void ForgetReadAhead() { readAheadPage_ = kNoPage; }
    void ForgetParked(std::uint32_t pageId);
    void ForgetAllParked();
    void Park(std::uint32_t pageId, std::span<const std::byte> image);

    std::uint32_t PagesPerGroup() const { return header_.PagesPerGroup(); }
    std::uint32_t CountUsed(std::span<const std::byte> bitmap) const;
    std::uint32_t FirstFreeBit(std::span<const std::byte> bitmap) const;
    std::uint64_t PageOffset(std::uint32_t pageId) const { return sdb::PageOffset(pageId, PageSize()); }
    [[noreturn]] void Corrupt(const std::string& what) const;

    std::vector<std::byte> readBuffer_;
    std::vector<std::byte> writeImage_;
    sdb::SdbFile file_;
    std::uint32_t readAheadPage_ = kNoPage;
    std::array<std::vector<std::byte>, kParkedSlots> parkedPages_;
    std::array<std::uint32_t, kParkedSlots> parkedIds_;
    std::string fileName_;
    std::string dataFile_;
    std::uint64_t fileSize_ = 0;
    std::vector<std::uint32_t> groupFreeCounts_;
    std::vector<std::size_t> deferredWrites_;
    int deferDepth_ = 0;

    // Ids of the pages already in the journal; kNoPage stands for the header.
    std::unordered_set<std::uint32_t> journaledPages_;
    int transactionDepth_ = 0;
    sdb::SdbFile journal_;
    std::uint64_t journalEnd_ = 0;
    bool journalSynced_ = true;
    // Pages at or past this offset did not exist when the transaction began.
    std::uint64_t transactionFileSize_ = 0;

    std::mt19937 parkingChoice_;
    std::uint64_t fileReads_ = 0;
};

}  // namespace orvane::engine
