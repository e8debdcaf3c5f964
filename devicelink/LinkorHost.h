#pragma once
// What the link library asks of the program that loads it: the wait cursor,
// message boxes, the program's string resources and the program profile.
// A program (or a test) installs its own; the default uses the library's
// registry profile, the message-box service and the program's string table.

#include <string>

namespace linkor {

class LinkorHost {
public:
    virtual ~LinkorHost() = default;
    virtual void setWaitCursor(bool on);
    // A message box; caption may be empty. infoIcon: the information icon.
    virtual void messageBox(const std::string& text, const std::string& caption, bool infoIcon);
    // A string resource of the program (Windows-1252); empty when missing.
    virtual std::string loadString(unsigned id);
    virtual int getProfileInt(const std::string& section, const std::string& entry, int defaultValue);
    virtual void writeProfileInt(const std::string& section, const std::string& entry, int value);
};

LinkorHost& host();
// Installs a host (nullptr restores the default); returns the previous one.
LinkorHost* setHost(LinkorHost* h);

// Keeps the wait cursor on for a scope.
class WaitCursor {
public:
    WaitCursor() { host().setWaitCursor(true); }
    ~WaitCursor() { host().setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace linkor
