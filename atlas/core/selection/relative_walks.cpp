/*
 * Sets or clears SelectionTag on a person's relatives through one depth-first walk on its own
 * stack, shared by the descendant and ancestor selections. Each direction supplies only what a
 * visit marks and whom it pushes next; the walk drops null people and visits with no levels left.
 */
#include "atlas/core/selection/relative_walks.h"

#include <climits>
#include <unordered_map>
#include <vector>

namespace orvane::atlas {

using genealogy::TGenFamily;
using genealogy::TGenIndiv;

namespace {

// Generations still to go; "all" never runs out.
constexpr int kUnbounded = INT_MAX;

void mark(TGenIndiv* person, bool mode)
{
    if (person)
        person->SelectionTag = mode;
}

struct Visit {
    TGenIndiv* Person;
    int Remaining;  // levels still to take, this person's included
    bool IsRoot;
};

// The guarded walk shared by both directions: `step` marks what a visit marks and pushes the next
// people with the remaining count it is handed.
template <typename Step>
void walk(TGenIndiv* root, int generations, Step step)
{
    if (!root || (generations <= 0 && generations != kAllGenerations))
        return;
    // The root takes one level itself, hence the + 1: for 1 generation the root starts at 2, its
    // children come with 1 and are marked, and their children come with 0 and are dropped.
    const int start = generations == kAllGenerations ? kUnbounded : generations + 1;
    std::unordered_map<const TGenIndiv*, int> best;
    std::vector<Visit> stack{{root, start, true}};
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        if (!visit.Person || visit.Remaining == 0)
            continue;
        const auto [seen, isNew] = best.try_emplace(visit.Person, visit.Remaining);
        if (!isNew) {
            if (seen->second >= visit.Remaining)
                continue;
            seen->second = visit.Remaining;
        }
        // The unbounded count is never decreased, so "all" never reaches zero; a cycle then ends
        // only through the best-count check, since a repeat brings no more than INT_MAX.
        const int next = visit.Remaining == kUnbounded ? kUnbounded : visit.Remaining - 1;
        step(visit, [&](TGenIndiv* person) { stack.push_back({person, next, false}); });
    }
}

}  // namespace

void MarkFamily(const TGenFamily& family, bool mode)
{
    // mark skips null, so a family without a husband or a wife needs no check here.
    mark(family.Husband, mode);
    mark(family.Wife, mode);
    for (TGenIndiv* child : family.Children)
        mark(child, mode);
}

void MarkDescendants(TGenIndiv* root, const TDescendantOptions& options, bool mode)
{
    walk(root, options.Generations, [&](const Visit& visit, auto push) {
        if (!visit.IsRoot)
            mark(visit.Person, mode);
        for (const TGenFamily* family : visit.Person->SpouseFamilies) {
            // A descendant's own families hold the descendant as husband or wife, who is marked
            // already; the root's partners stay unmarked.
            if (!visit.IsRoot && options.IncludeSpouses) {
                mark(family->Husband, mode);
                mark(family->Wife, mode);
            }
            for (TGenIndiv* child : family->Children)
                push(child);
        }
    });
}

void MarkAncestors(TGenIndiv* root, const TAncestorOptions& options, bool mode)
{
    walk(root, options.Generations, [&](const Visit& visit, auto push) {
        if (!visit.IsRoot) {
            mark(visit.Person, mode);
            if (options.IncludeSiblings)
                for (const TGenFamily* family : visit.Person->ParentFamilies)
                    for (TGenIndiv* sibling : family->Children)
                        mark(sibling, mode);
            if (options.IncludeSpouses)
                for (const TGenFamily* family : visit.Person->SpouseFamilies) {
                    mark(family->Husband, mode);
                    mark(family->Wife, mode);
                }
        }
        // Pushed wife first so that the husband's line is taken first, as the dialog lists them.
        const auto& parents = visit.Person->ParentFamilies;
        // Families are walked from last to first, so the first parent family is popped and
        // expanded first; a missing parent is pushed as null and skipped when popped.
        for (auto family = parents.end(); family != parents.begin();) {
            --family;
            push((*family)->Wife);
            push((*family)->Husband);
        }
    });
}

}  // namespace orvane::atlas
