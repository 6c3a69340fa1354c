/*
 * Builds sort keys for Explorer items and picks out one page of a sorted list. A key holds up to
 * two upper-cased texts and an optional date, and CompareSortKeys orders keys as the key's flags
 * say. SortedIndivsByNameRange and SortedEventsByDateRange give the same rows as SortedItemsRange
 * with IndivNameKey and EventDateKey. They fold each surname or event type only once, through
 * RankFoldedTexts, and compare small integer ranks instead of texts. Both select their range with
 * nth_element and partial_sort, breaking ties by list position.
 */
#include "atlas/core/explorer/explorer_sort.h"

#include "engine/core/base/ascii_text.h"

#include <numeric>
#include <unordered_map>

namespace orvane::atlas {

using namespace genealogy;

namespace {

// The rank of each group's folded text among the groups of `items`: equal texts share a rank, so
// that ranks compare as the texts do. Each group's text is folded once, however many items it has.
template <typename Group>
struct TFoldedRanks {
    // Keyed by group pointer; a null group, such as an individual without a surname, is a key like
    // any other.
    std::unordered_map<const Group*, std::uint32_t> RankOf;
    std::size_t Count = 0;  // the distinct texts
};

template <typename Group, typename Items, typename GroupOf, typename TextOf>
TFoldedRanks<Group> RankFoldedTexts(const Items& items, GroupOf groupOf, TextOf textOf)
{
    // The first item met in a group supplies the group's text and the group's other items are
    // never asked, so textOf must give the same text for all of them.
    std::unordered_map<const Group*, std::string> folded;
    for (const auto* item : items)
        if (const Group* group = groupOf(*item); !folded.contains(group))
            folded.emplace(group, engine::ToUpperAscii(textOf(*item)));
    std::vector<std::string> texts;
    texts.reserve(folded.size());
    for (const auto& entry : folded)
        texts.push_back(entry.second);
    std::sort(texts.begin(), texts.end());
    // Folded texts that are equal collapse into one entry, so groups that fold alike share a rank.
    // For example, "Smith", "SMITH" and "Jones" give the texts JONES and SMITH with Count 2: Jones
    // gets rank 0 and both Smiths get rank 1.
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    TFoldedRanks<Group> ranks;
    ranks.Count = texts.size();
    for (const auto& [group, text] : folded)
        ranks.RankOf.emplace(group, static_cast<std::uint32_t>(std::lower_bound(texts.begin(), texts.end(), text) - texts.begin()));
    return ranks;
}

int compareTexts(const std::string& a, const std::string& b)
{
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

TExplorerSortKey textKey(std::string_view text1, std::string_view text2 = {})
{
    TExplorerSortKey key;
    key.Text1 = engine::ToUpperAscii(text1);
    key.Text2 = engine::ToUpperAscii(text2);
    return key;
}

TExplorerSortKey dateKey(const TFlexDate& date, std::string_view text, bool dateFirst)
{
    TExplorerSortKey key = textKey(text);
    key.UsesDate = true;
    key.DateFirst = dateFirst;
    key.Date = date;
    return key;
}

}  // namespace

int CompareSortKeys(const TExplorerSortKey& a, const TExplorerSortKey& b)
{
    // The flags are read from a only, so both keys must come from the same key function. The date
    // is compared once and decides either before Text1 or between Text1 and Text2: FamilyNameKey
    // orders by display name, then marriage date, then an empty Text2.
    const int dates = a.UsesDate ? CompareFlexDates(a.Date, b.Date) : 0;
    if (a.DateFirst && dates != 0)
        return dates;
    if (const int first = compareTexts(a.Text1, b.Text1); first != 0)
        return first;
    if (!a.DateFirst && dates != 0)
        return dates;
    return compareTexts(a.Text2, b.Text2);
}

TExplorerSortKey IndivNameKey(const TGenIndiv& indiv) { return textKey(indiv.GetSurnameText(), indiv.GetGivenNames()); }

TExplorerSortKey FamilyNameKey(const TGenFamily& family)
{
    return dateKey(family.GetMarriageDate(), family.GetDisplayName(), false);
}

TExplorerSortKey FamilyDateKey(const TGenFamily& family)
{
    return dateKey(family.GetMarriageDate(), family.GetDisplayName(), true);
}

TExplorerSortKey EventDateKey(const TGenEvent& event) { return dateKey(event.Date, event.GetTypeName(), true); }

TExplorerSortKey PlaceNameKey(const TGenPlace& place) { return textKey(place.GetFullName()); }

TExplorerSortKey EventTypeNameKey(const TGenEventType& type) { return textKey(type.Name); }

TExplorerSortKey NameTextKey(const TGenText& name) { return textKey(name.Text); }

int CompareIndivsByName(const TGenIndiv* a, const TGenIndiv* b) { return CompareSortKeys(IndivNameKey(*a), IndivNameKey(*b)); }

int CompareFamiliesByName(const TGenFamily* a, const TGenFamily* b)
{
    return CompareSortKeys(FamilyNameKey(*a), FamilyNameKey(*b));
}

int CompareFamiliesByDate(const TGenFamily* a, const TGenFamily* b)
{
    return CompareSortKeys(FamilyDateKey(*a), FamilyDateKey(*b));
}

int CompareEventsByDate(const TGenEvent* a, const TGenEvent* b) { return CompareSortKeys(EventDateKey(*a), EventDateKey(*b)); }

int ComparePlacesByName(const TGenPlace* a, const TGenPlace* b) { return CompareSortKeys(PlaceNameKey(*a), PlaceNameKey(*b)); }

int CompareEventTypesByName(const TGenEventType* a, const TGenEventType* b)
{
    return CompareSortKeys(EventTypeNameKey(*a), EventTypeNameKey(*b));
}

int CompareNamesByText(const TGenText* a, const TGenText* b) { return CompareSortKeys(NameTextKey(*a), NameTextKey(*b)); }

std::vector<TGenIndiv*> SortedIndivsByNameRange(const TGenList<TGenIndiv>& indivs, std::size_t first, std::size_t count)
{
    const std::size_t size = indivs.GetCount();
    // A first at or past the end gives no rows, and last is clipped so that a count beyond the
    // list stops at its end.
    if (first >= size)
        return {};
    const std::size_t last = first + std::min(count, size - first);
    // No surname folds to the empty text.
    const TFoldedRanks<TGenSurname> surnames = RankFoldedTexts<TGenSurname>(
        indivs, [](const TGenIndiv& indiv) { return indiv.Surname; },
        [](const TGenIndiv& indiv) { return indiv.GetSurnameText(); });
    const auto& rankOf = surnames.RankOf;

    std::vector<std::uint32_t> ranks;
    ranks.reserve(size);
    std::vector<std::size_t> bearers(surnames.Count + 1, 0);  // individuals of each rank, then positions
    for (const TGenIndiv* indiv : indivs) {
        ranks.push_back(rankOf.at(indiv->Surname));
        // Slot r+1 counts the individuals of rank r, so after the partial sum, slot r holds how
        // many sort before rank r: counts 3, 2, 4 for ranks 0 to 2 become 0, 3, 5, 9.
        ++bearers[ranks.back() + 1];
    }
    std::partial_sum(bearers.begin(), bearers.end(), bearers.begin());
    // bearers[r] is now the position of the first individual of rank r in the whole sort; the
    // range lies within the ranks from the one holding `first` to the one holding `last - 1`.
    const auto rankAt = [&bearers](std::size_t position) {
        // upper_bound finds the first start beyond the position, and the rank before it holds that
        // position: with 0, 3, 5, 9, position 4 finds 5 at slot 2, which gives rank 1.
        return static_cast<std::uint32_t>(std::upper_bound(bearers.begin(), bearers.end(), position) - bearers.begin() - 1);
    };
    const std::uint32_t lowRank = rankAt(first);
    const std::uint32_t highRank = rankAt(last - 1);

    struct Candidate {
        std::uint32_t Rank;
        std::string Given;
        std::uint32_t Position;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(bearers[highRank + 1] - bearers[lowRank]);
    // Only individuals whose surname rank lies from lowRank to highRank become candidates, and
    // only their given names are folded; they are collected in list order.
    for (std::uint32_t at = 0; at < size; ++at)
        if (ranks[at] >= lowRank && ranks[at] <= highRank)
            candidates.push_back({ranks[at], engine::ToUpperAscii(indivs.GetItem(at)->GetGivenNames()), at});
    // Ranks order as the folded surnames do, so rank, then folded given names, then list position
    // is IndivNameKey's order with the stable sort's tie break.
    const auto before = [](const Candidate& a, const Candidate& b) {
        if (a.Rank != b.Rank)
            return a.Rank < b.Rank;
        if (const int given = a.Given.compare(b.Given); given != 0)
            return given < 0;
        return a.Position < b.Position;
    };
    // Candidates begin at sort position bearers[lowRank], so the range starts first -
    // bearers[lowRank] into them. nth_element puts that element in place with every earlier one
    // before it, and partial_sort then orders just the range.
    const auto from = candidates.begin() + static_cast<std::ptrdiff_t>(first - bearers[lowRank]);
    const auto to = from + static_cast<std::ptrdiff_t>(last - first);
    if (from != candidates.begin())
        std::nth_element(candidates.begin(), from, candidates.end(), before);
    std::partial_sort(from, to, candidates.end(), before);
    std::vector<TGenIndiv*> range;
    range.reserve(last - first);
    for (auto at = from; at != to; ++at)
        range.push_back(indivs.GetItem(at->Position));
    return range;
}

std::vector<TGenEvent*> SortedEventsByDateRange(const TGenList<TGenEvent>& events, std::size_t first, std::size_t count)
{
    const std::size_t size = events.GetCount();
    if (first >= size)
        return {};
    const std::size_t last = first + std::min(count, size - first);
    const TFoldedRanks<TGenEventType> types = RankFoldedTexts<TGenEventType>(
        events, [](const TGenEvent& event) { return event.EventType; },
        [](const TGenEvent& event) { return event.GetTypeName(); });
    const auto& rankOf = types.RankOf;

    struct Key {
        const TFlexDate* Date;
        std::uint32_t TypeRank;
    };
    std::vector<Key> keys;
    keys.reserve(size);
    const TGenEventType* lastType = nullptr;
    // lastType starts out null, so an event without a type causes no lookup until the type
    // changes; lastRank must therefore start as the null type's rank. When every event has a type,
    // the first event always changes the type and the 0 is never used. Runs of events with the
    // same type reuse the rank without a map lookup.
    std::uint32_t lastRank = rankOf.contains(nullptr) ? rankOf.at(nullptr) : 0;
    for (const TGenEvent* event : events) {
        if (event->EventType != lastType) {
            lastType = event->EventType;
            lastRank = rankOf.at(lastType);
        }
        keys.push_back({&event->Date, lastRank});
    }
    std::vector<std::uint32_t> order(size);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    // Date, then type rank, then list position: this is EventDateKey's order, whose Text1 is the
    // type name, with the stable sort's tie break.
    const auto before = [&keys](std::uint32_t a, std::uint32_t b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        if (const int dates = CompareFlexDates(*x.Date, *y.Date); dates != 0)
            return dates < 0;
        if (x.TypeRank != y.TypeRank)
            return x.TypeRank < y.TypeRank;
        return a < b;
    };
    if (first > 0)
        std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first), order.end(), before);
    std::partial_sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.begin() + static_cast<std::ptrdiff_t>(last),
                      order.end(), before);
    std::vector<TGenEvent*> range;
    range.reserve(last - first);
    for (std::size_t at = first; at < last; ++at)
        range.push_back(events.GetItem(order[at]));
    return range;
}

}  // namespace orvane::atlas
