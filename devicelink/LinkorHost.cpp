#include "LinkorHost.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>


namespace linkor {

namespace {

std::mutex g_profileMutex;
std::map<std::string, int> g_profile;

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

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
    std::lock_guard lock(g_profileMutex);
    auto it = g_profile.find(lower(section) + "\\" + lower(entry));
    return it == g_profile.end() ? defaultValue : it->second;
}

void LinkorHost::writeProfileInt(const std::string& section, const std::string& entry, int value)
{
    std::lock_guard lock(g_profileMutex);
    g_profile[lower(section) + "\\" + lower(entry)] = value;
}

LinkorHost& host() { return *g_host.load(); }

LinkorHost* setHost(LinkorHost* h)
{
    LinkorHost* previous = g_host.exchange(h ? h : &g_default);
    return previous == &g_default ? nullptr : previous;
}

}  // namespace linkor
