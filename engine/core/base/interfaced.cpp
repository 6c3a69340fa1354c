#include "engine/core/base/interfaced.h"

#include "engine/core/base/log.h"

#include <cassert>

namespace orvane::engine {

int TGInterfacedPersistent::AddRef() noexcept { return ++refCount_; }

int TGInterfacedPersistent::Release() noexcept
{
    const int count = --refCount_;
    if (count == 0 && freedByRelease_)
        delete this;
    return count;
}

void TGInterfacedPersistent::afterConstruction() noexcept
{
    freedByRelease_ = true;
    --refCount_;  // the constructor's own hold
}

TGInterfacedPersistent::~TGInterfacedPersistent()
{
    // Objects owned by references die at 0; objects owned directly keep the constructor's 1.
    const int expected = freedByRelease_ ? 0 : 1;
    if (refCount_.load() != expected) {
        LogError("TGInterfacedPersistent: Invalid Pointer");
        assert(!"TGInterfacedPersistent: destroyed while references to it are held");
    }
}

}  // namespace orvane::engine
