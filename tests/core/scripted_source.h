#pragma once

#include <gtest/gtest.h>

#include "common/scripted_dice.h"

// Scripted dice that fail the test when a roll draws more or fewer values than were scripted.
class ScriptedSource final : public ScriptedDice {
public:
    ~ScriptedSource() override {
        EXPECT_EQ(left(), 0u) << "values unused";
        EXPECT_FALSE(overrun()) << "the roll drew more values than were scripted";
    }
    ScriptedSource& Throws(std::initializer_list<int> faces, int sides = 6) {
        throws(faces, sides);
        return *this;
    }
    ScriptedSource& Values(std::initializer_list<double> values) {
        this->values(values);
        return *this;
    }
};
