// The page cache over a file, and its rollback journal.
//
// Invariants of the journal ("<file name>.TRN"; its layout is in FORMAT.md):
//  1. A page of the file is overwritten inside a transaction only after its content from the
//     start of the transaction is in the journal and the journal is synced (JournalPage, then
//     SyncJournal before WritePage). The journal's header block, written and synced when the
//     transaction begins, holds the header from that moment.
//  2. A page is journaled at most once a transaction: the first copy is the one to restore.
//     Pages beyond the file's size at the start have no earlier content and are not journaled.
//  3. The journal is deleted only after everything the transaction changed is written and the
//     file synced (CommitTransaction): a journal on disk means the file may be half-changed.
//  4. Replaying writes complete records only (a torn last record never reached the file), the
//     header block last, cuts the file to the saved page count, syncs, and only then deletes the
//     journal; a crash during a replay replays again.
//  5. A journal that does not describe a readable file, or whose header does not match the key,
//     is never replayed: the file opens read-only and the journal stays for a person to look at.
// Outside a transaction there is no journal, and pages are written in place.

#include "engine/core/sdb/file_page_cache.h"

#include "engine/core/base/log.h"
#include "engine/core/xml/xml_element.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace orvane::engine {
namespace {

bool bitIsSet(std::span<const std::byte> bitmap, std::uint32_t bit)
{
    return (std::to_integer<unsigned>(bitmap[bit / 8]) >> (bit % 8)) & 1U;
}

void setBit(std::span<std::byte> bitmap, std::uint32_t bit, bool value)
{
    const auto mask = static_cast<std::byte>(1U << (bit % 8));
    bitmap[bit / 8] = value ? (bitmap[bit / 8] | mask) : (bitmap[bit / 8] & ~mask);
}

}  // namespace

TGFilePageCache::TGFilePageCache() { parkedIds_.fill(kNoPage); }

TGFilePageCache::~TGFilePageCache()
{
    try {
        SetActive(false);
    } catch (const std::exception& error) {
        LogError(std::string("TGFilePageCache: closing ") + fileName_ + " failed: " + error.what());
    }
}

void TGFilePageCache::SetDataFile(const std::string& name)
{
    const bool wasActive = Active();
    SetActive(false);
    dataFile_ = name;
    fileName_ = name.empty() ? std::string() : sdb::AbsolutePath(name);
    if (wasActive)
        SetActive(true);
}

void TGFilePageCache::ClearDatabase()
{
    const bool wasActive = Active();
    ClearCache(true);
    SetActive(false);
    if (GetReadOnly())
        throw EGException("ClearDatabase: SDB is ReadOnly");
    sdb::RemoveFile(fileName_);
    sdb::RemoveFile(JournalFileName());
    if (wasActive)
        SetActive(true);
}

void TGFilePageCache::DumpXML(TGXML_Element& element) const
{
    element.SetAttribute("PageSize", std::to_string(header_.PageSize()));
    element.SetAttribute("PageCount", std::to_string(header_.PageCount()));
    element.SetAttribute("FreeCount", std::to_string(header_.FreeCount()));
    element.SetAttribute("Filename", dataFile_);
}

[[noreturn]] void TGFilePageCache::Corrupt(const std::string& what) const
{
    throw EGException("SDB file " + fileName_ + " is corrupt: " + what);
}

// ---- opening and closing ---------------------------------------------------------------------

void TGFilePageCache::OpenFile()
{
    ForgetAllParked();
    ForgetReadAhead();
    readBuffer_.assign(2 * static_cast<std::size_t>(sdb::kMaxPageSize), std::byte{0});
    openedReadOnly_ = false;
    if (fileName_.empty())
        throw EGException("OpenFile: no file name");

    bool isNew = false;
    if (GetReadOnly())
        OpenReadOnly();
    else
        OpenForWriting(isNew);
    ReadHeader();
    if (isNew)
        NotifyListeners(kCacheNewFile);
}

