/*
 * Plays effects and music through one FMOD system that is created on first use, and keeps the
 * player's sound switches in the key-value store. A start goes through PlaySound, which opens a
 * stream and files its channel under the file name; the end comes back through the channel
 * callback, which removes that entry, releases the sound and tells the requester. A sound that
 * fails to start is reported as done too, normally on a later pass. Requesters' callbacks may
 * start, stop or cancel sounds, so entries are looked up again after calling out.
 */
#include "util/SoundConfigUtil.h"

#include <algorithm>
#include <vector>

#include "base/Spew.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "fmod/fmod_errors.h"
#include "util/ResourceUtil.h"
#include "vesk/id_LessFunc.h"

namespace {

// The source name and line marks of the log lines that support reads.
constexpr const char* kSource = "Classes/main/util/SoundConfigUtil.cpp";
constexpr const char* kAssetPrefix = "assets/";
constexpr const char* kAndroidAsset = "file:///android_asset/";
constexpr unsigned int kHeaderVersion = 0x11006;
constexpr float kUpdateInterval = 0.1f;

constexpr const char* kKeyMusic = "background";
constexpr const char* kKeyEffect = "effect";
constexpr const char* kKeyBGM = "BGM";
constexpr const char* kButtonCheckBox = "CheckBox_1";

// A done report for a sound that did not start, delivered on a later pass.
struct PendingDone {
    // Reports are found again by this number rather than by position, because a callback may
    // change the list while reports are being delivered.
    unsigned int id;
    std::string file;
    // A plain pointer, not owned: the requester must outlive the report or drop it first through
    // CancelEffect.
    SoundConfigUtil::IPlayEffectCallback* callback;
};

// A null system means that nothing can play. The update object lives exactly as long as the system
// does.
struct State {
    FMOD::System* system = nullptr;
    SoundConfigUtil::FModUpdate* update = nullptr;
    // Keyed by the file name as the caller gave it, not by the path FMOD opens, so a file has at
    // most one playing entry.
    CUtlMap<std::string, SoundConfigUtil::channel_info_t> channels{Vesk::id_LessFunc};
    bool configLoaded = false;
    bool musicOn = true;
    bool effectOn = true;
    bool mixerSuspended = false;
    // Kept when the background music stops, so that the sound button can start the same file
    // again.
    std::string bgmFile;
    bool bgmPlaying = false;
    // The music of the latest PlayMusic, kept while the music is off, so that switching it on plays it.
    std::string musicFile;
    engine::Node* soundButton = nullptr;  // retained for the life of the process

    std::vector<PendingDone> pending;
    unsigned int nextPendingId = 0;
    // True while a FlushPending call is queued, so that several failed starts in one pass share
    // it.
    bool flushPosted = false;
};

State& S() {
    static State state;
    return state;
}

void FlushPending();

// Defers the report so that a requester is not called back from inside its own play call. Three
// failed starts in a row add three reports but queue one flush. Without a callback there is no one
// to tell and nothing is stored.
void ReportNotStarted(const std::string& file, SoundConfigUtil::IPlayEffectCallback* callback) {
    if (!callback) {
        return;
    }
    State& s = S();
    s.pending.push_back({++s.nextPendingId, file, callback});
    if (!s.flushPosted) {
        s.flushPosted = true;
        engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(&FlushPending);
    }
}

// Takes the pending report out before calling, so a callback may start, stop or cancel sounds.
bool TakePending(unsigned int id, PendingDone& out) {
    State& s = S();
    for (auto it = s.pending.begin(); it != s.pending.end(); ++it) {
        if (it->id == id) {
            out = std::move(*it);
            s.pending.erase(it);
            return true;
        }
    }
    return false;
}

// Reports of `file` (all files when null), as they stand now.
std::vector<unsigned int> PendingIds(const std::string* file) {
    std::vector<unsigned int> ids;
    for (const PendingDone& p : S().pending) {
        if (!file || p.file == *file) {
            ids.push_back(p.id);
        }
    }
    return ids;
}

// Works from a list of numbers taken beforehand. If the first callback cancels the second report,
// TakePending no longer finds it and it is skipped; reports added meanwhile are not in the list
// and wait.
void DeliverPending(const std::vector<unsigned int>& ids) {
    for (unsigned int id : ids) {
        PendingDone done;
        if (TakePending(id, done)) {
            done.callback->OnPlayDone(done.file);
        }
    }
}

void FlushPending() {
    S().flushPosted = false;  // reports added from here on wait for the next pass
    DeliverPending(PendingIds(nullptr));
}

// Removes the reports without calling anyone. Numbers already collected by a delivery in progress
// then match nothing.
void DropPending(const std::string& file) {
    auto& pending = S().pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const PendingDone& p) { return p.file == file; }),
                  pending.end());
}

