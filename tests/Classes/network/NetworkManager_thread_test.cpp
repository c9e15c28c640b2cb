/*
 * Runs the network manager with a real second thread in the role of the socket thread. That thread
 * calls the native callbacks while the test thread, acting as the engine thread, drains until a
 * condition holds. The tests check that packets keep their order however the stream is cut, that
 * the owner is called on the engine thread, and that the manager can be released while data is
 * still arriving.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"
#include "network/NetworkHelperNatives.h"
#include "network/NetworkManager.h"
#include "network/SocketConnectionImp.h"
#include "NetworkDrain.h"
#include "NetworkTestSupport.h"

namespace {

using network::NetworkManager;

// The fields are plain, without a lock, because the notices are expected on the same thread that
// reads them. The stored thread ids let the test prove that.
class Owner : public NetworkManager::IDelegate {
public:
    void OnConnected() override {
        connectedOn = std::this_thread::get_id();
        ++connects;
    }
    void OnDisconnected(int code) override {
        disconnectedOn = std::this_thread::get_id();
        lastCode = code;
    }
    std::thread::id connectedOn;
    std::thread::id disconnectedOn;
    int connects = 0;
    int lastCode = 0;
};

// Collects the number carried in each body, so both a gap and a swap show up as a value that
// differs from its index.
class Sequence : public IPacketListener {
public:
    void OnPacketArrived(PacketBase& packet) override { seen.push_back(packet.GetBody().GetInt()); }
    std::vector<int> seen;
};

// Builds one stream of consecutive packets with the number in the body: from 20 with a count of 20
// gives 20 to 39, so successive calls can continue a sequence.
java::ByteArray Numbered(int from, int count) {
    java::ByteArray all;
    for (int i = from; i < from + count; ++i) {
        CUtlBuffer body;
        body.PutInt(i);
        java::ByteArray frame = nettest::Frame(0x145300, 0, body);
        all.insert(all.end(), frame.begin(), frame.end());
    }
    return all;
}

// Discards the text and lets the program carry on.
SpewRetval_t QuietSpew(SpewType_t, const char*) { return SPEW_CONTINUE; }

class NetworkManagerThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousSpew = GetSpewOutputFunc();
        SpewOutputFunc(QuietSpew);
        handler = new PacketHandler();
        handler->AddHandler(0x145300, &sequence);
        waking = new testsupport::WakingNetworkManager(&owner);
        manager = waking;
        manager->AddPacketHandler(handler);
        manager->StartConnecting("127.0.0.1", 9000);
    }
    void TearDown() override {
        // The session ends before the previous output function returns, so anything it prints on
        // the way out stays quiet too.
        nettest::EndSession(manager);
        SpewOutputFunc(m_previousSpew);
    }
    template <class F>
    bool DrainUntil(F done) {
        return testsupport::DrainUntil(*waking, done, 5.0);
    }

    engine::testing::EngineScope engine;
    nettest::SocketClassRecorder java;
    Owner owner;
    Sequence sequence;
    NiPointer<PacketHandler> handler;
    NiPointer<NetworkManager> manager;
    // Does not own the object: it is valid only as long as the manager pointer above, or the
    // manager's own code, keeps it alive.
    testsupport::WakingNetworkManager* waking = nullptr;  // manager, with its arrivals counted
    SpewOutputFunc_t m_previousSpew = nullptr;
};

TEST_F(NetworkManagerThreadTest, PacketsCutOnTheSocketThreadArriveInOrderOnTheEngineThread) {
    constexpr int kPackets = 3000;
    const java::ByteArray stream = Numbered(0, kPackets);
    std::thread socket([&stream] {
        // The fixed seed repeats the same cuts on each run. Pieces of 1 to 300 bytes can end
        // inside a packet or hold several, so the rest of a packet must be kept until the next
        // delivery.
        std::mt19937 random(7);
        size_t at = 0;
        while (at < stream.size()) {
            const size_t n = std::min<size_t>(1 + random() % 300, stream.size() - at);
            nativeOnDataArrived("def", java::ByteArray(stream.begin() + at, stream.begin() + at + n));
            at += n;
        }
    });
    const bool all = DrainUntil([this] { return sequence.seen.size() >= static_cast<size_t>(kPackets); });
    // Joined before the assertion, which returns from the test on failure; destroying a thread
    // that is still joinable would end the whole program.
    socket.join();
    ASSERT_TRUE(all);
    for (int i = 0; i < kPackets; ++i) ASSERT_EQ(sequence.seen[i], i);
}

TEST_F(NetworkManagerThreadTest, NoticesFromAnotherThreadReachTheOwnerOnTheEngineThread) {
    std::thread socket([] { nativeOnConnect("def"); });
    socket.join();
    ASSERT_TRUE(DrainUntil([this] { return owner.connects == 1; }));
    EXPECT_EQ(owner.connectedOn, std::this_thread::get_id());

    std::thread drop([] { nativeOnDisconnect("def", -1); });
    drop.join();
    // The code is readable before any drain; only the call to the owner waits for the engine
    // thread.
    EXPECT_EQ(manager->GetDisconnectCode(), -1);
    ASSERT_TRUE(DrainUntil([this] { return owner.lastCode == -1; }));
    EXPECT_EQ(owner.disconnectedOn, std::this_thread::get_id());
}

TEST_F(NetworkManagerThreadTest, ClosingAndReleasingWhileTheSocketThreadDelivers) {
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread socket([&] {
        int next = 0;
        while (!stop.load()) {
            nativeOnDataArrived("def", Numbered(next, 20));
            next += 20;
            sent = next;
        }
    });
    // Waits until packets are flowing on both sides, so the close below falls into the middle of a
    // delivery and not before the first one.
    ASSERT_TRUE(DrainUntil([&] { return sequence.seen.size() >= 200 && sent.load() >= 400; }));
    manager->ForceClose();
    manager->Reset();
    // From here on the waking pointer must not be used, so the rest of the test runs plain passes
    // instead of DrainUntil.
    manager = nullptr;
    const size_t seen = sequence.seen.size();
    // The socket thread is still delivering during these passes; it is stopped only afterwards.
    engine::testing::runPasses(5, NetworkManager::kDrainInterval);
    stop = true;
    socket.join();
    // Nothing arrives once the manager is gone, and what arrived was in order.
    EXPECT_EQ(sequence.seen.size(), seen);
    for (size_t i = 0; i < seen; ++i) ASSERT_EQ(sequence.seen[i], static_cast<int>(i));
}

}  // namespace
