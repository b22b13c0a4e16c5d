#pragma once

// Long lists of dice are long runs of one result, so their texts are made by copying one
// item's text many times.

#include <algorithm>
#include <cstddef>
#include <cstring>

// Writes `count` copies of the `length` bytes at `text` to `out` and returns the end of what it
// wrote. The first copies go one by one as fixed 16-byte moves, which need no call; the rest by
// doubling what is written already, so n copies take about log n calls.
inline char* WriteRepeated(char* out, const char* text, std::size_t length, std::size_t count) {
    const std::size_t total = length * count;
    std::size_t written = 0;
    if (length <= 16) {
        char item[16] = {};
        std::memcpy(item, text, length);
        // Each move also writes past its copy, where the next copy or the doubling writes next.
        while (written + 16 <= total && written < 256) {
            std::memcpy(out + written, item, 16);
            written += length;
        }
    }
    if (written == 0 && total > 0) {
        std::memcpy(out, text, length);
        written = length;
    }
    while (written < total) {
        const std::size_t copies = std::min(written, total - written);
        std::memcpy(out + written, out, copies);
        written += copies;
    }
    return out + total;
}