// Names of the playing and pending sounds, in key order, each once.
std::vector<std::string> SoundNames() {
    State& s = S();
    std::vector<std::string> names;
    for (auto i = s.channels.FirstInorder(); s.channels.IsValidIndex(i); i = s.channels.NextInorder(i)) {
        names.push_back(s.channels.Key(i));
    }
    for (const PendingDone& p : s.pending) {
        names.push_back(p.file);
    }
    // Sorted first because unique drops only neighbouring duplicates. A file can be both playing
    // and pending, for example when PlaySound has replaced a sound whose earlier requester is
    // still to be told.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return Vesk::id_LessFunc(a, b);
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The path FMOD opens: absolute files as they are, files of the application package under FMOD's asset URL.
std::string SoundPath(const std::string& file) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        path = file;  // as the device's lookup does for a name it cannot find
    }
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    // "assets/sound/a.mp3" loses its prefix and becomes the asset URL followed by "sound/a.mp3"; a
    // relative path without the prefix is appended unchanged.
    if (path.compare(0, std::char_traits<char>::length(kAssetPrefix), kAssetPrefix) == 0) {
        path.erase(0, std::char_traits<char>::length(kAssetPrefix));
    }
    return kAndroidAsset + path;
}

// Takes the entry out of the map before releasing the sound, so the map does not refer to a sound
// that is being released. The sound pointer is read first because the element is gone after
// RemoveAt.
void ForgetEntry(unsigned short index) {
    State& s = S();
    FMOD::Sound* sound = s.channels.Element(index).sound;
    s.channels.RemoveAt(index);
    if (sound) {
        sound->release();
    }
}

FMOD_RESULT F_CALLBACK SystemCallback(FMOD_SYSTEM* /*system*/, FMOD_SYSTEM_CALLBACK_TYPE /*type*/, void* /*data1*/,
                                      void* /*data2*/, void* /*userData*/) {
    return FMOD_OK;
}

FMOD_RESULT F_CALLBACK DebugCallback(FMOD_DEBUG_FLAGS /*flags*/, const char* file, int line, const char* func,
                                     const char* message) {
    // Null texts are replaced because passing null for %s is undefined.
    Msg("========== %s, %d, %s, %s\n", file ? file : "", line, func ? func : "", message ? message : "");
    return FMOD_OK;
}

}  // namespace

// ---- FModUpdate ----

SoundConfigUtil::FModUpdate::FModUpdate() : m_updater(new FrameUpdater<FModUpdate>()) {
    m_updater->SetTarget(this);
    // A sound that ends by itself is noticed during the system update, so its done callback can
    // trail the end by up to about one interval.
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
}

SoundConfigUtil::FModUpdate::~FModUpdate() {
    // The updater still points at this object, so it is shut down before the reference is given
    // up.
    m_updater->Shutdown();
    m_updater->release();
}

void SoundConfigUtil::FModUpdate::Update(float /*dt*/) {
    if (FMOD::System* system = S().system) {
        system->update();
    }
}

// ---- switches ----

void SoundConfigUtil::LoadConfig() {
    State& s = S();
    if (s.configLoaded) {
        return;
    }
    s.configLoaded = true;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Anything but a stored "0" means on, so a player with no saved setting starts with sound. The
    // background music switch is not cached here; GetBGM reads it from the store on each call.
    s.musicOn = store->getStringForKey(kKeyMusic, "1") != "0";
    s.effectOn = store->getStringForKey(kKeyEffect, "1") != "0";
}

void SoundConfigUtil::SaveConfig() {
    State& s = S();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setStringForKey(kKeyMusic, s.musicOn ? "1" : "0");
    store->setStringForKey(kKeyEffect, s.effectOn ? "1" : "0");
}

bool SoundConfigUtil::IsSoundEnable() {
    LoadConfig();
    return S().effectOn;
}