void TGFilePageCache::OpenReadOnly()
{
    int error = 0;
    file_ = sdb::SdbFile::TryOpen(fileName_, sdb::SdbFile::Mode::ReadOnly, error);
    if (!file_.IsOpen())
        throw EGException("OpenFile: cannot open " + fileName_ + ": " + std::strerror(error));
    openedReadOnly_ = true;
}

void TGFilePageCache::OpenForWriting(bool& isNew)
{
    if (!sdb::FileExists(fileName_))
        isNew = CreateNewFile();
    int error = 0;
    file_ = sdb::SdbFile::TryOpen(fileName_, sdb::SdbFile::Mode::ReadWrite, error);
    if (!file_.IsOpen()) {
        if (error != EACCES && error != EROFS && error != EPERM)
            throw EGException("OpenFile: cannot open " + fileName_ + ": " + std::strerror(error));
        isNew = false;
        OpenReadOnly();
        return;
    }
    // Another process writing the file holds the lock: share its file for reading only, and
    // leave its journal alone, which belongs to its open transaction.
    if (!file_.TryLockExclusive()) {
        isNew = false;
        OpenReadOnly();
        return;
    }
    if (ReplayJournal() == JournalOutcome::Refused)
        OpenReadOnly();
}

bool TGFilePageCache::CreateNewFile()
{
    auto header = sdb::Header::ForNewFile(IsCipherKey());
    if (Cipher() != nullptr)
        header.Seal(*Cipher());
    std::vector<std::byte> contents(sdb::kHeaderBlockSize + sdb::kNewFilePageSize, std::byte{0});
    std::copy(header.bytes().begin(), header.bytes().end(), contents.begin());
    const std::span<std::byte> bitmap(contents.data() + sdb::kHeaderBlockSize, sdb::kNewFilePageSize);
    setBit(bitmap, 0, true);
    if (Cipher() != nullptr)
        Cipher()->Encrypt(bitmap);
    return sdb::CreateFileExclusively(fileName_, contents);
}

void TGFilePageCache::CloseFile() noexcept
{
    ForgetAllParked();
    ForgetReadAhead();
    file_.Close();
    journal_.Close();
    deferredWrites_.clear();
    deferDepth_ = 0;
    transactionDepth_ = 0;
    journaledPages_.clear();
    groupFreeCounts_.clear();
    readBuffer_ = {};
    fileSize_ = 0;
}

// ---- header ----------------------------------------------------------------------------------

void TGFilePageCache::ReadHeader()
{
    fileSize_ = file_.Size();
    if (fileSize_ < sdb::kHeaderBlockSize)
        Corrupt("shorter than its header block");
    std::array<std::byte, sdb::kHeaderSize> bytes{};
    file_.ReadAt(0, bytes);
    sdb::Header header(bytes);
    if (const char* problem = header.Problem())
        Corrupt(problem);
    header.Normalise();
    if (Cipher() != nullptr && !header.Enciphered())
        throw EGCryptException("Incorrect Encryption Key supplied");
    if (header.Enciphered() && (Cipher() == nullptr || !header.Unseal(*Cipher())))
        throw EGCryptException("Encryption Key missing or Incorrect");
    header_ = header;
    SetHeaderClean();
    RecomputeCapacities();
    RebuildFrames();

    const std::uint64_t groupBytes = static_cast<std::uint64_t>(PageSize()) * PagesPerGroup();
    const std::uint64_t maxGroups = sdb::kPageIdMask / PagesPerGroup() + 1;
    const std::uint64_t groups = std::min((fileSize_ - sdb::kHeaderBlockSize) / groupBytes + 1, maxGroups);
    groupFreeCounts_.assign(groups, 0);
    for (std::uint32_t group = 0; group < groups; ++group) {
        TGPage bitmap(*this, group * PagesPerGroup());
        groupFreeCounts_[group] = PagesPerGroup() - CountUsed(bitmap.Data());
    }
}

