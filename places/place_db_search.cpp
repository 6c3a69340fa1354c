#include "places/place_db_search.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "places/division_words.h"
#include "places/great_circle.h"
#include "places/letter_fold.h"
#include "places/metaphone.h"
#include "places/place_db_best_match.h"
#include "places/place_db_format.h"
#include "places/place_db.h"
#include "places/place_text.h"

namespace orvane::places {

namespace {

constexpr int kPhoneticKeyLength = 6;
constexpr std::size_t kLongestKey = 255;
constexpr float kPrefixWeightFactor = 0.6f;
constexpr float kPhoneticFactor = 0.9f;
// A prefix entry whose key is four or more times as long as the query says too little.
constexpr double kLeastPrefixRatio = 0.25;
// Two namesake towns this close are one town listed twice.
constexpr double kSameTownKilometres = 10.0;
// Kinds from this value up are populated places; the divisions that hold them stay below.
constexpr std::uint8_t kLeastPlaceKind = 150;

void appendPlaces(const TPlaceDBKeyIndex& index, std::uint32_t entry, float weight, float quality,
                  TPlaceDBWordList& list, bool phonetic = false)
{
    for (const std::uint32_t offset : index.Places(entry))
        list.push_back({offset, weight, quality, false, phonetic});
}

// Towns named after a state abroad, of fewer people than this, leave the state the one meant
// ("England" in Arkansas); a larger one is a place of its own that a text may mean ("Victoria"
// in British Columbia).
const std::uint8_t kLeastNotableTownKind = placedb::PopulatedPlaceKind(50'000);

// The hits of one part for the parent matching: for each place, the first of its hits with the
// greatest weight, sorted by offset for binary search. A place counts as found by its sound
// only when every hit of it is phonetic.
class PartHits {
public:
    explicit PartHits(const TPlaceDBWordList& hits) : hits_(hits)
    {
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const TPlaceDBWord& a, const TPlaceDBWord& b) { return a.Offset < b.Offset; });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < hits_.size(); ++i) {
            if (kept > 0 && hits_[kept - 1].Offset == hits_[i].Offset) {
                const bool phonetic = hits_[kept - 1].Phonetic && hits_[i].Phonetic;
                if (hits_[i].Weight > hits_[kept - 1].Weight)
                    hits_[kept - 1] = hits_[i];
                hits_[kept - 1].Phonetic = phonetic;
                continue;
            }
            hits_[kept++] = hits_[i];
        }
        hits_.resize(kept);
    }

    const TPlaceDBWord* Find(std::uint32_t offset) const
    {
        const auto it = std::lower_bound(hits_.begin(), hits_.end(), offset,
                                         [](const TPlaceDBWord& hit, std::uint32_t wanted) { return hit.Offset < wanted; });
        return it != hits_.end() && it->Offset == offset ? &*it : nullptr;
    }

private:
    TPlaceDBWordList hits_;
};

// One run of the name search over the parts of a text.
class NameSearch {
public:
    NameSearch(const TPlaceDB& db, bool allowPrefix) : db_(db), allowPrefix_(allowPrefix) {}

