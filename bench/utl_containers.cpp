// CUtlMap against std::map on 100k int keys, and CUtlBuffer puts and gets against one memcpy of the same
// bytes. Prints the ratios (ours / reference) after the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "util/CUtlBuffer.h"
#include "util/CUtlMap.h"
#include "vesk/id_LessFunc.h"

namespace {

constexpr int kKeys = 100000;
constexpr int kInts = 100000;
constexpr int kStrings = 10000;

// 16-bit indices address at most 65,535 nodes, so 100k keys take the int index type.
using IntMap = CUtlMap<int, int, int>;

// Holds each key from 0 to 99,999 exactly once, so no insert meets a duplicate and each lookup or
// removal finds its key. The fixed seed gives both maps the same order, which keeps their memory
// access patterns comparable.
const std::vector<int>& ShuffledKeys() {
    static const std::vector<int> keys = [] {
        std::vector<int> k(kKeys);
        std::iota(k.begin(), k.end(), 0);
        std::shuffle(k.begin(), k.end(), std::mt19937(42));
        return k;
    }();
    return keys;
}

void FillUtl(IntMap& m) {
    for (int k : ShuffledKeys()) {
        m.Insert(k, k);
    }
}

void FillStd(std::map<int, int>& m) {
    for (int k : ShuffledKeys()) {
        m.emplace(k, k);
    }
}

void BM_Insert_CUtlMap(benchmark::State& state) {
    for (auto _ : state) {
        // The map is built and destroyed inside the timed loop, so an iteration also pays for
        // releasing its nodes. The std::map version does the same, which keeps the ratio fair.
        IntMap m(Vesk::id_LessFunc);
        FillUtl(m);
        benchmark::DoNotOptimize(m.Count());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_Insert_StdMap(benchmark::State& state) {
    for (auto _ : state) {
        std::map<int, int> m;
        FillStd(m);
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// Filling happens before the loop, so only lookups are timed.
void BM_Find_CUtlMap(benchmark::State& state) {
    IntMap m(Vesk::id_LessFunc);
    FillUtl(m);
    for (auto _ : state) {
        long long sum = 0;
        for (int k : ShuffledKeys()) {
            // The result of Find goes to Element unchecked, which relies on the map having been
            // filled from the same key list. The sum reaches 4,999,950,000, too much for 32 bits,
            // hence long long.
            sum += m.Element(m.Find(k));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_Find_StdMap(benchmark::State& state) {
    std::map<int, int> m;
    FillStd(m);
    for (auto _ : state) {
        long long sum = 0;
        for (int k : ShuffledKeys()) {
            // Dereferenced without a test against end(), as each key is known to be present.
            sum += m.find(k)->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_Erase_CUtlMap(benchmark::State& state) {
    for (auto _ : state) {
        // Erasing empties the map, so each iteration needs a full one again; the pause keeps that
        // refill out of the measured time.
        state.PauseTiming();
        IntMap m(Vesk::id_LessFunc);
        FillUtl(m);
        state.ResumeTiming();
        // Keys leave in the order in which they were inserted, which is random with respect to
        // their sorted order.
        for (int k : ShuffledKeys()) {
            m.Remove(k);
        }
        benchmark::DoNotOptimize(m.Count());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_Erase_StdMap(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::map<int, int> m;
        FillStd(m);
        state.ResumeTiming();
        for (int k : ShuffledKeys()) {
            m.erase(k);
        }
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// The encoded forms the buffer benchmarks write and read, built once.
const std::vector<unsigned char>& EncodedInts() {
    static const std::vector<unsigned char> bytes = [] {
        CUtlBuffer buf;
        for (int i = 0; i < kInts; ++i) {
            buf.PutInt(i * 7);
        }
        // Copies only the written part, from the base up to the put position.
        return std::vector<unsigned char>(buf.Base(), buf.Base() + buf.TellPut());
    }();
    return bytes;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        char text[32];
        for (int i = 0; i < kStrings; ++i) {
            // Each name has 17 characters: 12 of prefix and 5 digits, as in "player-name-00042".
            // That fits the 32-byte array with its terminator, and the zero padding keeps all
            // lengths equal.
            snprintf(text, sizeof(text), "player-name-%05d", i);
            n.emplace_back(text);
        }
        return n;
    }();
    return names;
}

const std::vector<unsigned char>& EncodedStrings() {
    static const std::vector<unsigned char> bytes = [] {
        CUtlBuffer buf;
        for (const std::string& s : Names()) {
            buf.PutUTF(s);
        }
        return std::vector<unsigned char>(buf.Base(), buf.Base() + buf.TellPut());
    }();
    return bytes;
}

void BM_PutInts_CUtlBuffer(benchmark::State& state) {
    // Sized from the encoded form, so one pass of puts fills the memory exactly.
    std::vector<unsigned char> memory(EncodedInts().size());
    CUtlBuffer buf(memory.data(), static_cast<int>(memory.size()), false);
    for (auto _ : state) {
        // Rewinds so that each iteration writes the same range; without it the second pass would
        // start where the first one ended, at the end of the memory.
        buf.SeekPut(CUtlBuffer::SEEK_HEAD, 0);
        for (int i = 0; i < kInts; ++i) {
            buf.PutInt(i * 7);
        }
        // Makes the compiler treat the written bytes as observed, so it cannot drop the puts.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(memory.size()));
}

void BM_GetInts_CUtlBuffer(benchmark::State& state) {
    std::vector<unsigned char> memory = EncodedInts();
    CUtlBuffer buf(memory.data(), static_cast<int>(memory.size()), true);
    for (auto _ : state) {
        // Back to the first value, as the previous iteration has consumed the whole buffer.
        buf.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
        long long sum = 0;
        for (int i = 0; i < kInts; ++i) {
            // The values are multiples of 7 up to 699,993, and their sum of 34,999,650,000 needs
            // the 64-bit total. Using the sum also keeps the reads from being optimized away.
            sum += buf.GetInt();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(memory.size()));
}

void BM_PutStrings_CUtlBuffer(benchmark::State& state) {
    std::vector<unsigned char> memory(EncodedStrings().size());
    CUtlBuffer buf(memory.data(), static_cast<int>(memory.size()), false);
    for (auto _ : state) {
        buf.SeekPut(CUtlBuffer::SEEK_HEAD, 0);
        for (const std::string& s : Names()) {
            buf.PutUTF(s.c_str());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(memory.size()));
}

void BM_GetStrings_CUtlBuffer(benchmark::State& state) {
    std::vector<unsigned char> memory = EncodedStrings();
    CUtlBuffer buf(memory.data(), static_cast<int>(memory.size()), true);
    // One byte longer than the limit given to GetUTF below; the 17-character names stay far under
    // both.
    char text[129];
    for (auto _ : state) {
        buf.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
        int total = 0;
        for (int i = 0; i < kStrings; ++i) {
            total += buf.GetUTF(text, 128);
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(memory.size()));
}

// The reference for the buffer benchmarks: one memcpy of the same number of bytes, into memory
// allocated before timing starts. It has no per-value work, so the ratio shows what encoding or
// decoding value by value costs.
void CopyBench(benchmark::State& state, const std::vector<unsigned char>& source) {
    std::vector<unsigned char> memory(source.size());
    for (auto _ : state) {
        memcpy(memory.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

void BM_PutInts_Memcpy(benchmark::State& state) {
    CopyBench(state, EncodedInts());
}
// Does the same work as the put reference, but under its own name, so that the get ratio has its
// own entry to look up and is measured next to its counterpart.
void BM_GetInts_Memcpy(benchmark::State& state) {
    CopyBench(state, EncodedInts());
}
void BM_PutStrings_Memcpy(benchmark::State& state) {
    CopyBench(state, EncodedStrings());
}
void BM_GetStrings_Memcpy(benchmark::State& state) {
    CopyBench(state, EncodedStrings());
}

// Each benchmark is registered next to its reference. Both sides of a pair need the same time
// unit, because the stored times are expressed in that unit and are divided without conversion.
BENCHMARK(BM_Insert_CUtlMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Insert_StdMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Find_CUtlMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Find_StdMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Erase_CUtlMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Erase_StdMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PutInts_CUtlBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PutInts_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetInts_CUtlBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetInts_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PutStrings_CUtlBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PutStrings_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetStrings_CUtlBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetStrings_Memcpy)->Unit(benchmark::kMicrosecond);

// Keeps each run's time so that the ratios can be printed once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows carry a suffix such as "_mean" in this name, so they do not overwrite
            // the plain run's time. A later run under the same name does replace the earlier one.
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        // The base class still prints the usual table; without this call the times would be stored
        // but not shown.
        ConsoleReporter::ReportRuns(runs);
    }

    // Uses find because operator[] would add empty entries for missing names. When a filter has
    // left out either side, no line is printed. Times of 1500 and 1000 give 1.50, and a value
    // below 1 means ours is faster.
    void PrintRatio(const char* label, const std::string& ours, const std::string& reference) const {
        auto a = m_times.find(ours);
        auto b = m_times.find(reference);
        if (a != m_times.end() && b != m_times.end() && b->second > 0) {
            // The label is padded to 34 columns so that the numbers line up; the longest label in
            // use has 31 characters.
            printf("%-34s %8.2f\n", label, a->second / b->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever is left afterwards is unknown and
    // ends the program with status 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nratio (ours / reference, time; lower is faster)\n");
    // Must follow the run, which fills the reporter's map. The two names have to match the
    // registered functions exactly, as a misspelled one would just make its line disappear.
    reporter.PrintRatio("CUtlMap / std::map insert", "BM_Insert_CUtlMap", "BM_Insert_StdMap");
    reporter.PrintRatio("CUtlMap / std::map find", "BM_Find_CUtlMap", "BM_Find_StdMap");
    reporter.PrintRatio("CUtlMap / std::map erase", "BM_Erase_CUtlMap", "BM_Erase_StdMap");
    reporter.PrintRatio("CUtlBuffer / memcpy put ints", "BM_PutInts_CUtlBuffer", "BM_PutInts_Memcpy");
    reporter.PrintRatio("CUtlBuffer / memcpy get ints", "BM_GetInts_CUtlBuffer", "BM_GetInts_Memcpy");
    reporter.PrintRatio("CUtlBuffer / memcpy put strings", "BM_PutStrings_CUtlBuffer",
                        "BM_PutStrings_Memcpy");
    reporter.PrintRatio("CUtlBuffer / memcpy get strings", "BM_GetStrings_CUtlBuffer",
                        "BM_GetStrings_Memcpy");
    benchmark::Shutdown();
    return 0;
}
