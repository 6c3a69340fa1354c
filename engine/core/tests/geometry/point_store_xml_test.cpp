/*
 * Tests the XML form of point and chain stores. A point store writes one LL child per point whose
 * text is the comma-separated coordinates, with no attributes and no flags. Loading keeps heights
 * only if the store itself keeps them. A chain store writes a StoreHeight attribute only when set
 * and one Chain child per chain that has points, and loading replaces its chains from the element.
 */
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/xml/xml_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::engine {
namespace {

// Flattens the children into "Name=text" strings so a whole child list is compared at once; a
// child holding only elements shows as "Name=".
std::vector<std::string> childTexts(const TGXML_Element& element)
{
    std::vector<std::string> texts;
    for (int i = 0; i < element.ChildCount(); ++i)
        texts.push_back(element.GetChild(i)->Name() + "=" + element.GetChild(i)->GetText());
    return texts;
}

TEST(StoreXml, PointStoreSavesOneLLChildPerPoint)
{
    TGPointStore store;
    store.SetStoreHeight(true);
    store.SetHidden(true);  // not part of the XML form
    store.Add({1500, -3000, 0});
    store.Add({-1, 2, 3});
    TGXML_Element element("Chain");
    store.SaveToXML(element);
    EXPECT_EQ(element.AttributeCount(), 0);
    // A zero height is left out of the text even though heights are stored, so the first point has
    // two items and the second three.
    EXPECT_EQ(childTexts(element), (std::vector<std::string>{"LL=1500,-3000", "LL=-1,2,3"}));
}

TEST(StoreXml, PointStoreLoadsLLChildrenInAnyCaseAndIgnoresOthers)
{
    TGXML_Element element("Chain");
    element.AddElement("LL").SetText("10,20,30");
    element.AddElement("Note").SetText("99,99");
    element.AddElement("ll").SetText("-5,x");  // a bad item reads as 0
    element.AddElement("Ll").SetText("");

    TGPointStore flat;
    flat.Add({7, 7, 0});
    // Loading replaces the point already in the store; only LL children count, in any letter case,
    // and an empty text gives a zero point.
    flat.LoadFromXML(&element);
    ASSERT_EQ(flat.Count(), 3);
    EXPECT_EQ(flat.GetPoint(0), (TGPointLL{10, 20, 0}));  // no heights kept
    EXPECT_EQ(flat.GetPoint(1), (TGPointLL{-5, 0, 0}));
    EXPECT_EQ(flat.GetPoint(2), (TGPointLL{0, 0, 0}));

    TGPointStore raised;
    raised.SetStoreHeight(true);
    // With heights on, the third item of the text is kept as the height.
    raised.LoadFromXML(&element);
    EXPECT_EQ(raised.GetPoint(0), (TGPointLL{10, 20, 30}));

    // A null element empties a point store, unlike a chain store below.
    raised.LoadFromXML(nullptr);
    EXPECT_EQ(raised.Count(), 0);
}

TEST(StoreXml, ChainStoreWritesStoreHeightOnlyWhenSet)
{
    TGChainStore flat;
    flat.GetChain(0).Add({1, 2, 0});
    TGXML_Element flatElement("Chains");
    flat.SaveToXML(flatElement);
    EXPECT_EQ(flatElement.AttributeCount(), 0);
    // The chain's points are nested LL children, so the Chain element itself has no text.
    EXPECT_EQ(childTexts(flatElement), (std::vector<std::string>{"Chain="}));

    TGChainStore raised;
    raised.SetStoreHeight(true);
    raised.GetChain(0).Add({1, 2, 3});
    TGXML_Element raisedElement("Chains");
    raised.SaveToXML(raisedElement);
    EXPECT_EQ(raisedElement.GetAttribute("StoreHeight"), "T");
}

TEST(StoreXml, ChainStoreRoundTripsThroughADocumentWithoutItsEmptyChains)
{
    TGChainStore store;
    store.SetStoreHeight(true);
    store.GetChain(0).Add({1, 2, 3});
    store.GetChain(0).Add({4, 5, 0});
    // Once saved and read back, the empty chain 1 is gone and the chain saved as 2 loads as chain
    // 1.
    store.SetCount(2);  // chain 1 stays empty: its element has no content and is not written
    store.GetChain(2).Add({-972'000'000, 486'000'000, 0});

    TGXML_Document document("Object");
    store.SaveToXML(document.Root().AddElement("Chains"));
    TGXML_Document reread("Object");
    reread.LoadFromString(document.SaveToString());

    TGChainStore loaded;
    loaded.LoadFromXML(reread.Root().FindElement("Chains"));
    EXPECT_TRUE(loaded.StoreHeight());
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Chain(0).GetPoint(0), (TGPointLL{1, 2, 3}));
    EXPECT_EQ(loaded.Chain(0).GetPoint(1), (TGPointLL{4, 5, 0}));
    EXPECT_EQ(loaded.Chain(1).GetPoint(0), (TGPointLL{-972'000'000, 486'000'000, 0}));
}

TEST(StoreXml, ChainStoreLoadReplacesChainsAndAMissingElementChangesNothing)
{
    TGChainStore store;
    store.SetStoreHeight(true);
    store.SetCount(3);
    // A null element leaves both the chain count and the height flag as they were.
    store.LoadFromXML(nullptr);
    EXPECT_EQ(store.Count(), 3);
    EXPECT_TRUE(store.StoreHeight());

    TGXML_Element element("Chains");
    element.AddElement("chain").AddElement("LL").SetText("8,9,10");
    // The element has no StoreHeight attribute, so loading clears the flag and the height 10 is
    // dropped; the lower-case chain name is still read.
    store.LoadFromXML(&element);
    EXPECT_FALSE(store.StoreHeight());
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Chain(0).GetPoint(0), (TGPointLL{8, 9, 0}));
}

}  // namespace
}  // namespace orvane::engine