void TGFilePageCache::WriteHeader()
{
    if (GetReadOnly() || !file_.IsOpen()) {
        SetHeaderClean();
        return;
    }
    if (header_.Enciphered() && Cipher() != nullptr)
        header_.Seal(*Cipher());
    if (InTransaction())
        SyncJournal();
    file_.WriteAt(0, header_.Block());
    SetHeaderClean();
    RecomputeCapacities();
}

std::uint32_t TGFilePageCache::CountUsed(std::span<const std::byte> bitmap) const
{
    // Only the group's own bits count, and bit 0, the bitmap page itself, is always in use.
    const std::uint32_t bits = PagesPerGroup();
    const std::uint32_t wholeBytes = bits / 8;
    std::uint32_t used = 1;
    for (std::uint32_t byte = 0; byte < wholeBytes; ++byte) {
        const auto value = std::to_integer<unsigned char>(bitmap[byte]);
        used += static_cast<std::uint32_t>(std::popcount(static_cast<unsigned char>(byte == 0 ? value & 0xFE : value)));
    }
    for (std::uint32_t bit = std::max<std::uint32_t>(1, wholeBytes * 8); bit < bits; ++bit)
        used += bitIsSet(bitmap, bit) ? 1 : 0;
    return used;
}

std::uint32_t TGFilePageCache::FirstFreeBit(std::span<const std::byte> bitmap) const
{
    const std::uint32_t bits = PagesPerGroup();
    std::uint32_t bit = 1;
    while (bit < bits) {
        if (bit % 8 == 0 && bit + 8 <= bits && bitmap[bit / 8] == std::byte{0xFF}) {
            bit += 8;
            continue;
        }
        if (!bitIsSet(bitmap, bit))
            return bit;
        ++bit;
    }
    return bits;
}

// ---- pages -----------------------------------------------------------------------------------

void TGFilePageCache::ReadPage(TGCachedPage& frame)
{
    const std::uint32_t pageId = frame.PageID;
    const std::size_t pageSize = PageSize();
    const auto image = std::span<std::byte>(frame.Data).first(pageSize);
    frame.Dirty = false;
    if (PageOffset(pageId) >= fileSize_) {
        std::fill(image.begin(), image.end(), std::byte{0});
        return;
    }
    if (readAheadPage_ == pageId) {
        std::copy_n(readBuffer_.begin() + static_cast<std::ptrdiff_t>(pageSize), pageSize, image.begin());
        ForgetReadAhead();
        return;
    }
    for (std::size_t slot = 0; slot < kParkedSlots; ++slot) {
        if (parkedIds_[slot] == pageId) {
            std::copy_n(parkedPages_[slot].begin(), pageSize, image.begin());
            parkedIds_[slot] = kNoPage;
            return;
        }
    }
    if (readAheadPage_ != kNoPage && !IsCached(readAheadPage_))
        Park(readAheadPage_, std::span<const std::byte>(readBuffer_).subspan(pageSize, pageSize));
    ForgetReadAhead();

    const auto both = std::span<std::byte>(readBuffer_).first(2 * pageSize);
    const std::size_t got = file_.ReadAt(PageOffset(pageId), both);
    ++fileReads_;
    std::fill(both.begin() + static_cast<std::ptrdiff_t>(got), both.end(), std::byte{0});
    if (Cipher() != nullptr) {
        Cipher()->Decrypt(both.first(pageSize));
        Cipher()->Decrypt(both.subspan(pageSize));
    }
    std::copy_n(both.begin(), pageSize, image.begin());
    if (got == both.size() && pageId < sdb::kPageIdMask)
        readAheadPage_ = pageId + 1;
}

void TGFilePageCache::Park(std::uint32_t pageId, std::span<const std::byte> image)
{
    auto slot = static_cast<std::size_t>(std::find(parkedIds_.begin(), parkedIds_.end(), kNoPage) - parkedIds_.begin());
    if (slot == kParkedSlots)
        slot = std::uniform_int_distribution<std::size_t>(0, kParkedSlots - 1)(parkingChoice_);
    parkedPages_[slot].assign(image.begin(), image.end());
    parkedIds_[slot] = pageId;
}

