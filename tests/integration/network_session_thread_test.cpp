// The network manager over the desktop socket helper, against a loopback peer of the test that speaks the
// server's side of the session channel: a token, a look-up answered with a compressed body, a dropped
// connection resumed with the token, and a kick.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "../platform/host/TcpPeer.h"
#include "NetworkDrain.h"
#include "engine/testing/TestKit.h"
#include "host/NetworkHelper.h"
#include "network/NetworkManager.h"
#include "network/Opcodes.h"
#include "network/PacketHandler.h"
#include "network/SocketConnectionImp.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"
#include "public/network/packet/PacketStream.h"
#include "util/CommonCmdUtil.h"

namespace {

using network::NetworkManager;
using testsupport::TcpPeer;
namespace op = network::opcode;

class Owner : public NetworkManager::IDelegate, public CommonCmdUtil::IDelegate {
public:
    void OnConnected() override { ++connects; }
    void OnDisconnected(int code) override { codes.push_back(code); }
    void SendPacket(PacketBase& packet) override { manager->SendPacket(packet); }
    NetworkManager* manager = nullptr;
    int connects = 0;
    std::vector<int> codes;
};

class Window : public CommonCmdUtil::IPlayerNameCallback {
public:
    void OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) override {
        for (auto i = names.FirstInorder(); names.IsValidIndex(i); i = names.NextInorder(i))
            answer += std::to_string(names.Key(i)) + "=" + names.Element(i) + ";";
        answered = true;
    }
    std::string answer;
    bool answered = false;
};

class Stage : public IPacketListener {
public:
    void OnPacketArrived(PacketBase& packet) override { subCmds.push_back(packet.GetSubCmd()); }
    std::vector<uint32_t> subCmds;
};

// A frame the client sent, read whole from the peer's end.
struct ClientFrame {
    bool ok = false;
    uint32_t opcode = 0;
    uint32_t subCmd = 0;
    std::vector<uint8_t> body;
};

ClientFrame ReadFrame(TcpPeer& peer) {
    ClientFrame frame;
    const std::vector<uint8_t> header = peer.Read(packetstream::kHeaderSize);
    if (header.size() != static_cast<size_t>(packetstream::kHeaderSize)) return frame;
    const packetstream::FrameHeader read = packetstream::ReadHeader(header.data());
    const size_t length = read.length;
    frame.opcode = read.opcode;
    frame.subCmd = read.subCmd;
    frame.body = peer.Read(length);
    frame.ok = frame.body.size() == length;
    return frame;
}

bool SendFrame(TcpPeer& peer, uint32_t opcode, uint32_t subCmd, const CUtlBuffer& body, bool compress = false) {
    CUtlBuffer out;
    if (!packetstream::AppendFrame(out, opcode, subCmd, body.Base(), body.TellPut(), compress)) return false;
    return peer.Send(std::vector<uint8_t>(out.Base(), out.Base() + out.TellPut()));
}

class NetworkSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::NetworkHelper::Register();
        waking = new testsupport::WakingNetworkManager(&owner);
        manager = waking;
        owner.manager = manager;
        stageHandler = new PacketHandler();
        stageHandler->AddHandler(0x145A01, &stage);
        manager->AddPacketHandler(stageHandler);
        manager->AddPacketHandler(CommonCmdUtil::Instance()->GetPacketHandler());
        CommonCmdUtil::Instance()->SetDelegate(&owner);
    }
    void TearDown() override {
        CommonCmdUtil::Instance()->RemoveCallback(&window);
        CommonCmdUtil::Instance()->RemoveDelegate(&owner);
        if (manager) manager->ForceClose();
        manager = nullptr;
        EXPECT_TRUE(host::NetworkHelper::Shutdown());
        host::NetworkHelper::Unregister();
        engine::testing::runPasses(2);
        ISocketConnection::RemoveConnection("def");
    }

    engine::testing::EngineScope engine;
    TcpPeer peer;
    Owner owner;
    Window window;
    Stage stage;
    NiPointer<PacketHandler> stageHandler;
    NiPointer<NetworkManager> manager;
    testsupport::WakingNetworkManager* waking = nullptr;  // manager, with its arrivals counted

    template <class F>
    bool PumpUntil(F done) {
        return testsupport::DrainUntil(*waking, done);
    }
};

