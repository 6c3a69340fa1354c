#pragma once

// The ZIP archive of an atlas file, through libzip. The archive is read only by member name:
// the names it holds never become paths, and only the members asked for are read, into memory,
// each bounded in size and in how far it may expand (so a small archive cannot unpack into
// gigabytes). Encrypted members and compression methods other than stored and deflate are
// refused. Writing packs members from memory at the highest deflate level and replaces the
// target only when the whole archive was written.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

class EAtlasArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TArchiveLimits {
    // The most bytes one member may unpack to.
    std::uint64_t MaxMemberSize = std::uint64_t{1} << 30;
    // The most a member larger than RatioFreeSize may expand: unpacked size / packed size.
    std::uint64_t MaxExpansion = 400;
    std::uint64_t RatioFreeSize = std::uint64_t{1} << 20;
};

struct TArchiveMember {
    std::string Name;
    std::string Bytes;
};

// One entry of an archive's directory, as stored.
struct TArchiveEntry {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint64_t CompressedSize = 0;
    std::uint16_t Method = 0;  // 0 stored, 8 deflate
    bool Encrypted = false;
};

// The members of `names` an archive holds, each found by its exact name or else, when the
// archive has no member of exactly that name, by the first name equal to it without regard to
// ASCII case. Members not in the archive are missing from the result, which is keyed by the
// names asked for. Throws EAtlasArchiveError when the bytes are no readable ZIP archive, or one
// of the members asked for is encrypted, packed by another method, larger than the limits allow
// or damaged.
std::map<std::string, std::string, std::less<>> ReadArchiveMembers(const std::filesystem::path& fileName,
                                                                    std::span<const std::string_view> names,
                                                                    const TArchiveLimits& limits = {});
std::map<std::string, std::string, std::less<>> ReadArchiveMembersFromBytes(std::string_view archive,
                                                                             std::span<const std::string_view> names,
                                                                             const TArchiveLimits& limits = {});

// The directory of an archive in stored order. Throws EAtlasArchiveError as above.
std::vector<TArchiveEntry> ListArchive(const std::filesystem::path& fileName);

// An archive of the members in their order, without folders, deflated at level 9. Throws
// EAtlasArchiveError when libzip fails.
std::string WriteArchiveToBytes(std::span<const TArchiveMember> members);
// The same written to `fileName` through a temporary file beside it, which replaces the file
// only when everything was written; throws EAtlasArchiveError or std::system_error and leaves
// the file as it was.
void WriteArchive(const std::filesystem::path& fileName, std::span<const TArchiveMember> members);

}  // namespace orvane::atlas
