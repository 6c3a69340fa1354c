#pragma once

// TData: the atlas document. It owns the atlas's genealogy, its marker sets and its
// configuration, and reads and writes the atlas file (".orvl"): a ZIP archive of the members
//
//   "Config.xml"    the configuration (data_config.h)
//   "GenDB.xml"     the genealogy (genealogy/gendb_xml.h)
//   "MapItems.xml"  the marker sets (map_item_list.h)
//   "Globe.xml"     the view and the atlas options, through the atlas view (atlas_view.h)
//
// stored in that order without folders. One document lives as long as the main window; New,
// Open and Close reuse it through Clear and LoadFromFile.
//
// Saving serialises every member in memory first and writes nothing when one fails; the
// archive then replaces the file in one step, so a failed save leaves the file as it was and
// the document still modified. The archive keeps to what opening reads: a member deflate would
// pack past the reader's limits is stored unpacked, and an atlas too large to read back even so
// is not saved. Opening reads only the four members by name, bounded in size; an archive that
// cannot be read, or one a newer version wrote, leaves the document cleared and without a name.
// A member that cannot be read is reported once, the others are read, and the document loses
// its name, so that the next save asks for one instead of overwriting the file with a partial
// atlas. A member that is missing counts as one that cannot be read when the archive holds other
// names instead (a damaged directory); in an archive of atlas members only it is skipped. Values
// read as their defaults come back as warnings and cost nothing else.
//
// Errors come back as texts for error boxes (the windows show them with ShowErrorMessage);
// progress goes to a ProgressReporter (the progress window on screen). The four lists of the
// main window follow the document through its change notices (RefreshDataSources).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "atlas/core/document/data_config.h"
#include "atlas/core/document/work_folder.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/ui/progress.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {

class TAtlasView;

// The members of an atlas file, in their stored order.
inline constexpr std::string_view kConfigMember = "Config.xml";
inline constexpr std::string_view kGenealogyMember = "GenDB.xml";
inline constexpr std::string_view kMapItemsMember = "MapItems.xml";
inline constexpr std::string_view kGlobeMember = "Globe.xml";
inline constexpr std::string_view kAtlasMembers[] = {kConfigMember, kGenealogyMember, kMapItemsMember, kGlobeMember};

// The extension of atlas files.
inline constexpr std::string_view kAtlasFileExtension = ".orvl";

// What a save or an open came to.
struct TDataResult {
    // Saved; or opened into a document the user can go on with (perhaps with members missing).
    bool Ok = false;
    // The texts of the error boxes to show, in order.
    std::vector<std::string> Errors;
    // What was read other than it stood in the file (a value that could not be read is read as
    // its default): shown after the errors, in one warning box.
    std::vector<std::string> Warnings;

    explicit operator bool() const { return Ok; }
};

class TData {
public:
    // A cleared document whose marker sets are made on the view's globe; the view is not owned
    // and must outlive the document. Makes the work folder (throws std::system_error when it
    // cannot).
    explicit TData(TAtlasView& view);
    // Deletes the work folder with everything in it.
    virtual ~TData();
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    // The atlas file's path; empty for a new atlas or one that must be saved under a new name.
    std::filesystem::path FileName;
    // Set by the commands that change the atlas; cleared by Clear and by a successful save.
    bool Modified = false;

    // A private folder (owner only) that holds the members of the last save or open.
    const std::filesystem::path& WorkFolder() const { return workFolder_.Path(); }
    genealogy::TGenDatabase& Database() { return *database_; }
    const genealogy::TGenDatabase& Database() const { return *database_; }
    TDataConfig& Config() { return config_; }
    const TDataConfig& Config() const { return config_; }
    TOVMapItemList& MapItems() { return *mapItems_; }
    const TOVMapItemList& MapItems() const { return *mapItems_; }
    TAtlasView& View() { return view_; }

    // No name, not modified, the configuration, the genealogy and the marker sets cleared; then
    // RefreshDataSources. The view is left as it is.
    void Clear();

    // Saves under `fileName`, or under FileName when it is empty (which fails without a name).
    // On success FileName is the file saved and Modified is false.
    TDataResult SaveToFile(const std::filesystem::path& fileName, ProgressReporter& progress);
    TDataResult SaveToFile(const std::filesystem::path& fileName);
    // Clears the document, then reads the atlas file (see above).
    TDataResult LoadFromFile(const std::filesystem::path& fileName, ProgressReporter& progress);
    TDataResult LoadFromFile(const std::filesystem::path& fileName);

    // Tells everything that follows the document (the main window's lists) that its lists
    // changed wholesale.
    void RefreshDataSources();
    // Adds a handler of the change notice; gives the key that removes it.
    int AddChangeHandler(std::function<void()> handler);
    void RemoveChangeHandler(int key);

    // "Unable to open " and the file name; with a cause, the cause follows in brackets.
    static std::string UnableToOpenMessage(const std::filesystem::path& fileName);
    static std::string UnableToOpenMessage(const std::filesystem::path& fileName, std::string_view cause);
    // What an atlas of a newer file version is refused with.
    static std::string NewerVersionMessage();

protected:
    // Takes a member's bytes in order, in pieces of any size.
    using TMemberSink = std::function<void(std::string_view bytes)>;
    // Hands the bytes of one member (one of kAtlasMembers) to `out` as they are made. Throws with
    // a text for the user when the member cannot be written.
    virtual void WriteMember(std::string_view member, const TMemberSink& out);

private:
    // Reads GenDB.xml; gives the reader's warnings.
    std::vector<std::string> ReadGenealogy(std::string_view bytes);
    // Members by name, viewed where they are kept.
    using TMemberViews = std::vector<std::pair<std::string_view, std::string_view>>;
    void WriteWorkFolder(const TMemberViews& members) const;
    TAtlasView& view_;
    TWorkFolder workFolder_;
    std::unique_ptr<genealogy::TGenDatabase> database_;
    TDataConfig config_;
    std::unique_ptr<TOVMapItemList> mapItems_;
    std::map<int, std::function<void()>> changeHandlers_;
    int nextHandlerKey_ = 1;
};

}  // namespace orvane::atlas