    TPlaceDBBestMatch Run(std::string_view text, TPlaceDBSearchResults& results)
    {
        results.Clear();
        for (const std::string& piece : SplitText(text, ',')) {
            std::string part = NormalizePlaceText(piece);
            if (part.empty())
                continue;
            // "Skåne län", "woj. śląskie": the division's own name, written with its country's word.
            const std::string ownName = WithoutOwnDivisionWord(piece);
            partNamesDivision_.push_back(EndsWithDivisionWord(piece) || !ownName.empty());
            partBuildings_.push_back(ClassifyPlacePart(piece, part));
            divisionParts_.push_back(ownName.empty() ? std::string() : NormalizePlaceText(ownName));
            writtenNames_.push_back(ownName.empty() ? piece : ownName);
            pieces_.push_back(piece);
            parts_.push_back(std::move(part));
        }
        for (std::size_t part = 0; part < parts_.size(); ++part) {
            TPlaceDBWordList hits = LookupPart(parts_[part]);
            if (const std::string& name = divisionParts_[part]; !name.empty() && name != parts_[part])
                hits = MergeWordLists(hits, LookupPart(name));
            wordLists_.push_back(std::move(hits));
        }
        for (const auto& list : wordLists_)
            partHits_.emplace_back(list);
        CollectResults(results);
        RemoveDuplicateNames(results);
        results.SortByScore();
        std::vector<TMatchCandidate> candidates = MatchCandidates(results);
        std::vector<TPlaceDBSearchResult*> rivals = Candidates(results);
        TMatchChoice choice = ChooseBestMatch(candidates, MatchText());
        if (choice.Result == nullptr && KeepWithinTheNamedArea(candidates, rivals))
            choice = ChooseBestMatch(candidates, MatchText());
        if (choice.Result) {
            const TPlaceDBSearchResult& best = *choice.Result;
            const bool bareTown = parts_.size() == 1 && !best.IsCountryOrFirstLevel();
            const TPlaceDBDoubt doubt = DoubtAbout(best, rivals);
            return {choice.Result, doubt == TPlaceDBDoubt::None && choice.OverTown ? TPlaceDBDoubt::TownOfItsName : doubt,
                    bareTown};
        }
        return TownOfTheBuilding(results);
    }

private:
    TPlaceDBWordList LookupPart(const std::string& part) const
    {
        const std::vector<std::string> words = SplitText(part, ' ');
        const std::size_t count = words.size();
        // Byte offsets of the words in the part, whose words are separated by one blank.
        std::vector<std::size_t> starts(count + 1, 0);
        for (std::size_t k = 0; k < count; ++k)
            starts[k + 1] = starts[k] + words[k].size() + 1;
        TPlaceDBWordList list;
        for (std::size_t length = count; length >= 1; --length) {
            const float weight = static_cast<float>(length) / static_cast<float>(count);
            for (std::size_t start = 0; start + length <= count; ++start) {
                const std::size_t bytes = starts[start + length] - starts[start] - 1;
                const bool whole = length == count;
                // No key is longer than a short string, so a longer group can only meet the
                // phonetic lookup of the whole part; skipping it keeps long texts from costing
                // a lookup for every pair of words.
                if (bytes > kLongestKey && !whole)
                    continue;
                const std::string group = part.substr(starts[start], bytes);
                TPlaceDBWordList hits;
                if (bytes <= kLongestKey)
                    hits = FindWord(db_, group, weight, allowPrefix_ && whole);
                if (hits.empty() && whole)
                    hits = FindPhonetic(db_, MetaphoneKey(group, kPhoneticKeyLength), weight);
                for (TPlaceDBWord& hit : hits)
                    hit.WholePart = whole;
                list = MergeWordLists(list, hits);
            }
        }
        return list;
    }

    void CollectResults(TPlaceDBSearchResults& results)
    {
        for (std::size_t part = 0; part < wordLists_.size(); ++part) {
            for (const TPlaceDBWord& hit : wordLists_[part]) {
                const auto position = results.Find(hit.Offset);
                if (position.found)
                    continue;  // a place keeps the values of its first hit
                auto result = db_.ReadPlace(hit.Offset);
                result->Score = hit.Weight;
                result->Quality = hit.Quality;
                result->Folded = MeetsOnlyFolded(writtenNames_[part], result->Names[0]);
                ScoreResult(*result, part);
                if (NamedLikeABuilding(hit, part) && !NamedBelowItsTopLevels(*result))
                    buildingNamesakes_.push_back(hit.Offset);
                results.Insert(position.index, std::move(result));
            }
        }
    }

