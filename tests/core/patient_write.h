#pragma once

// A write as the program's settings writer makes it: a change that met a lock held for more than
// its 2 s (a busy machine, many writers) is kept and tried again, a few times.

#include <string>

#include "settings/datfiles.h"

inline bool WriteSettingPatiently(const std::string& file, const std::string& section,
                                  const std::string& key, const std::string& value) {
    WriteResult result;
    for (int attempt = 0; attempt < 10; ++attempt) {
        result = WriteSetting(file, section, key, value);
        if (result.failure != platform::Failure::Locked) {
            break;
        }
    }
    return result.ok;
}