void TGFilePageCache::ForgetParked(std::uint32_t pageId)
{
    for (auto& id : parkedIds_)
        if (id == pageId)
            id = kNoPage;
}

void TGFilePageCache::ForgetAllParked() { parkedIds_.fill(kNoPage); }

void TGFilePageCache::WritePage(TGCachedPage& frame)
{
    if (GetReadOnly()) {
        frame.Dirty = false;
        return;
    }
    if (deferDepth_ > 0) {
        frame.SavedPageID = frame.PageID;
        frame.Dirty = false;
        deferredWrites_.push_back(frame.FrameIndex);
        return;
    }
    WriteFrameTo(frame, frame.PageID);
}

void TGFilePageCache::WriteFrameTo(TGCachedPage& frame, std::uint32_t pageId)
{
    const std::size_t pageSize = PageSize();
    if (InTransaction()) {
        JournalPage(pageId);
        SyncJournal();
    }
    writeImage_.assign(frame.Data.begin(), frame.Data.begin() + static_cast<std::ptrdiff_t>(pageSize));
    if (Cipher() != nullptr)
        Cipher()->Encrypt(writeImage_);
    const auto offset = PageOffset(pageId);
    file_.WriteAt(offset, writeImage_);
    if (offset + pageSize > fileSize_)
        fileSize_ = offset + pageSize;
    frame.Dirty = false;
    ForgetReadAhead();
    ForgetParked(pageId);
}

void TGFilePageCache::BeginDeferredWrites() { ++deferDepth_; }

void TGFilePageCache::EndDeferredWrites()
{
    if (deferDepth_ > 0)
        --deferDepth_;
    if (deferDepth_ > 0 || deferredWrites_.empty())
        return;
    auto pending = std::move(deferredWrites_);
    deferredWrites_.clear();
    auto& frames = Frames();
    std::sort(pending.begin(), pending.end(),
              [&](std::size_t a, std::size_t b) { return frames[a].SavedPageID < frames[b].SavedPageID; });
    // Journal the whole batch first, so that one sync covers it.
    if (InTransaction()) {
        for (const auto index : pending)
            JournalPage(frames[index].SavedPageID);
        SyncJournal();
    }
    // The highest page first extends the file once; the rest follow in page order.
    std::rotate(pending.begin(), pending.end() - 1, pending.end());
    for (const auto index : pending) {
        auto& frame = frames[index];
        const auto current = frame.PageID;
        WriteFrameTo(frame, frame.SavedPageID);
        frame.PageID = current;
    }
}

std::uint32_t TGFilePageCache::NewPage()
{
    if (GetReadOnly())
        throw EGException("NewPage: SDB is ReadOnly");
    const std::uint32_t perGroup = PagesPerGroup();
    for (std::size_t group = 0;; ++group) {
        if (group == groupFreeCounts_.size()) {
            // Every group is full: the next one starts with its bitmap page.
            const std::uint64_t bitmapId = static_cast<std::uint64_t>(group) * perGroup;
            if (bitmapId >= sdb::kPageIdMask)
                throw EGException("NewPage: SDB full");
            TGPage bitmap(*this, static_cast<std::uint32_t>(bitmapId));
            std::fill(bitmap.Data().begin(), bitmap.Data().end(), std::byte{0});
            setBit(bitmap.Data(), 0, true);
            bitmap.SetDirty();
            groupFreeCounts_.push_back(perGroup - 1);
            header_.SetPageCount(std::max<std::uint32_t>(header_.PageCount(), static_cast<std::uint32_t>(bitmapId) + 1));
            MarkHeaderDirty();
        }
        if (groupFreeCounts_[group] == 0)
            continue;
        const auto bitmapId = static_cast<std::uint32_t>(group * perGroup);
        TGPage bitmap(*this, bitmapId);
        const std::uint32_t bit = FirstFreeBit(bitmap.Data());
        if (bit == perGroup) {
            // The count disagreed with the bitmap; believe the bitmap.
            groupFreeCounts_[group] = 0;
            continue;
        }
        const std::uint64_t pageId = static_cast<std::uint64_t>(bitmapId) + bit;
        if (pageId > sdb::kPageIdMask)
            throw EGException("NewPage: SDB full");
        setBit(bitmap.Data(), bit, true);
        bitmap.SetDirty();
        groupFreeCounts_[group] = perGroup - CountUsed(bitmap.Data());
        const auto id = static_cast<std::uint32_t>(pageId);
        if (id < header_.PageCount())
            header_.SetFreeCount(header_.FreeCount() > 0 ? header_.FreeCount() - 1 : 0);
        else
            header_.SetPageCount(id + 1);
        MarkHeaderDirty();
        return id;
    }
}

