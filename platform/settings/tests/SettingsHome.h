#pragma once
// A private, empty settings folder for one test; VESK_HOME points at it.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/FileSystem.h"

namespace vesk::testing {

class SettingsHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vesk-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        if (const char* old = std::getenv("VESK_HOME"))
            oldHome_ = old;
        ::setenv("VESK_HOME", dir_.c_str(), 1);
    }

    void TearDown() override
    {
        if (oldHome_)
            ::setenv("VESK_HOME", oldHome_->c_str(), 1);
        else
            ::unsetenv("VESK_HOME");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& dir() const { return dir_; }

    static std::string Read(const std::filesystem::path& p)
    {
        auto r = ReadWholeFile(p);
        return r ? *r : std::string("<missing>");
    }

    static void Write(const std::filesystem::path& p, std::string_view bytes)
    {
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(WriteFileAtomic(p, bytes).ok());
    }

private:
    std::filesystem::path dir_;
    std::optional<std::string> oldHome_;
};

}  // namespace vesk::testing
