#pragma once

// The page cache of a spatial database file: a fixed set of page frames that every table, index
// and bitmap page is reached through. A page is locked into a frame, changed in place, marked
// dirty and released; dirty frames go back to the file when they are evicted, flushed or the
// cache closes. Listeners hear when a file was created, opened, is closing or was rolled back.
// The file's layout is tabled in FORMAT.md beside this file.

#include "engine/core/sdb/page_cipher.h"
#include "engine/core/sdb/sdb_header.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::engine {

class TGPageCache;
class TGXML_Element;

// Codes a cache tells its listeners.
enum CacheNotifyCode : int {
    kCacheNewFile = 0,
    kCacheOpened = 1,
    kCacheClosed = 2,
    kCacheClosing = 3,
    kCacheRolledBack = 4,
};

class ICacheListener {
public:
    virtual void CacheNotify(TGPageCache& cache, CacheNotifyCode code) = 0;

protected:
    ~ICacheListener() = default;
};

// The coarse monotonic millisecond clock the eviction ages are measured with. Tests drive their
// own so that ages are exact.
class ITickSource {
public:
    virtual std::uint32_t Now() = 0;

protected:
    ~ITickSource() = default;
};

class SteadyTickSource final : public ITickSource {
public:
    std::uint32_t Now() override;
};

constexpr std::uint32_t kNoPage = 0xFFFFFFFF;

struct TGCachedPage {
    std::uint32_t PageID = kNoPage;
    std::uint32_t SavedPageID = kNoPage;
    bool Dirty = false;
    int LockCount = 0;
    std::size_t FrameIndex = 0;
    std::uint32_t Stamp1 = 0;
    std::uint32_t Stamp2 = 0;
    std::uint32_t Stamp3 = 0;
    std::vector<std::byte> Data;
};

// Sizes derived from the page size that the page formats build on.
struct PageCapacities {
    std::uint32_t SlotSize = 0;
    std::uint32_t RTreeMaxEntries = 0;
    std::uint32_t RTreeMinEntries = 0;
    std::uint32_t BTreeMaxEntries = 0;
    std::uint32_t BTreeMinEntries = 0;

    static PageCapacities For(std::uint32_t pageSize);
};

class TGPageCache {
public:
    static constexpr std::size_t kDefaultCacheSize = 1024;

    TGPageCache(const TGPageCache&) = delete;
    TGPageCache& operator=(const TGPageCache&) = delete;
    // Closes the cache; a derived cache closes its file first.
    virtual ~TGPageCache();

    // ---- opening and closing -------------------------------------------------------------------
    // Opening reads or creates the file and tells listeners kCacheOpened; on any failure the
    // cache stays closed and the error propagates (EGException for a damaged header, a file that
    // cannot be opened; EGCryptException for a missing or wrong key). Closing tells listeners
    // kCacheClosing then kCacheClosed, commits open transactions, writes dirty pages and the
    // header, and closes the file; a write that fails leaves the cache closed and propagates.
    void SetActive(bool value);
    bool Active() const { return active_; }
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    // ---- frames --------------------------------------------------------------------------------
    // Sets the number of page frames; throws EGException while a page is locked.
    void SetCacheSize(std::size_t count);
    std::size_t GetCacheSize() const { return frames_.size(); }
    // Forgets every cached page, writing the dirty ones and the header first when `write` is set
    // and the cache is open and writable. Locks are dropped with the pages.
    void ClearCache(bool write);
    // Whether the page is held in a frame now.
    bool IsCached(std::uint32_t pageId) const;
    // Asks the processor to start fetching the bytes of a page held in a frame, for a reader
    // that knows which page it takes next. Nothing is locked, aged or read from the file.
    void Prefetch(std::uint32_t pageId) const;

    // ---- pages ---------------------------------------------------------------------------------
    // The frame holding the page (its id masked to 24 bits), read from the file when not cached,
    // locked once more. The reference stays valid until the matching ReleasePage; use TGPage
    // rather than pairing the calls by hand. A page past the end of the file reads as zeros; the
    // page's bytes are not checked here, each page format checks what it reads. Throws
    // EGException when the cache is closed, when every frame is locked, or when the file cannot
    // be read; a failed read leaves no frame behind.
    TGCachedPage& LockPage(std::uint32_t pageId);
    // Undoes one LockPage. A frame that is not locked is left alone.
    void ReleasePage(TGCachedPage& frame);
    // Writes the page when dirty and forgets it; nothing for a page not cached. Throws
    // EGException for a locked page.
    void UncachePage(std::uint32_t pageId);
    // Forgets the page and gives it back to the file's free pages.
    void DeletePage(std::uint32_t pageId);
    // A new page filled with zeros, already marked dirty; throws as NewPage.
    std::uint32_t NewZeroPage();
    // Writes the dirty pages (in page order) and the header; nothing when closed or read-only.
    void FlushDirty();

    // ---- listeners -----------------------------------------------------------------------------
    // A listener is not owned: it must be removed before it dies, and it hears the codes above.
    void AddListener(ICacheListener& listener);
    void RemoveListener(ICacheListener& listener);

    // ---- key and access ------------------------------------------------------------------------
    // The key that enciphers pages; applies from the next opening.
    void SetEncryptionKey(const std::string& keyText);
    bool IsCipherKey() const { return IsCipherKeyText(encryptionKey_); }
    // Read-only when asked for, or when the file could only be opened for reading.
    bool GetReadOnly() const { return readOnlyRequested_ || (active_ && openedReadOnly_); }
    void SetReadOnlyRequested(bool value) { readOnlyRequested_ = value; }
    // The clock eviction ages are measured with; not owned, it must outlive the cache.
    void SetTickSource(ITickSource& ticks) { ticks_ = &ticks; }

