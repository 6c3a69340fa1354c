#include "atlas/core/document/atlas_archive.h"

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

#include "atlas/core/document/member_deflate.h"
#include "engine/core/base/file_replacement.h"
#include "genealogy/memory/huge_page_block.h"

namespace orvane::atlas {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using FileHandle = std::unique_ptr<zip_file_t, FileCloser>;

struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFreer>;

std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ArchiveErrorText(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// Why a file that is there could not be opened as an archive. libzip's words for a directory it
// cannot follow ("No such file", "Zip archive inconsistent") describe its own steps, not the file.
std::string OpenErrorText(int code)
{
    switch (code) {
    case ZIP_ER_NOENT:
    case ZIP_ER_INCONS:
    case ZIP_ER_MULTIDISK:
        return "its directory is damaged";
    default:
        return ErrorText(code);
    }
}

ArchiveHandle OpenFile(const std::filesystem::path& fileName, std::uint64_t& size)
{
    // A named pipe or a device would hold the open for good, or give bytes without end.
    std::error_code kindError;
    if (const auto kind = std::filesystem::status(fileName, kindError).type();
        !kindError && kind != std::filesystem::file_type::regular)
        throw EAtlasArchiveError("not a readable archive: not a regular file");
    // libzip takes an empty file for an empty archive; an atlas file is never empty.
    std::error_code sizeError;
    size = std::filesystem::file_size(fileName, sizeError);
    if (sizeError)
        size = 0;
    else if (size == 0)
        throw EAtlasArchiveError("not a readable archive: the file is empty");
    int code = 0;
    zip_t* archive = zip_open(fileName.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr)
        throw EAtlasArchiveError("not a readable archive: " + (sizeError ? ErrorText(code) : OpenErrorText(code)));
    return ArchiveHandle(archive);
}

ArchiveHandle OpenBytes(std::string_view bytes)
{
    if (bytes.empty())
        throw EAtlasArchiveError("not a readable archive: no bytes");
    zip_error_t error;
    zip_error_init(&error);
    SourceHandle source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
    if (!source) {
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw EAtlasArchiveError("not a readable archive: " + text);
    }
    zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        const std::string text = OpenErrorText(zip_error_code_zip(&error));
        zip_error_fini(&error);
        throw EAtlasArchiveError("not a readable archive: " + text);
    }
    zip_error_fini(&error);
    source.release();  // the archive owns it now
    return ArchiveHandle(archive);
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::vector<TArchiveEntry> Directory(zip_t* archive)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<TArchiveEntry> entries;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
            throw EAtlasArchiveError("damaged archive directory: " + ArchiveErrorText(archive));
        TArchiveEntry entry;
        if ((stat.valid & ZIP_STAT_NAME) != 0 && stat.name != nullptr)
            entry.Name = stat.name;
        if ((stat.valid & ZIP_STAT_SIZE) != 0)
            entry.Size = stat.size;
        if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0)
            entry.CompressedSize = stat.comp_size;
        if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0)
            entry.Method = stat.comp_method;
        entry.Encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
        entry.HasCrc = (stat.valid & ZIP_STAT_CRC) != 0;
        entry.Crc = stat.crc;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The index of the member `name`: exactly, else without regard to case.
std::optional<std::size_t> FindMember(const std::vector<TArchiveEntry>& entries, std::string_view name)
{
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (entries[index].Name == name)
            return index;
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (EqualIgnoringAsciiCase(entries[index].Name, name))
            return index;
    return std::nullopt;
}

// A member that cannot be read; the others still can.
class EUnreadableMember : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void CheckMember(const TArchiveEntry& entry)
{
    if (entry.Encrypted)
        throw EUnreadableMember("the member is encrypted");
    if (entry.Method != ZIP_CM_STORE && entry.Method != ZIP_CM_DEFLATE)
        throw EUnreadableMember("the member is packed by a method this program does not read");
}

