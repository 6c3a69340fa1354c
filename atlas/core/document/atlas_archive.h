#pragma once

// The ZIP archive of an atlas file, through libzip. The archive is read only by member name:
// the names it holds never become paths, and only the members asked for are read, into memory.
// What a file costs to read is bounded by what it really holds, never by what its directory
// claims: a deflated member whose claimed size is within what its packed bytes may expand to and
// the budget allows is unpacked in one call into room of exactly that size; any other member is
// unpacked as a stream and stops when it grows past its directory's size, expands too far for
// the bytes it was packed into, or would take the archive past its budget. Encrypted members and
// compression methods other than stored and deflate are refused. Writing packs members from
// memory at the highest deflate level, on several threads, and replaces the target only when the
// whole archive was written.
//
// Every archive written can be read back within the same limits: a member that deflate packs so
// tightly that it would expand past them is stored as it is instead (MembersToStore), and an
// archive whose members would unpack to more than the limits allow even stored is refused.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/document/member_deflate.h"

namespace orvane::atlas {

class EAtlasArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TArchiveLimits {
    // The most bytes the members read from one archive may unpack to, all together.
    std::uint64_t MaxTotalSize = std::uint64_t{1} << 30;
    // The most a member may expand, in bytes unpacked per packed byte read (checked as it
    // unpacks, once RatioFreeSize bytes came out); the members together may not unpack to more
    // than this many times the whole archive's size either.
    std::uint64_t MaxExpansion = 100;
    std::uint64_t RatioFreeSize = std::uint64_t{1} << 20;
};

// What was read of the members asked for, each keyed by the name asked for.
struct TArchiveContents {
    // The names of the archive's directory that are none of the names asked for (in any case):
    // beside a member that is missing, the sign of a damaged directory.
    std::vector<std::string> OtherNames;
    // The members read whole.
    std::map<std::string, std::string, std::less<>> Members;
    // The members the archive holds that could not be read, each with the reason, which starts
    // with the name asked for ("GenDB.xml: the member is damaged").
    std::map<std::string, std::string, std::less<>> Unreadable;
    // The packed bytes (raw deflate) of the members in Members that were unpacked in one piece:
    // a member whose unpacked bytes are used up while they are read can be unpacked from them
    // again (InflateToFile), at a tenth of the room a copy would take.
    std::map<std::string, std::string, std::less<>> Packed;
};

struct TArchiveMember {
    std::string Name;
    std::string Bytes;
};

// A member deflated already (member_deflate.h), copied into the archive as it stands.
struct TPackedArchiveMember {
    std::string Name;
    TDeflatedMember Packed;
};

// One entry of an archive's directory, as stored.
struct TArchiveEntry {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint64_t CompressedSize = 0;
    std::uint16_t Method = 0;  // 0 stored, 8 deflate
    bool Encrypted = false;
    std::uint32_t Crc = 0;
    bool HasCrc = false;
};

// The members of `names` an archive holds, each found by its exact name or else, when the
// archive has no member of exactly that name, by the first name equal to it without regard to
// ASCII case; members not in the archive are in neither list. A member that is encrypted, packed
// by another method, damaged, or expands more than the limits allow is unreadable, and the others
// are still read. Throws EAtlasArchiveError when the bytes are no readable ZIP archive, or when the
// members together unpack to more than the limits allow (then the archive as a whole is damaged
// or hostile).
TArchiveContents ReadArchiveMembers(const std::filesystem::path& fileName, std::span<const std::string_view> names,
                                    const TArchiveLimits& limits = {});
TArchiveContents ReadArchiveMembersFromBytes(std::string_view archive, std::span<const std::string_view> names,
                                             const TArchiveLimits& limits = {});

// Unpacks raw deflate bytes that ReadArchiveMembers unpacked before (to `size` bytes) into the file
// `target`, a piece at a time. Throws EAtlasArchiveError when they do not unpack to `size` bytes,
// or std::system_error when the file cannot be written.
void InflateToFile(std::string_view packed, std::uint64_t size, const std::filesystem::path& target);

// The directory of an archive in stored order. Throws EAtlasArchiveError as above.
std::vector<TArchiveEntry> ListArchive(const std::filesystem::path& fileName);

// An archive of the members in their order, without folders, deflated at level 9. Throws
// EAtlasArchiveError when libzip fails.
std::string WriteArchiveToBytes(std::span<const TArchiveMember> members);
// The same written to `fileName` through a temporary file beside it, which replaces the file
// only when everything was written; throws EAtlasArchiveError or std::system_error and leaves
// the file as it was.
void WriteArchive(const std::filesystem::path& fileName, std::span<const TArchiveMember> members);
// The same of members packed already, each deflated or stored as its Packed says. The caller
// keeps to the limits (MembersToStore).
std::string WritePackedArchiveToBytes(std::span<const TPackedArchiveMember> members);
void WritePackedArchive(const std::filesystem::path& fileName, std::span<const TPackedArchiveMember> members);

// The indices of the deflated members that must be stored instead for ReadArchiveMembers to read
// the archive within `limits`: each member that would expand more than a member may, then, while
// the members together would unpack to more than the archive's size allows, the one whose storing
// adds the most bytes. Throws EAtlasArchiveError when the members unpack to more than the limits
// allow any archive (then no choice of methods helps).
std::vector<std::size_t> MembersToStore(std::span<const TPackedArchiveMember> members, const TArchiveLimits& limits = {});

}  // namespace orvane::atlas
