/*
 * Tests TGPresenterStore and the presenter base class against a TestGlobe: how ids are given and
 * replaced, saving and loading stores and single presenters as XML, cloning, and per-render values
 * such as title visibility and alpha. SetUp registers RecordingPresenter and OldNamedPresenter so
 * XML can name them by class, and the fixture's store is built on the globe and starts empty. The
 * tests show that a load replaces the store's contents and stops at the first presenter it cannot
 * make or read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/xml/xml_document.h"
#include "engine/core/tests/objects_test_support.h"

namespace orvane::engine {
namespace {

using testing_support::RecordingPresenter;
using testing_support::TestGlobe;

// Registered under a current name, so that an old "TP" name finds it.
class OldNamedPresenter : public TGPresenter {
public:
    // The class name starts with "TGP", which is what an old "TP" name is rewritten to.
    explicit OldNamedPresenter(TGGlobeContext* globe) : TGPresenter(globe, "Old") {}
    std::string_view ClassName() const override { return "TGPTestOldPresenter"; }
};

class PresenterStoreTest : public ::testing::Test {
protected:
    // Registration runs before each test so every load below can find both classes by name.
    void SetUp() override
    {
        RecordingPresenter::Register();
        RegisterEngineClass<OldNamedPresenter>("TGPTestOldPresenter", "Test Old Presenter");
    }
    // An id of 0 leaves the store to choose one when the presenter is added.
    std::unique_ptr<TGPresenter> presenter(std::int32_t id, std::int32_t column = 0)
    {
        auto made = std::make_unique<RecordingPresenter>(globe.Globe());
        made->SetPresenterID(id);
        made->SetTitleColumn(column);
        return made;
    }
    TestGlobe globe;
    // Declared after globe, so the globe exists when the store takes its context.
    TGPresenterStore store{globe.Globe()};
};

TEST_F(PresenterStoreTest, AssignsIdsAndReplacesAPresenterWithTheSameId)
{
    // Adding null returns 0 and adds nothing; id 0 gets the next free id, 1 then 2, and an
    // explicit 5 is kept.
    EXPECT_EQ(store.Add(nullptr), 0);
    EXPECT_EQ(store.Add(presenter(0)), 1);
    EXPECT_EQ(store.Add(presenter(0)), 2);
    EXPECT_EQ(store.Add(presenter(5)), 5);
    EXPECT_TRUE(store.Modified());
    // A second id 2 replaces the first, so the count stays 3; the new one goes to the end, giving
    // the order 1, 5, 2, which is why index 2 has column 9.
    EXPECT_EQ(store.Add(presenter(2, 9)), 2);
    ASSERT_EQ(store.GetCount(), 3);
    EXPECT_EQ(store.GetPresenter(2).TitleColumn(), 9);
    EXPECT_EQ(store.PresenterByID(2)->TitleColumn(), 9);
    EXPECT_EQ(store.PresenterByID(3), nullptr);

    // The negative ids of built-in presenters are not counted, so the first automatic id is still
    // 1.
    TGPresenterStore builtIn(globe.Globe());
    builtIn.Add(presenter(-1));
    builtIn.Add(presenter(-2));
    EXPECT_EQ(builtIn.Add(presenter(0)), 1);
}

TEST_F(PresenterStoreTest, LoadsByClassNameReadsOldNamesAndStopsAtTheFirstFailure)
{
    const std::string text =
        "<Presenters><Presenter Class=\"TGTestRecordingPresenter\" PresenterID=\"3\" />"
        "<Presenter Class=\"TPTestOldPresenter\" Column=\"2\" />"
        "<Presenter Class=\"TGNoSuchPresenter\" />"
        "<Presenter Class=\"TGTestRecordingPresenter\" /></Presenters>";
    // The first presenter keeps id 3 and the second, having none, gets 4; the unknown class ends
    // the load, so the last entry is never read, and a load leaves the store unmodified.
    store.LoadFromXMLString(text);
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetPresenter(0).PresenterID(), 3);
    EXPECT_EQ(store.GetPresenter(1).ClassName(), "TGPTestOldPresenter");
    EXPECT_EQ(store.GetPresenter(1).PresenterID(), 4);
    EXPECT_EQ(store.GetPresenter(1).TitleColumn(), 2);
    EXPECT_FALSE(store.Modified());

    // Registered classes that are not presenters are refused like unknown ones.
    for (const char* wrongKind : {"TGMapPoint", "TGLayer", "TGMemoryObjectSource"}) {
        // Each load replaces what the store held, so only the presenter before the wrong class
        // remains.
        store.LoadFromXMLString(std::string("<Presenters><Presenter Class=\"TGTestRecordingPresenter\" />"
                                            "<Presenter Class=\"") +
                                wrongKind + "\" /><Presenter Class=\"TGTestRecordingPresenter\" /></Presenters>");
        EXPECT_EQ(store.GetCount(), 1) << wrongKind;
    }
    // A presenter whose settings cannot be read ends the loading too.
    store.LoadFromXMLString(
        "<Presenters><Presenter Class=\"TGTestRecordingPresenter\" OffsetUnit=\"XX\" /></Presenters>");
    // The unreadable OffsetUnit drops that presenter, and as the load replaced the earlier
    // contents the store ends empty.
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(TGPresenterStore::CurrentClassName("TPolygonPresenter"), "TGPolygonPresenter");
    EXPECT_EQ(TGPresenterStore::CurrentClassName("TGPolygonPresenter"), "TGPolygonPresenter");
    // Only the exact "TP" prefix is rewritten; "tPoint" and names already current come back as
    // given.
    EXPECT_EQ(TGPresenterStore::CurrentClassName("tPoint"), "tPoint");
}

TEST_F(PresenterStoreTest, PresenterXmlLeavesDefaultsOutAndRoundTrips)
{
    TGPresenter plain(globe.Globe());
    TGXML_Document document("Presenter");
    plain.SaveEnvironment(document.Root());
    // taNone is not the file's default alignment (taCenter), so it is written.
    EXPECT_EQ(document.SaveToString(), "<Presenter Class=\"TGPresenter\" Name=\"TGPresenter\" Alignment=\"0\" />");

    TGPresenter loaded(globe.Globe());
    loaded.LoadEnvironment(&document.Root());
    EXPECT_EQ(loaded.TitleAlignment(), taNone);
    TGXML_Element bare("Presenter");
    // Loading a bare element resets alignment to taCenter and the name to empty, so values from an
    // earlier load are not kept.
    loaded.LoadEnvironment(&bare);
    EXPECT_EQ(loaded.TitleAlignment(), taCenter);
    EXPECT_EQ(loaded.Name(), "");

    auto full = presenter(7, 3);
    full->SetName("Towns");
    full->SetNextPresenterID(8);
    full->SetTitleAlignment(taTopRight);
    full->SetTitleOffset(4);
    full->SetTitleOffsetUnits(guMeter);
    full->SetHidden(true);
    full->SetAlphaBlend(100);
    full->SetTitleZoomMax(1000);
    full->SetTitleZoomUnits(guMile);
    full->TitleFont().SetSize(12);
    full->TitleFont().SetColor(clRed);
    TGXML_Document saved("Presenter");
    full->SaveEnvironment(saved.Root());
    // Attributes come in a fixed order; guMeter is written "M", guMile "MI", hidden "T", and the
    // TitleFont child holds only the changed colour and size.
    EXPECT_EQ(saved.SaveToString(),
              "<Presenter Class=\"TGTestRecordingPresenter\" Name=\"Towns\" PresenterID=\"7\" NextID=\"8\" "
              "Alignment=\"6\" Offset=\"4\" OffsetUnit=\"M\" Column=\"3\" Hidden=\"T\" Alpha=\"100\" "
              "ZoomMax=\"1000\" ZoomUnit=\"MI\"><TitleFont Color=\"clRed\" Size=\"12\" /></Presenter>");

    // The clone keeps the class and every setting, and its font is its own: changing its size
    // makes the two unequal.
    const std::unique_ptr<TGPresenter> copy = full->Clone();
    EXPECT_EQ(copy->ClassName(), "TGTestRecordingPresenter");
    EXPECT_TRUE(copy->IsEqual(*full));
    EXPECT_EQ(copy->NextPresenterID(), 8);
    EXPECT_EQ(copy->TitleFont().Color(), clRed);
    copy->TitleFont().SetSize(13);
    EXPECT_FALSE(copy->IsEqual(*full));
}

TEST_F(PresenterStoreTest, StoreXmlRoundTripAndAssignClones)
{
    store.Add(presenter(0, 1));
    store.Add(presenter(4, 2));
    // Saving clears Modified, and a store loaded from the saved text writes the same text back.
    const std::string text = store.SaveToXMLString();
    EXPECT_FALSE(store.Modified());
    TGPresenterStore loaded(globe.Globe());
    loaded.LoadFromXMLString(text);
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetPresenter(1).PresenterID(), 4);
    EXPECT_EQ(loaded.SaveToXMLString(), text);

    TGPresenterStore copy(globe.Globe());
    copy.Add(presenter(9));
    // Assign drops the copy's presenter 9 and takes two new objects equal to the store's, not the
    // same ones.
    copy.Assign(store);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_NE(&copy.GetPresenter(0), &store.GetPresenter(0));
    copy.Assign(store.GetPresenter(0));  // a single presenter is added, replacing its id
    EXPECT_EQ(copy.GetCount(), 2);
    // The replaced id-1 presenter moves to the end, after id 4.
    EXPECT_EQ(copy.GetPresenter(1).PresenterID(), 1);
}

TEST_F(PresenterStoreTest, TitlesShowStrictlyInsideTheirZoomRange)
{
    TGLayer& layer = *globe.root;
    auto made = presenter(1);
    TGPresenter& titles = *made;
    titles.SetTitleAlignment(taCenter);
    titles.SetTitleZoomMax(1000);  // km: 48,565,064 globe units
    const std::int32_t max = UnitsToGU(guKilometer, 1000);
    ASSERT_EQ(max, 48'565'064);

    // The projector's viewing distance follows its scale; find scales that give each distance.
    const auto showsAt = [&](double scale) {
        globe.projector.SetScaleFactor(scale);
        titles.BeginLayerRender(layer);
        return std::pair{titles.CurrentZoom(), titles.TitleVisible()};
    };
    int shownCount = 0, hiddenCount = 0;
    for (const double scale : {1e-2, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8}) {
        const auto [distance, shown] = showsAt(scale);
        // Titles show only when the distance is above 0 and below max, both ends excluded.
        EXPECT_EQ(shown, 0 < distance && distance < max) << distance;
        ++(shown ? shownCount : hiddenCount);
    }
    // The scales must give both outcomes so both sides of the range are checked.
    EXPECT_GT(shownCount, 0);
    EXPECT_GT(hiddenCount, 0);
    // A ZoomMax of 0 removes the upper limit; being hidden, or alignment taNone, hides titles at
    // any zoom.
    titles.SetTitleZoomMax(0);
    EXPECT_TRUE(showsAt(1e-7).second);
    titles.SetHidden(true);
    EXPECT_FALSE(showsAt(1e-7).second);
    titles.SetHidden(false);
    titles.SetTitleAlignment(taNone);
    EXPECT_FALSE(showsAt(1e-7).second);
}

TEST_F(PresenterStoreTest, EffectiveAlphaCombinesLayerAndPresenter)
{
    TGLayer& layer = *globe.root;
    layer.SetAlphaBlend(128);
    auto made = presenter(1);
    made->SetAlphaBlend(128);
    made->BeginLayerRender(layer);
    // The layer's 128 and the presenter's 128 combine as 128 × 128 / 255 = 64.25, rounded to 64.
    EXPECT_EQ(made->EffectiveAlpha(), 64);
    EXPECT_EQ(MulDiv(128, 128, 255), 64);
    EXPECT_EQ(MulDiv(255, 255, 255), 255);
    // MulDiv rounds half up, 0.5 becoming 1, and returns 0 when the divisor is 0.
    EXPECT_EQ(MulDiv(1, 1, 2), 1);
    EXPECT_EQ(MulDiv(5, 5, 0), 0);
}

}  // namespace
}  // namespace orvane::engine
