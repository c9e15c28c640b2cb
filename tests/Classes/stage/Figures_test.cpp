/*
 * Puts figures into a running scene from the app's own layouts and checks the node tree while a
 * manual clock moves the timelines. An item row leads to a layout and timeline in ItemNode; Avatar
 * builds on that with an own body and, at times, a changed body shown in its place; Player adds
 * name, place and scene entry on top. Search paths, configuration tables, the folder stack and the
 * cursor are shared by the whole process, so the fixture sets them up anew and the tests check
 * that pushed folders are popped again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageTestKit.h"
#include "TestPaths.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/testing/UiTestKit.h"
#include "stage/Avatar.h"
#include "stage/AvatarBigShow.h"
#include "stage/Cursor.h"
#include "stage/ItemNode.h"
#include "stage/PlayerManager.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"

namespace {

// Two bodies with different layouts. A figure's node carries its item id as tag, which is how the
// tests tell them apart.
constexpr int kBoy = 10600086;
constexpr int kGirl = 10600087;

// A running 1136 x 640 scene with an item layer, the app's resources found as at start-up; timelines run on
// the manual clock.
class FiguresTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        // Cleared after the paths are set, so that rows read under another test's search paths are
        // not used here.
        GameConfigUtil::Clear();
        engine::testing::installView({1136, 640}, {1136, 640});
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        // One pass makes the scene the running one before a test adds figures to it.
        engine::testing::runPasses(1);
    }
    void TearDown() override {
        // The cursor outlives the test, so its node is taken out of this scene before the engine
        // goes down.
        Cursor::Instance()->OnExitScene();
        GameConfigUtil::Clear();
        ResourceUtil::setFileNamePath("");
    }

    // The layer's children as their tags.
    std::vector<int> Shown() const {
        // Hidden children are listed too. A result of one tag therefore means that the other body
        // was taken out of the layer, not just made invisible.
        std::vector<int> tags;
        for (engine::Node* child : layer->getChildren()) tags.push_back(child->getTag());
        return tags;
    }
    // Accepts null, so lookups can be nested: when the outer node is missing the result is null
    // and the check fails instead of crashing. It looks at direct children only.
    static engine::Node* Child(engine::Node* node, const char* name) {
        return node ? node->getChildByName(name) : nullptr;
    }
    // Frames count through the whole timeline, not from the start of the current animation, so the
    // number tells which one is playing: "stop" covers 0 to 10 and "walk" 11 to 40.
    static int Frame(Avatar::AvatarNode* body) { return body->GetTimeline()->getCurrentFrame(); }

    // Built before the test body and destroyed after TearDown, so the engine is there for both.
    // The underscore keeps the member from hiding the engine namespace inside the class. Scene and
    // layer are plain pointers because the engine's node tree owns them.
    engine::testing::EngineScope engine_;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
};

TEST(ItemNodeFiles, AnimPathGivesLayoutAndFolder) {
    struct Case {
        const char* animPath;
        const char* file;
        const char* folder;
    };
    // Each "swf/" is removed, also one in the middle: "swf/a/swf/b.swf" becomes "a/b.csb". The
    // extension turns into .csb for the layout and is cut off for the folder. A path already in
    // the new form keeps its layout name, and an empty one gives two empty results.
    const Case cases[] = {
        {"swf/avatar/boy.swf", "avatar/boy.csb", "avatar/boy"},
        {"swf/item/gold_anim.swf", "item/gold_anim.csb", "item/gold_anim"},
        {"avatar/girl.csb", "avatar/girl.csb", "avatar/girl"},
        {"swf/a/swf/b.swf", "a/b.csb", "a/b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string file, folder;
        ItemNode::AnimPathToFiles(c.animPath, &file, &folder);
        EXPECT_EQ(file, c.file) << c.animPath;
        EXPECT_EQ(folder, c.folder) << c.animPath;
    }
}

TEST_F(FiguresTest, ItemsAreShownFromTheirRowLayoutAndTimeline) {
    NiPointer<ItemNode> body = new ItemNode(nullptr);
    ASSERT_TRUE(body->Init(10600127));
    for (const char* name : {"body", "name", "touch_box"}) EXPECT_NE(Child(body->GetNode(), name), nullptr);
    // The layout has no timeline: it comes from the item folder's "body.csb".
    EXPECT_TRUE(body->GetTimeline()->isAnimationInfoExists("walk"));
    // Init loads the timeline but does not start it; that is left to Stand or Walk.
    EXPECT_FALSE(body->GetTimeline()->isPlaying());
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);

    // The fixture folder comes first, so its item table is found before the app's, and clearing
    // the configuration makes it be read. In the other order rows loaded from the app's table
    // could still answer.
    engine::FileUtils::getInstance()->setSearchPaths({"tests/fixtures/stage", "res"});
    GameConfigUtil::Clear();
    struct Case {
        const char* name;
        int itemId;
        bool shown;
    };
    const Case cases[] = {
        {"no row", 99999999, false},
        {"no layout", 1, false},
        {"no timeline in the layout and no body.csb", 2, false},
        {"the layout's own timeline", 3, true},
        {"no anim_path", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<ItemNode> item = new ItemNode(nullptr);
        EXPECT_EQ(item->Init(c.itemId), c.shown);
        EXPECT_EQ(item->GetNode() != nullptr, c.shown);
        // Checked for the failing rows as well: each early way out of Init has to pop the folder
        // it pushed, or later resources would be looked up in the wrong place.
        EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
        if (c.shown) {
            // The fixture's "walk" ends at frame 30, which shows that the timeline stored in the
            // layout is the one in use.
            EXPECT_EQ(item->GetTimeline()->getAnimationInfo("walk").endIndex, 30);
        }
    }
}

TEST_F(FiguresTest, ABodyInTheSceneWithItsNameStandingAndWalking) {
    NiPointer<Avatar> avatar = new Avatar;
    avatar->SetBodyItemId(kBoy);
    avatar->InitBodyNodeToScene(layer);
    ASSERT_EQ(Shown(), (std::vector<int>{kBoy}));
    // The name is set after the body is in the scene, so the label can go straight under the
    // layout's "name" node.
    avatar->SetName("小明");
    engine::Label* label = avatar->GetNameLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), Child(avatar->GetCurrentBody()->GetNode(), "name"));
    EXPECT_EQ(label->getString(), "小明");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 24);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_FLOAT_EQ(label->getShadowOffset().width, 1);
    EXPECT_FLOAT_EQ(label->getShadowOffset().height, -1);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0.0f);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::BOTTOM);
    avatar->SetName("小红");  // one label, new text
    EXPECT_EQ(avatar->GetNameLabel(), label);
    EXPECT_EQ(label->getString(), "小红");

    avatar->SetPos(300, 200);
    // The avatar takes engine coordinates and passes them on unchanged; turning y over is the
    // player's work.
    EXPECT_FLOAT_EQ(avatar->GetCurrentBody()->GetNode()->getPosition().x, 300);
    EXPECT_FLOAT_EQ(avatar->GetCurrentBody()->GetNode()->getPosition().y, 200);
    struct Step {
        const char* facing;
        bool walk;
        int from, to;  // frames of "stop" or "walk"
    };
    // Walking and standing use the same frames for each facing. Two walks come before two stands,
    // so the step to "ld" also proves that a running walk is left again.
    const Step steps[] = {
        {"rd", true, 11, 40}, {"lu", true, 11, 40}, {"ld", false, 0, 10}, {"ru", false, 0, 10}};
    for (const Step& s : steps) {
        avatar->SetFacing(s.facing);
        s.walk ? avatar->Walk() : avatar->Stand();
        // The clock has to move before the frame is read, since nothing else advances the
        // timeline. A tenth of a second stays well inside either animation.
        engine::testing::advance(0.1);
        const int frame = Frame(avatar->GetCurrentBody());
        EXPECT_GE(frame, s.from) << s.facing;
        EXPECT_LE(frame, s.to) << s.facing;
        EXPECT_TRUE(avatar->GetCurrentBody()->GetTimeline()->isLooping());
    }
}

TEST_F(FiguresTest, ABodyThatCannotBeShownLeavesNoFigure) {
    NiPointer<Avatar> avatar = new Avatar;
    // An id without an item row, so no body is built. The calls that follow need one and must each
    // do nothing, not fail.
    avatar->SetBodyItemId(99999999);
    avatar->InitBodyNodeToScene(layer);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(avatar->GetBaseBody(), nullptr);
    avatar->SetName("nobody");
    avatar->SetPos(1, 2);
    avatar->Walk();
    avatar->PlayAddToSceneAnim();
    avatar->ChangeBodyNode(kGirl);  // needs a body: nothing changes
    avatar->ChangeBodyNodeWithAnim(kGirl);
    // A change with animation swaps the body with a delay, so a wrongly accepted one would show up
    // only after some time.
    engine::testing::advance(1.0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(avatar->GetChangedBody(), nullptr);
}

TEST_F(FiguresTest, TheEnterAnimationShowsTheBodyFromItsSecondPart) {
    NiPointer<Avatar> avatar = new Avatar;
    avatar->SetBodyItemId(kBoy);
    avatar->InitBodyNodeToScene(layer);
    engine::Node* layout = avatar->GetCurrentBody()->GetNode();
    // The layout stays in the layer while its "body" child is hidden. Both parts of the animation
    // hang under the same name, so the tests tell them apart by a child: "light" in the first,
    // "stars" in the second.
    avatar->PlayAddToSceneAnim();
    EXPECT_FALSE(Child(layout, "body")->isVisible());
    ASSERT_NE(Child(layout, "EnterSceneAnim"), nullptr);
    EXPECT_NE(Child(Child(layout, "EnterSceneAnim"), "light"), nullptr);  // part 1
    // The first part is 20 frames long: 0.2 s is still inside it, and 0.4 s in total is past it.
    engine::testing::advance(0.2);
    EXPECT_FALSE(Child(layout, "body")->isVisible());
    engine::testing::advance(0.2);  // past frame 20: part 2
    EXPECT_TRUE(Child(layout, "body")->isVisible());
    ASSERT_NE(Child(layout, "EnterSceneAnim"), nullptr);
    EXPECT_NE(Child(Child(layout, "EnterSceneAnim"), "stars"), nullptr);
    engine::testing::advance(0.4);  // past its 15 frames
    EXPECT_EQ(Child(layout, "EnterSceneAnim"), nullptr);
    EXPECT_TRUE(Child(layout, "body")->isVisible());
    EXPECT_EQ(avatar->GetCurrentBody()->GetEnterAnimNode(), nullptr);

    // Started again while running, it begins anew and leaves one animation node.
    avatar->PlayAddToSceneAnim();
    engine::testing::advance(0.1);
    avatar->PlayAddToSceneAnim();
    int count = 0;
    // Adds 1 for each match. A lookup by name would return one node even when a second had been
    // left behind.
    for (engine::Node* child : layout->getChildren()) count += child->getName() == "EnterSceneAnim";
    EXPECT_EQ(count, 1);
}

TEST_F(FiguresTest, AChangeOfBodyBehindItsAnimation) {
    NiPointer<Avatar> avatar = new Avatar;
    avatar->SetBodyItemId(kBoy);
    avatar->InitBodyNodeToScene(layer);
    avatar->SetName("小明");
    avatar->SetPos(300, 200);
    Avatar::AvatarNode* base = avatar->GetBaseBody();

    avatar->ChangeBodyNodeWithAnim(kGirl);
    // The id is only remembered at first. The swap waits until the first animation, which plays on
    // the old body, has ended, and the pending value then goes back to -1.
    EXPECT_EQ(avatar->GetPendingChange(), kGirl);
    ASSERT_NE(base->GetChangeAnimNode(), nullptr);
    EXPECT_EQ(base->GetChangeAnimNode()->getParent(), base->GetNode());
    engine::testing::advance(0.2);
    EXPECT_EQ(Shown(), (std::vector<int>{kBoy}));
    engine::testing::advance(0.2);  // "animation0" ended at frame 20
    // The old body has left the layer but is kept by the avatar. The new one takes over its
    // position and the name label, so both must move in the same step as the swap.
    ASSERT_EQ(Shown(), (std::vector<int>{kGirl}));
    Avatar::AvatarNode* changed = avatar->GetChangedBody();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(avatar->GetCurrentBody(), changed);
    EXPECT_FLOAT_EQ(changed->GetNode()->getPosition().x, 300);
    EXPECT_FLOAT_EQ(changed->GetNode()->getPosition().y, 200);
    EXPECT_EQ(avatar->GetNameLabel()->getParent(), Child(changed->GetNode(), "name"));
    EXPECT_EQ(avatar->GetPendingChange(), -1);
    EXPECT_EQ(base->GetChangeAnimNode(), nullptr);
    ASSERT_NE(changed->GetChangeAnimNode(), nullptr);  // "animation1" on the new body
    engine::testing::advance(0.5);
    EXPECT_EQ(changed->GetChangeAnimNode(), nullptr);

    // 0 stands for the own body, not for an item. The kept base body returns with its position and
    // label, and the changed one is dropped.
    avatar->ChangeBodyNode(0);
    EXPECT_EQ(Shown(), (std::vector<int>{kBoy}));
    EXPECT_EQ(avatar->GetChangedBody(), nullptr);
    EXPECT_EQ(avatar->GetNameLabel()->getParent(), Child(base->GetNode(), "name"));
    EXPECT_FLOAT_EQ(base->GetNode()->getPosition().x, 300);
}

TEST_F(FiguresTest, ReturningToTheOwnBodyWithoutAChangeOnlyStands) {
    NiPointer<Avatar> avatar = new Avatar;
    avatar->SetBodyItemId(kBoy);
    avatar->InitBodyNodeToScene(layer);
    Avatar::AvatarNode* base = avatar->GetBaseBody();
    // Walking first gives the return something to change: without it the figure would already be
    // at a low frame and the last check would prove nothing.
    avatar->Walk();
    engine::testing::advance(0.1);
    avatar->ChangeBodyNode(0);
    EXPECT_EQ(Shown(), (std::vector<int>{kBoy}));
    // The same object must remain. With no changed body in place nothing is rebuilt, and just the
    // animation switches to "stop".
    EXPECT_EQ(avatar->GetBaseBody(), base);
    engine::testing::advance(0.05);
    EXPECT_LE(Frame(base), 10);  // "stop"
}

// The server changes the own figure's body: the next return to the own body (every scene entry) shows the
// new one.
TEST_F(FiguresTest, ANewOwnBodyIsTheOneReturnedTo) {
    NiPointer<Player> player = new Player(nullptr);
    player->InitAvatar();
    player->GetAvatar()->SetBodyItemId(kBoy);
    player->AddToScene(layer);
    ASSERT_EQ(Shown(), (std::vector<int>{kBoy}));
    // As the actor does when the server puts another body on the own player.
    player->GetAvatar()->SetBodyItemId(kGirl);
    player->ChangeAvatar(kGirl);
    EXPECT_EQ(Shown(), (std::vector<int>{kGirl}));
    // Were the old base body still kept, the boy would come back here. The own body has to be
    // built again from the new id, which is why current and base body are the same in the end.
    player->ChangeAvatar(0);
    EXPECT_EQ(Shown(), (std::vector<int>{kGirl}));
    EXPECT_EQ(player->GetAvatar()->GetCurrentBody(), player->GetAvatar()->GetBaseBody());
}

class TouchRecorder : public NpcAvatar::IDelegate {
public:
    void OnTouchBegan() override { ++touches; }
    int touches = 0;
};

TEST_F(FiguresTest, ATouchBoxReportsOncePerTouchAtItsBegin) {
    // Declared before the avatar that reports to it, so it is destroyed later and the avatar's
    // pointer stays valid.
    TouchRecorder npc;
    NiPointer<NpcAvatar> avatar = new NpcAvatar(&npc);
    CUtlBuffer record;
    // The record holds nothing but the body's item id, which is what this Deserialize call needs
    // to succeed.
    record.PutInt(10610001);
    ASSERT_TRUE(avatar->Deserialize(record));
    avatar->InitBodyNodeToScene(layer);
    avatar->SetPos(300, 200);
    ASSERT_TRUE(engine::testing::tap("touch_box"));
    EXPECT_EQ(npc.touches, 1);
    // Five moves and a release follow the begin, yet the count goes from 1 to 2: moves and the end
    // are not reported.
    ASSERT_TRUE(engine::testing::drag("touch_box", engine::Vec2(30, 0), 5));
    EXPECT_EQ(npc.touches, 2);
    // A plain avatar's figure hears the touch and does nothing.
    layer->removeAllChildren();
    NiPointer<Avatar> plain = new Avatar;
    plain->SetBodyItemId(kBoy);
    plain->InitBodyNodeToScene(layer);
    plain->SetPos(300, 200);
    EXPECT_TRUE(engine::testing::tap("touch_box"));
    EXPECT_EQ(npc.touches, 2);
}

TEST_F(FiguresTest, APlayerEntersTheSceneNamedPlacedAndStanding) {
    stagetest::RecordingStage stage;
    PlayerManager players(&stage);
    NiPointer<Player> player = players.AllocatePlayer();
    player->SetId(3);
    player->SetName("小刚");
    player->GetAvatar()->SetBodyItemId(kBoy);
    // Name, body and place are set while the player is outside any scene; AddToScene has to apply
    // what was stored.
    player->SetPos(100, 150);
    player->AddToScene(layer);
    Avatar* avatar = player->GetAvatar();
    ASSERT_EQ(Shown(), (std::vector<int>{kBoy}));
    EXPECT_EQ(avatar->GetNameLabel()->getString(), "小刚");
    // The player's y counts down from the top of the 640 high scene, so 150 becomes 490 for the
    // node.
    EXPECT_FLOAT_EQ(avatar->GetCurrentBody()->GetNode()->getPosition().y, 640 - 150);
    EXPECT_TRUE(avatar->GetCurrentBody()->GetTimeline()->isPlaying());
    player->RemoveFromScene();
    EXPECT_TRUE(Shown().empty());
}

// The server puts another body on a player: the figure shows it at once. A player that leaves a scene in a
// changed body (the magic cube's, behind its animation) enters the next one in its own body, which is then
// the one that carries the name and walks.
TEST_F(FiguresTest, APlayersFigureFollowsItsBodyChangesIntoTheNextScene) {
    stagetest::RecordingStage stage;
    PlayerManager players(&stage);
    NiPointer<Player> player = players.AllocatePlayer();
    player->SetId(3);
    player->SetName("小刚");
    player->GetAvatar()->SetBodyItemId(kBoy);
    player->SetPos(100, 150);
    player->AddToScene(layer);
    Avatar* avatar = player->GetAvatar();

    player->ChangeAvatar(kGirl);
    ASSERT_EQ(Shown(), (std::vector<int>{kGirl}));
    EXPECT_EQ(avatar->GetNameLabel()->getParent(), Child(avatar->GetCurrentBody()->GetNode(), "name"));
    player->ChangeAvatar(0);
    ASSERT_EQ(Shown(), (std::vector<int>{kBoy}));

    player->ChangeAvatarWithAnim(kGirl);
    // A second is enough for both parts of the change animation, on the old body and on the new
    // one.
    engine::testing::advance(1.0);
    ASSERT_EQ(Shown(), (std::vector<int>{kGirl}));
    // The player leaves while the changed body is the one shown, so the way back to the own body
    // happens with no scene around it.
    player->RemoveFromScene();

    // As the stage enters a scene: back to the own body, then into the scene.
    player->ChangeAvatar(0);
    player->AddToScene(layer);
    ASSERT_EQ(Shown(), (std::vector<int>{kBoy}));
    Avatar::AvatarNode* body = avatar->GetCurrentBody();
    // Name, walking and position go to the current body. If that were still the removed one, the
    // figure in the layer would stand still without a name, and SetPos would move a node nobody
    // sees.
    EXPECT_EQ(body, avatar->GetBaseBody());
    EXPECT_EQ(avatar->GetNameLabel()->getParent(), Child(body->GetNode(), "name"));
    player->SetPos(200, 300);
    EXPECT_FLOAT_EQ(body->GetNode()->getPosition().x, 200);
    EXPECT_FLOAT_EQ(body->GetNode()->getPosition().y, 640 - 300);
}

TEST_F(FiguresTest, TheCursorMovesBetweenScenes) {
    Cursor* cursor = Cursor::Instance();
    cursor->OnEnterScene(layer);
    ASSERT_NE(cursor->GetNode(), nullptr);
    EXPECT_EQ(cursor->GetNode()->getParent(), layer);
    // The point is used as it comes, in engine coordinates: 20 stays 20.
    cursor->OnShow(10, 20);
    EXPECT_TRUE(cursor->GetNode()->isVisible());
    EXPECT_FLOAT_EQ(cursor->GetNode()->getPosition().x, 10);
    EXPECT_FLOAT_EQ(cursor->GetNode()->getPosition().y, 20);
    engine::testing::advance(1.0);  // the animation loops on
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
    cursor->Hide();
    EXPECT_FALSE(cursor->GetNode()->isVisible());
    // Leaving takes the node off its parent but keeps it alive, so the old scene can be replaced
    // below without destroying it.
    cursor->OnExitScene();
    EXPECT_EQ(cursor->GetNode()->getParent(), nullptr);

    engine::Scene* next = engine::Scene::create();
    engine::Layer* other = engine::Layer::create();
    next->addChild(other);
    engine::Director::getInstance()->replaceScene(next);
    engine::testing::runPasses(1);
    engine::Node* node = cursor->GetNode();
    cursor->OnEnterScene(other);
    EXPECT_EQ(cursor->GetNode(), node);  // loaded once
    EXPECT_EQ(node->getParent(), other);
    // It was hidden before the change of scene, and entering a new one does not show it by itself.
    EXPECT_FALSE(node->isVisible());
    cursor->Show();
    EXPECT_TRUE(node->isVisible());
    engine::Layer* third = engine::Layer::create();
    next->addChild(third);
    // No exit comes before this. A node can have one parent only, so entering has to take it off
    // the old layer first, which is why that layer ends up empty.
    cursor->OnEnterScene(third);  // straight into another parent
    EXPECT_EQ(node->getParent(), third);
    EXPECT_EQ(other->getChildrenCount(), 0);
}

TEST_F(FiguresTest, BigShowPictures) {
    EXPECT_EQ(AvatarBigShow::GetPath(10600127), "avatar/bigshow/10600127.png");
    AvatarBigShow show;
    // Refresh loads the picture and AddToNode places it, so the sprite exists before it has a
    // parent.
    show.Refresh(kBoy);
    ASSERT_NE(show.GetSprite(), nullptr);
    show.AddToNode(layer);
    EXPECT_EQ(layer->getChildrenCount(), 1);
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    // The same sprite moves: it leaves the layer as it joins the other node, so there is never a
    // copy in both.
    show.AddToNode(other);
    EXPECT_EQ(layer->getChildrenCount(), 0);
    EXPECT_EQ(other->getChildrenCount(), 1);
    // An id without a picture must also take the old one away, or the previous figure would stay
    // on view.
    show.Refresh(99999999);  // no picture: the parent is emptied
    EXPECT_EQ(show.GetSprite(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0);
}

}  // namespace
