#pragma once

// The walks behind the ancestor and descendant group selections: starting from one person they
// set (or clear) the SelectionTag of the relatives within a number of generations. The person the
// walk starts from is never marked by it.
//
// Genealogy files can be corrupt enough for a person to be their own ancestor, and cousin
// marriages make one ancestor reachable along many paths. Each walk therefore remembers, per
// person, the most generations still to go with which it reached them, and a later visit that
// brings no more is dropped: on sound data the result is that of the plain recursive walk, every
// person is expanded at most once per improvement, and a cycle ends. The walks keep their own
// stack, so a line of many thousand generations cannot overflow the call stack.

#include "genealogy/gen_items.h"

namespace orvane::atlas {

// Every generation, however many.
inline constexpr int kAllGenerations = -1;

struct TDescendantOptions {
    // The root is generation 0; 1 marks the children, 2 the grandchildren too, and so on;
    // kAllGenerations marks every descendant. 0 or less (other than kAllGenerations) marks none.
    int Generations = 4;
    // Each descendant's spouses in the families they head.
    bool IncludeSpouses = true;
};

struct TAncestorOptions {
    // 1 marks the parents, 2 the grandparents too, and so on; kAllGenerations every ancestor.
    int Generations = 4;
    // Every spouse of every ancestor (step-parents and the like).
    bool IncludeSpouses = true;
    // Every child of every family an ancestor is a child in; not the root's own siblings.
    bool IncludeSiblings = false;
};

// Tags := `mode` for the descendants of `root` (nothing for a null root or 0 generations).
void MarkDescendants(genealogy::TGenIndiv* root, const TDescendantOptions& options, bool mode);
// Tags := `mode` for the ancestors of `root`.
void MarkAncestors(genealogy::TGenIndiv* root, const TAncestorOptions& options, bool mode);

// The people of a family in the order the family dialog marks them: husband, wife, children.
void MarkFamily(const genealogy::TGenFamily& family, bool mode);

}  // namespace orvane::atlas
