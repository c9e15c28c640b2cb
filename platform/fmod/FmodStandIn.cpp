/*
 * Imitates audio playback without producing sound: createSound reads just the length and sample
 * rate from a file, playSound starts a position counter, and update moves the counters by clock
 * time. A System owns its Sound and Channel objects until it is released, so handles to released
 * sounds and ended channels still point at existing objects. A system goes through System_Create
 * and init before it can create and play sounds, and positions move only when update is called.
 * Clock, version, asset folder and debug output sit in one process-wide Settings object shared by
 * all systems; the play and stop observers are kept apart from it.
 */
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "engine/base/Clock.h"
#include "engine/base/ObserverList.h"
#include "engine/platform/FileUtils.h"
#include "fmod/fmod.hpp"
#include "fmod/fmod_errors.h"

namespace FMOD {

namespace {

const char kAssetPrefix[] = "file:///android_asset/";

// The member initialisers are the defaults that standin::Reset restores. An empty clock selects
// the engine clock, and an empty assetRoot selects the engine's resource root.
struct Settings {
    std::function<double()> clock;
    unsigned int version = FMOD_VERSION;
    std::string assetRoot;
    FMOD_DEBUG_FLAGS debugFlags = FMOD_DEBUG_LEVEL_NONE;
    FMOD_DEBUG_MODE debugMode = FMOD_DEBUG_MODE_TTY;
    FMOD_DEBUG_CALLBACK debugCallback = nullptr;
};

Settings& settings() {
    static Settings s;
    return s;
}

double DefaultClockMs() { return engine::Clock::get().now() * 1000.0; }

void DebugOut(FMOD_DEBUG_FLAGS level, const char* func, const std::string& message) {
    const Settings& s = settings();
    // A message passes if its own level bit is set or the LOG bit is. With flags 4 (LOG) an error
    // of level 1 passes although 4 & 1 is 0; with flags 2 (WARNING) alone it is dropped.
    if (!(s.debugFlags & level) && !(s.debugFlags & FMOD_DEBUG_LEVEL_LOG)) return;
    // The TTY and file modes print nothing; messages go out only through a callback.
    if (s.debugMode == FMOD_DEBUG_MODE_CALLBACK && s.debugCallback) {
        s.debugCallback(level, "FmodStandIn.cpp", 0, func, message.c_str());
    }
}

std::string ResolvePath(const char* name) {
    const std::string path = name;
    if (path.compare(0, sizeof(kAssetPrefix) - 1, kAssetPrefix) == 0) {
        std::string root = settings().assetRoot;
        if (root.empty()) root = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
        if (!root.empty() && root.back() != '/') root += '/';
        return root + path.substr(sizeof(kAssetPrefix) - 1);
    }
    return path;
}

engine::ObserverList<standin::PlayRecord>& playObservers() {
    static auto* all = new engine::ObserverList<standin::PlayRecord>();
    return *all;
}

engine::ObserverList<standin::PlayRecord>& stopObservers() {
    static auto* all = new engine::ObserverList<standin::PlayRecord>();
    return *all;
}

}  // namespace

namespace standin {
int AddStopObserver(std::function<void(const PlayRecord& record)> observer) {
    return stopObservers().add(std::move(observer));
}
void RemoveStopObserver(int id) { stopObservers().remove(id); }
int AddPlayObserver(std::function<void(const PlayRecord& record)> observer) {
    return playObservers().add(std::move(observer));
}
void RemovePlayObserver(int id) { playObservers().remove(id); }
void SetClock(std::function<double()> nowMs) { settings().clock = std::move(nowMs); }
void SetVersion(unsigned int version) { settings().version = version; }
void SetAssetRoot(const std::string& folder) { settings().assetRoot = folder; }
void Reset() { settings() = Settings{}; }
}  // namespace standin

FMOD_RESULT System_Create(System** system) {
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = new System();
    return FMOD_OK;
}

FMOD_RESULT Debug_Initialize(FMOD_DEBUG_FLAGS flags, FMOD_DEBUG_MODE mode, FMOD_DEBUG_CALLBACK callback,
                             const char* /*filename*/) {
    if (mode == FMOD_DEBUG_MODE_CALLBACK && !callback) return FMOD_ERR_INVALID_PARAM;
    Settings& s = settings();
    s.debugFlags = flags;
    s.debugMode = mode;
    s.debugCallback = callback;
    return FMOD_OK;
}

// ---- System ----

double System::Now() const {
    const Settings& s = settings();
    return s.clock ? s.clock() : DefaultClockMs();
}

// Destroys the system together with the sounds and channels it owns, so pointers to any of them
// are invalid afterwards.
FMOD_RESULT System::release() {
    // Channels end silently with their system, as the sounds do.
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::getVersion(unsigned int* version) {
    if (!version) return FMOD_ERR_INVALID_PARAM;
    *version = settings().version;
    return FMOD_OK;
}

FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS /*flags*/, void* /*extradriverdata*/) {
    if (initialised_) return FMOD_ERR_INITIALIZED;
    if (maxchannels <= 0) return FMOD_ERR_INVALID_PARAM;
    maxChannels_ = maxchannels;
    initialised_ = true;
    return FMOD_OK;
}

FMOD_RESULT System::update() {
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    FMOD_SYSTEM* self = reinterpret_cast<FMOD_SYSTEM*>(this);
    if (callback_ && (callbackMask_ & FMOD_SYSTEM_CALLBACK_PREUPDATE)) {
        callback_(self, FMOD_SYSTEM_CALLBACK_PREUPDATE, nullptr, nullptr, userData_);
    }
    // While suspended, the positions stand still but both update callbacks are still called.
    if (!suspended_) {
        const double now = Now();
        // A callback may start sounds; those wait for the next update.
        const size_t count = channels_.size();
        // Indexing is needed because a callback that starts a sound can make channels_ reallocate,
        // which would invalidate iterators. The Channel pointer stays good, since the vector holds
        // only owning pointers to the objects.
        for (size_t i = 0; i < count; ++i) {
            Channel* c = channels_[i].get();
            if (!c->live_ || c->paused_) continue;
            const double dt = now - c->lastTickMs_;
            c->lastTickMs_ = now;
            // A clock that stood still or was set back gives a zero or negative dt, which must not
            // move the position backwards.
            if (dt > 0) c->Advance(dt);
        }
    }
    if (callback_ && (callbackMask_ & FMOD_SYSTEM_CALLBACK_POSTUPDATE)) {
        callback_(self, FMOD_SYSTEM_CALLBACK_POSTUPDATE, nullptr, nullptr, userData_);
    }
    return FMOD_OK;
}

FMOD_RESULT System::setUserData(void* userdata) {
    userData_ = userdata;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userdata) {
    if (!userdata) return FMOD_ERR_INVALID_PARAM;
    *userdata = userData_;
    return FMOD_OK;
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback, FMOD_SYSTEM_CALLBACK_TYPE callbackmask) {
    callback_ = callback;
    callbackMask_ = callback ? callbackmask : 0;
    return FMOD_OK;
}

FMOD_RESULT System::mixerSuspend() {
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    suspended_ = true;
    return FMOD_OK;
}

FMOD_RESULT System::mixerResume() {
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    // Only a real suspension shifts the ticks; a needless resume would otherwise drop the time
    // since the last update. With a last tick at 1000, a suspension, a resume at 9000 and an
    // update at 9016, a channel gains 16 ms, not 8016.
    if (suspended_) {
        // Time spent suspended is not played.
        const double now = Now();
        for (auto& c : channels_) c->lastTickMs_ = now;
    }
    suspended_ = false;
    return FMOD_OK;
}

FMOD_RESULT System::createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* /*exinfo*/,
                                Sound** sound) {
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    if (!name_or_data || !*name_or_data) return FMOD_ERR_INVALID_PARAM;
    const std::string path = ResolvePath(name_or_data);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        DebugOut(FMOD_DEBUG_LEVEL_ERROR, "System::createSound", "file not found: " + path);
        return FMOD_ERR_FILE_NOTFOUND;
    }
    SF_INFO info;
    // libsndfile expects the format field to be zero when it opens a file for reading.
    std::memset(&info, 0, sizeof(info));
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        DebugOut(FMOD_DEBUG_LEVEL_ERROR, "System::createSound", "unsupported format: " + path);
        return FMOD_ERR_FORMAT;
    }
    sf_close(file);
    if (info.samplerate <= 0 || info.frames < 0) return FMOD_ERR_FORMAT;

    std::unique_ptr<Sound> s(new Sound());
    s->system_ = this;
    s->name_ = name_or_data;
    s->path_ = path;
    s->mode_ = mode;
    s->sampleRate_ = info.samplerate;
    s->lengthPcm_ = static_cast<unsigned int>(info.frames);
    // Computed in double and cut to whole milliseconds: 100000 frames at 44100 Hz give 2267.57,
    // stored as 2267.
    s->lengthMs_ = static_cast<unsigned int>(static_cast<double>(info.frames) * 1000.0 / info.samplerate);
    *sound = s.get();
    sounds_.push_back(std::move(s));
    return FMOD_OK;
}