bool SoundConfigUtil::IsMusicEnable() {
    LoadConfig();
    return S().musicOn;
}

void SoundConfigUtil::SetSoundEnable(bool on) {
    LoadConfig();
    if (S().effectOn != on) {
        S().effectOn = on;
        SaveConfig();
    }
}

void SoundConfigUtil::SetMusicEnable(bool on) {
    LoadConfig();
    State& s = S();
    if (s.musicOn == on) {
        return;
    }
    s.musicOn = on;
    SaveConfig();
    const std::string music = s.musicFile;
    if (music.empty()) {
        return;
    }
    // Switching on replays the music last asked for, even if that request came while music was
    // off. Switching off uses CancelEffect rather than StopMusic, because StopMusic would also
    // forget the file.
    if (on) {
        PlayMusic(music);
    } else {
        CancelEffect(music);
    }
}

bool SoundConfigUtil::GetBGM() { return engine::KeyValueStore::getInstance()->getBoolForKey(kKeyBGM, true); }

namespace {
// Null until the button has been created, and also when its layout has no such child, so callers
// test the result.
engine::ui::CheckBox* ButtonCheckBox() {
    engine::Node* button = S().soundButton;
    return button ? button->getChildByName<engine::ui::CheckBox*>(kButtonCheckBox) : nullptr;
}
}  // namespace

void SoundConfigUtil::SetBGM(bool on) {
    if (engine::ui::CheckBox* box = ButtonCheckBox()) {
        // A ticked box means muted, hence the negation. This only records the switch; starting or
        // stopping the music is up to the caller.
        box->setSelected(!on);
    }
    engine::KeyValueStore::getInstance()->setBoolForKey(kKeyBGM, on);
}

// ---- sound button ----

void SoundConfigUtil::CreateSoundButton() {
    ResourceUtil::PuseImageSearchPath("sound");
    engine::Node* root = engine::ui::LayoutLoader::createNode("icon.csb");
    // Popped before the result is tested, so a layout that fails to load does not leave the sound
    // folder in the search paths.
    ResourceUtil::PopImageSearchPath();
    if (!root) {
        return;
    }
    engine::assignRetained(S().soundButton, root);
    if (engine::ui::CheckBox* box = ButtonCheckBox()) {
        box->addEventListener(&SoundConfigUtil::OnButtonClick);
        box->setSelected(!GetBGM());
    }
}

void SoundConfigUtil::AddSoundButton(engine::Node* parent) {
    State& s = S();
    if (!s.soundButton) {
        CreateSoundButton();
    }
    if (!s.soundButton || !parent) {
        return;
    }
    // The one button moves from screen to screen: it leaves its old parent before it joins the new
    // one, and the retained reference keeps it alive in between.
    s.soundButton->removeFromParent();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // In a window of 1280 by 720 the button lands at (1230, 670).
    s.soundButton->setPosition(win.width - 50, win.height - 50);
    parent->addChild(s.soundButton);
}

void SoundConfigUtil::OnButtonClick(engine::Ref* sender, engine::ui::CheckBox::EventType type) {
    if (!sender) {
        return;
    }
    if (type == engine::ui::CheckBox::EventType::UNSELECTED) {
        // The switch has to be on before PlayBGM is called, which otherwise just remembers the
        // file. StopBGM cleared the playing mark when the box was ticked, so the same file is not
        // taken for a repeat.
        SetBGM(true);
        PlayBGM(S().bgmFile);
    } else {
        StopBGM();
        SetBGM(false);
    }
}

// ---- system ----

void SoundConfigUtil::InitFmodSystem() {
    State& s = S();
    // PlayEffect and PlayMusic call this on each request, so an existing system is left as it is.
    // After a failure the system stays null and the next request tries again.
    if (s.system) {
        return;
    }
    LoadConfig();
    FMOD::System* system = nullptr;
    FMOD_RESULT result = FMOD::System_Create(&system);
    if (result != FMOD_OK || !system) {
        Warning("FMOD system not created: %d, %s\n", result, FMOD_ErrorString(result));
        return;
    }
    unsigned int version = 0;
    system->getVersion(&version);
    // An older library is logged and start-up goes on regardless.
    if (version <= 0x11005) {
        Warning("FMOD lib version %08x doesn't match header version %08x\n", version, kHeaderVersion);
    }
    result = system->init(32, FMOD_INIT_NORMAL, nullptr);
    if (result != FMOD_OK) {
        // Without a system every sound call is a no-op.
        Warning("FMOD system not initialised: %d, %s\n", result, FMOD_ErrorString(result));
        system->release();
        return;
    }
    s.system = system;
    // Created only once init has succeeded, so the periodic update does not run on a system that
    // failed to start.
    s.update = new FModUpdate();
    system->setUserData(s.update);
    system->setCallback(&SystemCallback, FMOD_SYSTEM_CALLBACK_ALL);
    FMOD::Debug_Initialize(FMOD_DEBUG_LEVEL_LOG, FMOD_DEBUG_MODE_CALLBACK, &DebugCallback);
}

