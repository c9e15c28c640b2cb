// The contest table's readers of outside bytes, with its screen over the shipped layouts: 0x145003 bodies by
// sub-command (table states, the game start, questions, verdicts, the end, the question list) and the
// interface service's record of a player. An input is a run of steps, each an action byte and, for a body, a
// 16-bit length and the bytes. No step crashes or reads past its bytes, the table never holds more seats
// than the bodies it took could carry, and once the table has shut down nothing reaches it.
// fuzz-flags: -max_len=8192
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "QuietSpew.h"
#include "SilentParent.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "public/network/packet/PacketBase.h"
#include "util/ResourceUtil.h"
#include "zldbp/ContestCodec.h"
#include "zldbp/Table.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

const unsigned kSubs[] = {202, 204, 206, 207, 208, 210, 211, 205};

struct Me : zldbp::Table::IMyDelegate {
    std::string GetUserId() override { return "10001"; }
    std::string GetMyName() override { return "测试同学"; }
    std::string GetAvatar() override { return "http://a.test/me.png"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::shared_ptr<engine::network::RecordingTransport> transport = [] {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TESSALY_SOURCE_DIR) + "/");
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        engine::testing::installView({1136, 640}, {1136, 640});
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        engine::testing::runPasses(1);
        // Look-ups and pictures go nowhere, at once.
        auto made = std::make_shared<engine::network::RecordingTransport>();
        engine::network::HttpClient::getInstance()->setTransport(made);
        engine::network::HttpClient::getInstance()->setWorkerCount(0);
        engine::network::Downloader::setTransport(made);
        engine::network::Downloader::setInlineTransfers(true);
        return made;
    }();
    static fuzzsupport::SilentParent parent;
    static Me me;
    transport->Clear();

    NiPointer<zldbp::Table> table = new zldbp::Table(&parent, &me);
    table->OnInit();
    zldbp::Table::UI* screen = table->GetScreen();
    Check(screen != nullptr);  // the layouts are part of the app
    screen->retain();
    // On the running scene, so that its buttons and actions run.
    screen->removeFromParent();
    engine::Director::getInstance()->getRunningScene()->addChild(screen);
    std::size_t seatsCarried = 0;
    std::size_t at = 0;
    while (at < size) {
        const uint8_t action = data[at++];
        if (action % 10 == 8) {
            engine::testing::advance(1.0, 0.25f);
            continue;
        }
        if (size - at < 2) {
            break;
        }
        const std::size_t length = data[at] | (data[at + 1] << 8);
        at += 2;
        const std::size_t take = length < size - at ? length : size - at;
        const uint8_t* body = data + at;
        at += take;
        if (action % 10 == 9) {
            const std::vector<char> reply(body, body + take);
            table->OnGotData(&reply);
            continue;
        }
        PacketBase packet(zldbp::opcode::kSeatReply, kSubs[action % 10 % 8]);
        if (take > 0) {
            packet.GetBody().Put(body, static_cast<int>(take));
        }
        table->OnPacketArrived(packet);
        // A seat takes 20 bytes at the least (its record and its tail entry).
        seatsCarried += take / 20;
        Check(table->GetSeats().size() <= seatsCarried);
        for (const zldbp::Table::exam_t& exam : table->GetQuestions()) {
            for (const std::string& answer : exam.answers) Check(answer.find("&nbsp") == std::string::npos);
            Check(exam.question.find("&nbsp") == std::string::npos);
        }
    }
    table->OnShutdown();
    table = nullptr;
    // The screen's buttons and timers reach nothing (AddressSanitizer watches the freed table).
    screen->OnExitClick(nullptr);
    screen->OnErrorAnimDone();
    engine::testing::advance(4.0, 0.5f);
    screen->removeFromParent();
    screen->release();
    engine::testing::runPasses(1);
    return 0;
}
