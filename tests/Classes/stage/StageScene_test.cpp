/*
 * These tests load fixture stages into a StageScene and check its node tree, its coordinate
 * conversion, the touches it passes on and the depth order of its figures. SetUp gives each test a
 * new view that is already in a scene but has loaded nothing, so a test calls LoadScene first. The
 * touch test then calls Show to get the scene running before it touches anything. Engine positions
 * count y upwards from the bottom, while points handed to the delegate count y downwards from the
 * top of the yard, so many expected values are 300 minus an engine y.
 */
#include "stage/StageScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "stage/Cursor.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"

namespace {

constexpr int kYard = 900001;

class RecordingView : public StageScene::IDelegate {
public:
    // Stored as plain pairs in order of arrival, so a test can compare the whole list or just its
    // last entry.
    void OnTouchTerrain(const Point_t& p) override { touches.push_back({p.x, p.y}); }
    std::vector<std::pair<int, int>> touches;
};

// The test stage's scenes of tests/fixtures/stage/ (a 400 x 300 yard whose top-right quarter is blocked), in
// a running 1136 x 640 scene.
class StageSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths(
            {"tests/fixtures", "tests/fixtures/stage", "res", "res/stage/cursor"});
        ResourceUtil::setFileNamePath("tests/fixtures/");
        // Cleared here and again in TearDown, so configuration read by one test does not carry
        // over into the next.
        GameConfigUtil::Clear();
        engine::testing::installView({1136, 640}, {1136, 640});
        scene = engine::Scene::create();
        view = StageScene::create();
        view->SetDelegate(&delegate);
        scene->addChild(view);
    }
    void TearDown() override {
        // The cursor is a singleton that outlives the fixture, so it has to leave the scene here,
        // while engine_ still exists.
        Cursor::Instance()->OnExitScene();
        GameConfigUtil::Clear();
        ResourceUtil::setFileNamePath("");
    }
    // Runs one pass after handing over the scene, so that it has been entered before the caller
    // looks at the cursor or sends a touch.
    void Show() {
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::runPasses(1);
    }
    // A tap without movement: both phases carry the same point, and the pass afterwards lets the
    // result settle before the caller checks it. The coordinates are window coordinates, not scene
    // points.
    void Touch(float x, float y) {
        engine::testing::touch(engine::EventTouch::Phase::Began, engine::Vec2(x, y));
        engine::testing::touch(engine::EventTouch::Phase::Ended, engine::Vec2(x, y));
        engine::testing::runPasses(1);
    }

    engine::testing::EngineScope engine_;
    engine::Scene* scene = nullptr;
    StageScene* view = nullptr;
    RecordingView delegate;
};

TEST_F(StageSceneTest, TheSceneLoadsFromItsStageFolder) {
    // The folder is derived from the id alone; no scene has been loaded at this point.
    EXPECT_EQ(view->GetCSBFileDir(100006), "stage/100006");
    engine::Node* root = view->LoadScene(kYard);  // "swf/scene/testyard.swf" -> "stage/900001/testyard.csb"
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "testyard");
    EXPECT_EQ(root->getParent(), view);
    // Background, item and foreground layers hang under the root, while the UI layer hangs
    // directly under the view. That split is what lets the camera offset move the first three and
    // leave the UI in place.
    for (engine::Node* layer : {view->GetBgLayer(), view->GetItemLayer(), view->GetFgLayer()}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getParent(), root);
    }
    ASSERT_NE(view->GetUiLayer(), nullptr);
    EXPECT_EQ(view->GetUiLayer()->getParent(), view);
    EXPECT_EQ(view->GetUiLayer()->getLocalZOrder(), StageScene::kUiLayerZ);
    ASSERT_NE(view->GetMap(), nullptr);
    // 400 units of width over 40 columns makes each map column 10 units wide.
    EXPECT_EQ(view->GetMap()->GetColumnCount(), 40);
    EXPECT_FLOAT_EQ(view->GetSceneSize().width, 400);
    EXPECT_FLOAT_EQ(view->GetSceneSize().height, 300);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
}

