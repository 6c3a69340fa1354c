/*
 * Converts EMF and WMF bytes to SVG text with emf2svg and libwmf, normally in a forked child that
 * sends its result through a pipe. The parent reads until end of file, until the
 * kConversionSeconds deadline, or until it has more than the picture limit plus one status byte.
 * In the last two cases it kills the child, and in every case it reaps the child with waitpid.
 * ConvertMetafileInProcess does the actual work, and the child calls it after lowering its data
 * limit.
 */
#include "publisher/core/metafile_convert.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <poll.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "publisher/core/dtp_picture_shapes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_HAS_ASAN 1
#endif
#endif
#ifndef ORVANE_HAS_ASAN
#define ORVANE_HAS_ASAN 0
#endif

namespace orvane::publisher {
namespace {

TMetafileConversion Failed(std::string message)
{
    return {{}, std::move(message)};
}

TMetafileConversion EmfToSvg(std::span<const std::uint8_t> bytes)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.svgDelimiter = true;
    options.emfplus = true;
    std::vector<char> input(bytes.begin(), bytes.end());
    char* out = nullptr;
    std::size_t length = 0;
    const int ok = emf2svg(input.data(), input.size(), &out, &length, &options);
    TMetafileConversion result;
    // A zero return, a null output or an empty output all count as failure; free of a null pointer
    // does nothing, so the free below runs on both paths.
    if (ok && out != nullptr && length > 0)
        result.Svg.assign(out, length);
    else
        result.Error = "The file is not an EMF drawing that can be read.";
    std::free(out);
    return result;
}

TMetafileConversion WmfToSvg(std::span<const std::uint8_t> bytes)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api != nullptr)
            wmf_api_destroy(api);
        return Failed("The WMF reader could not start.");
    }
    std::vector<unsigned char> input(bytes.begin(), bytes.end());
    TMetafileConversion result;
    wmfD_Rect box{};
    // Failure comes before any size is derived: a failed open or scan, a box without positive
    // width and height, or a side over 10^6 points.
    if (wmf_mem_open(api, input.data(), static_cast<long>(input.size())) != wmf_E_None ||
        wmf_scan(api, 0, &box) != wmf_E_None || !(box.BR.x > box.TL.x) || !(box.BR.y > box.TL.y) ||
        box.BR.x - box.TL.x > 1e6 || box.BR.y - box.TL.y > 1e6) {
        result.Error = "The file is not a WMF drawing that can be read.";
    } else {
        // The scanned box is in points; the drawing keeps that size.
        const auto width = static_cast<unsigned int>(std::ceil(box.BR.x - box.TL.x));
        const auto height = static_cast<unsigned int>(std::ceil(box.BR.y - box.TL.y));
        wmf_svg_t* svg = WMF_SVG_GetData(api);
        svg->out = wmf_stream_create(api, nullptr);
        svg->Description = const_cast<char*>("Orvane");
        svg->bbox = box;
        svg->width = width;
        svg->height = height;
        const wmf_error_t played = wmf_play(api, 0, &box);
        char* out = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api, svg->out, &out, &length);
        if (played == wmf_E_None && out != nullptr && length > 0)
            result.Svg.assign(out, length);
        else
            result.Error = "The file is not a WMF drawing that can be read.";
        // The memory stream's buffer comes from the reader's own allocator and goes with it.
    }
    wmf_api_destroy(api);
    return result;
}

// Writes all bytes, retrying after signals; false on an error.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns zero is treated as an error like any other, so the loop cannot spin
        // without progress.
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Damaged files make the WMF reader ask for gigabytes; in the child such a request fails instead.
// Builds with AddressSanitizer keep no limit: its shadow memory is counted against it.
void LimitChildMemory()
{
#if !defined(__SANITIZE_ADDRESS__) && !ORVANE_HAS_ASAN
    // 1 << 30 bytes, 1 GiB, set as both the soft and the hard limit of the data segment.
    constexpr rlim_t kChildMemoryBytes = rlim_t{1} << 30;
    const rlimit limit{kChildMemoryBytes, kChildMemoryBytes};
    ::setrlimit(RLIMIT_DATA, &limit);
#endif
}

}  // namespace

TMetafileConversion ConvertMetafileInProcess(std::span<const std::uint8_t> bytes, TMetafileKind kind)
{
    if (bytes.empty())
        return Failed("The metafile is empty.");
    if (bytes.size() > kMaxPictureBytes)
        return Failed("The metafile is larger than 256 MiB.");
    return kind == TMetafileKind::Emf ? EmfToSvg(bytes) : WmfToSvg(bytes);
}

// The child writes one status byte ('S' for a drawing, 'E' for an error) and then the drawing or
// the message; the parent reads at most the picture limit and waits for the child's end.
TMetafileConversion ConvertMetafileToSvg(std::span<const std::uint8_t> bytes, TMetafileKind kind)
{
    // Only the size is checked before forking; the child checks it again and also refuses empty
    // input, which comes back as an 'E' message.
    if (bytes.size() > kMaxPictureBytes)
        return Failed("The metafile is larger than 256 MiB.");
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return Failed("The metafile could not be converted: no pipe to a helper process.");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return Failed("The metafile could not be converted: no helper process.");
    }
    // The child closes the read end, converts under the memory limit, writes the status and
    // payload, and leaves with _exit, so the exit handlers of its copy of the parent do not run.
    if (child == 0) {
        ::close(pipeEnds[0]);
        LimitChildMemory();
        const TMetafileConversion converted = ConvertMetafileInProcess(bytes, kind);
        const char status = converted.Error.empty() ? 'S' : 'E';
        const std::string& payload = converted.Error.empty() ? converted.Svg : converted.Error;
        const bool ok = WriteAll(pipeEnds[1], &status, 1) && WriteAll(pipeEnds[1], payload.data(), payload.size());
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeEnds[1]);

    std::string received;
    bool tooLarge = false;
    bool timedOut = false;
    // The deadline is fixed once; each poll waits only the milliseconds left, so interrupted waits
    // do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kConversionSeconds);
    std::vector<char> buffer(65536);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd waiting{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            // A poll error other than EINTR ends reading without counting as a timeout; what was
            // received is judged after reaping.
            timedOut = ready == 0;
            break;
        }
        const ssize_t got = ::read(pipeEnds[0], buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // The limit allows kMaxPictureBytes of drawing plus the one status byte.
        if (received.size() + static_cast<std::size_t>(got) > kMaxPictureBytes + 1) {
            tooLarge = true;
            break;
        }
        received.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    // A child past the deadline or over the size limit is killed so that the waitpid below
    // returns.
    if (timedOut || tooLarge)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return Failed("The metafile could not be converted in " + std::to_string(kConversionSeconds) + " seconds.");
    if (tooLarge)
        return Failed("The metafile's drawing is larger than 256 MiB.");
    // A child ended by a signal, one that exits non-zero (for example after a failed write), or
    // one that sent nothing ends here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.empty())
        return Failed("The metafile is damaged: its converter stopped without a drawing.");
    if (received[0] == 'E')
        return Failed(received.substr(1));
    // The status byte is dropped, leaving only the drawing.
    return {received.substr(1), {}};
}

}  // namespace orvane::publisher
