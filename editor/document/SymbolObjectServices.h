#pragma once
// What the symbol objects need beyond NeighbourServices.h and SheetApp: the
// drawing half of the symbol-database holder, the table of open databases,
// and the program-wide symbol settings and counts that SheetApp does not keep.
// The application fills one SymbolObjectState; tests install their own.

#include <array>
#include <cstdint>

namespace vesk::gfx {
class DeviceContext;
}

// The drawing calls of the symbol-database holder. Every call answers 0 for
// success; data handed out by GetData is given back with ReleaseData.
class IGlarvinDrawing {
public:
    virtual ~IGlarvinDrawing() = default;
    virtual int GetData(void* handle, int conceptCode, int synonym, void** data) = 0;
    virtual int ReleaseData(void* handle, void* data) = 0;
    virtual int Draw(void* handle, vesk::gfx::DeviceContext* dc, int left, int top, int right, int bottom,
                     int conceptCode, int synonym, int monochrome) = 0;
    virtual int DrawH(void* handle, vesk::gfx::DeviceContext* dc, int left, int top, int right, int bottom,
                      void* data, int monochrome) = 0;
};

// One open database; id 0 marks a free slot.
struct GlarvinSlot {
    std::int32_t id = 0;
    void* handle = nullptr;
};

struct SymbolObjectState {
    static constexpr int kSlots = 50;

    // Bliss: the library's standard and extended symbol counts, the thick-pen
    // setting ("bliss"/"pen" "THICK"), and whether a symbol has been drawn.
    int blissStandardCount = 0;
    int blissExtendedCount = 0;
    bool blissThickPen = false;
    bool blissDrawn = false;
    // Database symbols in colour ("glarvin"/"kleurCW" "YES").
    bool glarvinColour = false;
    std::array<GlarvinSlot, kSlots> slots{};
    IGlarvinDrawing* glarvinDrawing = nullptr;
};

// The installed state (a default one until something is installed).
SymbolObjectState& symbolObjectState();
SymbolObjectState* SetSymbolObjectState(SymbolObjectState* state);

// Closes every open database and frees its slot. Objects holding data of a
// database give it back first, so nothing keeps data of a closed database.
void CloseSymbolDatabases();

class ScopedSymbolObjectState {
public:
    ScopedSymbolObjectState() : previous_(SetSymbolObjectState(&state_)) {}
    ~ScopedSymbolObjectState() { SetSymbolObjectState(previous_); }
    ScopedSymbolObjectState(const ScopedSymbolObjectState&) = delete;
    ScopedSymbolObjectState& operator=(const ScopedSymbolObjectState&) = delete;
    SymbolObjectState& operator*() { return state_; }
    SymbolObjectState* operator->() { return &state_; }

private:
    SymbolObjectState state_;
    SymbolObjectState* previous_;
};
