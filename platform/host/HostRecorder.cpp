/*
 * Answers three recorder and upload commands by simulating the device: nothing is captured from a
 * microphone, and a take is only a start time until it ends. Start marks the take as running and
 * may set a timer; EndTake, reached from the stop command or from that timer, measures the elapsed
 * time, has EncodeTone make a tone of that length and writes it to disk. Upload reads a file back
 * and passes it to PostFile. The settings and the running take sit in one mutex-guarded State, and
 * the lock is released before files, network, scheduler or answers are touched.
 */
#include "host/HostRecorder.h"

#include <lame/lame.h>

#include <httplib.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "base/Spew.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "host/HostActivity.h"

namespace host {

namespace {

constexpr int kRate = 16000;
// The scheduler finds the timer by this key together with the address of g_timerTarget, so
// scheduleOnce and both unschedule calls must use the same pair.
constexpr const char* kMaxTimer = "host_voice_record_max";

struct State {
    std::mutex mutex;
    HostRecorder::Recording recording = HostRecorder::Recording::kOk;
    bool uploading = true;
    std::string uploadUrl;
    // True from an accepted start until EndTake or Reset clears it; it decides whether a stop has
    // anything to end.
    bool running = false;
    double started = 0;
    // Limit of the current take in seconds; zero or less means neither a timer nor a cap.
    double maxSeconds = 0;
    // Numbers the take files. Reset sets it back to 0, so the next take is take_1.mp3 again and
    // overwrites a file of that name.
    int takes = 0;
};

// A function-local static, built on first use, so the order in which other static objects are
// initialised does not matter.
State& state() {
    static State s;
    return s;
}

// Stands for the timer's owner on the scheduler.
int g_timerTarget = 0;

// Makes a JSON string literal by putting a backslash before quotes and backslashes; other
// characters pass through unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Posting rather than calling means the core never gets the answer while it is still inside the
// call that asked for it.
void Answer(const std::string& key, const std::string& json) {
    HostActivity::PostNative(HostActivity::ApiReturn(key, json));
}

// Ends the running take and answers with its file. A stop after 0.2 s gives a tone of 0.5 s and a
// reported time of 1, as 0.2 rounds to 0 and is raised to 1; a stop after 2.4 s gives a tone of
// 2.4 s and a time of 2.
void EndTake() {
    State& s = state();
    double seconds = 0;
    int take = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.running) {
            return;  // a stop that comes after the take ended
        }
        // Cleared in the same locked section as the test above, so when a stop and the timer both
        // arrive, just one of them produces a file and an answer.
        s.running = false;
        seconds = engine::Clock::get().now() - s.started;
        // The timer fires on an engine pass, which can come slightly after the limit: with a limit
        // of 3, an elapsed 3.02 is cut to 3.
        if (s.maxSeconds > 0 && seconds > s.maxSeconds) {
            seconds = s.maxSeconds;
        }
        take = ++s.takes;
    }
    // After a manual stop the timer is still pending; left in place, it would cut a following take
    // short.
    engine::Director::getInstance()->getScheduler()->unschedule(kMaxTimer, &g_timerTarget);
    const std::string bytes = HostRecorder::EncodeTone(seconds < 0.5 ? 0.5 : seconds);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "voice/";
    if (!files->isDirectoryExist(folder)) {
        files->createDirectory(folder);
    }
    const std::string path = folder + "take_" + std::to_string(take) + ".mp3";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write error that shows up only now still sets the
    // stream's fail state for the check below.
    out.close();
    if (bytes.empty() || !out) {
        Warning("host recorder: the take could not be written\n");
        Answer("voice_record", "{\"ret\":0}");
        return;
    }
    const int whole = static_cast<int>(std::lround(seconds));
    Answer("voice_record", "{\"ret\":1,\"filename\":" + Quoted(path) + ",\"time\":" +
                               std::to_string(whole < 1 ? 1 : whole) + "}");
}

// Begins a take, or gives the answer of the configured failure mode without touching the take
// state. The first argument is the maximum length in seconds; when it is missing or not a number
// it counts as 0, and the take then runs until it is stopped.
void Start(const std::vector<std::string>& args) {
    State& s = state();
    double maxSeconds = 0;
    HostRecorder::Recording mode;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        mode = s.recording;
        if (mode == HostRecorder::Recording::kOk) {
            maxSeconds = args.empty() ? 0 : std::strtod(args[0].c_str(), nullptr);
            s.running = true;
            s.started = engine::Clock::get().now();
            s.maxSeconds = maxSeconds;
        }
    }
    if (mode == HostRecorder::Recording::kRefuse) {
        Answer("voice_record", "{\"ret\":3}");
        return;
    }
    if (mode == HostRecorder::Recording::kFail) {
        Answer("voice_record", "{\"ret\":0}");
        return;
    }
    // Posted before the timer is set, so the "started" answer is queued ahead of the answer that
    // ends the take.
    Answer("voice_record", "{\"ret\":2}");
    if (maxSeconds > 0) {
        engine::Director::getInstance()->getScheduler()->scheduleOnce([](float) { EndTake(); }, &g_timerTarget,
                                                                     static_cast<float>(maxSeconds), kMaxTimer);
    }
}

