#include "atlas/core/document/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fstream>
#include <thread>
#include <stdexcept>
#include <utility>

#include "atlas/core/document/atlas_archive.h"
#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/member_deflate.h"
#include "atlas/core/markers/marker_set_sizes.h"
#include "atlas/core/program/program_info.h"
#include "genealogy/gendb_xml.h"

namespace orvane::atlas {
namespace {

// The member's name before the error's text, unless the reader named it already.
std::string MemberError(std::string_view member, std::string_view text)
{
    const std::string prefix = std::string(member) + ": ";
    return text.starts_with(prefix) ? std::string(text) : prefix + std::string(text);
}

// A name from an archive's directory as a message may show it: short, and with nothing but
// plain printable characters (the bytes are whatever the damage made of them).
std::string ShownName(std::string_view name)
{
    constexpr std::size_t kShownLength = 60;
    std::string shown;
    for (const char c : name.substr(0, kShownLength)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte < 0x7F && c != '<' && c != '>' && c != '&' ? c : '?';
    }
    return '"' + shown + (name.size() > kShownLength ? "...\"" : "\"");
}

// A member missing from an archive whose directory holds names of no atlas member: a damaged
// name ("FenDB.xml" for "GenDB.xml") rather than an atlas without the member.
std::string MissingMemberError(std::string_view member, const std::vector<std::string>& otherNames)
{
    constexpr std::size_t kNamesShown = 3;
    std::string names;
    for (std::size_t i = 0; i < otherNames.size() && i < kNamesShown; ++i)
        names += (i == 0 ? "" : ", ") + ShownName(otherNames[i]);
    if (otherNames.size() > kNamesShown)
        names += " and " + std::to_string(otherNames.size() - kNamesShown) + " more";
    return std::string(member) + ": the atlas file holds no member of that name, but holds " + names +
           ": its directory is damaged";
}

// The file name without its folder, for the progress window's caption.
std::string ShortName(const std::filesystem::path& fileName) { return fileName.filename().string(); }

// A member's copy in the work folder, written beside its place while the member is packed
// (pieces come in any order, from the packing threads) and put in place once the atlas is
// saved. The copy only mirrors the archive: failing to write it costs nothing.
class MemberMirror {
public:
    MemberMirror(std::filesystem::path folder, std::string_view member)
        : target_(folder / member), written_(folder / (std::string(member) + ".saving"))
    {
        descriptor_ = ::open(written_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        failed_ = descriptor_ < 0;
    }
    ~MemberMirror()
    {
        Close();
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(written_, ignored);
        }
    }
    MemberMirror(const MemberMirror&) = delete;
    MemberMirror& operator=(const MemberMirror&) = delete;

    void Write(std::uint64_t offset, std::string_view piece)
    {
        while (descriptor_ >= 0 && !piece.empty()) {
            const ssize_t written = ::pwrite(descriptor_, piece.data(), piece.size(), static_cast<off_t>(offset));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failed_ = true;
                return;
            }
            piece.remove_prefix(static_cast<std::size_t>(written));
            offset += static_cast<std::uint64_t>(written);
        }
    }

    // The copy takes the member's place; an old copy goes also when the new one failed.
    void Keep()
    {
        Close();
        std::error_code ignored;
        if (failed_) {
            std::filesystem::remove(target_, ignored);
            return;
        }
        std::filesystem::rename(written_, target_, ignored);
        kept_ = !ignored;
    }

private:
    void Close()
    {
        if (descriptor_ >= 0 && ::close(descriptor_) != 0)
            failed_ = true;
        descriptor_ = -1;
    }

    std::filesystem::path target_;
    std::filesystem::path written_;
    int descriptor_ = -1;
    std::atomic<bool> failed_ = false;
    bool kept_ = false;
};

}  // namespace

TData::TData(TAtlasView& view)
    : view_(view),
      database_(std::make_unique<genealogy::TGenDatabase>()),
      mapItems_(std::make_unique<TOVMapItemList>(database_.get(), view.Globe()))
{
}

TData::~TData()
{
    // The marker sets refer to the database: they go first.
    mapItems_.reset();
    database_.reset();
}

void TData::Clear()
{
    FileName.clear();
    Modified = false;
    config_.Clear();
    // The marker sets refer to people and event types: they go before the genealogy.
    mapItems_->Clear();
    database_->Clear();
    RefreshDataSources();
}

std::string TData::UnableToOpenMessage(const std::filesystem::path& fileName)
{
    return "Unable to open " + fileName.string();
}

std::string TData::UnableToOpenMessage(const std::filesystem::path& fileName, std::string_view cause)
{
    return UnableToOpenMessage(fileName) + " (" + std::string(cause) + ")";
}

