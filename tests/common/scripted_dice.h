#pragma once

// Scripted dice for every test: uniform values played back in order while the script lives,
// so a test names the exact faces a roll shows. An overrun is remembered, not hidden.

#include <deque>
#include <initializer_list>

#include "dice/wuerfel.h"

class ScriptedDice : public RandomSource {
public:
    ScriptedDice() : guard_(*this) {}

    // The uniform value that makes a die with `sides` sides show `face`.
    static double ValueFor(int face, int sides = 6) { return (face - 0.5) / sides; }

    // Throws in the order the dice are thrown: six-sided unless `sides` says otherwise.
    ScriptedDice& throws(std::initializer_list<int> faces, int sides = 6) {
        for (int face : faces) {
            values_.push_back(ValueFor(face, sides));
        }
        return *this;
    }
    ScriptedDice& values(std::initializer_list<double> values) {
        values_.insert(values_.end(), values);
        return *this;
    }

    double NextUniform() override {
        if (values_.empty()) {
            overrun_ = true;
            return 0.0;
        }
        const double value = values_.front();
        values_.pop_front();
        return value;
    }

    [[nodiscard]] bool usedUpExactly() const { return values_.empty() && !overrun_; }
    [[nodiscard]] std::size_t left() const { return values_.size(); }
    [[nodiscard]] bool overrun() const { return overrun_; }

private:
    std::deque<double> values_;
    bool overrun_ = false;
    ScopedDiceRandomSource guard_;
};
