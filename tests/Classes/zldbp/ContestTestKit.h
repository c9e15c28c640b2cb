/*
 * Turns what a contest state sends out into strings that tests can compare. Packets pass through
 * PacketText() into one of two lists: RecordingParent keeps what a state sends through its parent,
 * Wire what the ranking and common look-ups send. Replies travel the other way, built by Deliver()
 * or by a test and handed over directly. ContestFixture hooks these recorders into process-wide
 * singletons, so its TearDown() has to detach and reset them or they would reach into the next
 * test.
 */
#pragma once

// The contest's states under a parent that writes down what reaches it, over the shipped layouts and room
// table, with the dialogs, the HTTP transport and both shared look-ups recorded.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "../http/HttpTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Text.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "public/network/packet/PacketBase.h"
#include "util/AppSettings.h"
#include "util/CommonCmdUtil.h"
#include "util/GameConfigUtil.h"
#include "util/JniUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "zldbp/Lobby.h"
#include "zldbp/Module.h"

namespace contesttest {

using Strings = std::vector<std::string>;

// "<opcode hex>/<sub> <body bytes hex>".
inline std::string PacketText(PacketBase& packet) {
    // Opcode 0x305001 with sub 1 and the int 602 becomes "305001/1 5a020000". An empty body leaves
    // out the space as well.
    char head[32];
    std::snprintf(head, sizeof head, "%X/%u", packet.GetOpcode(), packet.GetSubCmd());
    std::string text = head;
    const CUtlBuffer& body = packet.GetBody();
    if (body.TellPut() > 0) {
        text += " ";
    }
    for (int i = 0; i < body.TellPut(); ++i) {
        char byte[3];
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed, and
        // the three-byte buffer would cut ffffff80 down to ff.
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(body.Base()[i]));
        text += byte;
    }
    return text;
}

// Low byte first, the way PutInt() lays out a body: 301 is 0x12d and gives 2d010000. The shift
// works on an unsigned value, so -1 gives ffffffff.
inline std::string IntHex(int value) {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", (static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
        out += byte;
    }
    return out;
}

// A parent that writes down every request; scenes are shown at once.
class RecordingParent : public GameState::IDelegate {
public:
    void ChangeState(const std::string& name, int a, int b) override {
        calls.push_back("ChangeState " + name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override {
        // Texts are quoted and the numbers of the other overload are not, so a recorded line tells
        // which of the two was called.
        calls.push_back("ChangeState " + name + " '" + text + "' '" + extra + "'");
    }
    void RunCmd(const std::string& name, int value) override {
        calls.push_back("RunCmd " + name + " " + std::to_string(value));
    }
    void SendPacket(PacketBase& packet) override { packets.push_back(PacketText(packet)); }
    // Handlers are dropped, so no packet arrives by way of this parent; a test passes replies in
    // itself.
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    void ChangeScene(void* scene, int) override {
        engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(scene));
    }
    Strings calls;
    Strings packets;
};

// The module's side of both shared look-ups: every request as its packet text.
struct Wire : RankingCmdUtil::IPacketDelegate, CommonCmdUtil::IDelegate {
    // One override serves both interfaces, so ranking and common requests share a list in the
    // order they were sent, told apart by opcode.
    void SendPacket(PacketBase& packet) override { packets.push_back(PacketText(packet)); }
    Strings packets;
};

inline void Deliver(GameState& state, unsigned opcode, unsigned sub, std::initializer_list<int> ints,
                    const std::string* utf = nullptr) {
    PacketBase packet(opcode, sub);
    bool first = true;
    for (int v : ints) {
        packet.GetBody().PutInt(v);
        // The text follows the first int and no other: {1, 601, 3, 9} with "10002" is written as
        // 1, "10002", 601, 3, 9. With no ints the text is not written at all.
        if (first && utf) {
            packet.GetBody().PutUTF(*utf);
        }
        first = false;
    }
    state.OnPacketArrived(packet);
}

inline std::string TextOf(engine::Node* node, const std::string& name) {
    auto* text = node ? dynamic_cast<engine::ui::Text*>(node->getChildByName(name)) : nullptr;
    // A node that is absent or not a Text gives a marker, so it cannot pass for an empty label.
    return text ? text->getString() : "<missing>";
}

class ContestFixture : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        FMOD::standin::Reset();
        // Ties the sound clock to the engine clock, so sound time cannot run apart from the time
        // the tests see.
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        scene = examinetest::RunShippedScene();
        GameConfigUtil::Clear();
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        // The store outlasts a single test; a choice or a finished guide left in it would change
        // how the next state opens.
        for (const char* key : {zldbp::kGradeKey, zldbp::kSubjectKey, zldbp::kGuideKey}) {
            store->deleteValueForKey(key);
        }
        RankingCmdUtil::Instance()->SetPacketDelegate(&wire);
        CommonCmdUtil::Instance()->SetDelegate(&wire);
        g_BaseAPIUrl = "http://api.test/base";
    }
    void TearDown() override {
        // The nodes go first, with two passes for what they leave behind, while the delegates they
        // might still call are in place.
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        engine::testing::runPasses(2);
        RankingCmdUtil::Instance()->RemovePacketDelegate(&wire);
        CommonCmdUtil::Instance()->RemoveDelegate(&wire);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        ResourceUtil::setFileNamePath("");
        GameConfigUtil::Clear();
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        g_BaseAPIUrl.clear();
        AppSettings::Reset();
        HttpFixture::TearDown();
    }

    static Strings Messages() {
        Strings out;
        for (const auto& d : host::EngineJavaHelper::Shown()) {
            out.push_back(d.message);
        }
        return out;
    }
    static void Click(int index = 0) {
        ASSERT_TRUE(host::EngineJavaHelper::Click(index));
        // Runs what the answer leaves for the next pass, so callers can check the result at once.
        engine::testing::runPasses(1);
    }
    static std::string Tip() {
        // Looks for the tip by its text in the scene; an empty result means that it is not there.
        engine::Node* tip = engine::testing::findNode("text:" + std::string(zldbp::Lobby::kNetworkErrorTip));
        return tip ? zldbp::Lobby::kNetworkErrorTip : "";
    }
    // Requests the transport saw whose URL holds part.
    std::vector<engine::network::TransferRequest> Requests(const std::string& part) const {
        // Copies, so the result stays usable after the transport records more calls or is cleared.
        std::vector<engine::network::TransferRequest> out;
        for (const auto& call : m_transport->Calls()) {
            if (call.url.find(part) != std::string::npos) out.push_back(call);
        }
        return out;
    }

    engine::Scene* scene = nullptr;
    RecordingParent parent;
    Wire wire;
};

}  // namespace contesttest
