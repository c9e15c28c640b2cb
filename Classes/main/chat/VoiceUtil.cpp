/*
 * Sends start and stop requests for voice recording to the Java host as calls without arguments or
 * result, and brings the host's answer back to the one registered delegate. The delegate is held
 * as a plain pointer, so its owner must clear it with SetDelegate(nullptr) before the delegate
 * goes away.
 */
#include "chat/VoiceUtil.h"

#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "java/JavaCalls.h"
#include "util/JniUtil.h"

namespace {
VoiceUtil::IDelegate* s_delegate = nullptr;

void CallHost(const char* method) {
    java::JavaCalls::getInstance().callWith(GetHostActivityClass(), method, "()V");
}
}  // namespace

void VoiceUtil::SetDelegate(IDelegate* delegate) { s_delegate = delegate; }

VoiceUtil::IDelegate* VoiceUtil::GetDelegate() { return s_delegate; }

void VoiceUtil::StartListening() { CallHost("startVoiceListening"); }

void VoiceUtil::StopListening() { CallHost("stopVoiceListening"); }

void VoiceUtil::OnListeningDone(const std::string& text, const std::vector<char>& data) {
    if (s_delegate) {
        // A recording without audio arrives as a null pointer with length 0.
        s_delegate->OnVoiceResult(text.c_str(), data.empty() ? nullptr : data.data(), static_cast<int>(data.size()));
    }
}

void nativeVoiceListeningDone(const std::string& text, const java::ByteArray& bytes) {
    std::vector<char> data(bytes.begin(), bytes.end());
    std::string copy = text;
    engine::Director* director = engine::Director::getInstance();
    if (director->isEngineThread()) {
        VoiceUtil::OnListeningDone(copy, data);
        return;
    }
    // The call runs later, so the lambda owns both buffers.
    director->getScheduler()->performFunctionInEngineThread(
        [copy = std::move(copy), data = std::move(data)] { VoiceUtil::OnListeningDone(copy, data); });
}