// What the members read so far may still unpack to.
class UnpackBudget {
public:
    UnpackBudget(const TArchiveLimits& limits, std::uint64_t archiveSize)
        : limits_(limits),
          archiveSize_(archiveSize),
          left_(std::min(limits.MaxTotalSize,
                         std::max(limits.RatioFreeSize, SaturatingProduct(limits.MaxExpansion, archiveSize))))
    {
    }

    const TArchiveLimits& Limits() const { return limits_; }
    std::uint64_t ArchiveSize() const { return archiveSize_; }
    std::uint64_t Left() const { return left_; }

    // Takes `bytes` more; the archive as a whole is refused when they are not left.
    void Take(std::uint64_t bytes)
    {
        if (bytes > left_)
            throw EAtlasArchiveError("damaged archive: its members unpack to more than an atlas file of " +
                                     std::to_string(archiveSize_) + " bytes can hold");
        left_ -= bytes;
    }

    static std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b)
    {
        return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
    }

private:
    const TArchiveLimits& limits_;
    std::uint64_t archiveSize_;
    std::uint64_t left_;
};

// A large member's room is faulted in a huge page at a time rather than 4 KB at a time: the
// faults of tens of megabytes of fresh memory cost more than unpacking into it. Only advice, on
// the whole pages within the room.
void OfferHugePages(char* room, std::size_t size) noexcept
{
    constexpr std::uintptr_t kPage = 4096;
    const auto first = (reinterpret_cast<std::uintptr_t>(room) + kPage - 1) & ~(kPage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(room) + size) & ~(kPage - 1);
    if (last > first)
        genealogy::AdviseHugePages(reinterpret_cast<void*>(first), last - first);
}

// What a member's room is made for before any of it unpacked.
constexpr std::uint64_t kFirstReservation = std::uint64_t{16} << 20;