std::string TData::NewerVersionMessage()
{
    std::string message = "This Atlas file was created with a newer version of Orvane and cannot be read by this version.";
    // A copy without a web site names none.
    if (const std::string site = ProgramWebSite(); !site.empty())
        message += "  Please visit " + site + " for information on how to upgrade.";
    return message;
}

void TData::WriteMember(std::string_view member, const TMemberSink& out)
{
    if (member == kConfigMember)
        out(config_.SaveToBytes());
    else if (member == kGenealogyMember)
        genealogy::TGenXMLWriter(*database_).WriteTo(out);
    else if (member == kMapItemsMember)
        mapItems_->SaveTo(out);
    else if (member == kGlobeMember)
        out(view_.SaveGlobeSettings());
    else
        throw std::invalid_argument("no atlas member " + std::string(member));
}

TDataResult TData::SaveToFile(const std::filesystem::path& fileName)
{
    NullProgress progress;
    return SaveToFile(fileName, progress);
}

TDataResult TData::SaveToFile(const std::filesystem::path& fileName, ProgressReporter& progress)
{
    const std::filesystem::path target = fileName.empty() ? FileName : fileName;
    TDataResult result;
    if (target.empty()) {
        result.Errors.push_back(UnableToOpenMessage(target));
        return result;
    }
    progress.SetTitle("Saving " + ShortName(target));
    progress.SetMax(5);
    progress.SetStatus("Saving Atlas File");

    // This program writes its own version, whatever the file it opened said.
    config_.FileVersion = TDataConfig::kFileVersion;
    config_.MinVersionCanRead = TDataConfig::kFileVersion;
    static constexpr std::pair<std::string_view, std::string_view> kSteps[] = {
        {kConfigMember, "Writing Configuration"},
        {kGenealogyMember, "Writing Genealogy"},
        {kMapItemsMember, "Writing Map Items"},
        {kGlobeMember, "Writing Atlas Options"},
    };
    // Each member is packed as it is written, so that no member is ever whole in memory.
    std::vector<TPackedArchiveMember> members;
    std::vector<std::unique_ptr<MemberMirror>> mirrors;
    for (const auto& [member, status] : kSteps) {
        progress.SetStatus(status);
        try {
            MemberMirror& mirror = *mirrors.emplace_back(std::make_unique<MemberMirror>(workFolder_.Path(), member));
            TMemberDeflater deflater(kDeflatePieceSize, [&mirror](std::uint64_t offset, std::string_view piece) {
                mirror.Write(offset, piece);
            });
            WriteMember(member, [&deflater](std::string_view bytes) { deflater.Write(bytes); });
            members.push_back({std::string(member), deflater.Finish()});
        } catch (const std::exception& error) {
            result.Errors.push_back(MemberError(member, error.what()));
            result.Errors.push_back(UnableToOpenMessage(target));
            return result;
        }
        progress.StepIt();
    }

    progress.SetStatus("Saving File");
    try {
        // A member packed past what the reader unpacks is stored as it is: the file must open
        // again. Its bytes are made anew, as they were for packing.
        for (const std::size_t index : MembersToStore(members)) {
            std::string bytes;
            WriteMember(members[index].Name, [&bytes](std::string_view piece) { bytes += piece; });
            members[index].Packed = StoreMember(std::move(bytes));
        }
        WritePackedArchive(target, members);
    } catch (const std::exception& error) {
        result.Errors.push_back(UnableToOpenMessage(target, error.what()));
        return result;
    }
    for (const auto& mirror : mirrors)
        mirror->Keep();
    progress.StepIt();

    FileName = target;
    Modified = false;
    result.Ok = true;
    return result;
}

TDataResult TData::LoadFromFile(const std::filesystem::path& fileName)
{
    NullProgress progress;
    return LoadFromFile(fileName, progress);
}

