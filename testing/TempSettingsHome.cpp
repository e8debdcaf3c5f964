/*
 * Gives a scope a settings folder of its own: the constructor remembers VESK_HOME and points it at
 * a new folder, the destructor restores the variable and deletes the folder.
 */
#include "TempSettingsHome.h"

#include <cstdlib>
#include <stdexcept>

namespace vesk::sim {

TempSettingsHome::TempSettingsHome()
{
    if (const char* p = std::getenv("VESK_HOME"))
        previous_ = p;
    // mkdtemp writes the chosen name over the X's in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::setenv("VESK_HOME", path_.c_str(), 1);
}

TempSettingsHome::~TempSettingsHome()
{
    if (previous_)
        ::setenv("VESK_HOME", previous_->c_str(), 1);
    else
        ::unsetenv("VESK_HOME");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace vesk::sim
