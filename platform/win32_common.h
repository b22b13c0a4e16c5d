#pragma once

// What the Win32 parts of the platform layer share: the system's header with its narrow
// settings, paths as wide strings, and the system's error codes as our failures.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::win32 {

[[nodiscard]] std::wstring Wide(std::string_view utf8);
[[nodiscard]] Failure FailureOf(DWORD error);

}  // namespace platform::win32
