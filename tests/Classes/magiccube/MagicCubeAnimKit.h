#pragma once

// The animated quiz's pieces on a running scene with the app's resources, with the child signed in as
// Game's current player (id 10001, the launch avatar and name) and the name look-ups recorded.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "MagicCubeViewKit.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/layout/Timeline.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "stage/Player.h"

namespace magiccubetest {

using Result = MagicCubeResultUI::result_t;

constexpr int kMe = 10001;
constexpr const char* kMyName = "测试同学";
constexpr const char* kAvatar = "http://cdn.test/avatar/10001.png";

inline CUtlVector<Result> Results(const std::vector<Result>& lines) {
    CUtlVector<Result> out;
    for (const Result& r : lines) out.AddToTail(r);
    return out;
}

inline Result Line(int userId, int score, int bonus = 0) {
    Result r;
    r.userId = userId;
    r.score = score;
    r.bonus = bonus;
    return r;
}

// A local time of that many days from now at hh:00, whatever the device's time zone.
inline double LocalHour(int days, int hour) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_mday += days;
    local.tm_hour = hour;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local));
}

class AnimTest : public MagicCubeTest {
protected:
    void SetUp() override {
        MagicCubeTest::SetUp();
        engine_.clock().setWallTime(LocalHour(0, 10));
        NiPointer<Actor> me = new Actor();
        me->SetUserId(kMe);
        me->SetAvatarUrl(kAvatar);
        me->GetPlayer()->SetName(kMyName);
        Game::Instance()->SetPlayer(me);
        engine::KeyValueStore::getInstance()->deleteValueForKey("MAGIC_CUBE_GOLD_DATE");
    }
    void TearDown() override {
        Game::Instance()->SetPlayer(nullptr);
        MagicCubeTest::TearDown();
    }

    // The layout timeline running on the node, if any.
    static engine::ui::Timeline* TimelineOf(engine::Node* node) {
        return node ? dynamic_cast<engine::ui::Timeline*>(node->getActionByTag(node->getTag())) : nullptr;
    }
    template <class Piece>
    std::vector<Piece*> Pieces(engine::Node* parent) const {
        std::vector<Piece*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* p = dynamic_cast<Piece*>(child)) found.push_back(p);
        }
        return found;
    }

    // The sounds played, as named under res/.
    Strings Played() const {
        Strings names;
        for (const std::string& file : sounds_.records()) {
            const std::size_t at = file.rfind("res/");
            names.push_back(at == std::string::npos ? file : file.substr(at + 4));
        }
        return names;
    }
    // The shown text of the named node below root, of whatever kind.
    static std::string Shows(engine::Node* root, const std::string& name) {
        std::string text = "<missing>";
        engine::Node* node = root ? root->findChildByName(name) : nullptr;
        if (node) engine::testing::nodeText(node, &text);
        return text;
    }

    engine::testing::SoundRecorder sounds_;
};

}  // namespace magiccubetest
