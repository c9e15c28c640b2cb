#pragma once

#include <string>

#include "engine/ui/widgets/CheckBox.h"
#include "fmod/fmod.hpp"
#include "game/FrameUpdater.h"
#include "util/CUtlMap.h"

// Every sound of the app, through FMOD: effects with an optional done callback and one looping background
// music, each addressed by its file name with one channel per name; the music and effects switches, the
// background-music setting and the shared sound button. Engine thread only.
class SoundConfigUtil {
public:
    class IPlayEffectCallback {
    public:
        virtual ~IPlayEffectCallback() = default;
        // The sound started under `file` has ended or was stopped (or never started).
        virtual void OnPlayDone(const std::string& file) = 0;
    };

    struct channel_info_t {
        FMOD::Channel* channel = nullptr;
        IPlayEffectCallback* callback = nullptr;
        FMOD::Sound* sound = nullptr;  // released when the channel ends
    };

    // Holder of the periodic FMOD update; scheduled while it lives.
    class FModUpdate {
    public:
        FModUpdate();
        ~FModUpdate();
        FModUpdate(const FModUpdate&) = delete;
        FModUpdate& operator=(const FModUpdate&) = delete;
        void Update(float dt);

    private:
        FrameUpdater<FModUpdate>* m_updater;
    };

    // Switches: the stored values, both on until changed.
    static bool IsSoundEnable();
    static bool IsMusicEnable();
    static void SetSoundEnable(bool on);
    static void SetMusicEnable(bool on);
    // The sound button's setting "BGM" (true when never stored).
    static bool GetBGM();
    // Stores "BGM" and shows it on the sound button (selected means muted).
    static void SetBGM(bool on);

    static void InitFmodSystem();
    static void ReleaseSytem();
    static void PauseMusic();
    static void ResumeMusic();

    // Starting a file stops its earlier channel first. A sound that cannot start reports OnPlayDone on a
    // later pass, so that a caller waiting for it goes on.
    static void PlaySound(const std::string& file, bool loop, IPlayEffectCallback* callback);
    static void PlayEffect(const std::string& file, IPlayEffectCallback* callback);
    static void PlayMusic(const std::string& file);
    static void PlayBGM(const std::string& file);
    // Stops and reports OnPlayDone before it returns; CancelEffect drops the callback first.
    static void StopEffect(const std::string& file);
    static void CancelEffect(const std::string& file);
    static void StopAllEffects();
    static void CancelAllEffects();
    static void StopMusic();
    static void StopBGM();
    static void PauseEffect(const std::string& file);
    static void ResumeEffect(const std::string& file);
    // Position and length in milliseconds of the file's playing sound; false (outputs untouched) otherwise.
    static bool GetSoundPlayInfo(const std::string& file, unsigned int& position, unsigned int& length);
    static void SetVolume(const std::string& file, float volume);
    static channel_info_t* GetChannel(const std::string& file);

    // Moves the one sound button of the process to `parent`, 50 points in from its top-right corner.
    static void AddSoundButton(engine::Node* parent);
    static void OnButtonClick(engine::Ref* sender, engine::ui::CheckBox::EventType type);

    static FMOD_RESULT F_CALLBACK ChannelControlCallback(FMOD_CHANNELCONTROL* channelControl,
                                                         FMOD_CHANNELCONTROL_TYPE controlType,
                                                         FMOD_CHANNELCONTROL_CALLBACK_TYPE callbackType,
                                                         void* commandData1, void* commandData2);

    // Back to the state of a new process (tests): releases the system and the button, forgets the switches
    // read so far and every pending report.
    static void Reset();

private:
    static void LoadConfig();
    static void SaveConfig();
    static void CreateSoundButton();
};