    // The text without the parts that name a building ("Vila Manor, Ordino, Andorra" without
    // "Vila Manor"), when that leaves a town and what holds it: the building's parts count
    // against every place alike and so can hide the town's clear lead over its namesakes. The
    // best match of the shorter text, as found among the results of the whole text.
    TPlaceDBBestMatch TownOfTheBuilding(TPlaceDBSearchResults& results) const
    {
        std::string rest;
        std::size_t restParts = 0;
        for (std::size_t part = 0; part < parts_.size(); ++part) {
            if (partBuildings_[part].NamesBuilding || FinishedByPartAfter(part))
                continue;
            rest += rest.empty() ? "" : ", ";
            rest += pieces_[part];
            ++restParts;
        }
        if (restParts == parts_.size() || restParts < 2)
            return {};
        TPlaceDBSearchResults restResults;
        NameSearch restSearch(db_, allowPrefix_);
        const TPlaceDBBestMatch town = restSearch.Run(rest, restResults);
        if (town.Result == nullptr ||
            (restSearch.HasNamesakeTown(restResults, *town.Result) && !restSearch.LendsItsName(*town.Result)))
            return {};
        // The town as the shorter text found it, with the doubts of that text.
        const std::string name = town.Result->GetFullName();
        for (std::size_t i = 0; i < results.Count(); ++i)
            if (results.Items(i).GetFullName() == name)
                return {&results.Items(i), town.Doubt};
        return {};
    }

    // Whether the place's division carries the place's name beside a name of its own, which the
    // gazetteer gives it when the place outweighs every namesake of its country ten times over
    // ("Pittsburgh" for Allegheny County): the place is then the one meant.
    bool LendsItsName(const TPlaceDBSearchResult& town) const
    {
        if (town.Parents.empty() || town.Kind < kLeastPlaceKind || !partHits_[0].Find(town.Parents[0]))
            return false;
        const std::string& division = town.Names[1];
        const std::string bare = WithoutDivisionWord(division);
        return NormalizePlaceText(division) != parts_[0] && NormalizePlaceText(bare) != parts_[0];
    }

    // Whether another populated place scores as high as the town: the rules then chose between
    // namesakes by the levels the text left out, which a building's text, whose user meant one
    // particular street or church, does not risk. A namesake a few kilometres off is the same
    // town listed twice ("Hanoi" the city and a ward of it).
    static bool HasNamesakeTown(const TPlaceDBSearchResults& results, const TPlaceDBSearchResult& town)
    {
        for (std::size_t i = 0; i < results.Count() && results.Items(i).Score >= town.Score; ++i) {
            const TPlaceDBSearchResult& other = results.Items(i);
            if (&other != &town && other.Kind >= kLeastPlaceKind &&
                GreatCircleDistance(DistanceUnits::Kilometres, town.Latitude, town.Longitude, other.Latitude,
                                    other.Longitude) > kSameTownKilometres)
                return true;
        }
        return false;
    }

    // A part made of building words alone finishes the part before it: "Buckingham, Palace" is
    // one name written in two parts.
    bool FinishesPartBefore(std::size_t part) const { return part > 0 && partBuildings_[part].OnlyBuilding; }
    bool FinishedByPartAfter(std::size_t part) const
    {
        return part + 1 < parts_.size() && partBuildings_[part + 1].OnlyBuilding;
    }

    // Whether the place was found through some of the words of a part that names a building or
    // site: "Belgrave" of "3 Belgrave Sq.", "Church" of "Barnwell Church", "Buckingham" of
    // "Buckingham, Palace". The building is named after the place or after something else
    // (St Mary's Hospital stands in Paddington, not on St Mary's), so it need not be there.
    bool NamedLikeABuilding(const TPlaceDBWord& hit, std::size_t part) const
    {
        const bool building = partBuildings_[part].NamesBuilding || FinishedByPartAfter(part);
        const bool wholeName = hit.WholePart && !FinishesPartBefore(part) && !FinishedByPartAfter(part);
        return building && !wholeName;
    }

    // Whether a part of the text named a parent of the place below the top two levels of its
    // chain: a county, or a town's district. The top levels (the country and, as in "England,
    // United Kingdom", the first-level division that people write as the country) hold
    // namesakes of nearly every building's name.
    static bool NamedBelowItsTopLevels(const TPlaceDBSearchResult& result)
    {
        const std::size_t levels = result.Parents.size();
        for (std::size_t level = 0; level + 2 < levels; ++level)
            if (result.Matched[level + 1])
                return true;
        return false;
    }

    bool IsBuildingNamesake(const TPlaceDBSearchResult& result) const
    {
        return std::binary_search(buildingNamesakes_.begin(), buildingNamesakes_.end(), result.Offset);
    }