TEST_F(StageSceneTest, MissingBackgroundLayoutMapAndLayers) {
    struct Case {
        const char* name;
        int sceneId;
        // Whether each part is expected to exist after the load.
        bool root, map, uiLayer;
    };
    const Case cases[] = {
        {"no background file", 900002, false, false, false},
        {"a layout that does not load", 900003, false, false, false},
        {"no map picture and only an item layer", 900004, true, false, false},
        {"no scene row", 123, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageScene* other = StageScene::create();
        scene->addChild(other);
        EXPECT_EQ(other->LoadScene(c.sceneId) != nullptr, c.root);
        EXPECT_EQ(other->GetMap() != nullptr, c.map);
        EXPECT_EQ(other->GetUiLayer() != nullptr, c.uiLayer);
        // Has to be zero after a failed load as well as a successful one, so the early exits must
        // undo whatever they pushed.
        EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
        other->SetSceneOffset(5, 5);  // nothing to move
        other->PlayerLayerSort();
        if (!c.root) {
            EXPECT_FLOAT_EQ(other->GetSceneSize().height, 0);
        }
    }
}

TEST_F(StageSceneTest, PointsAndTheCameraOffset) {
    ASSERT_NE(view->LoadScene(kYard), nullptr);
    struct Case {
        float ox, oy, x, y, sx, sy;
    };
    const Case cases[] = {
        {0, 0, 100, 100, 100, 200},
        {-100, -50, 200, 100, 300, 150},
        {-0.5f, 0, 10.25f, 300, 10.75f, 0},
    };
    // The same view is reused and offsets replace each other rather than add up: the third case
    // follows -100 and still puts the root at -0.5. The conversion takes the offset off and then
    // flips y. In the second case x is 200 + 100 = 300 and y is 300 - (100 + 50) = 150.
    for (const Case& c : cases) {
        view->SetSceneOffset(c.ox, c.oy);
        const engine::Vec2 p = view->ConvertPoint(engine::Vec2(c.x, c.y));
        EXPECT_FLOAT_EQ(p.x, c.sx);
        EXPECT_FLOAT_EQ(p.y, c.sy);
        // The root moves; the UI layer stays where it is.
        EXPECT_FLOAT_EQ(view->GetRoot()->getPosition().x, c.ox);
        EXPECT_FLOAT_EQ(view->GetRoot()->getPosition().y, c.oy);
        EXPECT_FLOAT_EQ(view->GetUiLayer()->getPosition().x, 0);
        EXPECT_FLOAT_EQ(view->GetUiLayer()->getPosition().y, 0);
    }
}

TEST_F(StageSceneTest, TouchesOnWalkableGroundShowTheCursorAndReachTheDelegate) {
    ASSERT_NE(view->LoadScene(kYard), nullptr);
    Show();
    Cursor* cursor = Cursor::Instance();
    ASSERT_NE(cursor->GetNode(), nullptr);
    EXPECT_EQ(cursor->GetNode()->getParent(), view->GetBgLayer());
    // Hidden first, so that visibility after the touch can only come from the touch itself.
    cursor->Hide();

    Touch(50, 250);  // scene (50, 50): open ground
    EXPECT_EQ(delegate.touches, (std::vector<std::pair<int, int>>{{50, 50}}));
    EXPECT_TRUE(cursor->GetNode()->isVisible());
    EXPECT_FLOAT_EQ(cursor->GetNode()->getPosition().x, 50);
    // The cursor node keeps the engine's upward y of 250, although the delegate was told 50 for
    // the same touch.
    EXPECT_FLOAT_EQ(cursor->GetNode()->getPosition().y, 250);

    cursor->Hide();
    Touch(300, 250);  // scene (300, 50): the blocked quarter
    // Still the one earlier touch: blocked ground neither reports a point nor shows the cursor.
    EXPECT_EQ(delegate.touches.size(), 1u);
    EXPECT_FALSE(cursor->GetNode()->isVisible());

    view->SetSceneOffset(-100, 0);
    // With the root moved 100 to the left, x becomes 150 + 100 = 250 and y 300 - 100 = 200. That
    // is in the right half but below the blocked quarter.
    Touch(150, 100);  // scene (250, 200): open
    EXPECT_EQ(delegate.touches.back(), std::make_pair(250, 200));

    // Leaving the scene takes the cursor with it.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::testing::runPasses(2);
    EXPECT_EQ(cursor->GetNode()->getParent(), nullptr);
}

TEST_F(StageSceneTest, FiguresAreOrderedByDepth) {
    ASSERT_NE(view->LoadScene(kYard), nullptr);
    view->PlayerLayerSort();  // no figures: nothing
    std::vector<engine::Node*> figures;
    for (float y : {100.0f, 100.9f, 50.0f, 280.0f}) {
        engine::Node* n = engine::Node::create();
        n->setPosition(10, y);
        view->GetItemLayer()->addChild(n);
        figures.push_back(n);
    }
    // The order is 10000 minus the whole part of y, so 100.9 counts as 100 and gives 9900, and 280
    // gives 9720.
    view->PlayerLayerSort();
    EXPECT_EQ(figures[0]->getLocalZOrder(), 9900);
    EXPECT_EQ(figures[1]->getLocalZOrder(), 9900);  // the same whole y
    EXPECT_EQ(figures[2]->getLocalZOrder(), 9950);  // lower on the screen: in front
    EXPECT_EQ(figures[3]->getLocalZOrder(), 9720);
}

}  // namespace
