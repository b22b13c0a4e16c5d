#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

#include "dice/wuerfel.h"

// Plays back fixed uniform values and stands in for the process source while it lives.
class ScriptedSource final : public RandomSource {
public:
    ScriptedSource() : guard_(*this) {}
    ~ScriptedSource() override {
        EXPECT_TRUE(values_.empty()) << values_.size() << " values unused";
    }

    // The uniform value that makes a die with `sides` sides show `face`.
    static double ValueFor(int face, int sides = 6) { return (face - 0.5) / sides; }

    // Six-sided throws, in the order the dice are thrown.
    ScriptedSource& Throws(std::initializer_list<int> faces, int sides = 6) {
        for (int face : faces) {
            values_.push_back(ValueFor(face, sides));
        }
        return *this;
    }
    ScriptedSource& Values(std::initializer_list<double> values) {
        values_.insert(values_.end(), values);
        return *this;
    }
    double NextUniform() override {
        if (values_.empty()) {
            ADD_FAILURE() << "the roll drew more values than were scripted";
            return 0.0;
        }
        const double value = values_.front();
        values_.pop_front();
        return value;
    }

private:
    std::deque<double> values_;
    ScopedDiceRandomSource guard_;
};
