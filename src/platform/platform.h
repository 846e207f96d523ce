// The global-memory and file services of the platform, by their Win32 names. On Windows they are KERNEL32's;
// elsewhere they come from the project's stand-in library, which keeps the same signatures and contract.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "platform/standin/standin.h"
#endif