// Unpacks one member from its packed bytes as they are read, checking every piece against the
// member's directory entry, the expansion limit and the archive's budget.
class MemberUnpacker {
public:
    MemberUnpacker(const TArchiveEntry& entry, UnpackBudget& budget) : entry_(entry), budget_(budget)
    {
        if (entry_.Method == ZIP_CM_DEFLATE && inflateInit2(&stream_, -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
        // Room for what the member claims, up to a first piece; past it the member grows with
        // what really unpacks. A stored member's claim is bytes of the file itself: it gets its
        // room at once, rather than growing through copies of up to twice its size.
        const bool storedInTheFile = entry_.Method == ZIP_CM_STORE && entry_.CompressedSize == entry_.Size &&
                                     entry_.Size <= budget_.ArchiveSize();
        bytes_.reserve(static_cast<std::size_t>(
            std::min({entry_.Size, storedInTheFile ? entry_.Size : kFirstReservation, budget_.Left()})));
        if (storedInTheFile)
            OfferHugePages(bytes_.data(), bytes_.capacity());
    }

    ~MemberUnpacker()
    {
        if (entry_.Method == ZIP_CM_DEFLATE)
            inflateEnd(&stream_);
    }

    MemberUnpacker(const MemberUnpacker&) = delete;
    MemberUnpacker& operator=(const MemberUnpacker&) = delete;

    bool Finished() const { return finished_; }

    // Takes the next packed bytes.
    void Feed(std::span<const unsigned char> packed)
    {
        packedRead_ += packed.size();
        if (entry_.Method == ZIP_CM_STORE) {
            Append(std::span<const char>(reinterpret_cast<const char*>(packed.data()), packed.size()));
            finished_ = bytes_.size() == entry_.Size;
            return;
        }
        stream_.next_in = const_cast<unsigned char*>(packed.data());
        stream_.avail_in = static_cast<uInt>(packed.size());
        std::array<char, 65536> out;
        while (!finished_ && (stream_.avail_in > 0 || stream_.avail_out == 0)) {
            stream_.next_out = reinterpret_cast<unsigned char*>(out.data());
            stream_.avail_out = static_cast<uInt>(out.size());
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                throw EUnreadableMember("the member is damaged");
            Append(std::span<const char>(out.data(), out.size() - stream_.avail_out));
            finished_ = status == Z_STREAM_END;
            if (status == Z_BUF_ERROR)
                break;
        }
    }

    // The member's bytes, once its packed bytes ended; checked against its directory entry.
    std::string Take()
    {
        if (!finished_ || bytes_.size() != entry_.Size)
            throw EUnreadableMember("the member is damaged: shorter than the archive's directory says");
        if (entry_.HasCrc && Crc() != entry_.Crc)
            throw EUnreadableMember("the member is damaged: its checksum does not match");
        return std::move(bytes_);
    }

private:
    void Append(std::span<const char> piece)
    {
        if (piece.empty())
            return;
        if (bytes_.size() + piece.size() > entry_.Size)
            throw EUnreadableMember("the member is damaged: longer than the archive's directory says");
        const std::uint64_t unpacked = bytes_.size() + piece.size();
        if (unpacked > budget_.Limits().RatioFreeSize &&
            unpacked > UnpackBudget::SaturatingProduct(budget_.Limits().MaxExpansion, packedRead_))
            throw EUnreadableMember("the member expands more than an atlas member can");
        budget_.Take(piece.size());
        bytes_.append(piece.data(), piece.size());
    }

    std::uint32_t Crc() const
    {
        uLong crc = crc32(0L, Z_NULL, 0);
        std::string_view rest = bytes_;
        while (!rest.empty()) {
            const std::size_t piece = std::min<std::size_t>(rest.size(), 1u << 30);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(piece));
            rest.remove_prefix(piece);
        }
        return static_cast<std::uint32_t>(crc);
    }

    const TArchiveEntry& entry_;
    UnpackBudget& budget_;
    z_stream stream_{};
    std::string bytes_;
    std::uint64_t packedRead_ = 0;
    bool finished_ = false;
};

struct DecompressorFreer {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// A deflated member whose directory claims no more than its packed bytes may expand to and the
// budget still allows: it is read packed and unpacked in one call into room of exactly the size
// claimed, so that it can neither grow past its claim nor past the limits.
bool UnpacksInOneCall(const TArchiveEntry& entry, const UnpackBudget& budget)
{
    return entry.Method == ZIP_CM_DEFLATE && entry.CompressedSize <= budget.ArchiveSize() &&
           entry.Size <= budget.Left() &&
           entry.Size <= std::max(budget.Limits().RatioFreeSize,
                                  UnpackBudget::SaturatingProduct(budget.Limits().MaxExpansion, entry.CompressedSize));
}

std::string ReadPacked(zip_file_t* file, std::uint64_t size)
{
    std::string packed(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    while (filled < packed.size()) {
        const zip_int64_t read = zip_fread(file, packed.data() + filled, packed.size() - filled);
        if (read < 0)
            throw EUnreadableMember(std::string("the member is damaged: ") + zip_error_strerror(zip_file_get_error(file)));
        if (read == 0)
            break;
        filled += static_cast<std::size_t>(read);
    }
    packed.resize(filled);
    return packed;
}

// A member's bytes, and its packed bytes when they were read whole.
struct ReadResult {
    std::string Bytes;
    std::string Packed;
};

ReadResult UnpackInOneCall(zip_file_t* file, const TArchiveEntry& entry, UnpackBudget& budget)
{
    std::string packed = ReadPacked(file, entry.CompressedSize);
    const std::unique_ptr<libdeflate_decompressor, DecompressorFreer> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        throw std::bad_alloc();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entry.Size));
    OfferHugePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<std::size_t>(entry.Size));
    std::size_t unpacked = 0;
    switch (libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(), bytes.data(), bytes.size(),
                                          &unpacked)) {
    case LIBDEFLATE_SUCCESS:
        break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        throw EUnreadableMember("the member is damaged: longer than the archive's directory says");
    default:
        throw EUnreadableMember("the member is damaged");
    }
    if (unpacked != bytes.size())
        throw EUnreadableMember("the member is damaged: shorter than the archive's directory says");
    if (entry.HasCrc && static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size())) != entry.Crc)
        throw EUnreadableMember("the member is damaged: its checksum does not match");
    budget.Take(bytes.size());
    return {std::move(bytes), std::move(packed)};
}

