/*
 * Provides expectConsistent, a gtest helper that walks a TGenDatabase and reports each link held
 * on one side but missing on the other, using non-fatal EXPECTs. It first checks that the
 * given-name, surname and place-name lists are in strict ascending order. It then checks each
 * individual, name, family, place and event against the objects that should point back to it.
 * Tests call it after reader operations.
 */
#pragma once

// Checks the cross links and name indexes of a database both ways, as the reader base promises
// to keep them after every add operation.

#include "genealogy/gen_database.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::genealogy::testing_support {

template <typename List>
void expectSortedUnique(List& list, const char* what)
{
    // Strict less-than between neighbours proves both sorted order and no duplicates; a list of
    // zero or one item passes without a comparison.
    for (std::size_t i = 1; i < list.GetCount(); ++i)
        EXPECT_LT(list.GetItem(i - 1)->Text, list.GetItem(i)->Text) << what << " at " << i;
}

inline void expectConsistent(TGenDatabase& db)
{
    expectSortedUnique(db.GivenNames, "given names");
    expectSortedUnique(db.Surnames, "surnames");
    expectSortedUnique(db.PlaceNames, "place names");

    for (TGenIndiv* indiv : db.Individuals) {
        // std::count rather than Contains, so an individual listed twice under one name fails too.
        for (TGenGivenName* name : indiv->GivenNames)
            EXPECT_EQ(std::count(name->Individuals.begin(), name->Individuals.end(), indiv), 1) << name->Text;
        if (indiv->Surname) {
            EXPECT_EQ(std::count(indiv->Surname->Individuals.begin(), indiv->Surname->Individuals.end(), indiv), 1);
        }
        // A spouse family must name the individual as husband or wife, and a parent family must
        // list it among its children.
        for (TGenFamily* family : indiv->SpouseFamilies)
            EXPECT_TRUE(family->Husband == indiv || family->Wife == indiv);
        for (TGenFamily* family : indiv->ParentFamilies)
            EXPECT_TRUE(family->Children.Contains(indiv));
        for (TGenEvent* event : indiv->Events)
            EXPECT_EQ(event->Owner, indiv);
    }
    // The reverse direction: everyone a name lists must carry that name back.
    for (TGenGivenName* name : db.GivenNames)
        for (TGenIndiv* indiv : name->Individuals)
            EXPECT_TRUE(indiv->GivenNames.Contains(name));
    for (TGenSurname* name : db.Surnames)
        for (TGenIndiv* indiv : name->Individuals)
            EXPECT_EQ(indiv->Surname, name);
    // Each non-null spouse must list the family, and each child must list it as a parent family.
    for (TGenFamily* family : db.Families) {
        for (TGenIndiv* spouse : {family->Husband, family->Wife})
            if (spouse) {
                EXPECT_TRUE(spouse->SpouseFamilies.Contains(family));
            }
        for (TGenIndiv* child : family->Children)
            EXPECT_TRUE(child->ParentFamilies.Contains(family));
        for (TGenEvent* event : family->Events)
            EXPECT_EQ(event->Owner, family);
    }
    // Each place must appear exactly once under each of its name parts, and each part's places
    // must hold that part.
    for (TGenPlace* place : db.Places)
        for (TGenPlaceName* part : place->Names)
            EXPECT_EQ(std::count(part->Places.begin(), part->Places.end(), place), 1) << part->Text;
    for (TGenPlaceName* part : db.PlaceNames)
        for (TGenPlace* place : part->Places)
            EXPECT_TRUE(place->Names.Contains(part));
    // An event's type and place, where set, must list the event, and so must whichever owner
    // OwnerIndiv or OwnerFamily returns.
    for (TGenEvent* event : db.Events) {
        if (event->EventType) {
            EXPECT_TRUE(event->EventType->Events.Contains(event));
        }
        if (event->Place) {
            EXPECT_TRUE(event->Place->Events.Contains(event));
        }
        if (TGenIndiv* indiv = event->OwnerIndiv()) {
            EXPECT_TRUE(indiv->Events.Contains(event));
        }
        if (TGenFamily* family = event->OwnerFamily()) {
            EXPECT_TRUE(family->Events.Contains(event));
        }
    }
}

}  // namespace orvane::genealogy::testing_support