    // Adds the parts after `part` that name the place's parents, from the top of the chain down.
    void ScoreResult(TPlaceDBSearchResult& result, std::size_t part) const
    {
        const std::size_t levels = result.Parents.size();
        const std::size_t partCount = parts_.size();
        result.Matched.assign(levels + 1, false);
        result.Matched[0] = true;
        // A first part written as a division ("Story County, Iowa") names the division, not a
        // town inside it that has the same name.
        if (levels > 0 && partCount >= 2 && result.Kind >= kLeastPlaceKind && !partNamesDivision_[0] &&
            partHits_[0].Find(result.Parents[0]))
            result.Quality *= 2.0f;
        // Likewise a division whose name carries the word ("Austin County") is only half named by
        // a part written without it ("Austin, Texas"), which most often means a town.
        if (result.Kind < kLeastPlaceKind && !partNamesDivision_[part] && EndsWithDivisionWord(result.Names[0]))
            result.Quality *= 0.5f;

        for (const ParentMatch& match : MatchParents(result, part)) {
            result.Matched[match.Level + 1] = true;
            result.Score += match.Hit->Weight;
            result.Quality += match.Hit->Quality;
        }
        result.Score = std::min(result.Score / static_cast<float>(partCount), 1.0f);
        result.Quality = std::min(result.Quality / static_cast<float>(levels + 1), 1.0f);
    }

    struct ParentMatch {
        std::size_t Level = 0;  // index into the result's Parents
        std::size_t Part = 0;
        const TPlaceDBWord* Hit = nullptr;
    };

    // The parts after `part` that name the place's parents, matched from the top of the chain
    // down: each level takes the hit of greatest weight among the parts still free, and the
    // parts from that one on are used up.
    std::vector<ParentMatch> MatchParents(const TPlaceDBSearchResult& result, std::size_t part) const
    {
        std::vector<ParentMatch> matches;
        std::size_t last = parts_.size() - 1;  // the last part still free to match a parent
        for (std::size_t level = result.Parents.size(); level-- > 0 && last >= part + 1;) {
            const TPlaceDBWord* chosen = nullptr;
            std::size_t chosenPart = 0;
            for (std::size_t candidate = last; candidate >= part + 1; --candidate) {
                const TPlaceDBWord* hit = partHits_[candidate].Find(result.Parents[level]);
                if (hit != nullptr && (chosen == nullptr || hit->Weight > chosen->Weight)) {
                    chosen = hit;
                    chosenPart = candidate;
                }
            }
            if (chosen == nullptr)
                continue;
            matches.push_back({level, chosenPart, chosen});
            last = chosenPart - 1;
        }
        return matches;
    }

    // Why geocoding should not take the best match by itself, if it should not.
    TPlaceDBDoubt DoubtAbout(const TPlaceDBSearchResult& best, const std::vector<TPlaceDBSearchResult*>& rivals)
    {
        const std::size_t part = PartThatFound(best);
        if (const TPlaceDBWord* hit = partHits_[part].Find(best.Offset); hit != nullptr && hit->Phonetic)
            return TPlaceDBDoubt::SoundAlike;
        if (HasNamesakeAbroad(best, rivals))
            return TPlaceDBDoubt::NamesakesAbroad;
        if (LeavesAnAreaUnconfirmed(best, part))
            return TPlaceDBDoubt::UnconfirmedArea;
        return TPlaceDBDoubt::None;
    }

    // The part whose hit made the result: the first that lists it, as results are collected.
    std::size_t PartThatFound(const TPlaceDBSearchResult& result) const
    {
        std::size_t part = 0;
        while (part + 1 < partHits_.size() && partHits_[part].Find(result.Offset) == nullptr)
            ++part;
        return part;
    }

    // Whether a result in another country scores within the margin the best match had to clear
    // over the second: another full match beside a full match, whatever the qualities that the
    // rules weigh them by (the levels the text left out say nothing of which country is meant),
    // or less than 1 / (P + 2) below a partial match. A country or first-level division that the
    // text names letter for letter does not yield to every town of its name abroad.
    bool HasNamesakeAbroad(const TPlaceDBSearchResult& best, const std::vector<TPlaceDBSearchResult*>& candidates) const
    {
        const long double margin = 1.0L / static_cast<long double>(parts_.size() + 2);
        for (const TPlaceDBSearchResult* other : candidates) {
            if (other == &best || other->CountryOffset() == best.CountryOffset() || OutranksNamesakeAbroad(best, *other))
                continue;
            const bool within = best.Score >= 1.0f ? other->Score >= 1.0f
                                                   : static_cast<long double>(best.Score) - other->Score < margin;
            if (within)
                return true;
        }
        return false;
    }

