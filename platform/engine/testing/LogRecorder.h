#pragma once

#include "android/LogSink.h"

namespace engine {
namespace testing {

// Captures the Android log lines (tag, priority, text) written while it exists.
using LogRecorder = android::LogSink::Capture;

}  // namespace testing
}  // namespace engine
