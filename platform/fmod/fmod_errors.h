#pragma once

#include "fmod/fmod.hpp"

// A short English text for a result code; never null.
const char* FMOD_ErrorString(FMOD_RESULT errcode);