    // Whether a country or first-level division named by the text letter for letter is what the
    // text means beside a namesake abroad: a county named after it, whose word the text leaves
    // out ("Scotland County" in Missouri), or a town; any town for a country ("Mexico" beside the
    // towns named after it in Missouri and the Philippines), for a state or province a town that
    // the text names only once letters are folded ("Canada" and "Cañada") or a small one
    // ("England" in Arkansas).
    bool OutranksNamesakeAbroad(const TPlaceDBSearchResult& area, const TPlaceDBSearchResult& other) const
    {
        if (!area.IsCountryOrFirstLevel() || area.Folded)
            return false;
        const std::size_t part = PartThatFound(area);
        const TPlaceDBWord* hit = partHits_[part].Find(area.Offset);
        if (hit == nullptr || !hit->WholePart || hit->Phonetic || hit->Quality < 1.0f)
            return false;
        if (other.IsArea())
            return other.Parents.size() >= 2 && !partNamesDivision_[part] && !WithoutDivisionWord(other.Names[0]).empty();
        return area.Parents.empty() || other.Folded || other.Kind > kLeastNotableTownKind;
    }

    // Whether a part after the place's own, which names what holds the place, went unmatched
    // where that matters: when no part after it matched either, so that nothing of the text's
    // country or state confirms the place ("Enmore, East Coast Demerara, British Guiana"), or
    // when it names a country or first-level division elsewhere ("Wheeling, Ohio Co.,
    // Virginia" for the Wheeling in West Virginia). A county that the gazetteer does not know,
    // under a state or country that matched, leaves the place sure ("Leeds, Yorkshire, England").
    bool LeavesAnAreaUnconfirmed(const TPlaceDBSearchResult& best, std::size_t part) const
    {
        std::vector<bool> matched(parts_.size(), false);
        for (const ParentMatch& match : MatchParents(best, part))
            matched[match.Part] = true;
        bool confirmedAbove = false;
        for (std::size_t later = parts_.size() - 1; later > part; --later) {
            if (matched[later]) {
                confirmedAbove = true;
                continue;
            }
            if (!confirmedAbove || NamesCountryOrFirstLevel(later))
                return true;
        }
        return false;
    }

    // Whether the whole of a part is the name of a country or of a first-level division: an
    // area without a populated place's kind, at most one level below the top.
    bool NamesCountryOrFirstLevel(std::size_t part) const
    {
        for (const TPlaceDBWord& hit : wordLists_[part]) {
            if (!hit.WholePart)
                continue;
            const TPlaceDBRecord record = db_.ReadRecord(hit.Offset);
            if (record.Kind >= kLeastPlaceKind || record.ParentDelta > hit.Offset)
                continue;
            if (record.ParentDelta == 0 || db_.ReadRecord(hit.Offset - record.ParentDelta).ParentDelta == 0)
                return true;
        }
        return false;
    }

    // Of results with the same full name only the best stays: highest score, then quality,
    // then the lowest offset. One whose namesake so dropped lay elsewhere stands for two places
    // (two villages of one name in one province), which counting people cannot choose between.
    void RemoveDuplicateNames(TPlaceDBSearchResults& results)
    {
        results.SortByName();
        std::optional<std::string> lastName;
        for (std::size_t i = 0; i < results.Count();) {
            std::string name = results.Items(i).GetFullName();
            if (lastName && name == *lastName) {
                const TPlaceDBSearchResult& kept = results.Items(i - 1);
                const TPlaceDBSearchResult& twin = results.Items(i);
                if (GreatCircleDistance(DistanceUnits::Kilometres, kept.Latitude, kept.Longitude, twin.Latitude,
                                        twin.Longitude) > kSameTownKilometres)
                    standingForTwo_.push_back(kept.Offset);
                results.Delete(i);
                continue;
            }
            lastName = std::move(name);
            ++i;
        }
        std::sort(standingForTwo_.begin(), standingForTwo_.end());
    }

