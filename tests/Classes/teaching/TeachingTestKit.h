#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "../http/HttpTestKit.h"
#include "../player/PlayerTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/testing/UiTestKit.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "player/Actor.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace teachingtest {

using playertest::Bytes;
using playertest::Sent;
using playertest::operator+;

// The current player's side of the socket: every packet it sends, written down.
class Owner : public Actor::IService {
public:
    void SendPacket(PacketBase& packet) override { sent.push_back(playertest::Record(packet)); }
    std::vector<Sent> sent;
};

inline Bytes Int(int value) {
    Bytes out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i)));
    return out;
}

// A running scene on the shipped resources, the recording HTTP transport, sound, the native dialog and a
// current player (user 10001) whose task state the test sets.
class TeachingTest : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        FMOD::standin::Reset();
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        scene = examinetest::RunShippedScene();
        actor = new Actor(&owner);
        actor->SetUserIdText("10001");
        Game::Instance()->SetPlayer(actor);
        SetDoneTasks({});
        engine::testing::clearMessageBoxes();
    }
    void TearDown() override {
        // Requests still out fail for good first, so that none waits past the test.
        engine::testing::runUntilIdle();
        for (engine::Ref* kept : m_kept) {
            kept->release();
        }
        scene->removeAllChildren();
        engine::testing::runPasses(2);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        ResourceUtil::setFileNamePath("");
        Game::Instance()->Reset();
        actor = nullptr;
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        engine::testing::clearMessageBoxes();
        HttpFixture::TearDown();
    }

    // Held to the end of the test, so that it can be looked at after it left the scene.
    template <class T>
    T* Keep(T* object) {
        if (object) {
            object->retain();
            m_kept.push_back(object);
        }
        return object;
    }

    // The task list as the server sends it: no current task, the given ones completed.
    void SetDoneTasks(std::initializer_list<int> done) {
        Bytes body = Int(0) + Int(static_cast<int>(done.size()));
        for (int tid : done) {
            body = body + Int(tid) + Int(1700000000);
        }
        playertest::Incoming list(0x145700, 0, body);
        actor->GetTaskManager().OnPacketArrived(list.packet);
    }
    // The task ids reported complete, in order.
    std::vector<int> Completed() const {
        std::vector<int> ids;
        for (const Sent& sent : owner.sent) {
            if (sent.opcode == 0x125700 && sent.sub == 2 && sent.body.size() == 4) {
                ids.push_back(static_cast<int>(sent.body[0] | sent.body[1] << 8 | sent.body[2] << 16 |
                                               static_cast<unsigned>(sent.body[3]) << 24));
            }
        }
        return ids;
    }
    static std::vector<std::string> Boxes() {
        std::vector<std::string> boxes;
        for (const engine::MessageBoxRecord& box : engine::testing::messageBoxes()) {
            boxes.push_back(box.title + ": " + box.text);
        }
        return boxes;
    }
    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& call : m_transport->Calls()) {
            urls.push_back(call.url);
        }
        return urls;
    }

    examinetest::RootsScope roots;
    engine::Scene* scene = nullptr;
    Owner owner;
    NiPointer<Actor> actor;

private:
    std::vector<engine::Ref*> m_kept;
};

}  // namespace teachingtest
