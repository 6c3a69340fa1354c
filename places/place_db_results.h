#pragma once

// One gazetteer hit with its parent chain, and the owning list of hits with its sort orders.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane::places {

using TPlaceDBPlaceList = std::vector<std::uint32_t>;

struct TPlaceDBSearchResult {
    std::uint32_t Offset = 0;
    TPlaceDBPlaceList Parents;       // nearest parent first, top level last
    std::uint8_t Kind = 0;
    std::vector<std::string> Names;  // the place's own name, then one per parent
    double Latitude = 0.0;
    double Longitude = 0.0;
    std::uint32_t Link1 = 0;
    std::uint32_t Link2 = 0;
    float Score = 0.0f;              // name search: 0..1; nearby search: distance
    float Quality = 0.0f;            // name search: 0..1; nearby search: bearing in degrees
    std::vector<bool> Matched;       // name search: one flag per entry of Names
    // Name search: the text names the place only once letters are folded ("Canada" for the town
    // of Cañada), which ranks it after the places of its score that the text names letter for
    // letter.
    bool Folded = false;

    // "Springfield, Sangamon, Illinois": the names from the place up to its top level.
    std::string GetFullName() const;
    // The place offset of its country: the top of its chain, or its own at the top.
    std::uint32_t CountryOffset() const { return Parents.empty() ? Offset : Parents.back(); }
    // A country or a division, not a populated place.
    bool IsArea() const;
    bool IsCountryOrFirstLevel() const { return IsArea() && Parents.size() <= 1; }
};

class TPlaceDBSearchResults {
public:
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    TPlaceDBSearchResult& Items(std::size_t index) { return *items_.at(index); }
    const TPlaceDBSearchResult& Items(std::size_t index) const { return *items_.at(index); }
    bool SortedByOffset() const { return sortedByOffset_; }

    void Add(std::unique_ptr<TPlaceDBSearchResult> result);
    void Insert(std::size_t index, std::unique_ptr<TPlaceDBSearchResult> result);
    // Takes the result out of the list and hands it to the caller.
    std::unique_ptr<TPlaceDBSearchResult> Delete(std::size_t index);
    void Clear();

    struct Position {
        std::size_t index = 0;  // of the first result with the offset, or where it belongs
        bool found = false;
    };
    // Sorts by offset first when the list is not in that order.
    Position Find(std::uint32_t offset);

    void SortByName();
    void SortByOffset();
    void SortByScore();
    void SortByDistance();

private:
    std::vector<std::unique_ptr<TPlaceDBSearchResult>> items_;
    bool sortedByOffset_ = true;
};

}  // namespace orvane::places
