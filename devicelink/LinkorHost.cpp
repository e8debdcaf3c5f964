#include "LinkorHost.h"

#include <atomic>
#include <cstdio>

#include "devicelink/CLinkorApp.h"


namespace linkor {

namespace {

LinkorHost g_default;
std::atomic<LinkorHost*> g_host{&g_default};

}  // namespace

void LinkorHost::messageBox(const std::string& text, const std::string& caption, bool)
{
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
}

std::string LinkorHost::loadString(unsigned id)
{
    switch (id) {
    case 2005: return " vrij";
    case 2006: return " niet aanwezig";
    case 2007: return " bezet";
    case 2008: return "Overzicht";
    default: return {};
    }
}

int LinkorHost::getProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    return theLinkorApp().profile().GetProfileInt(vesk::CString(section), vesk::CString(entry), defaultValue);
}

void LinkorHost::writeProfileInt(const std::string& section, const std::string& entry, int value)
{
    (void)theLinkorApp().profile().WriteProfileInt(vesk::CString(section), vesk::CString(entry), value);
}

LinkorHost& host() { return *g_host.load(); }

LinkorHost* setHost(LinkorHost* h)
{
    LinkorHost* previous = g_host.exchange(h ? h : &g_default);
    return previous == &g_default ? nullptr : previous;
}

}  // namespace linkor
