#pragma once
// The library's own error: raised inside its code with a fixed English text
// for file-format faults, caught at every export and at every load.

#include <stdexcept>
#include <string>

namespace vesk::glarvin {

class EDwError : public std::runtime_error {
public:
    explicit EDwError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vesk::glarvin
