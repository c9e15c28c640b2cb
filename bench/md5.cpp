// MD5 of one 1 MiB buffer and of many 64-byte strings: our digest against OpenSSL's, with the time ratios.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "crypto/md5.h"

namespace {

// 1 << 20 is 1,048,576 bytes, the 1 MiB that the benchmark names and the printed labels promise,
// so a new size needs new names too.
constexpr size_t kBigSize = 1 << 20;
constexpr int kSmallCount = 1000;
// MD5 works on 64-byte blocks and adds at least 9 bytes of padding and length, so a 64-byte string
// costs two blocks: one of data and one of padding.
constexpr size_t kSmallSize = 64;

const std::string& BigInput() {
    static const std::string data = [] {
        std::string d(kBigSize, '\0');
        for (size_t i = 0; i < d.size(); ++i) {
            // Gives 7, 138, 13 and so on (2 * 131 + 7 = 269, and 269 & 0xFF = 13). As 131 is odd,
            // all 256 byte values appear before the pattern repeats.
            d[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        }
        return d;
    }();
    return data;
}

const std::vector<std::string>& SmallInputs() {
    static const std::vector<std::string> inputs = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kSmallCount; ++i) {
            std::string s(kSmallSize, 'a');
            for (size_t j = 0; j < s.size(); ++j) {
                // String 0 starts "ahov" and string 1 "bipw". Strings 26 apart are equal, so the
                // 1000 inputs hold 26 different texts.
                s[j] = static_cast<char>('a' + (i + j * 7) % 26);
            }
            v.push_back(s);
        }
        return v;
    }();
    return inputs;
}

// Takes a fresh context for each message; Finalize must come before the digest bytes are read.
void OurDigest(const std::string& data, unsigned char out[16]) {
    md5 ctx;
    ctx.Update(data.data(), data.size());
    ctx.Finalize();
    for (int i = 0; i < 16; ++i) {
        out[i] = ctx.Digest()[i];
    }
}

// The fastest use of OpenSSL: one fetched algorithm and one reused context.
struct OpenSsl {
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The struct owns both handles. The benchmarks' lambdas capture it by reference, because a
    // copy would free the same handles a second time.
    ~OpenSsl() {
        EVP_MD_CTX_free(ctx);
        EVP_MD_free(md);
    }
    void Digest(const std::string& data, unsigned char out[16]) {
        unsigned int len = 0;
        // Init resets the context for a new message, which lets one context serve call after call;
        // the _ex form of Final leaves it allocated for the next Init.
        EVP_DigestInit_ex(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, data.data(), data.size());
        EVP_DigestFinal_ex(ctx, out, &len);
    }
};

template <class Digest>
void DigestBig(benchmark::State& state, Digest digest) {
    unsigned char out[16];
    for (auto _ : state) {
        digest(BigInput(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSize);
}

template <class Digest>
void DigestSmall(benchmark::State& state, Digest digest) {
    unsigned char out[16];
    for (auto _ : state) {
        for (const std::string& s : SmallInputs()) {
            digest(s, out);
            benchmark::DoNotOptimize(out);
        }
    }
    // One item is one string, while the time per iteration covers all 1000 of them.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSmallCount);
}

void BM_Md5_1MiB_Tessaly(benchmark::State& state) { DigestBig(state, OurDigest); }

void BM_Md5_1MiB_OpenSSL(benchmark::State& state) {
    OpenSsl ssl;
    DigestBig(state, [&](const std::string& data, unsigned char* out) { ssl.Digest(data, out); });
}

void BM_Md5_1000x64B_Tessaly(benchmark::State& state) { DigestSmall(state, OurDigest); }

void BM_Md5_1000x64B_OpenSSL(benchmark::State& state) {
    OpenSsl ssl;
    DigestSmall(state, [&](const std::string& data, unsigned char* out) { ssl.Digest(data, out); });
}

BENCHMARK(BM_Md5_1MiB_Tessaly);
BENCHMARK(BM_Md5_1MiB_OpenSSL);
BENCHMARK(BM_Md5_1000x64B_Tessaly);
BENCHMARK(BM_Md5_1000x64B_OpenSSL);

// Prints as usual and keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows such as mean or median and failed runs are left out. With
            // repetitions, the last one's time stays in the map.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_Times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* what, const std::string& ours, const std::string& theirs) {
        auto a = m_Times.find(ours);
        auto b = m_Times.find(theirs);
        // A benchmark left out by a command-line filter has no entry, and its ratio is then
        // skipped. Times of 3.0 and 2.0 print 1.50: ours takes one and a half times as long.
        if (a != m_Times.end() && b != m_Times.end() && b->second > 0) {
            std::printf("%s: Tessaly / OpenSSL time = %.2f\n", what, a->second / b->second);
        }
    }

private:
    std::map<std::string, double> m_Times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must equal the registered function names, since they are the keys under which the
    // reporter stored the times.
    reporter.PrintRatio("MD5 of 1 MiB", "BM_Md5_1MiB_Tessaly", "BM_Md5_1MiB_OpenSSL");
    reporter.PrintRatio("MD5 of 1000 strings of 64 bytes", "BM_Md5_1000x64B_Tessaly", "BM_Md5_1000x64B_OpenSSL");
    benchmark::Shutdown();
    return 0;
}
