#pragma once

// Desktop stand-in for the FMOD low-level API, as far as the app uses it. Headless: nothing is heard.
// System::update advances every unpaused channel by the clock time since its last update and ends a
// non-looping channel that reaches the end of its sound; Channel::stop ends the channel at once. Both
// report FMOD_CHANNELCONTROL_CALLBACK_END to the channel's callback before they return. Sound lengths
// are read from the files (libsndfile). Everything runs on the caller's thread (the engine thread).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#define F_CALLBACK

#define FMOD_VERSION 0x00011006

typedef enum FMOD_RESULT {
    FMOD_OK = 0,
    FMOD_ERR_BADCOMMAND,
    FMOD_ERR_CHANNEL_ALLOC,
    FMOD_ERR_FILE_BAD,
    FMOD_ERR_FILE_NOTFOUND,
    FMOD_ERR_FORMAT,
    FMOD_ERR_INITIALIZED,
    FMOD_ERR_INVALID_HANDLE,
    FMOD_ERR_INVALID_PARAM,
    FMOD_ERR_NOTREADY,
    FMOD_ERR_UNINITIALIZED,
    FMOD_ERR_UNSUPPORTED,
    FMOD_RESULT_COUNT
} FMOD_RESULT;

typedef unsigned int FMOD_MODE;
#define FMOD_DEFAULT 0x00000000
#define FMOD_LOOP_OFF 0x00000001
#define FMOD_LOOP_NORMAL 0x00000002
#define FMOD_CREATESTREAM 0x00000080

typedef unsigned int FMOD_INITFLAGS;
#define FMOD_INIT_NORMAL 0x00000000

typedef unsigned int FMOD_TIMEUNIT;
#define FMOD_TIMEUNIT_MS 0x00000001
#define FMOD_TIMEUNIT_PCM 0x00000002

typedef unsigned int FMOD_DEBUG_FLAGS;
#define FMOD_DEBUG_LEVEL_NONE 0x00000000
#define FMOD_DEBUG_LEVEL_ERROR 0x00000001
#define FMOD_DEBUG_LEVEL_WARNING 0x00000002
#define FMOD_DEBUG_LEVEL_LOG 0x00000004

typedef enum FMOD_DEBUG_MODE {
    FMOD_DEBUG_MODE_TTY,
    FMOD_DEBUG_MODE_FILE,
    FMOD_DEBUG_MODE_CALLBACK
} FMOD_DEBUG_MODE;

typedef unsigned int FMOD_SYSTEM_CALLBACK_TYPE;
#define FMOD_SYSTEM_CALLBACK_ERROR 0x00000080
#define FMOD_SYSTEM_CALLBACK_PREUPDATE 0x00000400
#define FMOD_SYSTEM_CALLBACK_POSTUPDATE 0x00000800
#define FMOD_SYSTEM_CALLBACK_ALL 0xFFFFFFFF

typedef enum FMOD_CHANNELCONTROL_TYPE {
    FMOD_CHANNELCONTROL_CHANNEL,
    FMOD_CHANNELCONTROL_CHANNELGROUP
} FMOD_CHANNELCONTROL_TYPE;

typedef enum FMOD_CHANNELCONTROL_CALLBACK_TYPE {
    FMOD_CHANNELCONTROL_CALLBACK_END,
    FMOD_CHANNELCONTROL_CALLBACK_VIRTUALVOICE,
    FMOD_CHANNELCONTROL_CALLBACK_SYNCPOINT,
    FMOD_CHANNELCONTROL_CALLBACK_OCCLUSION
} FMOD_CHANNELCONTROL_CALLBACK_TYPE;

// Opaque handles of the C side of the API; they are the C++ objects below.
typedef struct FMOD_SYSTEM FMOD_SYSTEM;
typedef struct FMOD_CHANNELCONTROL FMOD_CHANNELCONTROL;

struct FMOD_CREATESOUNDEXINFO {
    int cbsize;
};

typedef FMOD_RESULT(F_CALLBACK* FMOD_DEBUG_CALLBACK)(FMOD_DEBUG_FLAGS flags, const char* file, int line,
                                                     const char* func, const char* message);
typedef FMOD_RESULT(F_CALLBACK* FMOD_SYSTEM_CALLBACK)(FMOD_SYSTEM* system, FMOD_SYSTEM_CALLBACK_TYPE type,
                                                      void* commanddata1, void* commanddata2, void* userdata);
typedef FMOD_RESULT(F_CALLBACK* FMOD_CHANNELCONTROL_CALLBACK)(FMOD_CHANNELCONTROL* channelcontrol,
                                                              FMOD_CHANNELCONTROL_TYPE controltype,
                                                              FMOD_CHANNELCONTROL_CALLBACK_TYPE callbacktype,
                                                              void* commanddata1, void* commanddata2);

