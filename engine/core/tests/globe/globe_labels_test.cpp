/*
 * Checks that installing a label renderer on the globe frees the previous one, that only the
 * installed one is asked to draw the titles when the globe paints, and that installing null puts
 * back a plain label renderer that still draws them. CountingLabels adds each layer's title count
 * to a counter owned by the test before handing over to the base drawing, and sets a flag owned by
 * the test when it is destroyed. This lets the test see from outside which instance drew and which
 * was freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/globe/globe.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/tests/objects_test_support.h"
#include "engine/core/view/cartesian_prj.h"

namespace orvane::engine {
namespace {

// A label renderer that counts the titles it is asked to draw and says when it is freed.
class CountingLabels final : public TGLabelRenderer {
public:
    // The referenced counter and flag must outlive this renderer; the test frees both renderers,
    // the second by installing null, before its locals go.
    CountingLabels(TGGlobeContext* globe, int& rendered, bool& freed) : TGLabelRenderer(globe), rendered_(rendered), freed_(freed) {}
    ~CountingLabels() override { freed_ = true; }
    void RenderTitles() override
    {
        // Counting before the base call records every title the globe gave this renderer, whatever
        // the base then draws.
        for (const TGLayerTitles& layer : Layers())
            rendered_ += static_cast<int>(layer.Titles.size());
        TGLabelRenderer::RenderTitles();
    }

private:
    int& rendered_;
    bool& freed_;
};

TEST(GlobeLabelRenderer, AnInstalledRendererDrawsTheTitlesAndTheOldOneIsFreed)
{
    TGGlobe globe(std::make_unique<TGRecordingRenderer>());
    globe.SetClientSize(400, 200);
    globe.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
    globe.FitWorld();
    // The point below uses presenter id -1, so its title takes this presenter's centred alignment.
    globe.RootLayer()->Presenters().PresenterByID(-1)->SetTitleAlignment(taCenter);
    globe.RootLayer()->GetObjectSource().Add(testing_support::MakePoint(10, 20, -1, "Lyon"));

    int firstRendered = 0;
    bool firstFreed = false;
    globe.SetLabelRenderer(std::make_unique<CountingLabels>(&globe, firstRendered, firstFreed));
    int secondRendered = 0;
    bool secondFreed = false;
    globe.SetLabelRenderer(std::make_unique<CountingLabels>(&globe, secondRendered, secondFreed));
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);

    ASSERT_TRUE(globe.Paint());
    EXPECT_EQ(firstRendered, 0);
    // Only the second, installed renderer was asked: one title, for the single point.
    EXPECT_EQ(secondRendered, 1);
    const auto& titles = static_cast<TGRecordingRenderer&>(globe.Renderer()).Titles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].Text, "Lyon");

    // Null puts a plain label renderer back, which still draws the titles.
    globe.SetLabelRenderer(nullptr);
    EXPECT_TRUE(secondFreed);
    ASSERT_NE(globe.LabelRenderer(), nullptr);
    // The recording renderer was not replaced, so the titles reference still points to its list,
    // which now holds a second "Lyon".
    globe.Render();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1].Text, "Lyon");
}

}  // namespace
}  // namespace orvane::engine
