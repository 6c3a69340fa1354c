#pragma once

// The user's personal place dictionary: for a place text exactly as typed or imported, the name
// of the place it was matched to and its coordinates. Kept in "PersonalPlaces.xml" and sorted by
// the text, compared byte for byte.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::places {

class EPersonalPlacesError : public std::runtime_error {
public:
    explicit EPersonalPlacesError(const std::string& message) : std::runtime_error(message) {}
};

struct TPersonalPlace {
    std::string SearchText;
    std::string MatchText;
    std::int32_t Latitude = 0;   // degrees times 10,000,000
    std::int32_t Longitude = 0;

    double GetLatitude() const;
    double GetLongitude() const;
    // Rounded to seven decimals; a value off the globe or not a number stores 0.
    void SetLatitude(double degrees);
    void SetLongitude(double degrees);
};

// "Velquist Shared/Personal Places" under the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), created when missing; the program's folder when there is no home.
std::filesystem::path GetPersonalPlacesFolder();

class TPersonalPlaceList {
public:
    TPersonalPlaceList() = default;
    // Saves a changed dictionary that has a file; never throws.
    ~TPersonalPlaceList();
    TPersonalPlaceList(const TPersonalPlaceList&) = delete;
    TPersonalPlaceList& operator=(const TPersonalPlaceList&) = delete;

    std::size_t Count() const { return entries_.size(); }
    const TPersonalPlace& Items(std::size_t index) const { return *entries_.at(index); }
    const std::filesystem::path& FileName() const { return fileName_; }
    bool Modified() const { return modified_; }

    struct Position {
        std::size_t index = 0;  // of the entry, or where it belongs
        bool found = false;
    };
    Position Find(std::string_view text) const;
    // Sets the entry of `searchText`, adding it in its sorted place when new.
    TPersonalPlace& Add(std::string_view searchText, std::string_view matchText, double latitude, double longitude);
    // The entry with exactly this text (case and blanks count), or nullptr.
    const TPersonalPlace* Lookup(std::string_view searchText) const;
    void Delete(std::size_t index);
    // Takes the entry out of the list and hands it to the caller.
    std::unique_ptr<TPersonalPlace> Remove(const TPersonalPlace& entry);
    // Empties the list without marking it changed, as loading does.
    void Clear() { entries_.clear(); }
    // Marks the list changed, so that it is saved (the place list's Clear does, so that the
    // emptied dictionary reaches its file).
    void MarkModified() { modified_ = true; }

    // Sets the file name and loads it. A missing file gives an empty dictionary; a file that
    // cannot be read leaves an empty one and throws EPersonalPlacesError with the reason, and the
    // unreadable file is kept under another name before anything is saved over it.
    void LoadFromFile(const std::filesystem::path& fileName);
    void Load();
    // Replaces the entries by those of an XML document held in memory; the file name stays.
    void LoadFromXml(std::string_view xml);
    // After a load: empty, or one warning that counts the coordinates that could not be read (no
    // number, or beyond the globe) and names the first. A place with such a coordinate is loaded
    // without a position (both coordinates 0).
    const std::string& LoadWarning() const { return loadWarning_; }
    // Writes the file (through a temporary file renamed over it); nothing without a file name.
    void Save();

private:
    void KeepUnreadableFile();

    std::vector<std::unique_ptr<TPersonalPlace>> entries_;
    std::filesystem::path fileName_;
    bool modified_ = false;
    bool unreadableFile_ = false;
    std::string loadWarning_;
};

}  // namespace orvane::places
