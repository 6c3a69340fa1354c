#include "places/place_db_best_match.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "places/great_circle.h"
#include "places/place_db_format.h"

namespace orvane::places {

namespace {

// Two full matches must differ by this share of quality for one to be the clear best match.
constexpr long double kLeastQualityGap = 0.1L;
// Qualities this close are one quality: they are sums of the same few fractions.
constexpr float kSameQuality = 1e-6f;
// A town and a place this close to it are one answer: its own district, or the town listed twice.
constexpr double kOneAnswerKilometres = 5.0;
// A town of at least this many people's kind is a city.
const std::uint8_t kLeastCityKind = placedb::PopulatedPlaceKind(20'000);

// Whether a division (not a country, which holds every place of its name) holds the place.
bool holds(const TPlaceDBSearchResult& division, const TPlaceDBSearchResult& place)
{
    return division.IsArea() && !division.Parents.empty() &&
           std::find(place.Parents.begin(), place.Parents.end(), division.Offset) != place.Parents.end();
}

// Whether a division below the first level lies in the first-level division of the place: the
// text that names it after the place says it holds the place, where the gazetteer's divisions
// are not those of the text's time ("Manchester, Lancashire", "Edinburgh, Midlothian").
bool namedAsHolding(const TPlaceDBSearchResult& division, const TPlaceDBSearchResult& place)
{
    if (!division.IsArea() || division.Parents.size() < 2)
        return false;
    const std::uint32_t firstLevel = division.Parents[division.Parents.size() - 2];
    return std::find(place.Parents.begin(), place.Parents.end(), firstLevel) != place.Parents.end();
}

bool atOnePoint(const TPlaceDBSearchResult& a, const TPlaceDBSearchResult& b)
{
    // A tenth of a degree of latitude is 11 km: most pairs are told apart without the trigonometry.
    constexpr double kFarDegrees = 0.1;
    if (std::abs(a.Latitude - b.Latitude) > kFarDegrees)
        return false;
    return GreatCircleDistance(DistanceUnits::Kilometres, a.Latitude, a.Longitude, b.Latitude, b.Longitude) <=
           kOneAnswerKilometres;
}

bool oneAnswer(const TMatchCandidate& a, const TMatchCandidate& b)
{
    const TPlaceDBSearchResult& first = *a.Result;
    const TPlaceDBSearchResult& second = *b.Result;
    if (holds(first, second) || holds(second, first) || atOnePoint(first, second))
        return true;
    if (a.Part == b.Part)
        return false;
    const TMatchCandidate& earlier = a.Part < b.Part ? a : b;
    const TMatchCandidate& later = a.Part < b.Part ? b : a;
    return namedAsHolding(*later.Result, *earlier.Result);
}

bool clearlyBetter(float better, float other)
{
    const long double betterQuality = better;
    const long double otherQuality = other;
    // Without any quality two full matches cannot be told apart.
    return betterQuality > 0.0L && (betterQuality - otherQuality) / betterQuality >= kLeastQualityGap;
}

// Places of one score that are one answer to the text, and the place that answers for them.
struct Answer {
    std::vector<const TMatchCandidate*> Members;  // in score order
    const TMatchCandidate* Chosen = nullptr;
    float Score = 0.0f;
    float Quality = 0.0f;  // the best of the members'

    const TPlaceDBSearchResult& Place() const { return *Chosen->Result; }
    bool Populated() const { return !Place().IsArea(); }
};

class BestMatchChoice {
public:
    BestMatchChoice(std::span<const TMatchCandidate> candidates, const TMatchText& text) : text_(text)
    {
        for (const TMatchCandidate& candidate : candidates) {
            // The choice looks at the full matches, or at the first two answers below them.
            const float first = answers_.empty() ? candidate.Result->Score : answers_.front().Score;
            if (candidate.Result->Score < std::min(first, 1.0f) && answers_.size() >= 2)
                break;
            Join(candidate);
        }
        for (Answer& answer : answers_)
            answer.Chosen = Represent(answer.Members);
    }

    TMatchChoice Choose() const
    {
        if (answers_.empty())
            return {};
        if (answers_.front().Score >= 1.0f)
            return PlaceOverItsNamesakes();
        // A partial match must lead the next answer by a margin that shrinks with the parts.
        if (answers_.size() < 2)
            return {};
        const long double gap = static_cast<long double>(answers_[0].Score) - answers_[1].Score;
        if (gap < 1.0L / static_cast<long double>(text_.Parts + 2))
            return {};
        return {answers_[0].Chosen->Result};
    }

private:
    void Join(const TMatchCandidate& candidate)
    {
        // Candidates come in score order: only the last answers can share the score.
        for (auto answer = answers_.rbegin(); answer != answers_.rend() && answer->Score == candidate.Result->Score;
             ++answer) {
            const bool joins = std::any_of(answer->Members.begin(), answer->Members.end(),
                                           [&](const TMatchCandidate* member) { return oneAnswer(*member, candidate); });
            if (joins) {
                answer->Members.push_back(&candidate);
                answer->Quality = std::max(answer->Quality, candidate.Result->Quality);
                return;
            }
        }
        answers_.push_back({{&candidate}, nullptr, candidate.Result->Score, candidate.Result->Quality});
    }

    // The member found through the earliest part: the text names its place first and what holds
    // it after. Of those, where the text writes that part as a division, a division; else the
    // town; one of the name the text gives before one of another name; then the first in score
    // order.
    const TMatchCandidate* Represent(const std::vector<const TMatchCandidate*>& members) const
    {
        std::size_t earliest = members.front()->Part;
        for (const TMatchCandidate* member : members)
            earliest = std::min(earliest, member->Part);
        std::vector<const TMatchCandidate*> pool;
        for (const TMatchCandidate* member : members)
            if (member->Part == earliest)
                pool.push_back(member);
        std::stable_partition(pool.begin(), pool.end(), [](const TMatchCandidate* member) { return member->OwnName; });
        const bool division = text_.NamesDivision[earliest];
        const auto wanted = std::find_if(pool.begin(), pool.end(), [division](const TMatchCandidate* member) {
            return member->Result->IsArea() == division;
        });
        return wanted != pool.end() ? *wanted : pool.front();
    }

    // Full matches, of one score: the city or the place of the name the text gives where a
    // reader takes it, then the first by a clear lead in quality, then the tie-breaks.
    TMatchChoice PlaceOverItsNamesakes() const
    {
        std::vector<const Answer*> full;
        for (const Answer& answer : answers_)
            if (answer.Score >= 1.0f)
                full.push_back(&answer);
        PreferAreasOverFoldedTowns(full);
        PreferCityOverItsProvince(full);
        PreferOwnNames(full);
        const Answer& first = *full.front();
        if (full.size() < 2 || clearlyBetter(first.Quality, full[1]->Quality))
            return {first.Chosen->Result};
        std::vector<const Answer*> tied;
        for (const Answer* answer : full)
            if (!clearlyBetter(first.Quality, answer->Quality))
                tied.push_back(answer);
        return TieBreak(tied);
    }

    // A country or first-level division that the text names letter for letter never yields to
    // a town abroad that it names only once letters are folded ("Canada" and "Cañada").
    static void PreferAreasOverFoldedTowns(std::vector<const Answer*>& full)
    {
        const auto area = std::find_if(full.begin(), full.end(), [](const Answer* answer) {
            return answer->Place().IsCountryOrFirstLevel() && !answer->Place().Folded;
        });
        if (area == full.end())
            return;
        const std::uint32_t country = (*area)->Place().CountryOffset();
        std::erase_if(full, [country](const Answer* answer) {
            return answer->Populated() && answer->Place().Folded && answer->Place().CountryOffset() != country;
        });
    }

    // "Buenos Aires, Argentina" names the city, not the province of its name that does not
    // hold it: a text of the name and the country alone means the city where there is one.
    void PreferCityOverItsProvince(std::vector<const Answer*>& full) const
    {
        if (text_.Parts != 2)
            return;
        const auto province = [](const Answer* answer) {
            const TPlaceDBSearchResult& place = answer->Place();
            return place.IsCountryOrFirstLevel() && place.Parents.size() == 1 && answer->Chosen->Part == 0 &&
                   answer->Chosen->OwnName;
        };
        const auto cityOf = [&full](const Answer* division) {
            return std::any_of(full.begin(), full.end(), [division](const Answer* answer) {
                return answer->Populated() && answer->Chosen->Part == 0 && answer->Chosen->OwnName &&
                       answer->Place().Kind <= kLeastCityKind && answer->Place().CountryOffset() == division->Place().CountryOffset();
            });
        };
        std::erase_if(full, [&](const Answer* answer) { return province(answer) && cityOf(answer); });
    }

    // A place named as the text says beats a namesake whose name goes on after it ("Offenbach"
    // and "Offenbach an der Queich"), unless that one has more people.
    static void PreferOwnNames(std::vector<const Answer*>& full)
    {
        const auto yields = [&full](const Answer* longer) {
            if (!longer->Populated() || !longer->Chosen->LongerName)
                return false;
            return std::any_of(full.begin(), full.end(), [longer](const Answer* own) {
                return own->Populated() && own->Chosen->OwnName && own->Place().Kind <= longer->Place().Kind &&
                       own->Place().CountryOffset() == longer->Place().CountryOffset();
            });
        };
        std::erase_if(full, yields);
    }

    // Full matches that quality cannot tell apart.
    TMatchChoice TieBreak(const std::vector<const Answer*>& tied) const
    {
        if (tied.size() == 1)
            return {tied.front()->Chosen->Result};
        // Namesakes in other countries are other places, which nothing here tells apart ("Kent"
        // the English county and the town in Sierra Leone); a first part written as a division
        // ("Story County") names a division, so there is no choice of a town either.
        const std::uint32_t country = tied.front()->Place().CountryOffset();
        if (std::any_of(tied.begin(), tied.end(), [country](const Answer* answer) {
                return answer->Place().CountryOffset() != country;
            }) ||
            text_.NamesDivision[0])
            return {};
        if (const Answer* namesake = MostPopulousNamesake(tied))
            return {namesake->Chosen->Result};
        const auto towns = [](const std::vector<const Answer*>& answers) {
            std::vector<const Answer*> populated;
            std::copy_if(answers.begin(), answers.end(), std::back_inserter(populated),
                         [](const Answer* answer) { return answer->Populated(); });
            return populated;
        };
        const std::vector<const Answer*> tiedTowns = towns(tied);
        // A city beside divisions of its name ("Austin, Texas" and Austin County).
        if (tiedTowns.size() == 1 && tiedTowns.front()->Place().Kind <= kLeastCityKind)
            return {tiedTowns.front()->Chosen->Result};
        float best = 0.0f;
        for (const Answer* answer : tied)
            best = std::max(best, answer->Quality);
        std::vector<const Answer*> top;
        std::copy_if(tied.begin(), tied.end(), std::back_inserter(top), [best](const Answer* answer) {
            return answer->Quality >= best - kSameQuality;
        });
        // Divisions named after a town ("Recife, Pernambuco", "Bandung, West Java") beside it:
        // the town, where they reach its quality.
        if (const std::vector<const Answer*> topTowns = towns(top); topTowns.size() == 1)
            return {topTowns.front()->Chosen->Result};
        // The one place of the best quality stays the best match ("Ross, Ohio, USA" is Ross
        // County, not the village of Ross in another county); a division so chosen over a town
        // may be either, which the text does not say.
        if (top.size() == 1)
            return {top.front()->Chosen->Result, !top.front()->Populated() && !tiedTowns.empty()};
        return {};
    }

    // Of towns named as the text says, one with ten times the people of each other; not where
    // the data does not know how many live in one of them, or one stands for two.
    static const Answer* MostPopulousNamesake(const std::vector<const Answer*>& tied)
    {
        std::vector<const Answer*> namesakes;
        for (const Answer* answer : tied)
            if (answer->Populated() && answer->Chosen->OwnName)
                namesakes.push_back(answer);
        if (namesakes.size() < 2 || std::any_of(namesakes.begin(), namesakes.end(), [](const Answer* answer) {
                return answer->Place().Kind == placedb::PopulatedPlaceKind(0) || answer->Chosen->StandsForTwo;
            }))
            return nullptr;
        const auto byKind = [](const Answer* a, const Answer* b) { return a->Place().Kind < b->Place().Kind; };
        std::sort(namesakes.begin(), namesakes.end(), byKind);
        const int largest = namesakes[0]->Place().Kind;
        const int next = namesakes[1]->Place().Kind;
        return next - largest >= placedb::kKindStepsPerTenfold ? namesakes[0] : nullptr;
    }

    const TMatchText& text_;
    std::vector<Answer> answers_;
};

}  // namespace

TMatchChoice ChooseBestMatch(std::span<const TMatchCandidate> candidates, const TMatchText& text)
{
    return BestMatchChoice(candidates, text).Choose();
}

}  // namespace orvane::places