// The member's bytes, read packed through libzip and unpacked here, where every step is bounded.
ReadResult ReadMember(zip_t* archive, std::size_t index, const TArchiveEntry& entry, UnpackBudget& budget)
{
    CheckMember(entry);
    FileHandle file(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
    if (!file)
        throw EUnreadableMember(zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_INVAL
                                    ? std::string("the member is damaged: its directory entry is inconsistent")
                                    : "the member is damaged: " + ArchiveErrorText(archive));
    if (UnpacksInOneCall(entry, budget))
        return UnpackInOneCall(file.get(), entry, budget);
    // Otherwise the member is unpacked as a stream, which stops at the first piece past a limit.
    MemberUnpacker unpacker(entry, budget);
    std::array<unsigned char, 65536> packed;
    while (!unpacker.Finished()) {
        const zip_int64_t read = zip_fread(file.get(), packed.data(), packed.size());
        if (read < 0)
            throw EUnreadableMember(std::string("the member is damaged: ") + zip_error_strerror(zip_file_get_error(file.get())));
        if (read == 0)
            break;
        unpacker.Feed(std::span<const unsigned char>(packed.data(), static_cast<std::size_t>(read)));
    }
    return {unpacker.Take(), {}};
}

TArchiveContents ReadMembers(zip_t* archive, std::uint64_t archiveSize, std::span<const std::string_view> names,
                             const TArchiveLimits& limits)
{
    const std::vector<TArchiveEntry> entries = Directory(archive);
    UnpackBudget budget(limits, archiveSize);
    TArchiveContents contents;
    for (const TArchiveEntry& entry : entries)
        if (std::none_of(names.begin(), names.end(),
                         [&entry](std::string_view name) { return EqualIgnoringAsciiCase(entry.Name, name); }))
            contents.OtherNames.push_back(entry.Name);
    for (const std::string_view name : names) {
        const std::optional<std::size_t> index = FindMember(entries, name);
        if (!index)
            continue;
        try {
            ReadResult read = ReadMember(archive, *index, entries[*index], budget);
            contents.Members.emplace(std::string(name), std::move(read.Bytes));
            if (!read.Packed.empty())
                contents.Packed.emplace(std::string(name), std::move(read.Packed));
        } catch (const EUnreadableMember& error) {
            contents.Unreadable.emplace(std::string(name), std::string(name) + ": " + error.what());
        }
    }
    return contents;
}

}  // namespace

TArchiveContents ReadArchiveMembers(const std::filesystem::path& fileName, std::span<const std::string_view> names,
                                    const TArchiveLimits& limits)
{
    std::uint64_t size = 0;
    const ArchiveHandle archive = OpenFile(fileName, size);
    return ReadMembers(archive.get(), size, names, limits);
}

TArchiveContents ReadArchiveMembersFromBytes(std::string_view bytes, std::span<const std::string_view> names,
                                             const TArchiveLimits& limits)
{
    const ArchiveHandle archive = OpenBytes(bytes);
    return ReadMembers(archive.get(), bytes.size(), names, limits);
}

void InflateToFile(std::string_view packed, std::uint64_t size, const std::filesystem::path& target)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, int (*)(z_stream*)> ender(&stream, inflateEnd);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::system_error(errno, std::generic_category(), "cannot write " + target.string());
    std::vector<char> piece(std::size_t{1} << 20);
    std::uint64_t written = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // zlib counts in 32 bits: the packed bytes are handed over a gigabyte at a time.
        if (stream.avail_in == 0 && !packed.empty()) {
            const std::size_t next = std::min<std::size_t>(packed.size(), std::size_t{1} << 30);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
            stream.avail_in = static_cast<uInt>(next);
            packed.remove_prefix(next);
        }
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = piece.size() - stream.avail_out;
        if ((status != Z_OK && status != Z_STREAM_END) || made > size - written)
            throw EAtlasArchiveError("the packed bytes do not unpack as they did");
        out.write(piece.data(), static_cast<std::streamsize>(made));
        written += made;
    }
    if (written != size)
        throw EAtlasArchiveError("the packed bytes do not unpack as they did");
    out.close();
    if (!out)
        throw std::system_error(errno, std::generic_category(), "cannot write " + target.string());
}

