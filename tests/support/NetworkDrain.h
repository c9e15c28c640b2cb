#pragma once

#include <atomic>
#include <chrono>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"
#include "network/NetworkManager.h"

namespace testsupport {

// A network manager that wakes the engine thread when a packet arrives. Received packets post nothing (they
// wait in the manager's queue for the drain timer), so a test could otherwise only poll for them.
class WakingNetworkManager : public network::NetworkManager {
public:
    using network::NetworkManager::NetworkManager;

    void OnPacketArrived(PacketBase& packet) override {
        network::NetworkManager::OnPacketArrived(packet);
        m_arrivals.fetch_add(1);
        engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] {});
    }
    unsigned Arrivals() const { return m_arrivals.load(); }

private:
    std::atomic<unsigned> m_arrivals{0};
};

// Runs drain passes until done() holds. Between passes it waits, without spinning, for a notice or a packet
// of the manager; false when timeoutSeconds of real time pass first.
template <class Done>
bool DrainUntil(const WakingNetworkManager& manager, Done done, double timeoutSeconds = 10.0) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // Packets counted before a pass were queued before it, so its drain takes them.
        const unsigned before = manager.Arrivals();
        engine::testing::runPasses(1, network::NetworkManager::kDrainInterval);
        if (done()) return true;
        if (manager.Arrivals() != before || scheduler->pendingFunctionCount() != 0) continue;
        const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
        if (left.count() <= 0) return false;
        scheduler->waitForPostedFunction(left.count());
    }
}

}  // namespace testsupport
