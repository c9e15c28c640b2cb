#pragma once

#include "base/Spew.h"

// Tag of every app line in the Android log.
constexpr const char* kAppLogTag = "WKPN App Debug";

// The log hook installed at start-up: every message to the Android log (debug priority); an assert
// answers 0, an error 2 (the process ends), anything else 1. Any thread.
SpewRetval_t MySpewFunc(SpewType_t type, const char* text);
