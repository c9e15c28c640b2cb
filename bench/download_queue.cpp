// The video queue's Add of 50 keys, each change written to the key-value store at once (atomically), against
// the reference of one atomic write of the same final store. Both run on the engine thread; the ratio is the
// price of never losing a queued key to a crash.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/KeyValueStore.h"
#include "engine/network/Downloader.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"
#include "fable/DownloadManager.h"

namespace {

constexpr int kKeys = 50;

std::string Key(int i) { return "chengyu/" + std::to_string(1000 + i) + ".mp4"; }

void BM_Queue_Add50Keys(benchmark::State& state) {
    engine::testing::EngineScope scope;
    // The one transfer that starts goes nowhere: only the queue and the store are measured.
    engine::network::Downloader::setTransport(std::make_shared<engine::network::RecordingTransport>());
    engine::network::Downloader::setInlineTransfers(true);
    for (auto _ : state) {
        state.PauseTiming();
        engine::KeyValueStore::getInstance()->deleteValueForKey(DownloadManager::kWaitingKey);
        auto queue = std::make_unique<DownloadManager>("http://127.0.0.1:8080/videohtml5/video/", "fable", true);
        state.ResumeTiming();
        for (int i = 0; i < kKeys; ++i) {
            queue->Add(Key(i), nullptr);
        }
        state.PauseTiming();
        queue.reset();
        engine::testing::runPasses(2);
        state.ResumeTiming();
    }
    engine::network::Downloader::setInlineTransfers(false);
    engine::network::Downloader::setTransport(nullptr);
    state.counters["keys"] = kKeys;
}

void BM_Reference_OneWriteOfTheFinalStore(benchmark::State& state) {
    engine::testing::EngineScope scope;
    std::string waiting;
    for (int i = 0; i < kKeys; ++i) {
        waiting += (i ? "|" : "") + Key(i);
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::KeyValueStore::getInstance()->deleteValueForKey(DownloadManager::kWaitingKey);
        state.ResumeTiming();
        engine::KeyValueStore::getInstance()->setStringForKey(DownloadManager::kWaitingKey, waiting);
    }
    state.counters["keys"] = kKeys;
}

BENCHMARK(BM_Queue_Add50Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_OneWriteOfTheFinalStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
