#pragma once

// The bases of the genealogy readers and writers. Every importer fills the database only
// through the add operations below, which keep the cross links and the name indexes whole:
// each person is in the lists of its given names and surname, each place in the lists of its
// name parts, each event in the lists of its type, place and owner.

#include "genealogy/flex_date.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_items.h"
#include "genealogy/gen_text.h"
#include "genealogy/memory/gen_text_index.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::genealogy {

// The given names and surnames a reader has found, by their trimmed text: an import that names
// a few thousand of them hundreds of thousands of times then finds a known one by its hash
// rather than by a binary search through the sorted list. It holds pointers to the database's
// items and views of their texts, so a reader uses one only while no name is freed
// (TGenReader::UseNameIndex).
struct TGenNameIndex {
    TGenTextIndex<TGenGivenName> GivenNames;
    TGenTextIndex<TGenSurname> Surnames;
};

// The places a reader has found or added by full name: an import that names thousands of
// places finds each by its hash, and appends a new one instead of inserting it at its place in
// the list sorted by name (a search that builds a full name per step). The list is sorted once
// when the reader stops using the index (TGenReader::UsePlaceIndex).
struct TGenPlaceIndex {
    std::unordered_map<std::string, TGenPlace*, TTextHash> ByFullName;
    bool filled = false;     // holds the places the list had when the index came into use
    bool appended = false;   // places were appended, so the list is to be sorted again
    // Places share a full name (added without merging): which of them the sorted list's search
    // finds depends on where it looks, so places are found by that search again.
    bool bypassed = false;
};

class TGenReader {
public:
    explicit TGenReader(TGenDatabase& database) : Database(database) {}
    TGenReader(const TGenReader&) = delete;
    TGenReader& operator=(const TGenReader&) = delete;
    virtual ~TGenReader() = default;

    // Fills the database from a file. Returns false with a message in ErrorMessage on failure;
    // exceptions are caught by TGenDatabase::Open. The base reads nothing.
    virtual bool Read(const std::string& fileName);

    const std::string& ErrorMessage() const { return errorMessage_; }

    // Warnings: what an import could not read, for the user. A reader that reaches the end of a
    // file having read less than the file declares (a record count, a table's rows, a stream's
    // size, a trailer) still succeeds but says so in a short text naming what was lost and both
    // counts ("IND.DB ends early: 255 of 500 people read"). A warning never stops the import; a
    // file of which nothing could be read is a failure (Fail) instead.
    //
    // A fault that repeats is counted in one warning rather than warned of each time; past
    // kMaxWarnings texts the list ends with one line counting those not listed. TGenDatabase::Open
    // hands the list to the database (TGenDatabase::ImportWarnings), from where the import wizard
    // and `orvtool import` show it.
    void Warn(std::string text);
    const std::vector<std::string>& Warnings() const { return warnings_; }
    static constexpr std::size_t kMaxWarnings = 100;

    // Looks names up in `index` first, and keeps there every name found or added, until called
    // again (null: no index). The caller stops using it before any name is freed.
    void UseNameIndex(TGenNameIndex* index) { nameIndex_ = index; }
    // Finds and adds places by full name through `index` until called again; a call with null
    // first sorts the places by name again when some were appended, which leaves the list as
    // adding them one by one without the index leaves it. The caller stops using it before any
    // place is freed.
    void UsePlaceIndex(TGenPlaceIndex* index);
    // Stops using the index without sorting (the places are about to be freed).
    void DropPlaceIndex() noexcept { placeIndex_ = nullptr; }

    TGenGivenName* FindOrAddGivenName(std::string_view text);
    TGenSurname* FindOrAddSurname(std::string_view text);
    TGenPlaceName* FindOrAddPlaceName(std::string_view text);
    // Each blank-separated word becomes a given name of `indiv`; the last word always counts,
    // even when empty, so that everyone is found under some given name.
    void AddGivenNames(std::string_view text, TGenIndiv& indiv);
    // Each comma-separated part, empty ones included, becomes a name part of `place`.
    void AddPlaceNames(std::string_view text, TGenPlace& place);
    // The place with this name (parts trimmed, joined by ", "), or a new one with this ID.
    TGenPlace* FindOrAddPlace(std::string_view name, std::int32_t id);
    TGenPlace* AddPlace(std::int32_t id, std::string_view name, bool isTemple, bool mergeByName);
    // With isTemple a known temple code stands for the temple's name and coordinates.
    TGenPlace* AddPlaceWithCoords(std::int32_t id, std::string_view name, double latitude, double longitude,
                                  bool isTemple, bool mergeByName);
    TGenIndiv* AddIndividual(std::int32_t id, std::string_view givenNames, std::string_view surname, TGenSex sex);
    // Spouses are taken as given (either may be null); their sexes are not checked.
    TGenFamily* AddFamily(std::int32_t id, TGenIndiv* husband, TGenIndiv* wife);
    void AddChild(TGenFamily* family, TGenIndiv* child);
    // A man becomes the husband, a woman the wife; someone of unknown sex is not linked.
    void AddSpouse(TGenFamily* family, TGenIndiv* indiv);
    // An empty sentence becomes "[Name]: [Event]".
    TGenEventType* AddEventType(std::int32_t id, std::string_view name, std::string_view sentence);
    // The note is not kept. While the database defers event links (TGenDatabase::DeferEventLinks)
    // the event joins the lists of its type and place only when they are linked.
    TGenEvent* AddEvent(TGenEventType* eventType, TGenIDItem* owner, const TFlexDate& date, TGenPlace* place,
                        std::string_view description, std::string_view note);
    TGenEvent* AddIndivEvent(TGenEventType* eventType, TGenIndiv* indiv, const TFlexDate& date, TGenPlace* place,
                             std::string_view description, std::string_view note, bool isBirth, bool isChristening,
                             bool isDeath, bool isBurial);
    TGenEvent* AddFamilyEvent(TGenEventType* eventType, TGenFamily* family, const TFlexDate& date, TGenPlace* place,
                              std::string_view description, std::string_view note, bool isMarriage);

    void SetStatus(const std::string& text) const { Database.DoStatus(text); }
    void SetProgressMax(int max) const { Database.DoProgressMax(max); }
    void SetProgress(int position) const { Database.DoProgressChange(position); }

    TGenDatabase& Database;

protected:
    // Records why Read fails; returns false so that a reader can write `return Fail(...)`.
    bool Fail(std::string message);

private:
    TGenPlace* findOrAddIndexedPlace(std::string_view name, std::int32_t id);
    void sortAppendedPlaces();

    std::string errorMessage_;
    std::vector<std::string> warnings_;
    std::size_t unlistedWarnings_ = 0;
    TGenNameIndex* nameIndex_ = nullptr;
    TGenPlaceIndex* placeIndex_ = nullptr;
};

class TGenWriter {
public:
    explicit TGenWriter(TGenDatabase& database) : Database(database) {}
    TGenWriter(const TGenWriter&) = delete;
    TGenWriter& operator=(const TGenWriter&) = delete;
    virtual ~TGenWriter() = default;

    // Writes the database to a file; false with a message in ErrorMessage on failure. The base
    // writes nothing.
    virtual bool Write(const std::string& fileName);

    // Whether the database's OnWriteItem lets this item be written (every item without one).
    bool WriteItem(const TGenItem& item) const;

    const std::string& ErrorMessage() const { return errorMessage_; }

    TGenDatabase& Database;

protected:
    bool Fail(std::string message);

private:
    std::string errorMessage_;
};

}  // namespace orvane::genealogy
