/*
 * Maps page ids to a fixed pool of frames, loading pages through the derived class's ReadPage and
 * writing dirty ones through WritePage. LockPage finds or loads a frame and counts a lock,
 * ReleasePage takes one off, and UncachePage refuses locked frames, which eviction never picks.
 * Each frame keeps three access stamps from the tick source, and MakeCacheSpace uses them to evict
 * about a fifth of the unlocked frames at once. The root setters mark the header dirty, and it is
 * written after the dirty frames on flush or clear. Opening and closing notify listeners, and a
 * failure in either leaves the cache closed.
 */
#include "engine/core/sdb/page_cache.h"

#include "engine/core/base/scope_exit.h"

#include <algorithm>
#include <chrono>

namespace orvane::engine {

std::uint32_t SteadyTickSource::Now()
{
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // Truncated to 32 bits, so it wraps after about 49.7 days; the stamps are compared only
    // through unsigned differences, which wrap along with it.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

PageCapacities PageCapacities::For(std::uint32_t pageSize)
{
    PageCapacities capacities;
    // For a 4096-byte page: SlotSize 16, R-tree max (4096 - 7) / 20 = 204 and min 51, B-tree max
    // (4096 - 8) / 12 = 340 and min 170.
    capacities.SlotSize = pageSize / 256;
    capacities.RTreeMaxEntries = pageSize > 7 ? (pageSize - 7) / 20 : 0;
    capacities.RTreeMinEntries = capacities.RTreeMaxEntries / 4;
    capacities.BTreeMaxEntries = pageSize > 8 ? (pageSize - 8) / 12 : 0;
    capacities.BTreeMinEntries = capacities.BTreeMaxEntries / 2;
    return capacities;
}

TGPageCache::TGPageCache()
{
    RecomputeCapacities();
    SetCacheSize(kDefaultCacheSize);
}

TGPageCache::~TGPageCache() = default;

std::uint32_t TGPageCache::PageSize() const
{
    const auto size = header_.PageSize();
    // Until a header is read its page size is 0, so the size for new files is used, which is the
    // size the constructor's frames get.
    return size == 0 ? sdb::kNewFilePageSize : size;
}

void TGPageCache::SetActive(bool value)
{
    if (value == active_)
        return;
    // active_ is set before OpenFile, so LockPage already works while the file is opened and
    // listeners are told.
    if (value) {
        active_ = true;
        try {
            OpenFile();
            NotifyListeners(kCacheOpened);
        } catch (...) {
            DropFrames();
            CloseFile();
            active_ = false;
            throw;
        }
        return;
    }
    try {
        NotifyListeners(kCacheClosing);
        NotifyListeners(kCacheClosed);
        // Open transactions are committed, not rolled back, before the dirty frames and the header
        // are written.
        while (InTransaction())
            CommitTransaction();
        ClearCache(true);
    } catch (...) {
        DropFrames();
        CloseFile();
        active_ = false;
        throw;
    }
    CloseFile();
    active_ = false;
}

void TGPageCache::SetCacheSize(std::size_t count)
{
    // Resizing replaces every frame, and a locked frame is still referenced by its holder.
    if (std::any_of(frames_.begin(), frames_.end(), [](const TGCachedPage& frame) { return frame.LockCount > 0; }))
        throw EGException("SetCacheSize: pages are locked");
    ClearCache(true);
    std::vector<TGCachedPage> frames(count);
    for (std::size_t i = 0; i < count; ++i) {
        frames[i].FrameIndex = i;
        frames[i].Data.assign(PageSize(), std::byte{0});
    }
    frames_ = std::move(frames);
    // The first ClearCache wrote and emptied the old frames; this one builds the free list for the
    // new ones.
    ClearCache(true);
}

void TGPageCache::ClearCache(bool write)
{
    pageFrames_.clear();
    freeFrames_.clear();
    // Dirty frames are written while they still hold their ids; a closed or read-only cache just
    // drops them.
    if (write && active_ && !GetReadOnly())
        WriteDirtyFrames();
    for (auto& frame : frames_) {
        frame.PageID = kNoPage;
        frame.Dirty = false;
        frame.LockCount = 0;
    }
    // Taken from the end, so the first frame is used first.
    for (std::size_t i = frames_.size(); i > 0; --i)
        freeFrames_.push_back(i - 1);
    if (write && active_ && !GetReadOnly() && headerDirty_)
        WriteHeader();
    headerDirty_ = false;
}

void TGPageCache::WriteDirtyFrames()
{
    std::vector<TGCachedPage*> dirty;
    for (auto& frame : frames_)
        if (frame.Dirty && frame.PageID != kNoPage)
            dirty.push_back(&frame);
    // Written in ascending page id order.
    std::sort(dirty.begin(), dirty.end(), [](const auto* a, const auto* b) { return a->PageID < b->PageID; });
    for (auto* frame : dirty)
        WritePage(*frame);
}

void TGPageCache::FlushDirty()
{
    if (!active_ || GetReadOnly())
        return;
    WriteDirtyFrames();
    if (headerDirty_)
        WriteHeader();
    headerDirty_ = false;
}

// Bits outside kPageIdMask are ignored, so an id carrying them finds the same frame.
bool TGPageCache::IsCached(std::uint32_t pageId) const { return pageFrames_.contains(pageId & sdb::kPageIdMask); }

void TGPageCache::Prefetch(std::uint32_t pageId) const
{
    const auto found = pageFrames_.find(pageId & sdb::kPageIdMask);
    if (found == pageFrames_.end())
        return;
    const std::vector<std::byte>& data = frames_[found->second].Data;
    constexpr std::size_t kCacheLine = 64;
    // Only hints the CPU for a page already cached; it never loads one.
    for (std::size_t offset = 0; offset < data.size(); offset += kCacheLine)
        __builtin_prefetch(data.data() + offset);
}

TGCachedPage& TGPageCache::LockPage(std::uint32_t pageId)
{
    if (!active_)
        throw EGException("LockPage: the SDB is not open");
    auto& frame = FindOrLoadPage(pageId & sdb::kPageIdMask);
    ++frame.LockCount;
    return frame;
}

void TGPageCache::ReleasePage(TGCachedPage& frame)
{
    // A release without a matching lock is ignored, so the count never goes below 0.
    if (frame.LockCount > 0)
        --frame.LockCount;
}

TGCachedPage& TGPageCache::FindOrLoadPage(std::uint32_t pageId)
{
    const auto found = pageFrames_.find(pageId);
    if (found != pageFrames_.end()) {
        auto& frame = frames_[found->second];
        Stamp(frame);
        return frame;
    }
    auto& frame = AllocFrame(pageId);
    try {
        ReadPage(frame);
    } catch (...) {
        // A failed read must not leave a frame that claims to hold the page.
        frame.PageID = kNoPage;
        freeFrames_.push_back(frame.FrameIndex);
        throw;
    }
    // The page is mapped only after a successful read.
    pageFrames_.emplace(pageId, frame.FrameIndex);
    Stamp(frame);
    return frame;
}

void TGPageCache::Stamp(TGCachedPage& frame)
{
    const std::uint32_t now = ticks_->Now();
    // A second touch within the same tick leaves the history unchanged.
    const std::uint32_t elapsed = now - frame.Stamp1;
    if (elapsed == 0)
        return;
    // With stamps 1000, 900, 850 and now 1100, elapsed is 100 and the stamps become 1100, 1100,
    // 1000.
    frame.Stamp3 = frame.Stamp2 + elapsed;
    frame.Stamp2 = frame.Stamp1 + elapsed;
    frame.Stamp1 = now;
}

TGCachedPage& TGPageCache::AllocFrame(std::uint32_t pageId)
{
    if (freeFrames_.empty())
        MakeCacheSpace();
    auto& frame = frames_[freeFrames_.back()];
    freeFrames_.pop_back();
    frame.PageID = pageId;
    frame.Dirty = false;
    frame.LockCount = 0;
    frame.Stamp1 = ticks_->Now();
    frame.Stamp2 = 0;
    frame.Stamp3 = 0;
    return frame;
}

void TGPageCache::MakeCacheSpace()
{
    // Ids that are multiples of PagesPerGroup, page 0 among them, are never evicted; the max with
    // 1 avoids a modulo by zero before a header is read.
    const std::uint32_t pagesPerGroup = std::max<std::uint32_t>(header_.PagesPerGroup(), 1);
    std::vector<TGCachedPage*> candidates;
    for (auto& frame : frames_)
        if (frame.PageID != kNoPage && frame.LockCount <= 0 && frame.PageID % pagesPerGroup != 0)
            candidates.push_back(&frame);
    if (candidates.empty())
        throw EGException("MakeCacheSpace: Out of Cache Table Space");

    const std::uint32_t now = ticks_->Now();
    const auto priority = [now](const TGCachedPage* frame) -> std::uint32_t {
        // Higher means colder: idle time counts a quarter, the gap before it a half and the gap
        // before that in full. With now 2000 and stamps 1000, 900, 600: 250 + 50 + 300 = 600.
        return ((now - frame->Stamp1) >> 2) + ((frame->Stamp1 - frame->Stamp2) >> 1) + (frame->Stamp2 - frame->Stamp3);
    };
    // A fifth plus one, so 12 candidates evict 3 and a single one evicts itself.
    const std::size_t evictCount = candidates.size() / 5 + 1;
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(evictCount),
                      candidates.end(), [&](const auto* a, const auto* b) { return priority(a) > priority(b); });

    // Writes of evicted dirty pages are deferred, and the deferral is ended on leaving even if a
    // write throws.
    BeginDeferredWrites();
    const TGScopeExit endDeferredWrites([this] { EndDeferredWrites(); });
    for (std::size_t i = 0; i < evictCount; ++i)
        UncachePage(candidates[i]->PageID);
}

void TGPageCache::UncachePage(std::uint32_t pageId)
{
    pageId &= sdb::kPageIdMask;
    const auto found = pageFrames_.find(pageId);
    if (found == pageFrames_.end())
        return;
    auto& frame = frames_[found->second];
    if (frame.LockCount > 0)
        throw EGException("UncachePage: page " + std::to_string(pageId) + " is locked");
    if (frame.Dirty)
        WritePage(frame);
    pageFrames_.erase(found);
    frame.PageID = kNoPage;
    freeFrames_.push_back(frame.FrameIndex);
}

void TGPageCache::DeletePage(std::uint32_t pageId)
{
    UncachePage(pageId);
    FreePage(pageId);
}

std::uint32_t TGPageCache::NewZeroPage()
{
    // The new page is zeroed and marked dirty, so it is written like any changed page.
    const auto pageId = NewPage();
    TGPage page(*this, pageId);
    std::fill(page.Data().begin(), page.Data().end(), std::byte{0});
    page.SetDirty();
    return pageId;
}

void TGPageCache::AddListener(ICacheListener& listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void TGPageCache::RemoveListener(ICacheListener& listener)
{
    std::erase(listeners_, &listener);
}

void TGPageCache::NotifyListeners(CacheNotifyCode code)
{
    // A copy, so that a listener may unregister itself while it is told.
    const auto listeners = listeners_;
    // Listeners are told in reverse order of registration.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->CacheNotify(*this, code);
}

void TGPageCache::SetEncryptionKey(const std::string& keyText)
{
    if (keyText == encryptionKey_)
        return;
    // The cipher is built before any state changes, so a key that cannot be made into one leaves
    // the old key and cipher in place.
    auto cipher = MakePageCipher(keyText);
    encryptionKey_ = keyText;
    cipher_ = std::move(cipher);
}

std::uint32_t TGPageCache::GetRootFirstPage()
{
    // A writable open cache gives an empty root a zeroed page on first request; closed or
    // read-only, it returns 0.
    if (header_.RootFirstPage() == 0 && active_ && !GetReadOnly()) {
        const auto page = NewZeroPage();
        header_.SetRootFirstPage(page);
        header_.SetRootLastPage(page);
        headerDirty_ = true;
    }
    return header_.RootFirstPage();
}

void TGPageCache::SetRootFirstPage(std::uint32_t page)
{
    // The header is marked dirty only on a real change, so setting the same value writes nothing.
    if (header_.RootFirstPage() != page) {
        header_.SetRootFirstPage(page);
        headerDirty_ = true;
    }
}

void TGPageCache::SetRootLastPage(std::uint32_t page)
{
    if (header_.RootLastPage() != page) {
        header_.SetRootLastPage(page);
        headerDirty_ = true;
    }
}

void TGPageCache::SetRootRowCount(std::uint32_t count)
{
    if (header_.RootRowCount() != count) {
        header_.SetRootRowCount(count);
        headerDirty_ = true;
    }
}

}  // namespace orvane::engine