TEST_F(NetworkSessionTest, TokenLookupResumeAndKickOverLoopback) {
    // A fresh session: the owner is told, the server hands out a token (in a compressed body).
    manager->StartConnecting("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(PumpUntil([&] { return owner.connects == 1; }));
    CUtlBuffer token;
    token.PutUTF("tok-A");
    ASSERT_TRUE(SendFrame(peer, op::kSession, op::kSessionToken, token, true));
    ASSERT_TRUE(PumpUntil([&] { return manager->GetSessionToken() == "tok-A"; }));

    // A look-up goes out framed, and its answer comes back to the window.
    CUtlVector<int> ids;
    ids.AddToTail(5);
    ids.AddToTail(9);
    const int requestId = CommonCmdUtil::Instance()->SendGetPlayerName(ids, &window);
    const ClientFrame request = ReadFrame(peer);
    ASSERT_TRUE(request.ok);
    EXPECT_EQ(request.opcode, op::kReqCommon);
    CUtlBuffer expected;
    for (int v : {4, requestId, 2, 5, 9}) expected.PutInt(v);
    EXPECT_EQ(request.body, std::vector<uint8_t>(expected.Base(), expected.Base() + expected.TellPut()));
    CUtlBuffer reply;
    reply.PutInt(4);
    reply.PutInt(requestId);
    reply.PutInt(2);
    reply.PutInt(5);
    reply.PutUTF("ann");
    reply.PutInt(9);
    reply.PutUTF("bo");
    ASSERT_TRUE(SendFrame(peer, op::kCommon, 0, reply, true));
    ASSERT_TRUE(PumpUntil([&] { return window.answered; }));
    EXPECT_EQ(window.answer, "5=ann;9=bo;");

    // The server drops the connection; the owner hears of it and connects again, and the session resumes
    // with the token instead of a fresh sign-in.
    peer.CloseClient();
    ASSERT_TRUE(PumpUntil([&] { return owner.codes.size() == 1; }));
    EXPECT_EQ(owner.codes[0], host::NetworkHelper::kCodeLost);
    EXPECT_FALSE(manager->IsConnected());
    manager->StartConnecting("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(PumpUntil([&] { return manager->GetSessionToken().empty(); }));
    const ClientFrame resume = ReadFrame(peer);
    ASSERT_TRUE(resume.ok);
    EXPECT_EQ(resume.opcode, op::kSession);
    EXPECT_EQ(resume.subCmd, op::kSessionToken);
    EXPECT_EQ(resume.body, std::vector<uint8_t>(token.Base(), token.Base() + token.TellPut()));
    ASSERT_TRUE(SendFrame(peer, 0x145A01, 77, CUtlBuffer()));
    ASSERT_TRUE(PumpUntil([&] { return !stage.subCmds.empty(); }));
    EXPECT_EQ(stage.subCmds, (std::vector<uint32_t>{77}));
    EXPECT_EQ(owner.connects, 1);

    // The kick: reported once as -4, and the client closes its end.
    ASSERT_TRUE(SendFrame(peer, op::kSession, op::kSessionKick, CUtlBuffer()));
    ASSERT_TRUE(PumpUntil([&] { return owner.codes.size() == 2; }));
    EXPECT_EQ(owner.codes[1], NetworkManager::kCodeKicked);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->GetDisconnectCode(), NetworkManager::kCodeKicked);
    EXPECT_TRUE(peer.WaitForClose());
    engine::testing::runPasses(10);
    EXPECT_EQ(owner.codes.size(), 2u);
}

}  // namespace