FMOD_RESULT System::createStream(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                 Sound** sound) {
    return createSound(name_or_data, mode | FMOD_CREATESTREAM, exinfo, sound);
}

FMOD_RESULT System::playSound(Sound* sound, ChannelGroup* /*channelgroup*/, bool paused, Channel** channel) {
    if (channel) *channel = nullptr;
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    if (!sound || sound->system_ != this || sound->released_) return FMOD_ERR_INVALID_HANDLE;
    int live = 0;
    getChannelsPlaying(&live);
    // Paused channels count against the limit too, and no running channel is taken over to make
    // room.
    if (live >= maxChannels_) return FMOD_ERR_CHANNEL_ALLOC;

    std::unique_ptr<Channel> c(new Channel());
    c->system_ = this;
    c->sound_ = sound;
    c->paused_ = paused;
    c->live_ = true;
    c->lastTickMs_ = Now();
    if (channel) *channel = c.get();
    channels_.push_back(std::move(c));
    playObservers().notify(standin::PlayRecord{sound->name_, sound->path_});
    return FMOD_OK;
}

FMOD_RESULT System::getChannelsPlaying(int* channels) {
    if (!channels) return FMOD_ERR_INVALID_PARAM;
    int n = 0;
    for (const auto& c : channels_) n += c->live_ ? 1 : 0;
    *channels = n;
    return FMOD_OK;
}