void SoundConfigUtil::ReleaseSytem() {
    State& s = S();
    if (!s.system) {
        return;
    }
    // Stopped while the system still exists, so that requesters hear the end of their sounds.
    // Whatever their callbacks start meanwhile is freed by the release below, and its entry is
    // cleared after it.
    StopAllEffects();
    s.system->release();  // frees its sounds and channels
    s.system = nullptr;
    s.channels.RemoveAll();
    delete s.update;
    s.update = nullptr;
}

void SoundConfigUtil::PauseMusic() {
    State& s = S();
    Msg("========== %s, %d, PauseMusic\n", kSource, 429);
    // Suspends the whole mixer, so effects fall silent along with the music.
    if (s.system) {
        s.system->mixerSuspend();
    }
    s.mixerSuspended = true;
}

void SoundConfigUtil::ResumeMusic() {
    State& s = S();
    Msg("========== %s, %d, ResumeMusic\n", kSource, 441);
    // Acts once per suspension, and further calls do nothing. PlayEffect calls this before it
    // plays, so an effect started while the mixer is suspended wakes the music as well.
    if (s.mixerSuspended) {
        s.mixerSuspended = false;
        if (s.system) {
            s.system->mixerResume();
        }
    }
}

// ---- playing ----

void SoundConfigUtil::PlaySound(const std::string& file, bool loop, IPlayEffectCallback* callback) {
    State& s = S();
    // An earlier run of the same file ends first, and its requester hears of that before the new
    // sound is opened.
    StopEffect(file);
    if (!s.system) {
        ReportNotStarted(file, callback);
        return;
    }
    const std::string path = SoundPath(file);
    Msg("========== %s, %d, %s\n", kSource, 269, path.c_str());

    FMOD::Sound* sound = nullptr;
    const FMOD_MODE mode = loop ? (FMOD_CREATESTREAM | FMOD_LOOP_NORMAL) : FMOD_CREATESTREAM;
    FMOD_RESULT result = s.system->createSound(path.c_str(), mode, nullptr, &sound);
    if (result != FMOD_OK || !sound) {
        Warning("========== %s, %d, %d, %s, %s\n", kSource, 274, result, FMOD_ErrorString(result), path.c_str());
        ReportNotStarted(file, callback);
        return;
    }
    FMOD::Channel* channel = nullptr;
    result = s.system->playSound(sound, nullptr, false, &channel);
    if (result != FMOD_OK || !channel) {
        Warning("========== %s, %d, %d, %s, %s\n", kSource, 281, result, FMOD_ErrorString(result), path.c_str());
        // No entry refers to the sound yet, so it has to be released here.
        sound->release();
        ReportNotStarted(file, callback);
        return;
    }
    channel->setCallback(&SoundConfigUtil::ChannelControlCallback);

    // A done callback of the stopped sound may have started this file again meanwhile; this call replaces
    // that sound, whose requester then hears of its end on a later pass.
    const auto existing = s.channels.Find(file);
    if (s.channels.IsValidIndex(existing)) {
        channel_info_t& replaced = s.channels.Element(existing);
        FMOD::Channel* old = replaced.channel;
        IPlayEffectCallback* oldCallback = replaced.callback;
        // Cleared before the stop, so that the END report just removes the entry. Otherwise the
        // old requester would be called here and could start the file once more before the insert
        // below.
        replaced.callback = nullptr;
        if (old) {
            old->stop();
        }
        // The stop has normally removed the entry through the channel callback, which makes the
        // earlier index stale. What is still there is removed only if it holds the old channel.
        const auto again = s.channels.Find(file);
        if (s.channels.IsValidIndex(again) && s.channels.Element(again).channel == old) {
            ForgetEntry(again);
        }
        ReportNotStarted(file, oldCallback);
    }
    channel_info_t info;
    info.channel = channel;
    info.callback = callback;
    info.sound = sound;
    // The name has no entry at this point, which keeps the map at one entry per file.
    s.channels.Insert(file, info);
}