std::vector<TArchiveEntry> ListArchive(const std::filesystem::path& fileName)
{
    std::uint64_t size = 0;
    const ArchiveHandle archive = OpenFile(fileName, size);
    return Directory(archive.get());
}

namespace {

// A member deflated already, which libzip copies into the archive as it stands: its directory
// entry says deflate, with the checksum and both sizes, and its flags say "maximum compression".
class PackedMemberSource {
public:
    explicit PackedMemberSource(const TDeflatedMember& packed) : packed_(packed), size_(packed.Size)
    {
        zip_error_init(&error_);
    }
    ~PackedMemberSource() { zip_error_fini(&error_); }
    PackedMemberSource(const PackedMemberSource&) = delete;
    PackedMemberSource& operator=(const PackedMemberSource&) = delete;

    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<PackedMemberSource*>(state)->Answer(data, length, command);
    }

private:
    zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            position_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const std::size_t count =
                static_cast<std::size_t>(std::min<zip_uint64_t>(length, packed_.Packed.size() - position_));
            std::memcpy(data, packed_.Packed.data() + position_, count);
            position_ += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            if (stat == nullptr)
                return -1;
            zip_stat_init(stat);
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
            stat->size = size_;
            stat->comp_size = packed_.Packed.size();
            stat->comp_method = packed_.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
            stat->crc = packed_.Crc;
            stat->mtime = std::time(nullptr);
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            zip_file_attributes_t* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &error_);
            if (attributes == nullptr)
                return -1;
            attributes->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            attributes->general_purpose_bit_flags = packed_.Stored ? 0 : kMaximumCompressionFlag;
            attributes->general_purpose_bit_mask = kDeflateOptionFlags;
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_GET_FILE_ATTRIBUTES);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // The deflate options in a member's general purpose flags, and the value that says level 9.
    static constexpr zip_uint16_t kDeflateOptionFlags = 0x0006;
    static constexpr zip_uint16_t kMaximumCompressionFlag = 0x0002;

    const TDeflatedMember& packed_;
    std::uint64_t size_;
    std::size_t position_ = 0;
    zip_error_t error_;
};

}  // namespace

std::vector<std::size_t> MembersToStore(std::span<const TPackedArchiveMember> members, const TArchiveLimits& limits)
{
    std::vector<bool> stored(members.size());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TDeflatedMember& packed = members[i].Packed;
        total += packed.Size;
        stored[i] = packed.Stored ||
                    packed.Size > std::max(limits.RatioFreeSize,
                                           UnpackBudget::SaturatingProduct(limits.MaxExpansion, packed.Packed.size()));
    }
    if (total > limits.MaxTotalSize)
        throw EAtlasArchiveError("the atlas's members hold " + std::to_string(total) + " bytes, more than the " +
                                 std::to_string(limits.MaxTotalSize) + " an atlas file can hold");
    for (;;) {
        // The archive is at least its members' packed bytes; the reader allows its members no
        // more than their expansion limit of it.
        std::uint64_t archive = 0;
        for (std::size_t i = 0; i < members.size(); ++i)
            archive += stored[i] ? members[i].Packed.Size : members[i].Packed.Packed.size();
        const std::uint64_t allowed =
            std::min(limits.MaxTotalSize,
                     std::max(limits.RatioFreeSize, UnpackBudget::SaturatingProduct(limits.MaxExpansion, archive)));
        if (total <= allowed)
            break;
        std::optional<std::size_t> widest;
        for (std::size_t i = 0; i < members.size(); ++i) {
            // What storing a member adds to the archive (deflate may make a tiny member larger).
            const auto added = [&](std::size_t k) {
                const TDeflatedMember& packed = members[k].Packed;
                return packed.Size > packed.Packed.size() ? packed.Size - packed.Packed.size() : 0;
            };
            if (!stored[i] && (!widest || added(i) > added(*widest)))
                widest = i;
        }
        // Stored whole, an archive is as large as its members: within its limits.
        if (!widest)
            break;
        stored[*widest] = true;
    }
    std::vector<std::size_t> store;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (stored[i] && !members[i].Packed.Stored)
            store.push_back(i);
    return store;
}

