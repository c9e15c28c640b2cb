// Cutting and dispatching a received stream of 1 million small packets (plain, and with zlib bodies):
// the data native, the cut, the queue of the network manager, its drain and the dispatch to a listener,
// against a memcpy of the same bytes in the same chunks. Reports packets per second and heap allocations
// per packet once the free lists are warm.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Spew.h"
#include "java/JavaValue.h"
#include "network/NetworkHelperNatives.h"
#include "network/NetworkManager.h"
#include "network/PacketHandler.h"
#include "network/SocketConnectionImp.h"
#include "public/network/packet/PacketStream.h"

// Every heap allocation of the process is counted (operator new ends in malloc).
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<long> g_allocations{0};
}

extern "C" void* malloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) { __libc_free(p); }

namespace {

constexpr int kPackets = 1000000;
// One read of the socket class; the manager is drained after each, as the engine would between reads.
constexpr size_t kChunk = 1024;
constexpr uint32_t kOpcode = 0x145300;

SpewRetval_t QuietSpew(SpewType_t, const char*) { return SPEW_CONTINUE; }

std::vector<java::ByteArray> Chunks(bool compress) {
    CUtlBuffer stream(0, 0);
    for (int i = 0; i < kPackets; ++i) {
        CUtlBuffer body;
        body.PutInt(i);
        body.PutInt(i * 3);
        packetstream::AppendFrame(stream, kOpcode, 0, body.Base(), body.TellPut(), compress);
    }
    std::vector<java::ByteArray> chunks;
    const int8_t* bytes = reinterpret_cast<const int8_t*>(stream.Base());
    for (size_t at = 0; at < static_cast<size_t>(stream.TellPut()); at += kChunk) {
        const size_t n = std::min(kChunk, static_cast<size_t>(stream.TellPut()) - at);
        chunks.emplace_back(bytes + at, bytes + at + n);
    }
    return chunks;
}

const std::vector<java::ByteArray>& PlainChunks() {
    static const std::vector<java::ByteArray> chunks = Chunks(false);
    return chunks;
}

const std::vector<java::ByteArray>& PackedChunks() {
    static const std::vector<java::ByteArray> chunks = Chunks(true);
    return chunks;
}

class Reader : public IPacketListener {
public:
    void OnPacketArrived(PacketBase& packet) override {
        sum += packet.GetBody().GetInt();
        sum += packet.GetBody().GetInt();
        ++count;
    }
    long sum = 0;
    long count = 0;
};

class Owner : public network::NetworkManager::IDelegate {
public:
    void OnConnected() override {}
    void OnDisconnected(int) override {}
};

void RunSession(benchmark::State& state, const std::vector<java::ByteArray>& chunks) {
    SpewOutputFunc(QuietSpew);
    Owner owner;
    Reader reader;
    NiPointer<PacketHandler> handler = new PacketHandler();
    handler->AddHandler(kOpcode, &reader);
    NiPointer<network::NetworkManager> manager = new network::NetworkManager(&owner);
    manager->AddPacketHandler(handler);
    manager->StartConnecting("127.0.0.1", 9000);  // no socket class registered: only "def" is attached
    const std::string name = "def";
    auto pass = [&] {
        for (const java::ByteArray& chunk : chunks) {
            nativeOnDataArrived(name, chunk);
            manager->Update(network::NetworkManager::kDrainInterval);
        }
    };
    pass();  // warms the free lists, the queue and the stream buffer

    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        pass();
        allocations += g_allocations.load() - before;
    }
    if (reader.count != kPackets * static_cast<long>(state.iterations() + 1)) {
        state.SkipWithError("packets lost");
    }
    benchmark::DoNotOptimize(reader.sum);
    state.SetItemsProcessed(state.iterations() * kPackets);
    state.counters["allocs_per_packet"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kPackets);
    manager = nullptr;
    ISocketConnection::RemoveConnection("def");
    SpewOutputFunc(nullptr);
}

void BM_CutAndDispatchPlain(benchmark::State& state) { RunSession(state, PlainChunks()); }

void BM_CutAndDispatchCompressed(benchmark::State& state) { RunSession(state, PackedChunks()); }

// The reference: the same bytes copied in the same chunks.
void BM_MemcpyOfTheStream(benchmark::State& state) {
    const std::vector<java::ByteArray>& chunks = PlainChunks();
    std::vector<int8_t> target(kChunk);
    for (auto _ : state) {
        for (const java::ByteArray& chunk : chunks) {
            std::memcpy(target.data(), chunk.data(), chunk.size());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

}  // namespace

BENCHMARK(BM_MemcpyOfTheStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutAndDispatchPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutAndDispatchCompressed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
