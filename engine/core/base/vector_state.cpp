#include "engine/core/base/vector_state.h"

namespace orvane::engine {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

bool HasAvx() noexcept
{
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

}  // namespace

void ClearWideVectorState() noexcept
{
    // vzeroupper is an invalid instruction on processors without AVX.
    if (HasAvx())
        asm volatile("vzeroupper" ::: "memory");
}

#else

void ClearWideVectorState() noexcept {}

#endif

}  // namespace orvane::engine
