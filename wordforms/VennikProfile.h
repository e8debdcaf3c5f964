#pragma once
// The word-form library's own settings profile, under the key "Hollarin".
inline constexpr const char* kVennikProfile = "vennik";
