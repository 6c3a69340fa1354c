// The EMF and WMF conversion as the program runs it: the converters work in a child process, so
// whatever damaged bytes do to them (in-process runs showed the WMF reader asking for gigabytes)
// must come back here as a message. The first byte picks the kind.
//
// The child is the converters' and not the fuzzer's: its memory is limited (the program limits
// it too, but not in builds with AddressSanitizer, whose shadow memory a data limit would count),
// so a request for gigabytes fails there, and the fuzzer's watch on allocations and its crash
// reports, which the child inherits with the fork, are turned off in it. What the child comes to
// reaches the fuzzer as the conversion's message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include <pthread.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/resource.h>
#include <unistd.h>

#include "publisher/core/metafile_convert.h"

// Allocations the limit refuses come back as null, as they do without the sanitizer.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// The address space the child may add to what it holds at the fork.
constexpr rlim_t kChildMemoryBytes = rlim_t{1} << 30;

void InTheConverterChild()
{
    __sanitizer_set_death_callback(nullptr);
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages == 0)
        return;
    const rlim_t size = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + kChildMemoryBytes;
    const rlimit limit{size, size};
    ::setrlimit(RLIMIT_AS, &limit);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The fuzzer's limit on single allocations applies to the child as well, where the memory
    // limit above is the one that counts; the limit on the fuzzer's own size stays.
    static char allocationLimit[] = "-malloc_limit_mb=1000000";
    static std::vector<char*> arguments(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, allocationLimit);
    arguments.push_back(nullptr);
    *argv = arguments.data();
    *argc += 1;
    ::pthread_atfork(nullptr, nullptr, InTheConverterChild);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::publisher;
    if (size < 1)
        return 0;
    const TMetafileKind kind = data[0] & 1 ? TMetafileKind::Wmf : TMetafileKind::Emf;
    const TMetafileConversion result = ConvertMetafileToSvg(std::span<const std::uint8_t>(data + 1, size - 1), kind);
    if (result.Error.empty() == result.Svg.empty())
        __builtin_trap();  // exactly one of a drawing and a message
    return 0;
}