TDataResult TData::LoadFromFile(const std::filesystem::path& fileName, ProgressReporter& progress)
{
    Clear();
    TDataResult result;
    progress.SetTitle("Opening " + ShortName(fileName));
    progress.SetMax(6);
    progress.SetStatus("Opening Atlas File");

    TArchiveContents contents;
    try {
        contents = ReadArchiveMembers(fileName, kAtlasMembers);
        // An archive without any member of an atlas is some other file, which a save must not
        // overwrite.
        if (contents.Members.empty() && contents.Unreadable.empty())
            throw EAtlasArchiveError("it holds no atlas members");
    } catch (const std::exception& error) {
        result.Errors.push_back(UnableToOpenMessage(fileName, error.what()));
        return result;
    }
    // A member that could not be unpacked is reported as one that could not be read.
    for (const auto& [member, reason] : contents.Unreadable)
        result.Errors.push_back(MemberError(member, reason));
    // So is a member that is missing where the directory holds names of none: opened without
    // it, the atlas would be saved over the file without it.
    if (!contents.OtherNames.empty())
        for (const std::string_view member : kAtlasMembers)
            if (!contents.Members.contains(member) && !contents.Unreadable.contains(member))
                result.Errors.push_back(MissingMemberError(member, contents.OtherNames));
    // Marker sets past the limits are refused before anything is made of them, or copied to the
    // work folder: refusing them costs no more than reading their text.
    if (const auto found = contents.Members.find(kMapItemsMember); found != contents.Members.end()) {
        try {
            CheckMarkerSetSizes(found->second);
        } catch (const std::exception& error) {
            result.Errors.push_back(MemberError(kMapItemsMember, error.what()));
            contents.Members.erase(found);
        }
    }
    // Of an atlas none of whose members could be read, nothing is left to show.
    if (contents.Members.empty()) {
        result.Errors.push_back(UnableToOpenMessage(fileName));
        return result;
    }
    std::map<std::string, std::string, std::less<>>& members = contents.Members;
    // The work folder takes a copy of the members on a thread of its own while they are read:
    // reading only looks at their bytes, so the same bytes serve both.
    contents.Packed.clear();
    TMemberViews views;
    for (const auto& [name, bytes] : members)
        views.emplace_back(name, bytes);
    std::jthread mirror([this, views = std::move(views)] { WriteWorkFolder(views); });
    progress.StepIt();

    // Reads one member when the archive holds it; a failure is reported and the rest goes on.
    auto read = [&](std::string_view member, std::string_view status, const std::function<void(const std::string&)>& reader) {
        progress.SetStatus(status);
        if (const auto found = members.find(member); found != members.end()) {
            try {
                reader(found->second);
            } catch (const std::exception& error) {
                result.Errors.push_back(MemberError(member, error.what()));
            }
        }
        progress.StepIt();
    };

    read(kConfigMember, "Reading Configuration", [this](const std::string& bytes) { config_.LoadFromBytes(bytes); });
    if (!config_.CanRead()) {
        Clear();
        result.Errors = {NewerVersionMessage()};
        return result;
    }
    read(kGenealogyMember, "Reading Genealogy", [this, &result](const std::string& bytes) {
        for (std::string& warning : ReadGenealogy(bytes))
            result.Warnings.push_back(std::move(warning));
    });
    const auto keep = [&result](std::vector<std::string> warnings) {
        for (std::string& warning : warnings)
            result.Warnings.push_back(std::move(warning));
    };
    read(kMapItemsMember, "Reading Map Items", [&](const std::string& bytes) { keep(mapItems_->LoadFromBytes(bytes)); });
    read(kGlobeMember, "Reading Atlas Options", [&](const std::string& bytes) { keep(view_.LoadGlobeSettings(bytes)); });
    if (!members.contains(kGlobeMember))
        view_.ResetView();
    // Once the copy is written, the members' bytes are not held while the markers are placed.
    mirror.join();
    members.clear();

    progress.SetStatus("Placing Map Markers");
    RefreshDataSources();
    for (int index = 0; index < mapItems_->Count(); ++index)
        mapItems_->Items(index).Rebuild();
    progress.StepIt();

    // After a member that could not be read, saving under the same name would overwrite the
    // file with less than it holds.
    if (result.Errors.empty())
        FileName = fileName;
    Modified = false;
    result.Ok = true;
    return result;
}

std::vector<std::string> TData::ReadGenealogy(std::string_view bytes)
{
    genealogy::TGenXMLReader reader(*database_);
    if (!reader.ReadBytes(bytes))
        throw std::runtime_error(reader.ErrorMessage().empty() ? "the genealogy cannot be read" : reader.ErrorMessage());
    return reader.Warnings();
}

void TData::RefreshDataSources()
{
    // A handler may add or remove handlers: walk a copy.
    const auto handlers = changeHandlers_;
    for (const auto& [key, handler] : handlers)
        handler();
}

int TData::AddChangeHandler(std::function<void()> handler)
{
    const int key = nextHandlerKey_++;
    changeHandlers_.emplace(key, std::move(handler));
    return key;
}

void TData::RemoveChangeHandler(int key) { changeHandlers_.erase(key); }

void TData::WriteWorkFolder(const TMemberViews& members) const
{
    // The work folder only mirrors the archive; failing to write it costs nothing.
    for (const std::string_view member : kAtlasMembers) {
        const std::filesystem::path path = workFolder_.Path() / member;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        const auto found = std::find_if(members.begin(), members.end(), [member](const auto& m) { return m.first == member; });
        if (found != members.end()) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(found->second.data(), static_cast<std::streamsize>(found->second.size()));
        }
    }
}

}  // namespace orvane::atlas
