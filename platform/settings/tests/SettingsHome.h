/*
 * Gives a test a fresh temporary home from SetUp until TearDown destroys it. dir() dereferences
 * the optional, so it may be called only between the two.
 */
#pragma once
// A private, empty settings folder for one test; VESK_HOME points at it.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/base/FileSystem.h"
#include "testing/TempSettingsHome.h"

namespace vesk::testing {

class SettingsHome : public ::testing::Test {
protected:
    void SetUp() override { home_.emplace(); }
    void TearDown() override { home_.reset(); }

    const std::filesystem::path& dir() const { return home_->path(); }

    static std::string Read(const std::filesystem::path& p)
    {
        // A failed read turns into a marker text, so comparing it with the expected bytes fails
        // visibly.
        auto r = ReadWholeFile(p);
        return r ? *r : std::string("<missing>");
    }

    static void Write(const std::filesystem::path& p, std::string_view bytes)
    {
        // Missing parent folders are made first. A failed ASSERT leaves this helper but not the
        // calling test, which runs on.
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(WriteFileAtomic(p, bytes).ok());
    }

private:
    std::optional<sim::TempSettingsHome> home_;
};

}  // namespace vesk::testing
