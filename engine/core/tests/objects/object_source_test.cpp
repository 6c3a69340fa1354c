/*
 * Exercises the in-memory object source and the walkers built on it: id allocation and reuse,
 * rectangle search, visiting while the source changes, pass holds that keep released objects
 * alive, per-layer and whole-tree selections, presenter copying, XML and environment round trips,
 * GUID text, file reading into a stream, and filling a source from a data reader. Most cases build
 * a fresh TGMemoryObjectSource of points from MakePoint and assert on ids, counts, reference
 * counts or saved XML. Ids are 1-based positions, and 0 ends a walk; WalkIDs and the visit helpers
 * rely on that. Fixtures register the recording presenter first, or make a per-process temporary
 * folder that is removed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/base/byte_io.h"
#include "engine/core/base/exception.h"
#include "engine/core/base/stream.h"
#include "engine/core/layers/globe_selection.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/tests/objects_test_support.h"

namespace orvane::engine {
namespace {

using testing_support::MakePoint;
using testing_support::RecordingPresenter;
using testing_support::TestGlobe;

// Collects ids in walk order, starting at FirstID and following NextID until it returns the end
// marker 0. An empty source yields an empty vector.
std::vector<TGObjectID> WalkIDs(TGObjectSource& source)
{
    std::vector<TGObjectID> ids;
    for (TGObjectID id = source.FirstID(); id != 0; id = source.NextID(id))
        ids.push_back(id);
    return ids;
}

// Ids are 1-based positions. Removing id 2 leaves a gap that NextID steps over, and the next Add
// fills that gap instead of appending. Removing an object no longer present changes nothing, and
// Clear lets numbering start again at 1.
TEST(MemorySource, IdsArePositionsAndGapsAreReused)
{
    TGMemoryObjectSource source(nullptr);
    EXPECT_EQ(source.FirstID(), 0u);
    EXPECT_EQ(source.NextID(1), 0u);
    const auto a = MakePoint(0, 0), b = MakePoint(1, 1), c = MakePoint(2, 2);
    source.Add(a);
    source.Add(b);
    source.Add(c);
    EXPECT_EQ(WalkIDs(source), (std::vector<TGObjectID>{1, 2, 3}));
    EXPECT_EQ(source.NextID(3), 0u);
    EXPECT_EQ(source.NextID(0), 0u);
    // Id 0 and ids past the last entry both resolve to nothing.
    EXPECT_FALSE(source.ObjectByID(0));
    EXPECT_FALSE(source.ObjectByID(4));

    source.Remove(*b);
    EXPECT_EQ(source.GetObjectCount(), 2u);
    EXPECT_EQ(source.FirstID(), 1u);
    EXPECT_EQ(source.NextID(1), 3u);
    EXPECT_FALSE(source.ObjectByID(2));
    EXPECT_EQ(b->GetObjectID(), 2u);  // a removed object keeps its id and source

    const auto d = MakePoint(3, 3);
    source.Add(d);
    // The lowest free position is taken: d lands in the gap at 2, not at 4.
    EXPECT_EQ(d->GetObjectID(), 2u);
    EXPECT_EQ(source.ObjectByID(2).get(), static_cast<IGMapPoint*>(d.get()));
    EXPECT_EQ(source.GetObjectCount(), 3u);

    source.Remove(*b);  // not in the source any more: nothing happens
    EXPECT_EQ(source.GetObjectCount(), 3u);

    source.Remove(*a);
    // Clear empties the source even after a removal, so a, added again, becomes id 1.
    source.Clear();
    EXPECT_EQ(source.GetObjectCount(), 0u);
    EXPECT_EQ(source.FirstID(), 0u);
    source.Add(a);
    EXPECT_EQ(a->GetObjectID(), 1u);
}

// The five points lie at longitudes -170, -90, -10, 70 and 150. The small search rectangle still
// returns all five ids, because the memory source ignores the rectangle.
TEST(MemorySource, SearchIgnoresTheRectangleAndForEachStopsWhenAsked)
{
    TGMemoryObjectSource source(nullptr);
    for (int i = 0; i < 5; ++i)
        source.Add(MakePoint(-170 + 80 * i, 0));
    const auto found = source.SearchMER(DegreesToMER(0, 0, 1, 1));
    EXPECT_EQ(found->IDs(), (std::vector<TGObjectID>{1, 2, 3, 4, 5}));
    std::vector<TGObjectID> visited;
    // Setting stop during the callback for id 3 ends the walk there, so ids 4 and 5 are never
    // visited.
    source.ForEachInMER(WorldMER(), [&](TGObjectID id, bool& stop) {
        visited.push_back(id);
        stop = id == 3;
    });
    EXPECT_EQ(visited, (std::vector<TGObjectID>{1, 2, 3}));
}

// What an object visited at a given step does to its source while it is being visited.
enum class DuringVisit { Nothing, AddOne, RemoveNext, RemoveItself, RemoveNextAndAddOne, ClearAll, Stop };

// Describes one scenario for VisitedWhile. An atStep of -1 never equals a step, which is always 0
// or more, so the action never runs.
struct VisitCase {
    const char* name;
    bool gapFirst;  // a gap at id 2 before the walk
    int atStep;     // the visit (from 0) at which it happens
    DuringVisit action;
};

// Walks a source of six points (id 2 removed first when asked) and records the objects
// visited (by their longitudes), letting the visit at `atStep` change the source.
// `visitInPlace` walks with VisitInMER, else with the listed ids and ObjectByID.
std::vector<std::int32_t> VisitedWhile(const VisitCase& test, bool visitInPlace)
{
    TGMemoryObjectSource source(nullptr);
    std::vector<TGRef<TGMapPoint>> points;
    // Point i gets longitude i and id i+1, so points[k] holds id k+1, and a visited longitude is
    // its id minus one.
    for (int i = 0; i < 6; ++i) {
        points.push_back(MakePoint(i, 0));
        source.Add(points.back());
    }
    // points[1] holds id 2, which leaves the gap at 2.
    if (test.gapFirst)
        source.Remove(*points[1]);
    std::vector<std::int32_t> visited;
    // The added point's longitude of 50 makes it stand out in the visited list.
    TGRef<TGMapPoint> added = MakePoint(50, 50);
    auto visit = [&](IGMapPoint& object, bool& stop) {
        // The step is the number of visits so far, taken before this visit is recorded.
        const int step = static_cast<int>(visited.size());
        visited.push_back(object.GetCentroid().Longitude);
        if (step != test.atStep)
            return;
        // Because points[n] holds id n+1, indexing with this object's id reaches the next entry.
        // For example, visiting id 3 (longitude 2) targets points[3], which is id 4.
        const auto next = static_cast<std::size_t>(object.GetObjectID());  // the entry after this one
        switch (test.action) {
        case DuringVisit::Nothing: break;
        case DuringVisit::AddOne: source.Add(added); break;
        case DuringVisit::RemoveNext: source.Remove(*points[next]); break;
        case DuringVisit::RemoveItself: source.Remove(object); break;
        case DuringVisit::RemoveNextAndAddOne:
            source.Remove(*points[next]);
            source.Add(added);
            break;
        case DuringVisit::ClearAll: source.Clear(); break;
        case DuringVisit::Stop: stop = true; break;
        }
        // The object visited is still whole, whatever the source let go of.
        EXPECT_EQ(object.GetCentroid().Longitude, visited.back());
    };
    // Both walks share the same callback, so their visited lists can be compared directly.
    if (visitInPlace) {
        source.VisitInMER(WorldMER(), visit);
    } else {
        // An id whose object has gone resolves to nothing, and the if skips it without a visit.
        source.ForEachInMER(WorldMER(), [&](TGObjectID id, bool& stop) {
            if (const TGMapObjectRef object = source.ObjectByID(id))
                visit(*object, stop);
        });
    }
    return visited;
}

TEST(MemorySource, VisitingInPlaceMeetsTheObjectsTheListedIdsWould)
{
    // Each case pairs a gap choice, a step and an action. For instance, "next removed with a gap"
    // walks ids 1, 3, 4, and at step 2 (id 4) it removes points[4], which is id 5.
    const VisitCase cases[] = {
        {"whole", false, -1, DuringVisit::Nothing},
        {"with a gap", true, -1, DuringVisit::Nothing},
        {"added at the end", false, 1, DuringVisit::AddOne},
        {"added into the gap", true, 0, DuringVisit::AddOne},
        {"next removed", false, 2, DuringVisit::RemoveNext},
        {"next removed with a gap", true, 2, DuringVisit::RemoveNext},
        {"itself removed", false, 0, DuringVisit::RemoveItself},
        {"next removed, its place taken", false, 1, DuringVisit::RemoveNextAndAddOne},
        {"next removed, its place taken, with a gap", true, 2, DuringVisit::RemoveNextAndAddOne},
        {"cleared", false, 2, DuringVisit::ClearAll},
        {"cleared with a gap", true, 2, DuringVisit::ClearAll},
        {"stopped", false, 3, DuringVisit::Stop},
    };
    for (const VisitCase& test : cases) {
        // Labels any failure with the scenario's name.
        SCOPED_TRACE(test.name);
        // Requires VisitInMER to meet the same objects in the same order as the id-by-id walk, for
        // every addition, removal, clear or stop made mid-walk.
        EXPECT_EQ(VisitedWhile(test, true), VisitedWhile(test, false));
    }
}

// A PassHold keeps objects removed or cleared during a pass alive until the outermost hold ends.
// An inner hold ending does not release them early.
TEST(MemorySource, ObjectsLetGoOfDuringAPassLiveUntilItEnds)
{
    TGMemoryObjectSource source(nullptr);
    TGRef<TGMapPoint> kept = MakePoint(1, 1);
    TGRef<TGMapPoint> cleared = MakePoint(2, 2);
    source.Add(kept);
    source.Add(cleared);
    const int alone = kept->RefCount() - 1;  // the test's own reference aside
    {
        const TGObjectSource::PassHold outer(source);
        {
            const TGObjectSource::PassHold inner(source);
            source.Remove(*kept);
        }
        EXPECT_EQ(kept->RefCount() - 1, alone);  // the outer pass still draws
        source.Clear();
        // A cleared object is held in the same way as a removed one while the outer pass is open.
        EXPECT_EQ(cleared->RefCount() - 1, alone);
    }
    // Once the outer hold ends, both points are released, leaving only the test's own references.
    EXPECT_EQ(kept->RefCount(), 1);
    EXPECT_EQ(cleared->RefCount(), 1);
    EXPECT_TRUE(source.HoldsVisitedObjects());
    // Without a pass nothing is kept.
    source.Add(kept);
    source.Remove(*kept);
    EXPECT_EQ(kept->RefCount(), 1);
}

// A fresh source has a non-empty id that differs from another fresh source's, empty metadata, cull
// size 0 and an empty rectangle.
TEST(ObjectSource, FreshSourceAndItsRectangle)
{
    TGMemoryObjectSource source(nullptr);
    EXPECT_FALSE(source.ID().IsEmpty());
    EXPECT_NE(source.ID(), TGMemoryObjectSource(nullptr).ID());
    EXPECT_TRUE(source.MetaData().Empty());
    EXPECT_EQ(source.CullSize(), 0);
    EXPECT_TRUE(MERIsEmpty(source.GetMER()));
    // Two points either side of the 180-degree meridian make a narrow rectangle across it.
    source.Add(MakePoint(179, 0));
    source.Add(MakePoint(-179, 1));
    const TGMER mer = source.GetMER();
    // 179.5 lies between the two points across the meridian, while longitude 0 lies outside. So
    // the rectangle is the narrow one over 180 degrees, not the wide one from -179 to 179.
    EXPECT_TRUE(MERContainsPoint(mer, DegreesToPointLL(179.5, 0.5)));
    EXPECT_FALSE(MERContainsPoint(mer, DegreesToPointLL(0, 0.5)));
}

// A list iterator walks ids in the order they were added, not in id order. Id 9 has no object, yet
// it still counts and is contained, and it ends a walk when reached in either direction.
TEST(ListIterator, WalksBothWaysAndCountsIdsThatNoLongerResolve)
{
    TGMemoryObjectSource source(nullptr);
    source.Add(MakePoint(0, 0));
    source.Add(MakePoint(1, 0));
    TGListIterator list(source);
    list.AddID(2);
    list.AddID(1);
    list.AddID(9);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.First()->GetObjectID(), 2u);
    EXPECT_EQ(list.Next()->GetObjectID(), 1u);
    EXPECT_FALSE(list.Next());  // id 9 ends the walk
    // Last lands on id 9, which resolves to nothing. Prior steps back from there to id 1.
    EXPECT_FALSE(list.Last());
    EXPECT_EQ(list.Prior()->GetObjectID(), 1u);
    EXPECT_TRUE(list.Contains(9));
    // A plain iterator counts only the source's two real objects.
    TGIterator all(source);
    EXPECT_EQ(all.Count(), 2);
}

// Seventy points take ids 1 to 70. The selection's walk order is neither insertion nor id order:
// it is 68, 1, 2, and after 68 leaves and returns it becomes 1, 68, 2.
TEST(LayerSelection, WalksBucketByBucket)
{
    TGLayer layer(nullptr);
    for (int i = 0; i < 70; ++i)
        layer.GetObjectSource().Add(MakePoint(i, 0));
    TGLayerSelection& selection = layer.Selection();
    const auto walk = [&selection] {
        std::vector<TGObjectID> ids;
        for (TGMapObjectRef object = selection.First(); object; object = selection.Next())
            ids.push_back(object->GetObjectID());
        return ids;
    };
    // 68 is added twice, and the count of 3 shows the duplicate is ignored.
    for (const TGObjectID id : {2u, 68u, 1u, 68u})
        selection.Add(id);
    EXPECT_EQ(selection.Count(), 3);
    EXPECT_EQ(walk(), (std::vector<TGObjectID>{68, 1, 2}));
    // ItemAt just past the three entries yields 0.
    EXPECT_EQ(selection.ItemAt(3), 0u);
    EXPECT_EQ(selection.Last()->GetObjectID(), 2u);
    EXPECT_EQ(selection.Prior()->GetObjectID(), 1u);

    selection.Remove(68);
    // Removing an id that is already gone leaves the count unchanged.
    selection.Remove(68);
    EXPECT_EQ(selection.Count(), 2);
    EXPECT_EQ(walk(), (std::vector<TGObjectID>{1, 2}));
    selection.Add(68);
    EXPECT_EQ(walk(), (std::vector<TGObjectID>{1, 68, 2}));

    // Objects see their selection through their layer; leaving the source unselects.
    const TGMapObjectRef object = layer.GetObjectSource().ObjectByID(5);
    object->SetSelected(true);
    EXPECT_TRUE(selection.Contains(5));
    EXPECT_TRUE(object->GetSelected());
    // Taking the object out of the source also drops id 5 from the layer's selection.
    layer.GetObjectSource().Remove(*object);
    EXPECT_FALSE(selection.Contains(5));

    // Clear returns true only when it removed something, so a second call on the empty selection
    // returns false.
    EXPECT_TRUE(selection.Clear());
    EXPECT_FALSE(selection.Clear());
    EXPECT_FALSE(selection.First());
}

// A globe selection spans the root layer and its child layers, meeting root objects before child
// objects. With nothing selected, First and Last both return null.
TEST(GlobeSelection, WalksTheTreeInPreOrderBothWays)
{
    TestGlobe globe;
    TGLayer& root = *globe.root;
    // The child is moved into the root's layer list, so childLayer remains a reference to a layer
    // the root now owns.
    auto child = std::make_unique<TGLayer>(globe.Globe());
    TGLayer& childLayer = *child;
    root.Layers().Add(std::move(child));
    TGGlobeSelection selection(root);
    EXPECT_FALSE(selection.First());
    EXPECT_FALSE(selection.Last());

    root.GetObjectSource().Add(MakePoint(0, 0));
    // Selecting through the object puts id 1 into the root layer's selection.
    root.GetObjectSource().ObjectByID(1)->SetSelected(true);
    EXPECT_EQ(selection.First()->GetObjectID(), 1u);
    EXPECT_FALSE(selection.Next());
    EXPECT_EQ(selection.Last()->GetObjectID(), 1u);
    EXPECT_FALSE(selection.Prior());

    childLayer.GetObjectSource().Add(MakePoint(1, 1));
    childLayer.GetObjectSource().Add(MakePoint(2, 2));
    // Adding to the child's own selection counts as well: the total covers both layers.
    childLayer.Selection().Add(2);
    EXPECT_EQ(selection.Count(), 2);
    TGMapObjectRef first = selection.First();
    TGMapObjectRef second = selection.Next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetLayer(), &root);
    EXPECT_EQ(second->GetLayer(), &childLayer);
    EXPECT_EQ(selection.Last()->GetLayer(), &childLayer);
    EXPECT_EQ(selection.Prior()->GetLayer(), &root);

    // Freeing a layer during a walk ends the walk instead of following the freed layer.
    EXPECT_EQ(selection.First()->GetLayer(), &root);
    // The walk stands on the root object when the child is deleted. Next then finds nothing, and
    // the count falls to the root's single selected object.
    root.Layers().Delete(&childLayer);
    EXPECT_FALSE(selection.Next());
    EXPECT_EQ(selection.Count(), 1);
    EXPECT_TRUE(selection.Clear());
    EXPECT_EQ(selection.Count(), 0);
    EXPECT_FALSE(selection.Clear());
}

// Each test gets its own TestGlobe, and RecordingPresenter::Register runs before it.
class SourceWithPresenters : public ::testing::Test {
protected:
    void SetUp() override { RecordingPresenter::Register(); }
    TestGlobe globe;
};

// The point is made with the same 4 the presenter takes as its id. Adding the object to another
// source brings along a separate presenter that keeps the title column 2. Adding the same object
// again brings no second presenter.
TEST_F(SourceWithPresenters, AddingAnObjectBringsItsPresenterAlongOnce)
{
    TGLayer& from = *globe.root;
    auto presenter = std::make_unique<RecordingPresenter>(globe.Globe());
    presenter->SetPresenterID(4);
    presenter->SetTitleColumn(2);
    from.Presenters().Add(std::move(presenter));
    from.GetObjectSource().Add(MakePoint(0, 0, 4));

    TGMemoryObjectSource to(globe.Globe());
    const TGMapObjectRef object = from.GetObjectSource().ObjectByID(1);
    to.Add(object);
    ASSERT_EQ(to.Presenters().GetCount(), 1);
    EXPECT_EQ(to.Presenters().GetPresenter(0).TitleColumn(), 2);
    EXPECT_NE(&to.Presenters().GetPresenter(0), from.Presenters().PresenterByID(4));
    to.Add(object);
    EXPECT_EQ(to.Presenters().GetCount(), 1);
}

TEST_F(SourceWithPresenters, CloneCopiesEverythingAndCopyFromItselfChangesNothing)
{
    TGMemoryObjectSource source(globe.Globe());
    source.SetName("Towns");
    source.SetColumnNames("Name,Size");
    source.UserXML().SetAttribute("Mine", "1");
    source.Presenters().Add(std::make_unique<RecordingPresenter>(globe.Globe()));
    source.Add(MakePoint(1, 2, 1, "Ayr,3"));
    source.Add(MakePoint(3, 4, 1, "Troon,2"));

    // CopyFrom with itself as the source must leave both objects in place.
    source.CopyFrom(source);
    EXPECT_EQ(source.GetObjectCount(), 2u);

    // Clone reproduces the class name, metadata, user XML, presenters and objects. The objects are
    // new instances, not the source's own.
    const std::unique_ptr<TGObjectSource> copy = source.Clone();
    EXPECT_EQ(copy->ClassName(), "TGMemoryObjectSource");
    EXPECT_EQ(copy->MetaData(), source.MetaData());
    EXPECT_EQ(copy->UserXML().GetAttribute("Mine"), "1");
    EXPECT_EQ(copy->Presenters().GetCount(), 1);
    ASSERT_EQ(copy->GetObjectCount(), 2u);
    EXPECT_EQ(copy->ObjectByID(2)->GetObjectDataCSL(), "Troon,2");
    EXPECT_NE(copy->ObjectByID(2).get(), source.ObjectByID(2).get());
}

TEST_F(SourceWithPresenters, ObjectsXmlRoundTripSkipsUnknownClasses)
{
    TGMemoryObjectSource source(globe.Globe());
    source.Presenters().Add(std::make_unique<RecordingPresenter>(globe.Globe()));
    source.Add(MakePoint(1, 2, 1, "Ayr"));
    // The polygon takes id 2, and it is checked after loading by its class name.
    source.Add(testing_support::MakePoly(false, {}));
    TGXML_Element saved("Data");
    source.SaveObjectsXML(saved);

    // Elements of any name load; an unregistered class or a class that is no map object is
    // skipped.
    TGXML_Element& objects = *saved.FindElement("Objects");
    objects.AddElement("Whatever").SetAttribute("Class", "TGNoSuchObject");
    objects.AddElement("Other").SetAttribute("Class", "TGLayer");
    // An element with an unusual name but a map object class still loads. It takes id 3, with its
    // CSL text.
    TGXML_Element& renamed = objects.AddElement("Item");
    renamed.SetAttribute("Class", "TGMapPoint");
    renamed.SetAttribute("CSL", "late");

    TGMemoryObjectSource loaded(globe.Globe());
    loaded.LoadObjectsXML(&saved);
    ASSERT_EQ(loaded.GetObjectCount(), 3u);
    EXPECT_EQ(loaded.ObjectByID(1)->GetObjectDataCSL(), "Ayr");
    EXPECT_EQ(loaded.ObjectByID(2)->GetClassName(), "TGMapPoly");
    EXPECT_EQ(loaded.ObjectByID(3)->GetObjectDataCSL(), "late");
    EXPECT_EQ(loaded.Presenters().GetCount(), 1);
    // The loaded presenter setup is also kept in metadata under PresenterXML, naming the
    // presenter's class.
    EXPECT_NE(loaded.MetaData().Value("PresenterXML").find("TGTestRecordingPresenter"), std::string::npos);
}

TEST(ObjectSource, EnvironmentRoundTripAndADamagedIdStopsTheReading)
{
    TGMemoryObjectSource source(nullptr);
    source.SetName("Rivers");
    source.SetColumnNames("Name,\"Long name\"");
    source.UserXML().AddElement("Note").SetText("kept");
    TGXML_Element saved("ObjectSource");
    source.SaveEnvironment(saved);
    EXPECT_EQ(saved.GetAttribute("Class"), "TGMemoryObjectSource");
    // The ID attribute holds the source's id in GuidToString text.
    EXPECT_EQ(saved.GetAttribute("ID"), GuidToString(source.ID()));

    TGMemoryObjectSource loaded(nullptr);
    loaded.LoadEnvironment(&saved);
    EXPECT_EQ(loaded.GetName(), "Rivers");
    EXPECT_EQ(loaded.ID(), source.ID());
    EXPECT_EQ(loaded.ColumnNames(), source.ColumnNames());
    EXPECT_EQ(loaded.UserXML().FindElement("Note")->GetText(), "kept");

    // With a bad ID, the Name read before it still loads. The fresh id is kept, and ColumnNames
    // stays empty because reading stops at the damaged id.
    saved.SetAttribute("ID", "not a guid");
    saved.SetAttribute("Name", "Lakes");
    TGMemoryObjectSource damaged(nullptr);
    const TGGuid before = damaged.ID();
    damaged.LoadEnvironment(&saved);
    EXPECT_EQ(damaged.GetName(), "Lakes");
    EXPECT_EQ(damaged.ID(), before);
    EXPECT_EQ(damaged.ColumnNames(), "");
}

TEST(Guid, TextRoundTripAndRejects)
{
    const TGGuid guid = NewGuid();
    const std::string text = GuidToString(guid);
    // 38 characters: 32 hex digits, four dashes and two braces, as the all-zero form on the next
    // line shows.
    EXPECT_EQ(text.size(), 38u);
    EXPECT_EQ(StringToGuid(text), guid);
    EXPECT_EQ(GuidToString(TGGuid{}), "{00000000-0000-0000-0000-000000000000}");
    // Hex digits of either case parse, as Data1 and the last Data4 byte confirm.
    const auto known = StringToGuid("{0123abcd-4567-89AB-cdef-0011223344FF}");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->Data1, 0x0123ABCDu);
    EXPECT_EQ(known->Data4[7], 0xFF);
    // Rejected inputs: empty text, missing braces, a non-hex digit and a wrong separator.
    for (const char* bad : {"", "0123abcd-4567-89AB-cdef-0011223344FF", "{0123abcd-4567-89AB-cdef-0011223344FG}",
                            "{0123abcd+4567-89AB-cdef-0011223344FF}"})
        EXPECT_FALSE(StringToGuid(bad)) << bad;
}

// Each test gets a folder named after the process id under the temporary directory. TearDown
// removes it with all its contents.
class ReadFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("orvane_readfile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

// ReadFile writes a 4-byte little-endian length, then the bytes. "abc" gives 4 + 3 = 7 bytes, with
// 'a' at offset 4 and 'c' at offset 6. A missing file writes nothing at all.
TEST_F(ReadFileTest, WritesTheSizeThenTheBytesAndNothingForAMissingFile)
{
    const auto file = folder / "image.bin";
    std::ofstream(file, std::ios::binary) << "abc";
    TGMemoryObjectSource source(nullptr);
    TGMemoryStream stream;
    source.ReadFile(file.string(), stream);
    const std::vector<std::byte>& bytes = stream.Bytes();
    ASSERT_EQ(bytes.size(), 7u);
    EXPECT_EQ(readLittleEndian<std::uint32_t>(bytes.data()), 3u);
    EXPECT_EQ(static_cast<char>(bytes[4]), 'a');
    EXPECT_EQ(static_cast<char>(bytes[6]), 'c');

    TGMemoryStream nothing;
    source.ReadFile((folder / "missing.bin").string(), nothing);
    EXPECT_EQ(nothing.Size(), 0);
    // AddFile returns the path it was given, unchanged.
    EXPECT_EQ(source.AddFile("x/y.png"), "x/y.png");
}

// A file of 0x100000000 bytes is one more than a 32-bit size field can hold. ReadFile throws
// EGException for it, and writes nothing to the stream first.
TEST_F(ReadFileTest, RefusesAFileTheSizeFieldCannotHold)
{
    const auto file = folder / "huge.bin";
    std::ofstream(file, std::ios::binary).put('x');
    std::error_code error;
    std::filesystem::resize_file(file, 0x100000000ull, error);  // sparse: no disk space is used
    // Skips instead of failing where the file system refuses the resize.
    if (error)
        GTEST_SKIP() << "the file system cannot hold a sparse 4 GiB file";
    TGMemoryObjectSource source(nullptr);
    TGMemoryStream stream;
    EXPECT_THROW(source.ReadFile(file.string(), stream), EGException);
    EXPECT_EQ(stream.Size(), 0);
}

// Yields the objects it was given, with a presenter and metadata of its own.
class ListReader : public TGDataReader {
public:
    // Sets a name, column names and one presenter, which a source given this reader takes over.
    explicit ListReader(TGGlobeContext* globe) : TGDataReader(globe)
    {
        SetName("Listed");
        MetaData().SetValue("ColumnNames", "Name");
        Presenters().Add(std::make_unique<TGPresenter>(globe));
    }
    std::string_view ClassName() const override { return "TGTestListReader"; }
    double Position() override { return 0; }
    // After the base ReadObject call, Count() numbers the objects from 1. A point is made while
    // Count is within count, and null follows, ending the read. With count 3 this yields item1,
    // item2 and item3.
    TGMapObjectRef ReadObject() override
    {
        TGDataReader::ReadObject();
        return Count() <= count ? MakePoint(Count(), 0, 0, "item" + std::to_string(Count())) : nullptr;
    }
    void LoadEnvironment(const TGXML_Element* element) override
    {
        // A null element leaves count unchanged; a missing attribute reads as 0.
        if (element)
            count = element->GetIntegerAttribute("Count", 0);
    }
    void SaveEnvironment(TGXML_Element& element) const override
    {
        // The base class's settings are written first, then Count.
        TGDataReader::SaveEnvironment(element);
        element.SetIntegerAttribute("Count", count, 0);
    }
    int count = 0;
};

// Setting a reader makes the source read at once. The existing point is replaced, progress is
// reported as start then end, each object is announced, and the reader's name, columns and
// presenter are taken over.
TEST(MemorySource, FillsItselfFromItsDataReaderAndKeepsItInItsSettings)
{
    // Registration lets LoadEnvironment create the reader from the class name saved in the
    // DataReader element.
    RegisterEngineClass<ListReader>("TGTestListReader", "Test List Reader");
    TGMemoryObjectSource source(nullptr);
    source.Add(MakePoint(50, 50));
    auto reader = std::make_unique<ListReader>(nullptr);
    reader->count = 3;
    std::vector<TGProgressType> reports;
    reader->OnProgress = [&reports](TGCustomDataReader&, TGProgressType kind, int, double) { reports.push_back(kind); };
    std::vector<std::string> announced;
    reader->OnReadObject = [&announced](TGDataReader&, IGMapPoint& object) {
        announced.push_back(object.GetObjectDataCSL());
    };
    source.SetDataReader(std::move(reader));
    EXPECT_EQ(reports, (std::vector<TGProgressType>{pProgressStart, pProgressEnd}));
    EXPECT_EQ(announced, (std::vector<std::string>{"item1", "item2", "item3"}));
    EXPECT_EQ(source.GetName(), "Listed");
    ASSERT_EQ(source.GetObjectCount(), 3u);
    EXPECT_EQ(source.ObjectByID(1)->GetObjectDataCSL(), "item1");
    EXPECT_EQ(source.ObjectByID(3)->GetObjectDataCSL(), "item3");
    EXPECT_EQ(source.ColumnNames(), "Name");
    EXPECT_EQ(source.Presenters().GetCount(), 1);

    TGXML_Element saved("ObjectSource");
    source.SaveEnvironment(saved);
    ASSERT_TRUE(saved.FindElement("DataReader"));
    EXPECT_EQ(saved.FindElement("DataReader")->GetAttribute("Class"), "TGTestListReader");

    // Loading with Count changed to 2 rebuilds two objects through a newly created reader.
    saved.FindElement("DataReader")->SetIntegerAttribute("Count", 2, 0);
    TGMemoryObjectSource loaded(nullptr);
    loaded.LoadEnvironment(&saved);
    EXPECT_EQ(loaded.GetObjectCount(), 2u);
    ASSERT_TRUE(loaded.DataReader());

    // A class that is not a reader is refused, leaving the source with neither a reader nor any
    // objects.
    saved.FindElement("DataReader")->SetAttribute("Class", "TGMapPoint");  // not a reader
    TGMemoryObjectSource refused(nullptr);
    refused.LoadEnvironment(&saved);
    EXPECT_FALSE(refused.DataReader());
    EXPECT_EQ(refused.GetObjectCount(), 0u);
}

class EmptyFileReader : public TGFileDataReader {
public:
    using TGFileDataReader::TGFileDataReader;
    std::string_view ClassName() const override { return "TGTestEmptyFileReader"; }
    double Position() override { return 0; }
};

// The reader names itself after the file's stem. The sidecar lookup prefers roads.xmd, falls back
// to lyr.xmd, and gives empty text when neither exists.
TEST(FileDataReader, NamesItselfAfterTheFileAndFindsItsSidecar)
{
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_sidecar_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "roads.lyr") << "";
    EmptyFileReader reader(nullptr);
    reader.SetFileName((folder / "roads.lyr").string());
    EXPECT_EQ(reader.Name(), "roads");
    EXPECT_EQ(TGFileDataReader::SidecarFileName(reader.FileName()), "");
    std::ofstream(folder / "lyr.xmd") << "<XMD/>";
    EXPECT_EQ(TGFileDataReader::SidecarFileName(reader.FileName()), (folder / "lyr.xmd").string());
    std::ofstream(folder / "roads.xmd") << "<XMD/>";
    EXPECT_EQ(TGFileDataReader::SidecarFileName(reader.FileName()), (folder / "roads.xmd").string());

    TGXML_Element saved("DataReader");
    reader.SaveEnvironment(saved);
    EXPECT_EQ(saved.GetAttribute("Class"), "TGTestEmptyFileReader");
    EXPECT_EQ(saved.GetAttribute("Filename"), reader.FileName());
    EmptyFileReader loaded(nullptr);
    loaded.LoadEnvironment(&saved);
    EXPECT_EQ(loaded.FileName(), reader.FileName());
    EXPECT_EQ(loaded.Name(), "roads");
    // A reader without a file name writes no Filename attribute, so the given default comes back.
    TGXML_Element unnamed("DataReader");
    EmptyFileReader(nullptr).SaveEnvironment(unnamed);
    EXPECT_FALSE(unnamed.HasElement("Filename"));
    EXPECT_EQ(unnamed.GetAttribute("Filename", "absent"), "absent");

    // A walk of a reader without objects opens, finds nothing, notes its source and closes.
    EXPECT_FALSE(loaded.First());
    EXPECT_FALSE(loaded.Active());
    EXPECT_EQ(loaded.MetaData().Value("SourceName"), reader.FileName());
    // The walk fills in ColumnNames as Title, even though this reader sets no columns itself.
    EXPECT_EQ(loaded.MetaData().Value("ColumnNames"), "Title");
    // This test has no fixture, so it removes its own folder.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvane::engine