    // ---- the file header -----------------------------------------------------------------------
    const sdb::Header& Header() const { return header_; }
    // The header's page size, or the size of a new file when the header holds none yet.
    std::uint32_t PageSize() const;
    const PageCapacities& Capacities() const { return capacities_; }
    // Whether the header changed since it was last written.
    bool HeaderDirty() const { return headerDirty_; }

    // The catalogue's place in the header. Reading the first page of a file that has none
    // allocates one, unless the cache is read-only.
    std::uint32_t GetRootFirstPage();
    void SetRootFirstPage(std::uint32_t page);
    void SetRootLastPage(std::uint32_t page);
    void SetRootRowCount(std::uint32_t count);

    // ---- what a file behind the cache provides -------------------------------------------------
    // A page taken from the free pages (the file grows when there are none); throws EGException
    // when read-only or full.
    virtual std::uint32_t NewPage() = 0;
    // Marks a page free; throws EGException when read-only, for an invalid page or a free one.
    virtual void FreePage(std::uint32_t pageId) = 0;
    // Between Begin and End, writes of evicted pages are batched; calls nest.
    virtual void BeginDeferredWrites() = 0;
    virtual void EndDeferredWrites() = 0;
    // Reads the header from the file (EGException on a damaged one) or writes it.
    virtual void ReadHeader() = 0;
    virtual void WriteHeader() = 0;
    // Transactions nest; only the outermost commit makes the changes durable. A rollback restores
    // the file as it was at the outermost begin and tells listeners kCacheRolledBack.
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    // Statistics of the open file as attributes of `element`.
    virtual void DumpXML(TGXML_Element& element) const = 0;

protected:
    TGPageCache();

    virtual void OpenFile() = 0;
    virtual void CloseFile() noexcept = 0;
    virtual void ReadPage(TGCachedPage& frame) = 0;
    virtual void WritePage(TGCachedPage& frame) = 0;

    void NotifyListeners(CacheNotifyCode code);
    // Rebuilds the frames for the current page size, keeping their number.
    void RebuildFrames() { SetCacheSize(GetCacheSize()); }
    void RecomputeCapacities() { capacities_ = PageCapacities::For(PageSize()); }
    // Drops the frames without writing anything; for a file restored underneath the cache.
    void DropFrames() { ClearCache(false); }
    std::vector<TGCachedPage>& Frames() { return frames_; }
    void MarkHeaderDirty() { headerDirty_ = true; }
    void SetHeaderClean() { headerDirty_ = false; }
    const TGSDBCrypt* Cipher() const { return cipher_.get(); }
    const std::string& EncryptionKeyText() const { return encryptionKey_; }

    sdb::Header header_;
    bool openedReadOnly_ = false;

private:
    TGCachedPage& FindOrLoadPage(std::uint32_t pageId);
    TGCachedPage& AllocFrame(std::uint32_t pageId);
    void MakeCacheSpace();
    void Stamp(TGCachedPage& frame);
    void WriteDirtyFrames();

    bool active_ = false;
    bool headerDirty_ = false;
    bool readOnlyRequested_ = false;
    std::vector<TGCachedPage> frames_;
    std::vector<std::size_t> freeFrames_;
    std::vector<ICacheListener*> listeners_;
    std::unordered_map<std::uint32_t, std::size_t> pageFrames_;
    std::string encryptionKey_;
    std::unique_ptr<TGSDBCrypt> cipher_;
    PageCapacities capacities_;
    SteadyTickSource steadyTicks_;
    ITickSource* ticks_ = &steadyTicks_;
};

// A page locked for as long as the handle lives. Each page format builds on it.
class TGPage {
public:
    TGPage(TGPageCache& cache, std::uint32_t pageId) : cache_(&cache), frame_(&cache.LockPage(pageId)) {}
    TGPage(const TGPage&) = delete;
    TGPage& operator=(const TGPage&) = delete;
    TGPage(TGPage&& other) noexcept : cache_(other.cache_), frame_(other.frame_) { other.frame_ = nullptr; }
    TGPage& operator=(TGPage&&) = delete;
    ~TGPage()
    {
        if (frame_ != nullptr)
            cache_->ReleasePage(*frame_);
    }

    std::span<std::byte> Data() { return frame_->Data; }
    std::span<const std::byte> Data() const { return frame_->Data; }
    std::uint32_t PageID() const { return frame_->PageID; }
    void SetDirty(bool dirty = true) { frame_->Dirty = dirty; }

    template <typename T>
    T Get(std::size_t offset) const;
    template <typename T>
    void Set(std::size_t offset, T value);

private:
    TGPageCache* cache_;
    TGCachedPage* frame_;
};

}  // namespace orvane::engine

#include "engine/core/base/byte_io.h"

namespace orvane::engine {

template <typename T>
T TGPage::Get(std::size_t offset) const
{
    if (offset + sizeof(T) > frame_->Data.size())
        throw EGException("TGPage: read outside the page");
    return readLittleEndian<T>(frame_->Data.data() + offset);
}

template <typename T>
void TGPage::Set(std::size_t offset, T value)
{
    if (offset + sizeof(T) > frame_->Data.size())
        throw EGException("TGPage: write outside the page");
    writeLittleEndian(frame_->Data.data() + offset, value);
    frame_->Dirty = true;
}

}  // namespace orvane::engine
