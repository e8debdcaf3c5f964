#pragma once
// A launcher shows a busy pointer from the start of a program until the
// program's first window comes. A later start that hands its file to the
// running program shows no window of its own: the running program ends the
// notification in its place, by the start-up id the later start passed on.

#include <string>
#include <string_view>

namespace vesk {

// The message that ends the notification with this id (the id's '"', '\'
// and spaces escaped with a backslash).
std::string StartupRemoveMessage(std::string_view id);

// Ends the launcher's notification with this id on the X display the program
// runs on; does nothing for an empty id or on another platform.
void EndStartupNotification(std::string_view id);

}  // namespace vesk