    // The results that may be the best match, in score order: all but the places named only like
    // a building of the text. Without them the rules below choose as if the building's words
    // were not there, so "Kensington, Palace, London, England" finds London, the town that a
    // later part names, while "Barnwell Church, England" finds nothing clear and goes to the
    // user with the town named Church at the top of the list.
    std::vector<TPlaceDBSearchResult*> Candidates(TPlaceDBSearchResults& results)
    {
        std::sort(buildingNamesakes_.begin(), buildingNamesakes_.end());
        std::vector<TPlaceDBSearchResult*> candidates;
        candidates.reserve(results.Count());
        for (std::size_t i = 0; i < results.Count(); ++i)
            if (!IsBuildingNamesake(results.Items(i)))
                candidates.push_back(&results.Items(i));
        return candidates;
    }

    // The results that may be the best match, in score order, with what the choice asks of them.
    std::vector<TMatchCandidate> MatchCandidates(TPlaceDBSearchResults& results)
    {
        std::vector<TMatchCandidate> candidates;
        for (TPlaceDBSearchResult* result : Candidates(results)) {
            const std::size_t part = PartThatFound(*result);
            const std::string& said = NameOfPart(part);
            const std::string own = OwnNameKey(result->Names[0]);
            const bool divisionName = result->IsArea() && OwnNameKey(WithoutDivisionWord(result->Names[0])) == said;
            candidates.push_back({result, part, own == said || divisionName, own.starts_with(said + ' '),
                                  std::binary_search(standingForTwo_.begin(), standingForTwo_.end(), result->Offset)});
        }
        return candidates;
    }

    TMatchText MatchText() const { return {parts_.size(), partNamesDivision_}; }

    // A text that ends with the name of a country or first-level division says where its place
    // lies: places elsewhere that match its other parts as well are not what it means
    // ("Carlisle, Cumberland, England" is not Carlisle of Cumberland County, Pennsylvania).
    // Keeps only the candidates and rivals within such an area; false where the last part names
    // none or every candidate lies within it.
    bool KeepWithinTheNamedArea(std::vector<TMatchCandidate>& candidates,
                                std::vector<TPlaceDBSearchResult*>& rivals) const
    {
        if (parts_.size() < 2)
            return false;
        std::vector<std::uint32_t> areas;
        for (const TMatchCandidate& candidate : candidates) {
            const TPlaceDBSearchResult& place = *candidate.Result;
            if (candidate.Part + 1 == parts_.size() && candidate.OwnName && place.IsCountryOrFirstLevel() && !place.Folded)
                areas.push_back(place.Offset);
        }
        if (areas.empty())
            return false;
        const auto outside = [&areas](const TPlaceDBSearchResult& place) {
            return std::none_of(areas.begin(), areas.end(), [&place](std::uint32_t area) {
                return place.Offset == area ||
                       std::find(place.Parents.begin(), place.Parents.end(), area) != place.Parents.end();
            });
        };
        const std::size_t before = candidates.size();
        std::erase_if(candidates, [&outside](const TMatchCandidate& candidate) { return outside(*candidate.Result); });
        std::erase_if(rivals, [&outside](const TPlaceDBSearchResult* rival) { return outside(*rival); });
        return candidates.size() < before;
    }

    // What a part says a place is named: the division's own name where it is written with its
    // country's word, else the part.
    const std::string& NameOfPart(std::size_t part) const
    {
        return divisionParts_[part].empty() ? parts_[part] : divisionParts_[part];
    }

    // A name as the index holds it, but with the words in parentheses: "Frankfurt (Oder)" is
    // not named "Frankfurt".
    static std::string OwnNameKey(std::string_view name)
    {
        std::string withWords(name);
        std::replace(withWords.begin(), withWords.end(), '(', ' ');
        std::replace(withWords.begin(), withWords.end(), ')', ' ');
        return NormalizePlaceText(withWords);
    }

