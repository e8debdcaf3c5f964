#pragma once
// Points the settings (VESK_HOME) at a fresh temporary folder for a scope and
// removes the folder afterwards.

#include <filesystem>
#include <optional>
#include <string>

namespace vesk::sim {

class TempSettingsHome {
public:
    TempSettingsHome();
    ~TempSettingsHome();
    TempSettingsHome(const TempSettingsHome&) = delete;
    TempSettingsHome& operator=(const TempSettingsHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

}  // namespace vesk::sim