void SoundConfigUtil::PlayEffect(const std::string& file, IPlayEffectCallback* callback) {
    if (!IsSoundEnable()) {
        // With effects switched off the requester still gets its done report, so a sequence that
        // waits for the sound carries on.
        ReportNotStarted(file, callback);
        return;
    }
    InitFmodSystem();
    ResumeMusic();
    PlaySound(file, false, callback);
}

void SoundConfigUtil::PlayMusic(const std::string& file) {
    InitFmodSystem();
    Msg("========== %s, %d, %s\n", kSource, 418, file.c_str());
    // Recorded before the switch is tested, so that SetMusicEnable can start this file later.
    S().musicFile = file;
    if (!IsMusicEnable()) {
        return;
    }
    PlaySound(file, true, nullptr);
}

void SoundConfigUtil::PlayBGM(const std::string& file) {
    State& s = S();
    Msg("PlayBGM %s\n", file.c_str());
    if (!GetBGM()) {
        // Remembered without playing; the sound button starts it once the player switches the
        // music on.
        s.bgmFile = file;
        return;
    }
    Msg("PlayBGM %s, %d\n", kSource, 531);
    // Asking for the music that is already running leaves it alone instead of starting it from the
    // beginning.
    if (s.bgmPlaying && s.bgmFile == file) {
        return;
    }
    Msg("PlayBGM %s, %d\n", kSource, 538);
    PlayMusic(file);
    s.bgmFile = file;
    // Marks the music as requested, not as audible: it is set even when the music switch kept
    // PlayMusic from starting anything.
    s.bgmPlaying = true;
}

void SoundConfigUtil::StopEffect(const std::string& file) {
    State& s = S();
    // Comes before the system test because a start that failed for want of a system leaves just a
    // pending report. Its requester hears now instead of on the later pass.
    DeliverPending(PendingIds(&file));
    if (!s.system) {
        return;
    }
    const auto index = s.channels.Find(file);
    if (!s.channels.IsValidIndex(index) || !s.channels.Element(index).channel) {
        return;
    }
    FMOD::Channel* channel = s.channels.Element(index).channel;
    bool playing = false;
    channel->isPlaying(&playing);
    if (playing) {
        channel->stop();  // reports END at once: the entry goes and its callback hears
    }
    // Look again: the report removed the entry, and its callback may have started the file anew.
    const auto again = s.channels.Find(file);
    if (s.channels.IsValidIndex(again) && s.channels.Element(again).channel == channel) {
        ForgetEntry(again);
    }
}

void SoundConfigUtil::CancelEffect(const std::string& file) {
    State& s = S();
    // Both steps must come before StopEffect, which would deliver the pending reports and, through
    // the END report, call the entry's callback.
    DropPending(file);
    const auto index = s.channels.Find(file);
    if (s.channels.IsValidIndex(index)) {
        s.channels.Element(index).callback = nullptr;
    }
    StopEffect(file);
}

void SoundConfigUtil::StopAllEffects() {
    // Walks a copy of the names, since stopping changes the map. A callback may start a file that
    // is not in the copy, and that sound goes on playing.
    for (const std::string& file : SoundNames()) {
        StopEffect(file);
    }
}

void SoundConfigUtil::CancelAllEffects() {
    for (const std::string& file : SoundNames()) {
        CancelEffect(file);
    }
}

void SoundConfigUtil::StopMusic() {
    // Copied because the stored name is cleared first; with the name gone, switching music on
    // later does not bring this file back.
    const std::string music = S().musicFile;
    S().musicFile.clear();
    CancelEffect(music);
}

void SoundConfigUtil::StopBGM() {
    // The file name stays in bgmFile, so a later PlayBGM of the same file starts it again.
    S().bgmPlaying = false;
    StopMusic();
}

void SoundConfigUtil::PauseEffect(const std::string& file) {
    channel_info_t* info = S().system ? GetChannel(file) : nullptr;
    if (info && info->channel) {
        info->channel->setPaused(true);
    }
}