// Ends the channels through End, so their callbacks get END, while stop observers are not told.
// The count is fixed first because a callback may start sounds and lengthen channels_.
void System::StopChannelsOf(Sound* sound) {
    const size_t count = channels_.size();
    for (size_t i = 0; i < count; ++i) {
        Channel* c = channels_[i].get();
        if (c->live_ && c->sound_ == sound) c->End();
    }
}

// ---- Sound ----

FMOD_RESULT Sound::release() {
    if (released_) return FMOD_ERR_INVALID_HANDLE;
    // Done before released_ is set, so an END callback can still read the sound's length.
    system_->StopChannelsOf(this);
    // The object stays with its system so that stale handles are detected rather than dangling.
    released_ = true;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype) {
    if (!length) return FMOD_ERR_INVALID_PARAM;
    if (released_) return FMOD_ERR_INVALID_HANDLE;
    if (lengthtype == FMOD_TIMEUNIT_MS) {
        *length = lengthMs_;
    } else if (lengthtype == FMOD_TIMEUNIT_PCM) {
        *length = lengthPcm_;
    } else {
        return FMOD_ERR_UNSUPPORTED;
    }
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode) {
    if (!mode) return FMOD_ERR_INVALID_PARAM;
    *mode = mode_;
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* userdata) {
    userData_ = userdata;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userdata) {
    if (!userdata) return FMOD_ERR_INVALID_PARAM;
    *userdata = userData_;
    return FMOD_OK;
}

// ---- Channel ----

void Channel::End() {
    // Cleared before the callback, so code inside it that calls stop gets FMOD_ERR_INVALID_HANDLE
    // instead of a second END. The channel also no longer counts against the limit, which leaves
    // room for the callback to start a follow-up sound.
    live_ = false;
    if (callback_) {
        // The handle is the address of the ChannelControl part, so a callback must cast it back to
        // ChannelControl* before going on to Channel*.
        callback_(reinterpret_cast<FMOD_CHANNELCONTROL*>(static_cast<ChannelControl*>(this)),
                  FMOD_CHANNELCONTROL_CHANNEL, FMOD_CHANNELCONTROL_CALLBACK_END, nullptr, nullptr);
    }
}

void Channel::Advance(double ms) {
    const double length = sound_->lengthMs_;
    positionMs_ += ms;
    if (sound_->mode_ & FMOD_LOOP_NORMAL) {
        // With a length of 1000, position 900 plus 250 ms gives 1150, which wraps to 150; no END
        // is reported for a wrap. A zero length is handled apart because fmod by zero yields NaN.
        positionMs_ = length > 0 ? std::fmod(positionMs_, length) : 0;
        return;
    }
    if (positionMs_ >= length) {
        // With a length of 1000, 990 plus 20 ms is clamped to 1000 and the channel ends. A
        // zero-length sound ends at its first advance.
        positionMs_ = length;
        End();
    }
}

