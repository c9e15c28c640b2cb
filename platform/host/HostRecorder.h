#pragma once

#include <string>

namespace host {

// The host activity's voice recorder and uploader on the desktop. "start_voice_record" ("max|min" seconds)
// is answered with {"ret":2} a pass later; "stop_voice_record", or the maximum time, ends the take: a short
// MP3 of a tone as long as the take, written into the writable folder and answered
// {"ret":1,"filename":...,"time":N} (N the seconds rounded, at least 1). "upload_file" (a local path) posts the
// file's bytes to the upload address and answers {"ret":1,"msg":"ok","url":...,"filename":<the path>}.
// Every answer is nativeAPIReturn("voice_record" or "upload_file", JSON) on a later engine pass.
class HostRecorder {
public:
    enum class Recording { kOk, kFail, kRefuse };  // a take; {"ret":0}; {"ret":3}

    // Hooks the three commands into the host activity stand-in (after its Register or Clear).
    static void Install();
    static void SetRecording(Recording mode);
    static void SetUploading(bool ok);
    // Where "upload_file" posts the bytes (an http URL); with none set, every upload fails.
    static void SetUploadUrl(const std::string& url);
    // Back to a recorder that records and an uploader that uploads, nothing recording, no address.
    static void Reset();

    static bool IsRecording();
    // The takes written so far.
    static int TakeCount();

    // A tone of the given length as MP3 (16 kHz, mono); empty when the encoder fails.
    static std::string EncodeTone(double seconds);
};

}  // namespace host
