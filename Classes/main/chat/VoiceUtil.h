#pragma once

#include <string>
#include <vector>

#include "java/JavaValue.h"

// The bridge to the host's voice recording: start and stop it, and hand the finished recording (its
// recognised text and its audio) to the one delegate. Engine thread.
class VoiceUtil {
public:
    class IDelegate {
    public:
        virtual void OnVoiceResult(const char* text, const char* data, int length) = 0;

    protected:
        ~IDelegate() = default;
    };

    static void Init() {}
    static void Shutdown() {}
    static void SetDelegate(IDelegate* delegate);
    static IDelegate* GetDelegate();
    // The host activity's "startVoiceListening" and "stopVoiceListening".
    static void StartListening();
    static void StopListening();
    // A finished recording, on the engine thread; nothing without a delegate.
    static void OnListeningDone(const std::string& text, const std::vector<char>& data);
};

// The host's answer to a recording: the text and the audio bytes. Callable from any thread: both are
// copied at once and handed over on the engine thread.
void nativeVoiceListeningDone(const std::string& text, const java::ByteArray& bytes);