FMOD_RESULT ChannelControl::isPlaying(bool* isplaying) {
    // The cast in these methods holds because playSound creates plain Channel objects and nothing
    // here creates a ChannelGroup.
    Channel* c = static_cast<Channel*>(this);
    if (!isplaying) return FMOD_ERR_INVALID_PARAM;
    *isplaying = c->live_;
    // An ended channel gets both answers: false in the output and FMOD_ERR_INVALID_HANDLE as the
    // result.
    return c->live_ ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT ChannelControl::stop() {
    Channel* c = static_cast<Channel*>(this);
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    stopObservers().notify(standin::PlayRecord{c->sound_->name_, c->sound_->path_});
    c->End();
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::setPaused(bool paused) {
    Channel* c = static_cast<Channel*>(this);
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    // Skips the paused time: resumed at 5000 and updated at 5016, the channel gains 16 ms however
    // long it was paused. A channel that was not paused must keep its tick, or the time since the
    // last update would be lost.
    if (c->paused_ && !paused) c->lastTickMs_ = c->system_->Now();
    c->paused_ = paused;
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::getPaused(bool* paused) {
    Channel* c = static_cast<Channel*>(this);
    if (!paused) return FMOD_ERR_INVALID_PARAM;
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    *paused = c->paused_;
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::setVolume(float volume) {
    Channel* c = static_cast<Channel*>(this);
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    // Only stored for getVolume; it is neither clamped nor used in playback.
    c->volume_ = volume;
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::getVolume(float* volume) {
    Channel* c = static_cast<Channel*>(this);
    if (!volume) return FMOD_ERR_INVALID_PARAM;
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    *volume = c->volume_;
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::setCallback(FMOD_CHANNELCONTROL_CALLBACK callback) {
    Channel* c = static_cast<Channel*>(this);
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    c->callback_ = callback;
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::setUserData(void* userdata) {
    Channel* c = static_cast<Channel*>(this);
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    c->userData_ = userdata;
    return FMOD_OK;
}

FMOD_RESULT ChannelControl::getUserData(void** userdata) {
    Channel* c = static_cast<Channel*>(this);
    if (!userdata) return FMOD_ERR_INVALID_PARAM;
    if (!c->live_) return FMOD_ERR_INVALID_HANDLE;
    *userdata = c->userData_;
    return FMOD_OK;
}

// Milliseconds and samples both come from positionMs_ and are cut to whole numbers: 500 ms at
// 44100 Hz is sample 22050.
FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT postype) {
    if (!position) return FMOD_ERR_INVALID_PARAM;
    if (!live_) return FMOD_ERR_INVALID_HANDLE;
    if (postype == FMOD_TIMEUNIT_MS) {
        *position = static_cast<unsigned int>(positionMs_);
    } else if (postype == FMOD_TIMEUNIT_PCM) {
        *position = static_cast<unsigned int>(positionMs_ * sound_->sampleRate_ / 1000.0);
    } else {
        return FMOD_ERR_UNSUPPORTED;
    }
    return FMOD_OK;
}

FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT postype) {
    if (!live_) return FMOD_ERR_INVALID_HANDLE;
    double ms;
    if (postype == FMOD_TIMEUNIT_MS) {
        ms = position;
    } else if (postype == FMOD_TIMEUNIT_PCM) {
        ms = static_cast<double>(position) * 1000.0 / sound_->sampleRate_;
    } else {
        return FMOD_ERR_UNSUPPORTED;
    }
    // The exact end is allowed; a non-looping channel placed there ends at the next update that
    // advances it.
    if (ms > sound_->lengthMs_) return FMOD_ERR_INVALID_PARAM;
    positionMs_ = ms;
    return FMOD_OK;
}

FMOD_RESULT Channel::getCurrentSound(Sound** sound) {
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!live_) return FMOD_ERR_INVALID_HANDLE;
    *sound = sound_;
    return FMOD_OK;
}

}  // namespace FMOD

const char* FMOD_ErrorString(FMOD_RESULT errcode) {
    switch (errcode) {
    case FMOD_OK: return "ok";
    case FMOD_ERR_BADCOMMAND: return "command not allowed on this object";
    case FMOD_ERR_CHANNEL_ALLOC: return "no free channel";
    case FMOD_ERR_FILE_BAD: return "file could not be read";
    case FMOD_ERR_FILE_NOTFOUND: return "file not found";
    case FMOD_ERR_FORMAT: return "unsupported audio format";
    case FMOD_ERR_INITIALIZED: return "system already initialised";
    case FMOD_ERR_INVALID_HANDLE: return "handle no longer valid";
    case FMOD_ERR_INVALID_PARAM: return "invalid parameter";
    case FMOD_ERR_NOTREADY: return "not ready";
    case FMOD_ERR_UNINITIALIZED: return "system not initialised";
    case FMOD_ERR_UNSUPPORTED: return "not supported";
    // Also covers FMOD_RESULT_COUNT and values outside the enum, which keeps the result non-null.
    default: return "unknown result";
    }
}
