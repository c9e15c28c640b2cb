#pragma once

// A stage of the app's own scenes (the hub, the teaching hall) on the shipped resources under the stage
// spine, entered where the server puts the child.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageSpineKit.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "player/Actor.h"
#include "stage/StageScene.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"

namespace stagetest {

// A body whose figure the app ships.
constexpr int kAppBody = 10600127;

// The nodes of type T right below the parent, in order.
template <class T>
std::vector<T*> ChildrenOf(engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
    }
    return found;
}

// The HUD's button pressed: the HUD sits on the view's UI layer, and the window of type W that the press put
// on the running scene, its folder bracket closed; null when there is none.
template <class W, class Hud>
W* PressOnHud(StageScene* view, int button) {
    auto* hud = dynamic_cast<Hud*>(view->GetHud());
    if (!hud) {
        ADD_FAILURE() << "the view has no HUD of that kind";
        return nullptr;
    }
    EXPECT_EQ(hud->getParent(), view->GetUiLayer());
    hud->onClickButton(button);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0) << "the folder bracket is closed";
    const std::vector<W*> opened = ChildrenOf<W>(engine::Director::getInstance()->getRunningScene());
    return opened.empty() ? nullptr : opened.back();
}

class AppStageTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({"res", "res/stage/cursor"});
        GameConfigUtil::Clear();
        actor->GetPlayer()->GetAvatar()->SetBodyItemId(kAppBody);
    }

    // A signed-in actor of its own, as a new world entry makes.
    void NewActor() {
        actor = new Actor(&owner);
        actor->SetUserId(kLocalUser);
        actor->GetPlayer()->GetAvatar()->SetBodyItemId(kAppBody);
        Game::Instance()->SetPlayer(actor);
    }

    // The server's enter reply with the child's place, then the scene the stage handed over running, its
    // enter delivered.
    static void EnterAt(RecordingParent& from, int x, int y) {
        CUtlBuffer b;
        b.PutInt(x);
        b.PutInt(y);
        b.PutUTF("ru");
        from.Deliver(0x145A02, 1, std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut())));
        ASSERT_FALSE(from.scenes.empty());
        engine::Director::getInstance()->runWithScene(static_cast<engine::Scene*>(from.scenes.back()));
        engine::testing::runPasses(1);
    }
};

}  // namespace stagetest