namespace FMOD {

class System;
class Sound;
class Channel;
class ChannelGroup;

FMOD_RESULT System_Create(System** system);
FMOD_RESULT Debug_Initialize(FMOD_DEBUG_FLAGS flags, FMOD_DEBUG_MODE mode = FMOD_DEBUG_MODE_TTY,
                             FMOD_DEBUG_CALLBACK callback = nullptr, const char* filename = nullptr);

class Sound {
public:
    FMOD_RESULT release();
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

private:
    friend class System;
    friend class Channel;
    friend class ChannelControl;
    Sound() = default;
    System* system_ = nullptr;
    std::string name_;  // as createSound was given it
    std::string path_;
    FMOD_MODE mode_ = 0;
    unsigned int lengthMs_ = 0;
    unsigned int lengthPcm_ = 0;
    int sampleRate_ = 0;
    void* userData_ = nullptr;
    bool released_ = false;
};

class ChannelControl {
public:
    FMOD_RESULT isPlaying(bool* isplaying);
    FMOD_RESULT stop();
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setCallback(FMOD_CHANNELCONTROL_CALLBACK callback);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

protected:
    ChannelControl() = default;
};

class ChannelGroup : public ChannelControl {
private:
    ChannelGroup() = default;
};

class Channel : public ChannelControl {
public:
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT postype);
    FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT postype);
    FMOD_RESULT getCurrentSound(Sound** sound);

private:
    friend class System;
    friend class ChannelControl;
    Channel() = default;
    void End();           // marks the channel over and reports END
    void Advance(double ms);

    System* system_ = nullptr;
    Sound* sound_ = nullptr;
    double positionMs_ = 0;
    double lastTickMs_ = 0;
    float volume_ = 1.0f;
    bool paused_ = false;
    bool live_ = false;
    FMOD_CHANNELCONTROL_CALLBACK callback_ = nullptr;
    void* userData_ = nullptr;
};

class System {
public:
    FMOD_RESULT release();
    FMOD_RESULT getVersion(unsigned int* version);
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    FMOD_RESULT update();
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT setCallback(FMOD_SYSTEM_CALLBACK callback,
                            FMOD_SYSTEM_CALLBACK_TYPE callbackmask = FMOD_SYSTEM_CALLBACK_ALL);
    FMOD_RESULT mixerSuspend();
    FMOD_RESULT mixerResume();
    FMOD_RESULT createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    FMOD_RESULT createStream(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                             Sound** sound);
    FMOD_RESULT playSound(Sound* sound, ChannelGroup* channelgroup, bool paused, Channel** channel);
    FMOD_RESULT getChannelsPlaying(int* channels);

private:
    friend FMOD_RESULT System_Create(System** system);
    friend class Sound;
    friend class Channel;
    friend class ChannelControl;
    System() = default;
    ~System() = default;
    double Now() const;
    void StopChannelsOf(Sound* sound);

    bool initialised_ = false;
    bool suspended_ = false;
    int maxChannels_ = 0;
    void* userData_ = nullptr;
    FMOD_SYSTEM_CALLBACK callback_ = nullptr;
    FMOD_SYSTEM_CALLBACK_TYPE callbackMask_ = 0;
    // Handles stay valid until release: an ended channel answers FMOD_ERR_INVALID_HANDLE.
    std::vector<std::unique_ptr<Sound>> sounds_;
    std::vector<std::unique_ptr<Channel>> channels_;
};

// Settings of the stand-in (no FMOD counterpart).
namespace standin {
// Milliseconds of the clock that update() reads; the default is the engine clock (Clock::get().now()).
void SetClock(std::function<double()> nowMs);
// What getVersion reports (FMOD_VERSION by default), so that the version warning can be exercised.
void SetVersion(unsigned int version);
// The folder that stands for "file:///android_asset/" (default: the engine's resource root).
void SetAssetRoot(const std::string& folder);
// Back to the defaults above (play observers stay).
void Reset();
// Told of every sound that a channel starts: the name as createSound was given it ("file:///android_asset/
// sound/a.mp3") and the file it stands for. Observers run on the thread that plays (the engine thread); the
// functions may be called from any thread.
struct PlayRecord {
    std::string name;
    std::string path;
};
int AddPlayObserver(std::function<void(const PlayRecord& record)> observer);
void RemovePlayObserver(int id);
// Told of every playing channel that a call stops (not of sounds that end by themselves), before its END.
int AddStopObserver(std::function<void(const PlayRecord& record)> observer);
void RemoveStopObserver(int id);
}  // namespace standin

}  // namespace FMOD
