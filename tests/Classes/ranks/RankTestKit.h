/*
 * Stands in for the server in the ranking tests. Wire records what the ranking and look-up helpers
 * send, and the reply functions build answer packets and pass them straight to the helpers' own
 * packet handlers, so a reply takes the same path through the helpers as a received packet.
 * RankTest connects the two around each test and adds ways to read the widgets. The packets carry
 * bare values without names, so the order of the Put calls is the format.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../overlays/OverlaysTestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "public/network/packet/PacketBase.h"
#include "util/CommonCmdUtil.h"
#include "util/ModalAlertDialog.h"
#include "util/RankingCmdUtil.h"

namespace ranktest {

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<int, int>>;

// One decoded look-up request. A test hands requestId back in InfoReply or NamesReply, so that the
// answer finds the callback waiting under that number.
struct Lookup {
    int kind;
    int requestId;
    std::vector<int> ids;
};

// The socket module's side of both helpers: rank requests as "<sub-command> <ints...>", look-ups whole.
struct Wire : RankingCmdUtil::IPacketDelegate, CommonCmdUtil::IDelegate {
    void SendPacket(PacketBase& packet) override {
        CUtlBuffer& body = packet.GetBody();
        // Reading starts from the head of the body, wherever the read position stood.
        body.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
        // This opcode marks the rank requests; a packet with any other opcode is read as a
        // look-up.
        if (packet.GetOpcode() == 0x126600) {
            std::string text = std::to_string(packet.GetSubCmd());
            // Takes whole 4-byte ints as long as they fit: sub-command 1 with the ints 97, 0 and
            // 50 becomes "1 97 0 50".
            while (body.TellGet() + 4 <= body.TellPut()) {
                text += " " + std::to_string(body.GetInt());
            }
            ranks.push_back(text);
            return;
        }
        Lookup lookup;
        lookup.kind = body.GetInt();
        lookup.requestId = body.GetInt();
        // The ids are preceded by their number, which alone decides how many are read.
        const int n = body.GetInt();
        for (int i = 0; i < n; ++i) {
            lookup.ids.push_back(body.GetInt());
        }
        lookups.push_back(lookup);
    }
    Strings ranks;
    std::vector<Lookup> lookups;
};

// Gender 0 stands for a girl and 1 for a boy; NamesReply does not send it.
struct Player {
    int id;
    std::string name;
    int gender;
};

// The server's answers as the helpers hear them.
inline void Deliver(NiPointer<PacketHandler> handler, PacketBase& packet) { handler->OnPacketArrived(packet); }

// A 0x146600 rank list of that type with these (user id, value) pairs.
inline void ListReply(int type, const Pairs& pairs) {
    PacketBase packet(0x146600, 0);
    CUtlBuffer& b = packet.GetBody();
    b.PutInt(RankingCmdUtil::KIND_RANK_LIST);
    b.PutInt(type);
    b.PutInt(0);
    // The number of pairs goes out, not the number of ints, so three pairs write 3 and then six
    // ints.
    b.PutInt(static_cast<int>(pairs.size()));
    for (const auto& p : pairs) {
        b.PutInt(p.first);
        b.PutInt(p.second);
    }
    Deliver(RankingCmdUtil::Instance()->GetPacketHandler(), packet);
}
inline void MyRankReply(int type, int rank, int value) {
    PacketBase packet(0x146600, 0);
    CUtlBuffer& b = packet.GetBody();
    b.PutInt(RankingCmdUtil::KIND_MY_RANK);
    b.PutInt(type);
    b.PutInt(rank);
    // For rank -1 the body ends after the rank, and the value argument is not sent.
    if (rank != -1) {
        b.PutInt(value);
    }
    Deliver(RankingCmdUtil::Instance()->GetPacketHandler(), packet);
}
// A kind-20 answer: name, then vip kind 0, the second number 0 and the gender.
inline void InfoReply(int requestId, const std::vector<Player>& players) {
    PacketBase packet(0x145300, 0);
    CUtlBuffer& b = packet.GetBody();
    b.PutInt(CommonCmdUtil::KIND_PLAYER_INFO);
    b.PutInt(requestId);
    b.PutInt(static_cast<int>(players.size()));
    for (const Player& p : players) {
        b.PutInt(p.id);
        b.PutUTF(p.name);
        b.PutInt(0);
        b.PutInt(0);
        b.PutInt(p.gender);
    }
    Deliver(CommonCmdUtil::Instance()->GetPacketHandler(), packet);
}
// Has the same head as InfoReply, but each player is just an id and a name.
inline void NamesReply(int requestId, const std::vector<Player>& players) {
    PacketBase packet(0x145300, 0);
    CUtlBuffer& b = packet.GetBody();
    b.PutInt(CommonCmdUtil::KIND_PLAYER_NAME);
    b.PutInt(requestId);
    b.PutInt(static_cast<int>(players.size()));
    for (const Player& p : players) {
        b.PutInt(p.id);
        b.PutUTF(p.name);
    }
    Deliver(CommonCmdUtil::Instance()->GetPacketHandler(), packet);
}

// A running scene with the app's resources and, unless a test says otherwise, a module sending both helpers'
// requests.
class RankTest : public overlaystest::OverlayTest {
protected:
    // A test that wants no module calls Connect(false) itself before it opens its window.
    void SetUp() override {
        OverlayTest::SetUp();
        Connect(true);
    }
    // The helpers outlive the fixture and were given the address of wire_, so they are
    // disconnected before it goes. The notice is ended and one pass run while the base class still
    // has its engine up, hence the base comes last.
    void TearDown() override {
        Connect(false);
        RankingCmdUtil::Instance()->SetDelegate(nullptr);
        ModalAlertDialog::EndNotify();
        engine::testing::runPasses(1);
        OverlayTest::TearDown();
    }

    void Connect(bool on) {
        RankingCmdUtil::Instance()->SetPacketDelegate(on ? &wire_ : nullptr);
        CommonCmdUtil::Instance()->SetDelegate(on ? &wire_ : nullptr);
    }

    // These wrappers let test bodies outside the ranktest namespace call the free functions
    // without naming it.
    static void Deliver(NiPointer<PacketHandler> handler, PacketBase& packet) { ranktest::Deliver(handler, packet); }
    static void ListReply(int type, const Pairs& pairs) { ranktest::ListReply(type, pairs); }
    static void MyRankReply(int type, int rank, int value) { ranktest::MyRankReply(type, rank, value); }
    static void InfoReply(int requestId, const std::vector<Player>& players) { ranktest::InfoReply(requestId, players); }
    static void NamesReply(int requestId, const std::vector<Player>& players) { ranktest::NamesReply(requestId, players); }

    // n pairs: user ids 20001 on, values 5000 down by 10.
    static Pairs Ranked(int n) {
        Pairs pairs;
        for (int i = 0; i < n; ++i) {
            pairs.emplace_back(20001 + i, 5000 - 10 * i);
        }
        return pairs;
    }

    // Compares pointers only: the window may be gone.
    bool OnScene(const engine::Node* window) const {
        for (engine::Node* child : scene_->getChildren()) {
            if (child == window) return true;
        }
        return false;
    }

    static bool NoticeShown() { return ModalAlertDialog::GetNoticeCover() != nullptr; }

    // A missing widget reads "<missing>" and not an empty string, so a check for a blank name also
    // proves that the text is there.
    static std::string Text(engine::Node* root, const std::string& name) {
        auto* text = root ? dynamic_cast<engine::ui::Text*>(root->findChildByName(name)) : nullptr;
        return text ? text->getString() : "<missing>";
    }
    // A missing node counts as hidden, so only an expected true tells that the node exists.
    static bool Shown(engine::Node* root, const std::string& name) {
        engine::Node* node = root ? root->findChildByName(name) : nullptr;
        return node && node->isVisible();
    }

    Wire wire_;
};

}  // namespace ranktest