std::string WriteArchiveToBytes(std::span<const TArchiveMember> members)
{
    std::vector<TPackedArchiveMember> packed;
    packed.reserve(members.size());
    for (const TArchiveMember& member : members)
        packed.push_back({member.Name, DeflateMember(member.Bytes)});
    for (const std::size_t index : MembersToStore(packed))
        packed[index].Packed = StoreMember(members[index].Bytes);
    return WritePackedArchiveToBytes(packed);
}

namespace {

// The archive of the members made in memory, closed: a source its bytes are read from.
SourceHandle MakePackedArchive(std::span<const TPackedArchiveMember> members)
{
    std::vector<std::unique_ptr<PackedMemberSource>> states;

    zip_error_t error;
    zip_error_init(&error);
    SourceHandle buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer)
        throw EAtlasArchiveError("cannot make an archive in memory");
    zip_error_init(&error);
    ArchiveHandle archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    const std::string openError = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!archive)
        throw EAtlasArchiveError("cannot make an archive: " + openError);
    // The archive frees its source when it closes; the buffer must outlive it to be read.
    zip_source_keep(buffer.get());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TPackedArchiveMember& member = members[i];
        states.push_back(std::make_unique<PackedMemberSource>(member.Packed));
        zip_source_t* source = zip_source_function(archive.get(), &PackedMemberSource::Callback, states.back().get());
        if (source == nullptr)
            throw EAtlasArchiveError(member.Name + ": " + ArchiveErrorText(archive.get()));
        const zip_int64_t index = zip_file_add(archive.get(), member.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw EAtlasArchiveError(member.Name + ": " + ArchiveErrorText(archive.get()));
        }
        // A stored member is copied as it stands too; libzip would otherwise deflate it.
        if (member.Packed.Stored &&
            zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
            throw EAtlasArchiveError(member.Name + ": " + ArchiveErrorText(archive.get()));
    }
    if (zip_close(archive.get()) != 0)
        throw EAtlasArchiveError("cannot write the archive: " + ArchiveErrorText(archive.get()));
    archive.release();  // closed

    return buffer;
}

// Hands the bytes of an archive made in memory to `write` a piece at a time, so that a large
// archive is not copied whole once more.
void ReadMadeArchive(zip_source_t* buffer, const std::function<void(std::string_view piece)>& write)
{
    constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(buffer) != 0)
        throw EAtlasArchiveError("cannot read the archive made in memory");
    const std::unique_ptr<zip_source_t, decltype(&zip_source_close)> opened(buffer, &zip_source_close);
    std::string piece(static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, kPieceSize)), '\0');
    for (zip_uint64_t done = 0; done < stat.size;) {
        const zip_int64_t read = zip_source_read(buffer, piece.data(), std::min<zip_uint64_t>(piece.size(), stat.size - done));
        if (read <= 0)
            throw EAtlasArchiveError("cannot read the archive made in memory");
        write(std::string_view(piece.data(), static_cast<std::size_t>(read)));
        done += static_cast<zip_uint64_t>(read);
    }
}

}  // namespace

std::string WritePackedArchiveToBytes(std::span<const TPackedArchiveMember> members)
{
    const SourceHandle buffer = MakePackedArchive(members);
    std::string bytes;
    ReadMadeArchive(buffer.get(), [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

void WriteArchive(const std::filesystem::path& fileName, std::span<const TArchiveMember> members)
{
    const std::string bytes = WriteArchiveToBytes(members);
    engine::ReplaceFileWithBytes(fileName, bytes);
}

void WritePackedArchive(const std::filesystem::path& fileName, std::span<const TPackedArchiveMember> members)
{
    // The archive goes to the file straight from where libzip made it, a piece at a time.
    const SourceHandle buffer = MakePackedArchive(members);
    engine::TGFileReplacement file(fileName);
    ReadMadeArchive(buffer.get(), [&file](std::string_view piece) { file.Write(piece); });
    file.Commit();
}

}  // namespace orvane::atlas
