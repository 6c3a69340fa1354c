/*
 * Clears or sets the modified flag; setting it takes a fresh stamp from one shared atomic counter
 * and then calls the change handler.
 */
#include "engine/core/drawing/attribute.h"

#include <atomic>

namespace orvane::engine {
namespace {

std::int32_t NextChangeStamp()
{
    static std::atomic<std::int32_t> counter{0};
    return ++counter;
}

}  // namespace

void TGAttribute::SetModified(bool modified)
{
    modified_ = modified;
    if (!modified)
        return;
    changeStamp_ = NextChangeStamp();
    if (onChange_)
        onChange_(*this);
}

}  // namespace orvane::engine
