#pragma once

// The one mechanism behind the program's replaceable outside effects (a message box, a file
// dialog, an announcement): while a ScopedHandler lives, the effect calls its handler instead,
// so tests can answer and read; the handler before it comes back when it ends. `Tag` keeps
// effects of the same signature apart.

#include <functional>
#include <utility>

template <typename Tag, typename Signature>
class ScopedHandler {
public:
    using Handler = std::function<Signature>;

    explicit ScopedHandler(Handler handler)
        : previous_(std::exchange(Slot(), std::move(handler))) {}
    ~ScopedHandler() { Slot() = std::move(previous_); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

    // The handler in force; empty while none is.
    [[nodiscard]] static const Handler& Current() { return Slot(); }

private:
    static Handler& Slot() {
        static Handler handler;
        return handler;
    }

    Handler previous_;
};
