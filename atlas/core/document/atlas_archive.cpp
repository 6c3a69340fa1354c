#include "atlas/core/document/atlas_archive.h"

#include <zip.h>

#include <memory>
#include <optional>
#include <system_error>

#include "engine/core/base/file_replacement.h"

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

ArchiveHandle OpenFile(const std::filesystem::path& fileName)
{
    // libzip takes an empty file for an empty archive; an atlas file is never empty.
    std::error_code sizeError;
    if (std::filesystem::file_size(fileName, sizeError) == 0 && !sizeError)
        throw EAtlasArchiveError("not a readable archive: the file is empty");
    int code = 0;
    zip_t* archive = zip_open(fileName.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr)
        throw EAtlasArchiveError("not a readable archive: " + ErrorText(code));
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
        const std::string text = zip_error_strerror(&error);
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

void CheckMember(const TArchiveEntry& entry, const TArchiveLimits& limits)
{
    if (entry.Encrypted)
        throw EAtlasArchiveError(entry.Name + " is encrypted");
    if (entry.Method != ZIP_CM_STORE && entry.Method != ZIP_CM_DEFLATE)
        throw EAtlasArchiveError(entry.Name + " is packed by a method this program does not read");
    if (entry.Size > limits.MaxMemberSize)
        throw EAtlasArchiveError(entry.Name + " is too large");
    if (entry.Size > limits.RatioFreeSize &&
        (entry.CompressedSize == 0 || entry.Size / entry.CompressedSize >= limits.MaxExpansion))
        throw EAtlasArchiveError(entry.Name + " expands more than an atlas member can");
}

std::string ReadMember(zip_t* archive, std::size_t index, const TArchiveEntry& entry)
{
    FileHandle file(zip_fopen_index(archive, index, 0));
    if (!file)
        throw EAtlasArchiveError(entry.Name + ": " + ArchiveErrorText(archive));
    std::string bytes(static_cast<std::size_t>(entry.Size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
        if (read < 0)
            throw EAtlasArchiveError(entry.Name + " is damaged: " + zip_error_strerror(zip_file_get_error(file.get())));
        if (read == 0)
            throw EAtlasArchiveError(entry.Name + " is shorter than its directory says");
        done += static_cast<std::size_t>(read);
    }
    // Reading on to the end checks the member's checksum.
    char extra = 0;
    const zip_int64_t more = zip_fread(file.get(), &extra, 1);
    if (more != 0)
        throw EAtlasArchiveError(entry.Name + " is damaged");
    return bytes;
}

std::map<std::string, std::string, std::less<>> ReadMembers(zip_t* archive, std::span<const std::string_view> names,
                                                             const TArchiveLimits& limits)
{
    const std::vector<TArchiveEntry> entries = Directory(archive);
    std::map<std::string, std::string, std::less<>> members;
    for (const std::string_view name : names) {
        const std::optional<std::size_t> index = FindMember(entries, name);
        if (!index)
            continue;
        CheckMember(entries[*index], limits);
        members.emplace(std::string(name), ReadMember(archive, *index, entries[*index]));
    }
    return members;
}

}  // namespace

std::map<std::string, std::string, std::less<>> ReadArchiveMembers(const std::filesystem::path& fileName,
                                                                    std::span<const std::string_view> names,
                                                                    const TArchiveLimits& limits)
{
    const ArchiveHandle archive = OpenFile(fileName);
    return ReadMembers(archive.get(), names, limits);
}

std::map<std::string, std::string, std::less<>> ReadArchiveMembersFromBytes(std::string_view bytes,
                                                                             std::span<const std::string_view> names,
                                                                             const TArchiveLimits& limits)
{
    const ArchiveHandle archive = OpenBytes(bytes);
    return ReadMembers(archive.get(), names, limits);
}

std::vector<TArchiveEntry> ListArchive(const std::filesystem::path& fileName)
{
    const ArchiveHandle archive = OpenFile(fileName);
    return Directory(archive.get());
}

std::string WriteArchiveToBytes(std::span<const TArchiveMember> members)
{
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
    for (const TArchiveMember& member : members) {
        zip_source_t* source = zip_source_buffer(archive.get(), member.Bytes.data(), member.Bytes.size(), 0);
        if (source == nullptr)
            throw EAtlasArchiveError(member.Name + ": " + ArchiveErrorText(archive.get()));
        const zip_int64_t index = zip_file_add(archive.get(), member.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw EAtlasArchiveError(member.Name + ": " + ArchiveErrorText(archive.get()));
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0)
            throw EAtlasArchiveError(member.Name + ": " + ArchiveErrorText(archive.get()));
    }
    if (zip_close(archive.get()) != 0)
        throw EAtlasArchiveError("cannot write the archive: " + ArchiveErrorText(archive.get()));
    archive.release();  // closed

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(buffer.get()) != 0)
        throw EAtlasArchiveError("cannot read the archive made in memory");
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        throw EAtlasArchiveError("cannot read the archive made in memory");
    return bytes;
}

void WriteArchive(const std::filesystem::path& fileName, std::span<const TArchiveMember> members)
{
    const std::string bytes = WriteArchiveToBytes(members);
    engine::ReplaceFileWithBytes(fileName, bytes);
}

}  // namespace orvane::atlas
