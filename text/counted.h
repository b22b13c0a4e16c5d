#pragma once

#include <string>

// A count with its noun, as the program words it: "1 Erfolg", "3 Erfolge", "0 Einsen".
[[nodiscard]] inline std::string Counted(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
