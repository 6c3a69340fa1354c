/*
 * Tests of map points and polys: defaults, column values kept in one comma list, the modified
 * flag, XML round trips, hit and rectangle tests, centroid moves, cloning, and lazy reading and
 * write-back through a data link. Objects come from the shared support helpers, MakePoint and
 * MakePoly, and each test builds its own, so no state passes between tests. DrawingFacts is
 * checked against the same facts gathered one getter at a time, so a subclass that overrides a
 * getter must be asked rather than read past. Several hit tests share one polygon whose rings, one
 * inside the other, cross the 180-degree meridian.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base/stream.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/data_link.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/tests/objects_test_support.h"

namespace orvane::engine {
namespace {

using testing_support::Chain;
using testing_support::Degrees;
using testing_support::MakePoint;
using testing_support::MakePoly;

TEST(MapPoint, StartsAtTheOriginWithAOneByOneRectangleAndNoValues)
{
    const TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
    EXPECT_EQ(point->GetCentroid(), (TGPointLL{0, 0, 0}));
    EXPECT_EQ(point->GetMER(), MakeMER(0, 0, 1, 1));
    EXPECT_EQ(point->GetObjectDataCSL(), "");
    // A fresh point writes only its class and centroid, since every other setting is at its
    // default and defaults are left out.
    EXPECT_EQ(point->GetXML(), "<MapObject Class=\"TGMapPoint\" Centroid=\"0,0\" />");
    EXPECT_FALSE(point->IsCacheable());
}

// A poly of a class of its own that answers some questions itself.
class AlwaysShutPoly : public TGMapPoly {
public:
    bool GetClosed() const override { return true; }
    std::int32_t GetPresenterID() const override { return 77; }
    // A fixed rectangle unlike any measured one, so DrawingFacts can only match it by calling this
    // override.
    TGMER GetMER() override { return MakeMER(1, 2, 3, 4); }
    // Reports selected although the object is never selected in the source; the test expects
    // DrawingFacts to take this answer.
    bool GetSelected() const override { return true; }
};

// The facts a layer asks for, gathered one question at a time.
TGDrawingFacts AskedOneByOne(IGMapPoint& object)
{
    // Fields left unset keep their defaults, and the comparison below expects DrawingFacts to
    // leave the same fields at the same defaults.
    TGDrawingFacts facts;
    facts.Hidden = object.GetHidden();
    // A hidden object is asked nothing more, so only Hidden is set for it.
    if (facts.Hidden)
        return facts;
    facts.MER = object.GetMER();
    facts.PresenterID = object.GetPresenterID();
    // Selected, chains and closed are asked only of polys, so for a point they stay at their
    // defaults even when the point is selected.
    if (IGMapPoly* poly = object.AsMapPoly()) {
        facts.Selected = object.GetSelected();
        facts.Chains = poly->LoadedChains();
        facts.Closed = poly->GetClosed();
    }
    return facts;
}

TEST(MapObjects, DrawingFactsAnswerAsTheQuestionsOneByOne)
{
    std::vector<TGMapObjectRef> objects;
    objects.push_back(MakePoint(10, 20, 3));
    objects.push_back(MakePoly(false, {}, 4));  // no chains: a rectangle at the centroid
    objects.push_back(MakePoly(false, [] {
        std::vector<std::unique_ptr<TGPointStore>> chains;
        chains.push_back(Chain({{0, 0}, {5, 5}}));
        return chains;
    }(), 5));
    objects.push_back(MakePoly(true, [] {
        std::vector<std::unique_ptr<TGPointStore>> chains;
        chains.push_back(Chain({{0, 0}, {5, 5}, {5, 0}}));
        chains.push_back(Chain({{10, 10}, {12, 12}}));
        return chains;
    }(), 6));
    // A hidden poly and a hidden point check that DrawingFacts stops early for both kinds.
    TGMapObjectRef hiddenPoly = MakePoly(false, {}, 7);
    hiddenPoly->SetHidden(true);
    objects.push_back(hiddenPoly);
    TGMapObjectRef hiddenPoint = MakePoint(1, 1, 8);
    hiddenPoint->SetHidden(true);
    objects.push_back(hiddenPoint);
    objects.push_back(MakeInterfaced<AlwaysShutPoly>());
    // In a layer's source, where the selection is kept, with a point and two polys selected.
    TGLayer layer(nullptr);
    // The objects are added to the source before SetSelected is called on them.
    for (const TGMapObjectRef& object : objects)
        layer.GetObjectSource().Add(object);
    // Indices 0 to 2 are the point, the empty poly and the open poly; index 3 stays unselected for
    // the false check below.
    for (const std::size_t selected : {0, 1, 2})
        objects[selected]->SetSelected(true);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Names the object's index in any failure inside the loop.
        SCOPED_TRACE(i);
        const TGDrawingFacts facts = objects[i]->DrawingFacts();
        const TGDrawingFacts expected = AskedOneByOne(*objects[i]);
        EXPECT_EQ(facts.Hidden, expected.Hidden);
        EXPECT_EQ(facts.MER, expected.MER);
        EXPECT_EQ(facts.PresenterID, expected.PresenterID);
        EXPECT_EQ(facts.Selected, expected.Selected);
        EXPECT_EQ(facts.Chains, expected.Chains);
        EXPECT_EQ(facts.Closed, expected.Closed);
    }
    // The class of its own was asked, not read past.
    const TGDrawingFacts own = objects.back()->DrawingFacts();
    EXPECT_TRUE(own.Closed);
    EXPECT_EQ(own.PresenterID, 77);
    EXPECT_EQ(own.MER, MakeMER(1, 2, 3, 4));
    EXPECT_TRUE(own.Selected);
    // The flag read through DrawingFacts follows SetSelected: polys 1 and 2 were selected, poly 3
    // was not.
    EXPECT_TRUE(objects[1]->DrawingFacts().Selected);
    EXPECT_TRUE(objects[2]->DrawingFacts().Selected);
    EXPECT_FALSE(objects[3]->DrawingFacts().Selected);
}

TEST(MapPoint, ColumnValuesLiveInOneCommaList)
{
    const TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
    // Setting column 2 of a one-value list pads column 1 with an empty value, giving "a,,x".
    point->SetObjectDataCSL("a");
    point->SetColumnText(2, "x");
    EXPECT_EQ(point->GetObjectDataCSL(), "a,,x");
    // The empty value between the commas and a column past the end, here 7, both read as an empty
    // string.
    EXPECT_EQ(point->GetColumnText(1), "");
    EXPECT_EQ(point->GetColumnText(7), "");

    // Spaces, a comma, quotes and 255 characters each come back unchanged and leave columns 0 and
    // 2 intact, so the list stores them without splitting them.
    for (const std::string& value : std::vector<std::string>{"two words", "with,comma", "say \"hi\"", std::string(255, 'z')}) {
        point->SetColumnText(1, value);
        EXPECT_EQ(point->GetColumnText(1), value);
        EXPECT_EQ(point->GetColumnText(0), "a");
        EXPECT_EQ(point->GetColumnText(2), "x");
    }

    point->SetColumnFloat(0, 2.5);
    EXPECT_EQ(point->GetColumnFloat(0), 2.5);
    // Column 2 holds "x", which is no number, and column 9 does not exist: both read as NaN.
    EXPECT_TRUE(std::isnan(point->GetColumnFloat(2)));
    EXPECT_TRUE(std::isnan(point->GetColumnFloat(9)));
}

TEST(MapPoint, ChangesMarkTheObjectModifiedOnlyWhenTheValueDiffers)
{
    const TGRef<TGMapPoint> point = MakeInterfaced<TGMapPoint>();
    // Presenter ID, user ID and hidden are set to the values they already hold and the object ID
    // to 9; the check below expects none of the four to mark the object modified.
    point->SetPresenterID(0);
    point->SetUserID("");
    point->SetHidden(false);
    point->SetObjectID(9);
    EXPECT_FALSE(point->GetModified());
    // A real change to the user ID sets the flag.
    point->SetUserID("u");
    EXPECT_TRUE(point->GetModified());
    point->SetModified(false);
    // After the flag is cleared, writing the comma list back unchanged leaves it clear.
    point->SetObjectDataCSL(point->GetObjectDataCSL());
    EXPECT_FALSE(point->GetModified());
}

TEST(MapPoint, XmlRoundTripKeepsEverySettingAndLeavesDefaultsOut)
{
    // Arguments are longitude, latitude, presenter ID and the comma list, which holds quotes to be
    // escaped.
    const TGRef<TGMapPoint> point = MakePoint(-12.5, 40, 7, "one,\"two words\"");
    point->SetHidden(true);
    point->SetUserID("I42");
    const std::string xml = point->GetXML();
    // The centroid text is built with PointLLToStr rather than spelled out; Hidden is written as
    // "T" and each quote in the list as &#34;.
    EXPECT_EQ(xml, "<MapObject Class=\"TGMapPoint\" Centroid=\"" + PointLLToStr(Degrees(-12.5, 40)) +
                       "\" Hidden=\"T\" CSL=\"one,&#34;two words&#34;\" PresenterID=\"7\" UserID=\"I42\" />");

    const TGRef<TGMapPoint> copy = MakeInterfaced<TGMapPoint>();
    copy->SetXML(xml);
    EXPECT_EQ(copy->GetCentroid(), point->GetCentroid());
    EXPECT_TRUE(copy->GetHidden());
    EXPECT_EQ(copy->GetObjectDataCSL(), point->GetObjectDataCSL());
    EXPECT_EQ(copy->GetPresenterID(), 7);
    EXPECT_EQ(copy->GetUserID(), "I42");
    // Writing the loaded copy gives the same text, so loading and saving agree.
    EXPECT_EQ(copy->GetXML(), xml);
}

TEST(MapPoly, XmlRoundTripKeepsClosedAndChains)
{
    std::vector<std::unique_ptr<TGPointStore>> chains;
    chains.push_back(Chain({{0, 0}, {10, 0}, {10, 10}}));
    chains.push_back(Chain({{20, 20}, {21, 21}}));
    const TGRef<TGMapPoly> poly = MakePoly(true, std::move(chains), 3);
    const std::string xml = poly->GetXML();
    // Closed is written as "T".
    EXPECT_NE(xml.find("Closed=\"T\""), std::string::npos);

    const TGRef<TGMapPoly> copy = MakeInterfaced<TGMapPoly>();
    copy->SetXML(xml);
    // Makes the next GetMER measure the rectangle again.
    copy->InvalidateMER();
    EXPECT_TRUE(copy->GetClosed());
    ASSERT_EQ(copy->GetChains().Count(), 2);
    // The second point of the second chain, as it was written.
    EXPECT_EQ(copy->GetChains().Chain(1).GetPoint(1), Degrees(21, 21));
    // The rectangle is measured from the loaded points, not the 1 x 1 one at the centroid.
    EXPECT_EQ(copy->GetMER(), poly->GetMER());
    EXPECT_GT(copy->GetMER().Width, 1);
    EXPECT_EQ(copy->GetXML(), xml);

    const TGRef<TGMapPoly> line = MakeInterfaced<TGMapPoly>();
    // A default poly with no chains writes neither Closed nor any chain.
    EXPECT_EQ(line->GetXML(), "<MapObject Class=\"TGMapPoly\" Centroid=\"0,0\" />");
}

TEST(MapPoint, HiddenObjectsAreNeverHit)
{
    const TGRef<TGMapPoint> point = MakePoint(5, 5);
    // The point is hit with a tolerance of 10; once hidden, PointInObject misses it and PointInMER
    // reports 0.
    EXPECT_TRUE(point->PointInObject(Degrees(5, 5), 10));
    point->SetHidden(true);
    EXPECT_FALSE(point->PointInObject(Degrees(5, 5), 10));
    EXPECT_EQ(point->PointInMER(Degrees(5, 5), 10), 0);
}

// An outer ring from 170 E across the 180-degree meridian to 170 W, with a hole from 175 E to
// 175 W: every chain is tested on its own, so the hole is inside the outer ring. Shapes that
// cross the meridian carry vertices on it, so that each half is a closed shape of its own.
TGRef<TGMapPoly> PolygonWithHoleAcross180()
{
    std::vector<std::unique_ptr<TGPointStore>> chains;
    // The outer ring spans 20 degrees of latitude and crosses the meridian at -10 and 10.
    chains.push_back(Chain(
        {{170, -10}, {180, -10}, {-180, -10}, {-170, -10}, {-170, 10}, {-180, 10}, {180, 10}, {170, 10}}));
    // The hole spans 175 E to 175 W and -5 to 5.
    chains.push_back(Chain({{175, -5}, {180, -5}, {-180, -5}, {-175, -5}, {-175, 5}, {-180, 5}, {180, 5}, {175, 5}}));
    return MakePoly(true, std::move(chains));
}

TEST(MapPoly, HitTestOfAPolygonWithAHoleAcross180Degrees)
{
    const TGRef<TGMapPoly> polygon = PolygonWithHoleAcross180();
    struct Case {
        double longitude, latitude;
        bool hit;
    };
    // 179.5 and -179.5 lie in the hole, which is hit in its own right; 172 and -171 lie in the
    // outer ring only; the misses lie west, east and north of the ring and on the far side of the
    // world.
    for (const Case& c : {Case{179.5, 0, true}, Case{-179.5, 1, true}, Case{172, 0, true}, Case{-171, -9, true},
                          Case{160, 0, false}, Case{-160, 0, false}, Case{179.5, 20, false}, Case{0, 0, false}})
        EXPECT_EQ(polygon->PointInObject(Degrees(c.longitude, c.latitude), 0), c.hit) << c.longitude << "," << c.latitude;

    // Hidden chains are not hit; a polyline is hit only near its segments.
    polygon->GetChains().GetChain(0).SetHidden(true);
    // With the outer ring hidden, only the hole can be hit: 179.5 is still hit, 172 is not.
    EXPECT_TRUE(polygon->PointInObject(Degrees(179.5, 0), 0));
    EXPECT_FALSE(polygon->PointInObject(Degrees(172, 0), 0));
    polygon->GetChains().GetChain(0).SetHidden(false);
    // Open, the poly is a polyline: 172,0 inside the ring is missed with tolerance 0, while 172,10
    // on its top edge is hit with tolerance 1000.
    polygon->SetClosed(false);
    EXPECT_FALSE(polygon->PointInObject(Degrees(172, 0), 0));
    EXPECT_TRUE(polygon->PointInObject(Degrees(172, 10), 1000));
}

TEST(MapPoly, InMERByCentreInsideByAnyPointOrByCentroid)
{
    const TGRef<TGMapPoly> polygon = PolygonWithHoleAcross180();
    // A small box in the middle of the outer ring holds none of its points.
    EXPECT_TRUE(polygon->InMER(DegreesToMER(171, -1, 2, 2)));
    // The box from 165 to 175 by 5 to 15 holds the ring's vertex at 170,10.
    EXPECT_TRUE(polygon->InMER(DegreesToMER(165, 5, 10, 10)));
    // A box far from the ring holds neither its centre nor any point.
    EXPECT_FALSE(polygon->InMER(DegreesToMER(0, 0, 10, 10)));
    polygon->SetClosed(false);
    // Once open, the small box, which holds no vertex, is no longer in.
    EXPECT_FALSE(polygon->InMER(DegreesToMER(171, -1, 2, 2)));

    const TGRef<TGMapPoly> empty = MakeInterfaced<TGMapPoly>();
    // With no chains the centroid decides: the box from 2 to 4 holds 3,3.
    empty->SetCentroid(Degrees(3, 3));
    EXPECT_TRUE(empty->InMER(DegreesToMER(2, 2, 2, 2)));
    // An empty poly's rectangle is 1 x 1, with its corner at the centroid.
    EXPECT_EQ(empty->GetMER(), MakeMER(Degrees(3, 3).Longitude, Degrees(3, 3).Latitude, 1, 1));
}

TEST(MapPoly, MovingTheCentroidMovesTheChains)
{
    std::vector<std::unique_ptr<TGPointStore>> chains;
    chains.push_back(Chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    const TGRef<TGMapPoly> square = MakePoly(true, std::move(chains));
    const TGPointLL before = square->GetCentroid();
    // The centroid of the 0..4 square is its middle, (2, 2).
    EXPECT_EQ(before, Degrees(2, 2));
    // Moving it 10 degrees east moves every point by as much: (0, 0) goes to (10, 0), and the
    // rectangle follows the chains.
    square->SetCentroid(Degrees(12, 2));
    EXPECT_EQ(square->GetChains().Chain(0).GetPoint(0), Degrees(10, 0));
    EXPECT_EQ(square->GetMER(), square->GetChains().GetMER());
}

TEST(MapPoly, CloneCopiesValuesAndChainsIntoIndependentObjects)
{
    std::vector<std::unique_ptr<TGPointStore>> chains;
    chains.push_back(Chain({{0, 0}, {4, 0}, {4, 4}}));
    const TGRef<TGMapPoly> poly = MakePoly(true, std::move(chains), 4);
    poly->SetObjectDataCSL("v");
    poly->SetUserID("U");
    const TGRef<IGMapPoint> copy = poly->Clone();
    // The clone is reached as a poly through QueryInterface; a null result fails the test here.
    const TGRef<IGMapPoly> copyPoly = QueryInterface<IGMapPoly>(copy);
    ASSERT_TRUE(copyPoly);
    EXPECT_EQ(copy->GetClassName(), "TGMapPoly");
    EXPECT_TRUE(copyPoly->GetClosed());
    EXPECT_EQ(copy->GetObjectDataCSL(), "v");
    EXPECT_EQ(copy->GetUserID(), "U");
    EXPECT_EQ(copy->GetPresenterID(), 4);
    EXPECT_EQ(copy->GetMER(), poly->GetMER());
    // Moving the clone's first point leaves the original's at (0, 0), so the two objects hold
    // separate chains.
    copyPoly->GetChains().GetChain(0).SetPoint(0, Degrees(-50, -50));
    EXPECT_EQ(poly->GetChains().Chain(0).GetPoint(0), Degrees(0, 0));
    // A poly with chains reports a larger DataSize than a fresh point.
    EXPECT_GT(poly->DataSize(), MakeInterfaced<TGMapPoint>()->DataSize());
}

// A stored record kept in memory, noting what is written.
class FakeDataLink : public TGDataLink {
public:
    std::string_view ClassName() const override { return "FakeDataLink"; }
    TGPointLL GetCentroid() override { return centroid; }
    // Each setter also sets Modified, which comes from TGDataLink.
    void SetCentroid(const TGPointLL& value) override { centroid = value, Modified = true; }
    double GetDateTime() override { return 0; }
    void SetDateTime(double) override {}
    TGMER GetMER() override { return mer; }
    void SetMER(const TGMER& value) override { mer = value, Modified = true; }
    // The test reads this fixed ID back as the poly's object ID.
    std::uint32_t GetID() override { return 77; }
    std::uint8_t GetKind() override { return kind; }
    void SetKind(std::uint8_t value) override { kind = value, Modified = true; }
    std::int32_t GetPresenterID() override { return presenterID; }
    void SetPresenterID(std::int32_t value) override { presenterID = value, Modified = true; }
    // Counts the reads, so the test can check that the comma list is fetched only when a column is
    // first asked for.
    std::string GetCSL() override { return ++cslReads, csl; }
    void SetCSL(const std::string& value) override { csl = value, Modified = true; }
    std::uint8_t GetState() override { return state; }
    void SetState(std::uint8_t value) override { state = value, Modified = true; }
    std::string GetUserID() override { return userID; }
    void SetUserID(const std::string& value) override { userID = value, Modified = true; }
    void Write() override { ++writes; }
    void Read() override {}
    void Delete() override { ++deletes; }
    // ReadChains fills the given stream from the held bytes, and WriteChains copies the whole
    // stream into them; both start at position 0.
    void ReadChains(TGStream& stream) override
    {
        stream.SetPosition(0);
        stream.Write(chains);
    }
    void WriteChains(TGStream& stream) override
    {
        // Sizes the buffer to the whole stream before reading it from the start.
        chains.assign(static_cast<std::size_t>(stream.Size()), std::byte{0});
        stream.SetPosition(0);
        stream.Read(chains);
    }

    TGPointLL centroid{};
    TGMER mer{};
    std::uint8_t kind = 0, state = 0;
    std::int32_t presenterID = 0;
    std::string csl, userID;
    std::vector<std::byte> chains;
    int cslReads = 0, writes = 0, deletes = 0;
};

TEST(MapPoly, StoredObjectsReadLazilyAndWriteBackOnEndEdit)
{
    auto stored = std::make_unique<FakeDataLink>();
    stored->presenterID = 5;
    // The Closed flag in the state is what the poly reports through GetClosed.
    stored->state = MapObjectFlags::Closed;
    stored->centroid = Degrees(1, 1);
    stored->mer = DegreesToMER(0, 0, 2, 2);
    stored->csl = "x,y";
    stored->userID = "u";
    TGChainStore chainStore;
    // The chains are saved to bytes with TGChainStore, in the form the poly loads through
    // ReadChains.
    chainStore.Add(Chain({{0, 0}, {2, 0}, {2, 2}}));
    TGMemoryStream chainBytes;
    chainStore.SaveToStream(chainBytes);
    stored->chains = chainBytes.Bytes();
    // The reference outlives the move: the poly takes ownership of the link, and the test reads
    // its counters through this reference.
    FakeDataLink& link = *stored;

    const TGRef<TGMapPoly> poly = MakeInterfaced<TGMapPoly>();
    poly->LoadFromDataLink(std::move(stored));
    EXPECT_EQ(poly->GetObjectID(), 77u);
    EXPECT_EQ(poly->GetPresenterID(), 5);
    EXPECT_TRUE(poly->GetClosed());
    // Loading does not read the comma list; the first column read fetches it once, and the second
    // reuses it.
    EXPECT_EQ(link.cslReads, 0);
    EXPECT_EQ(poly->GetColumnText(1), "y");
    EXPECT_EQ(poly->GetColumnText(0), "x");
    EXPECT_EQ(link.cslReads, 1);
    EXPECT_EQ(poly->GetChains().Chain(0).GetPoint(1), Degrees(2, 0));

    // With the flag cleared and nothing changed, EndEdit writes nothing.
    poly->SetModified(false);
    poly->EndEdit();
    EXPECT_EQ(link.writes, 0);  // nothing changed
    // Inside BeginEdit and EndEdit a column changes and a fourth point is added; the single write
    // also clears the modified flag.
    poly->BeginEdit();
    poly->SetColumnText(0, "z");
    poly->GetChains().GetChain(0).Add(Degrees(0, 2));
    poly->EndEdit();
    EXPECT_EQ(link.writes, 1);
    EXPECT_FALSE(poly->GetModified());
    EXPECT_EQ(link.csl, "z,y");
    // The kind is written as Poly.
    EXPECT_EQ(link.kind, static_cast<std::uint8_t>(TGMapObjectKind::Poly));
    // The added point (0, 2) lies inside the 0..2 box of the first three points, so the new
    // rectangle equals the first store's.
    EXPECT_EQ(link.mer, chainStore.GetMER());  // the rectangle was measured again
    TGChainStore written;
    // The written bytes load back as one chain of four points.
    TGMemoryStream writtenBytes(link.chains);
    written.LoadFromStream(writtenBytes);
    EXPECT_EQ(written.Chain(0).Count(), 4);

    // Delete goes through to the link once.
    poly->Delete();
    EXPECT_EQ(link.deletes, 1);
}

}  // namespace
}  // namespace orvane::engine