// Posts the bytes to the upload address; the address the server answers, or "".
std::string PostFile(const std::string& url, const std::string& bytes) {
    const std::string::size_type scheme = url.find("://");
    // Plain http only; any other scheme gives an empty result, which Upload reports as a failure.
    if (url.compare(0, 7, "http://") != 0 || scheme == std::string::npos) {
        return std::string();
    }
    // The accepted prefix puts scheme at 4, so the search starts at index 7, past the two slashes
    // that would otherwise match first. With no further slash, origin is the whole text and the
    // path becomes "/".
    const std::string::size_type slash = url.find('/', scheme + 3);
    const std::string origin = url.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    httplib::Client client(origin);
    // Both timeouts are in seconds. The request is synchronous, so the thread that issued the
    // upload command waits here.
    client.set_connection_timeout(3);
    client.set_read_timeout(10);
    auto reply = client.Post(path, bytes, "audio/mpeg");
    if (!reply || reply->status != 200) {
        return std::string();
    }
    // {"url":"..."}: the address is the text after the key, to its closing quote.
    const std::string& body = reply->body;
    const std::string::size_type key = body.find("\"url\":\"");
    if (key == std::string::npos) {
        return std::string();
    }
    // The key pattern is 7 characters long. In {"url":"abc"} it is found at 1, the value starts at
    // 8, the closing quote is at 11, and the 3 characters between are returned. A space after the
    // colon would prevent the match, and escapes in the value are not decoded.
    const std::string::size_type from = key + 7;
    const std::string::size_type to = body.find('"', from);
    return to == std::string::npos ? std::string() : body.substr(from, to - from);
}

// Sends one local file and answers with the stored address. A switched-off uploader, an unreadable
// or empty file, no upload address and a failed post all end in the same "ret":0 answer, which
// still names the path.
void Upload(const std::vector<std::string>& args) {
    State& s = state();
    bool ok = false;
    std::string url;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ok = s.uploading;
        url = s.uploadUrl;
    }
    const std::string path = args.empty() ? std::string() : args[0];
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream-buffer iterators leave the stream's own state alone, so testing it here still
    // tells whether the file was opened.
    const std::string stored = ok && in && !bytes.empty() && !url.empty() ? PostFile(url, bytes) : std::string();
    if (stored.empty()) {
        Answer("upload_file", "{\"ret\":0,\"msg\":\"upload failed\",\"filename\":" + Quoted(path) + "}");
        return;
    }
    Answer("upload_file", "{\"ret\":1,\"msg\":\"ok\",\"url\":" + Quoted(stored) + ",\"filename\":" + Quoted(path) + "}");
}

}  // namespace

void HostRecorder::Install() {
    HostActivity::HandleWith("APIDelegate:start_voice_record", [](const std::vector<std::string>& args) {
        // APIDelegate(command, argument): the argument is "max|min".
        std::vector<std::string> values;
        if (args.size() == 2) {
            // Keeps the text before the bar: "60|1" gives "60". Without a bar, find returns npos
            // and the whole argument is kept.
            values.push_back(args[1].substr(0, args[1].find('|')));
        }
        Start(values);
    });
    HostActivity::HandleWith("APIDelegate:stop_voice_record", [](const std::vector<std::string>&) { EndTake(); });
    HostActivity::HandleWith("APIDelegate:upload_file", [](const std::vector<std::string>& args) {
        Upload(args.size() == 2 ? std::vector<std::string>{args[1]} : std::vector<std::string>{});
    });
}

void HostRecorder::SetRecording(Recording mode) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().recording = mode;
}

void HostRecorder::SetUploading(bool ok) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().uploading = ok;
}

void HostRecorder::SetUploadUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().uploadUrl = url;
}

// Drops a running take without writing a file or sending an answer. The handlers set by Install
// stay in place.
void HostRecorder::Reset() {
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.recording = Recording::kOk;
        s.uploading = true;
        s.uploadUrl.clear();
        // Cleared before the timer is removed, so a timer that fires in between finds nothing to
        // end.
        s.running = false;
        s.takes = 0;
    }
    engine::Director::getInstance()->getScheduler()->unschedule(kMaxTimer, &g_timerTarget);
}

bool HostRecorder::IsRecording() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().running;
}

int HostRecorder::TakeCount() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().takes;
}

// Builds a 440 Hz sine in memory and encodes it in one call. Half a second is 8000 samples; a
// length that yields no sample returns an empty string.
std::string HostRecorder::EncodeTone(double seconds) {
    const int samples = static_cast<int>(seconds * kRate);
    if (samples <= 0) {
        return std::string();
    }
    std::vector<short> pcm(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // The amplitude of 8000 stays well within the range of a 16-bit sample.
        pcm[static_cast<std::size_t>(i)] =
            static_cast<short>(8000 * std::sin(2 * 3.14159265358979 * 440.0 * i / kRate));
    }
    lame_global_flags* lame = lame_init();
    if (!lame) {
        return std::string();
    }
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 32);
    std::string out;
    if (lame_init_params(lame) >= 0) {
        // The worst-case output size that LAME documents for one encode call: 8000 samples need
        // 17200 bytes.
        std::vector<unsigned char> buffer(static_cast<std::size_t>(1.25 * samples + 7200));
        const int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), samples, buffer.data(),
                                               static_cast<int>(buffer.size()));
        if (written >= 0) {
            out.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
            // The encoder holds back its last frames until flushed, so the end of the tone would
            // be missing without this. The buffer can be reused because its first contents are
            // already copied to out.
            const int tail = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
            if (tail >= 0) {
                out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(tail));
            } else {
                // A failed flush discards the frames already collected, so callers see either a
                // whole tone or nothing.
                out.clear();
            }
        }
    }
    lame_close(lame);
    return out;
}

}  // namespace host
