#pragma once
// Points the settings (VESK_HOME) at a fresh private folder for a scope, puts
// back what was there before and removes the folder afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testing/ScopedTempDir.h"

namespace vesk::sim {

class TempSettingsHome {
public:
    TempSettingsHome()
    {
        if (const char* p = std::getenv("VESK_HOME"))
            previous_ = p;
        ::setenv("VESK_HOME", path().c_str(), 1);
    }
    ~TempSettingsHome()
    {
        if (previous_)
            ::setenv("VESK_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("VESK_HOME");
    }
    TempSettingsHome(const TempSettingsHome&) = delete;
    TempSettingsHome& operator=(const TempSettingsHome&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    vesk::test::ScopedTempDir folder_{"vesk-home"};
    std::optional<std::string> previous_;
};

}  // namespace vesk::sim