    const TPlaceDB& db_;
    const bool allowPrefix_;
    std::vector<std::string> parts_;
    std::vector<std::string> pieces_;  // per part: as written
    std::vector<std::string> writtenNames_;  // per part: as written, without its country's division word
    std::vector<std::string> divisionParts_;  // per part: the division's name normalised, where written with its word
    std::vector<TPlaceDBWordList> wordLists_;
    std::vector<PartHits> partHits_;
    std::vector<bool> partNamesDivision_;  // per part: written with a division word
    std::vector<TPlacePartBuilding> partBuildings_;  // per part: what it says of a building
    std::vector<std::uint32_t> buildingNamesakes_;   // offsets of places named only like a building
    std::vector<std::uint32_t> standingForTwo_;      // offsets of places that hide a namesake elsewhere, sorted
};

}  // namespace

TPlaceDBWordList FindWord(const TPlaceDB& db, std::string_view word, float weight, bool allowPrefix)
{
    const TPlaceDBKeyIndex& index = db.WordIndex();
    TPlaceDBWordList list;
    std::uint32_t entry = index.LowerBound(word);
    if (entry < index.Count() && index.Key(entry) == word)
        appendPlaces(index, entry, weight, 1.0f, list);
    if (!allowPrefix)
        return list;
    if (!list.empty())
        ++entry;
    const std::string prefix = std::string(word) + ' ';
    for (; entry < index.Count(); ++entry) {
        const std::string_view key = index.Key(entry);
        if (!key.starts_with(prefix))
            break;
        const double ratio = static_cast<double>(prefix.size()) / static_cast<double>(key.size());
        if (ratio > kLeastPrefixRatio)
            appendPlaces(index, entry, static_cast<float>(weight * ratio * kPrefixWeightFactor),
                         static_cast<float>(ratio), list);
    }
    return list;
}

TPlaceDBWordList FindPhonetic(const TPlaceDB& db, std::string_view key, float weight)
{
    const TPlaceDBKeyIndex& index = db.PhoneticIndex();
    TPlaceDBWordList list;
    const std::uint32_t entry = index.LowerBound(key);
    if (entry < index.Count() && index.Key(entry) == key)
        appendPlaces(index, entry, kPhoneticFactor * weight, kPhoneticFactor, list, true);
    return list;
}

TPlaceDBWordList MergeWordLists(const TPlaceDBWordList& a, const TPlaceDBWordList& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    TPlaceDBWordList merged;
    merged.reserve(a.size() + b.size());
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < a.size() || k < b.size()) {
        if (i < a.size() && (k == b.size() || a[i].Offset < b[k].Offset)) {
            merged.push_back(a[i++]);
        } else if (k < b.size() && (i == a.size() || b[k].Offset < a[i].Offset)) {
            merged.push_back(b[k++]);
        } else {
            merged.push_back({a[i].Offset, std::max(a[i].Weight, b[k].Weight), std::max(a[i].Quality, b[k].Quality),
                              a[i].WholePart || b[k].WholePart, a[i].Phonetic && b[k].Phonetic});
            ++i;
            ++k;
        }
    }
    return merged;
}

const char* PlaceDBDoubtText(TPlaceDBDoubt doubt)
{
    switch (doubt) {
    case TPlaceDBDoubt::None:
        return "sure";
    case TPlaceDBDoubt::NamesakesAbroad:
        return "namesakes in other countries";
    case TPlaceDBDoubt::SoundAlike:
        return "sound-alike";
    case TPlaceDBDoubt::UnconfirmedArea:
        return "later part not matched";
    case TPlaceDBDoubt::TownOfItsName:
        return "a town of its name nearly as good";
    case TPlaceDBDoubt::NoBestMatch:
        break;
    }
    return "no best match";
}

TPlaceDBSearchResult* TPlaceDB::Search(std::string_view text, TPlaceDBSearchResults& results, bool allowPrefix) const
{
    return FindBestMatch(text, results, allowPrefix).Result;
}

TPlaceDBBestMatch TPlaceDB::FindBestMatch(std::string_view text, TPlaceDBSearchResults& results, bool allowPrefix) const
{
    return NameSearch(*this, allowPrefix).Run(text, results);
}

}  // namespace orvane::places