void SoundConfigUtil::ResumeEffect(const std::string& file) {
    channel_info_t* info = S().system ? GetChannel(file) : nullptr;
    if (info && info->channel) {
        info->channel->setPaused(false);
    }
}

bool SoundConfigUtil::GetSoundPlayInfo(const std::string& file, unsigned int& position, unsigned int& length) {
    channel_info_t* info = S().system ? GetChannel(file) : nullptr;
    if (!info || !info->channel) {
        return false;
    }
    FMOD::Sound* sound = nullptr;
    if (info->channel->getCurrentSound(&sound) != FMOD_OK || !sound) {
        return false;
    }
    unsigned int at = 0;
    unsigned int total = 0;
    // The outputs, both in milliseconds, are written only when both queries succeed; on false the
    // caller's values are untouched.
    if (info->channel->getPosition(&at, FMOD_TIMEUNIT_MS) != FMOD_OK ||
        sound->getLength(&total, FMOD_TIMEUNIT_MS) != FMOD_OK) {
        return false;
    }
    position = at;
    length = total;
    return true;
}

// Affects only a sound that is playing now: the value is not stored, so the next start of the file
// does not take it over. The old volume is read just for the log.
void SoundConfigUtil::SetVolume(const std::string& file, float volume) {
    channel_info_t* info = GetChannel(file);
    if (!info || !info->channel) {
        return;
    }
    float old = 0.0f;
    info->channel->getVolume(&old);
    Msg("======== Volume %s, %f\n", file.c_str(), static_cast<double>(old));
    info->channel->setVolume(volume);
}

// The pointer leads into the map's own element, so use it before anything starts or stops a sound.
// A file with just a pending report yields null.
SoundConfigUtil::channel_info_t* SoundConfigUtil::GetChannel(const std::string& file) {
    State& s = S();
    const auto index = s.channels.Find(file);
    return s.channels.IsValidIndex(index) ? &s.channels.Element(index) : nullptr;
}

FMOD_RESULT F_CALLBACK SoundConfigUtil::ChannelControlCallback(FMOD_CHANNELCONTROL* channelControl,
                                                              FMOD_CHANNELCONTROL_TYPE controlType,
                                                              FMOD_CHANNELCONTROL_CALLBACK_TYPE callbackType,
                                                              void* /*commandData1*/, void* /*commandData2*/) {
    // Reached both from a stop call and from the system update when a sound runs out. Other events
    // are ignored, and the type test is what makes the cast to a channel below valid.
    if (callbackType != FMOD_CHANNELCONTROL_CALLBACK_END || controlType != FMOD_CHANNELCONTROL_CHANNEL) {
        return FMOD_OK;
    }
    FMOD::Channel* channel = static_cast<FMOD::Channel*>(reinterpret_cast<FMOD::ChannelControl*>(channelControl));
    State& s = S();
    // The map is keyed by file name, so the channel has to be searched for. A channel without an
    // entry is ignored.
    for (auto i = s.channels.FirstInorder(); s.channels.IsValidIndex(i); i = s.channels.NextInorder(i)) {
        if (s.channels.Element(i).channel != channel) {
            continue;
        }
        // Copied and removed before the call: the callback may start the same file again.
        const std::string file = s.channels.Key(i);
        IPlayEffectCallback* callback = s.channels.Element(i).callback;
        ForgetEntry(i);
        if (callback) {
            callback->OnPlayDone(file);
        }
        // The index is stale after the removal and the callback, so the walk must not go on.
        break;
    }
    return FMOD_OK;
}

void SoundConfigUtil::Reset() {
    // Comes first because ending the sounds can call requesters, who may change the state; the
    // lines below then clear whatever they left.
    ReleaseSytem();
    State& s = S();
    s.channels.RemoveAll();
    if (s.soundButton) {
        s.soundButton->removeFromParent();
    }
    engine::safeRelease(s.soundButton);
    // Without a system nothing was stopped above, so reports still waiting are dropped unheard.
    // The report counter is not reset, so numbers taken earlier cannot match a new report.
    s.pending.clear();
    s.flushPosted = false;
    s.configLoaded = false;
    s.musicOn = true;
    s.effectOn = true;
    s.mixerSuspended = false;
    s.bgmFile.clear();
    s.bgmPlaying = false;
    s.musicFile.clear();
}