void TGFilePageCache::FreePage(std::uint32_t pageId)
{
    if (GetReadOnly())
        throw EGException("FreePage: SDB is ReadOnly");
    pageId &= sdb::kPageIdMask;
    const std::uint32_t perGroup = PagesPerGroup();
    const std::uint32_t group = pageId / perGroup;
    const std::uint32_t bit = pageId % perGroup;
    if (pageId >= header_.PageCount() || bit == 0 || group >= groupFreeCounts_.size())
        throw EGException("FreePage: invalid page " + std::to_string(pageId));
    TGPage bitmap(*this, group * perGroup);
    if (!bitIsSet(bitmap.Data(), bit))
        throw EGException("FreePage: page " + std::to_string(pageId) + " is not in use");
    setBit(bitmap.Data(), bit, false);
    bitmap.SetDirty();
    groupFreeCounts_[group] = perGroup - CountUsed(bitmap.Data());
    header_.SetFreeCount(header_.FreeCount() + 1);
    if (readAheadPage_ == pageId)
        ForgetReadAhead();
    ForgetParked(pageId);
    MarkHeaderDirty();
}

// ---- transactions and the journal ------------------------------------------------------------

void TGFilePageCache::BeginTransaction()
{
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        return;
    }
    FlushDirty();
    journaledPages_.clear();
    transactionDepth_ = 1;
    if (GetReadOnly())
        return;
    try {
        transactionFileSize_ = fileSize_;
        journal_ = sdb::SdbFile(JournalFileName(), sdb::SdbFile::Mode::CreateOrTruncate);
        journalEnd_ = 0;
        JournalHeader();
        SyncJournal();
        sdb::SyncParentFolder(JournalFileName());
    } catch (...) {
        transactionDepth_ = 0;
        journal_.Close();
        sdb::RemoveFile(JournalFileName());
        throw;
    }
}

void TGFilePageCache::JournalHeader()
{
    auto header = header_;
    if (header.Enciphered() && Cipher() != nullptr)
        header.Seal(*Cipher());
    journal_.WriteAt(0, header.Block());
    journalEnd_ = sdb::kHeaderBlockSize;
    journalSynced_ = false;
    journaledPages_.insert(kNoPage);
}

void TGFilePageCache::JournalPage(std::uint32_t pageId)
{
    if (!journal_.IsOpen() || !journaledPages_.insert(pageId).second)
        return;
    // A page that did not exist when the transaction began has no earlier content to keep.
    if (PageOffset(pageId) >= transactionFileSize_)
        return;
    const std::size_t pageSize = PageSize();
    std::vector<std::byte> record(4 + pageSize, std::byte{0});
    writeLittleEndian(record.data(), pageId);
    file_.ReadAt(PageOffset(pageId), std::span<std::byte>(record).subspan(4));
    journal_.WriteAt(journalEnd_, record);
    journalEnd_ += record.size();
    journalSynced_ = false;
}

void TGFilePageCache::SyncJournal()
{
    // The journal must be on the disk before the file is overwritten, or a crash could leave a
    // changed page with nothing to restore it from.
    if (journal_.IsOpen() && !journalSynced_) {
        journal_.Sync();
        journalSynced_ = true;
    }
}

void TGFilePageCache::EndJournal()
{
    journal_.Close();
    sdb::RemoveFile(JournalFileName());
    sdb::SyncParentFolder(JournalFileName());
    journaledPages_.clear();
}

void TGFilePageCache::CommitTransaction()
{
    if (transactionDepth_ <= 0)
        return;
    if (transactionDepth_ > 1) {
        --transactionDepth_;
        return;
    }
    if (!journal_.IsOpen()) {
        transactionDepth_ = 0;
        journaledPages_.clear();
        return;
    }
    // Everything the transaction changed reaches the disk before the journal goes: only then is
    // the transaction committed. A failure here leaves the transaction open for a rollback.
    FlushDirty();
    file_.Sync();
    transactionDepth_ = 0;
    EndJournal();
}

void TGFilePageCache::Rollback()
{
    if (transactionDepth_ <= 0)
        return;
    transactionDepth_ = 0;
    journaledPages_.clear();
    DropFrames();
    ForgetAllParked();
    ForgetReadAhead();
    if (journal_.IsOpen()) {
        journal_.Close();
        if (ReplayJournal() == JournalOutcome::Refused) {
            file_.Close();
            OpenReadOnly();
        }
    }
    ReadHeader();
    NotifyListeners(kCacheRolledBack);
}

void TGFilePageCache::RefuseJournal(const char* problem)
{
    LogError("SDB journal " + JournalFileName() + " is not replayed (" + problem + "); " + fileName_ +
                         " is opened read-only");
}

TGFilePageCache::JournalOutcome TGFilePageCache::ReplayJournal()
{
    int error = 0;
    auto journal = sdb::SdbFile::TryOpen(JournalFileName(), sdb::SdbFile::Mode::ReadOnly, error);
    if (!journal.IsOpen())
        return JournalOutcome::None;
    const std::uint64_t journalSize = journal.Size();
    if (journalSize >= sdb::kHeaderBlockSize) {
        std::array<std::byte, sdb::kHeaderBlockSize> block{};
        journal.ReadAt(0, block);
        sdb::Header saved(std::span<const std::byte, sdb::kHeaderSize>(block.data(), sdb::kHeaderSize));
        const char* problem = saved.Problem();
        if (problem == nullptr && saved.Enciphered()) {
            auto check = saved;
            check.Normalise();
            if (Cipher() == nullptr || !check.Unseal(*Cipher()))
                problem = "its header does not match the key";
        }
        if (problem != nullptr) {
            RefuseJournal(problem);
            return JournalOutcome::Refused;
        }
        DropFrames();
        ForgetAllParked();
        ForgetReadAhead();
        const std::uint32_t pageSize = saved.PageSize();
        const std::uint32_t pageCount = saved.PageCount();
        std::vector<std::byte> record(4 + static_cast<std::size_t>(pageSize));
        std::unordered_set<std::uint32_t> restored;
        // Complete records only: a torn last record never reached the file it would restore.
        for (std::uint64_t at = sdb::kHeaderBlockSize; at + record.size() <= journalSize; at += record.size()) {
            journal.ReadAt(at, record);
            const auto pageId = readLittleEndian<std::uint32_t>(record.data());
            if (pageId >= pageCount || !restored.insert(pageId).second)
                continue;
            file_.WriteAt(sdb::PageOffset(pageId, pageSize), std::span<const std::byte>(record).subspan(4));
        }
        file_.WriteAt(0, block);
        // Pages added after the transaction began are not counted by the restored header.
        const std::uint64_t restoredSize = sdb::PageOffset(pageCount, pageSize);
        if (pageCount < sdb::kMaxPageCount && file_.Size() > restoredSize)
            file_.Truncate(restoredSize);
        file_.Sync();
    }
    // A journal shorter than its header block was cut off before any page of the file changed.
    journal.Close();
    sdb::RemoveFile(JournalFileName());
    sdb::SyncParentFolder(JournalFileName());
    return JournalOutcome::Replayed;
}

}  // namespace orvane::engine
