/*
 * Lets symbol and embedded objects load, save and draw against recorders instead of real symbol
 * libraries. A test derives from SymbolObjectTest, whose constructor puts the holders and the
 * factory into the private application state, then draws through dc and compares the recorder's
 * text or the holders' logs. The holders draw nothing: they note their arguments and return
 * results the test sets beforehand in their public fields. BaseRecord and SetBaseFields give the
 * same base values, once as bytes and once as fields, so a change to one needs the same change in
 * the other.
 */
#pragma once
// Shared by the symbol and embedded object tests: a private application
// state, symbol state and drawn-object host per test; holders that record
// every call; the base record assembled by hand; a context that maps the cell
// drawing 1:1 onto 640 × 480 device pixels (y up).

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjectFactory.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/document/tests/DrawObjTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"

// The base record of every drawn object with the values SetBaseFields gives:
// pen on, inside-frame pen 2 × 2 black, brush on, solid grey brush, an
// all-zero font, the text and (version 4 and up) the text colour.
inline RecordBytes& BaseRecord(RecordBytes& b, const vesk::gfx::Rect& r, const std::string& text, int version,
                         std::uint32_t textColor = 0x123456)
{
    b.w32(r.left).w32(r.top).w32(r.right).w32(r.bottom);
    // Pen and brush each start with a 16-bit on flag, followed by 32-bit fields in the order
    // SetBaseFields uses for LOGPEN and LOGBRUSH.
    b.w16(1).w32(6).w32(2).w32(2).w32(0);
    b.w16(1).w32(0).w32(0xC0C0C0).w32(0);
    b.raw(std::string(vesk::gfx::LOGFONT::kRecordSize, '\0'));
    b.str(text);
    // For versions below 4 the colour argument has no effect on the bytes.
    if (version >= 4)
        b.w32(textColor);
    return b;
}

// Gives an object the base fields BaseRecord writes.
inline void SetBaseFields(CDrawObj& obj, std::uint32_t textColor = 0x123456)
{
    // The font is built from a record of zeros, the same bytes BaseRecord writes. Rectangle and
    // text are not set here; the caller must make them match the record.
    const std::vector<std::uint8_t> zeros(vesk::gfx::LOGFONT::kRecordSize, 0);
    obj.m_logfont = vesk::gfx::LOGFONT::FromBytes(zeros).value();
    obj.m_bPen = true;
    obj.m_logpen = vesk::gfx::LOGPEN{6, {2, 2}, 0};
    obj.m_bBrush = true;
    obj.m_logbrush = vesk::gfx::LOGBRUSH{0, 0xC0C0C0, 0};
    obj.m_textColor = textColor;
}

class RecordingBliss : public IBlissHolder {
public:
    struct DrawCall {
        int number, x, y, width, height, size, centreH, alignV, guides;
    };
    int GetBlissWord(int number, vesk::CString* word) override
    {
        // Noted before the lookup, so requests for unknown numbers show up too. For those the
        // result is 0 and the word is left untouched.
        asked.push_back(number);
        auto it = words.find(number);
        if (it == words.end())
            return 0;
        *word = it->second;
        return 1;
    }
    int DrawBlissSymbol(vesk::gfx::DeviceContext*, int number, int x, int y, int width, int height, int size,
                        int centreH, int alignV, int guides) override
    {
        // The values are filled in by position, and nearly all are plain ints: a new order in
        // DrawCall would still compile but mix up the recorded fields.
        draws.push_back({number, x, y, width, height, size, centreH, alignV, guides});
        return drawResult;
    }
    int SetMinPenWidth(int width) override
    {
        penWidths.push_back(width);
        return 1;
    }
    std::map<int, vesk::CString> words;
    std::vector<int> asked;
    std::vector<DrawCall> draws;
    std::vector<int> penWidths;
    int drawResult = 1;
};

// Both halves of the symbol-database holder; every call is logged as text.
class RecordingGlarvin : public IGlarvinHolder, public IGlarvinDrawing {
public:
    // Reports 1 without filling in any of the outputs.
    int SelectSymbol(int*, int*, int*, vesk::CString*, int) override { return 1; }
    int GetDBInfoByID(int databaseId, vesk::CString* name) override
    {
        // Here 0 means found and 1 unknown, the reverse of GetBlissWord above.
        if (!known.count(databaseId))
            return 1;
        *name = known[databaseId];
        return 0;
    }
    int OpenDatabase(int databaseId, void** handle) override
    {
        // The attempt is logged even when failOpen makes it fail; in that case the handle is not
        // set.
        log.push_back("Open " + std::to_string(databaseId));
        if (failOpen)
            return 1;
        *handle = handleFor(databaseId);
        return 0;
    }
    int CloseDatabase(void* handle) override
    {
        log.push_back("Close " + name(handle));
        return 0;
    }
    int GetData(void* handle, int conceptCode, int synonym, void** data) override
    {
        // Every symbol gets the same token as its data. ReleaseData and DrawH compare against it
        // and log " ?" for any other pointer, so a mixed-up pointer shows in the log.
        log.push_back("GetData " + name(handle) + " " + std::to_string(conceptCode) + " " + std::to_string(synonym));
        *data = &dataToken;
        return 0;
    }
    int ReleaseData(void* handle, void* data) override
    {
        log.push_back("ReleaseData " + name(handle) + (data == &dataToken ? " data" : " ?"));
        return 0;
    }
    int Draw(void* handle, vesk::gfx::DeviceContext*, int l, int t, int r, int b, int conceptCode, int synonym,
             int monochrome) override
    {
        log.push_back("Draw " + name(handle) + " " + rect(l, t, r, b) + " " + std::to_string(conceptCode) + " " +
                      std::to_string(synonym) + " mono=" + std::to_string(monochrome));
        return drawResult;
    }
    int DrawH(void* handle, vesk::gfx::DeviceContext*, int l, int t, int r, int b, void* data,
              int monochrome) override
    {
        log.push_back("DrawH " + name(handle) + " " + rect(l, t, r, b) + (data == &dataToken ? " data" : " ?") +
                      " mono=" + std::to_string(monochrome));
        return drawResult;
    }

    std::map<int, vesk::CString> known;
    std::vector<std::string> log;
    bool failOpen = false;
    int drawResult = 0;

private:
    void* handleFor(int id)
    {
        // Each opening adds an entry, so opening database 9 twice gives two different handles that
        // both log as "h9". Entries stay after closing, so a later call with that handle is still
        // logged by name.
        handles.push_back(id);
        return &handles.back();
    }
    std::string name(void* handle) const
    {
        for (const int& h : handles)
            if (&h == handle)
                return "h" + std::to_string(h);
        return "h?";
    }
    static std::string rect(int l, int t, int r, int b)
    {
        return "(" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
               std::to_string(b) + ")";
    }
    // A vector could move its elements as it grows, which would invalidate handles already given
    // out; adding at the end of a deque does not.
    std::deque<int> handles;  // stable addresses serve as handles
    int dataToken = 0;
};

class SymbolObjectTest : public ::testing::Test {
protected:
    SymbolObjectTest()
    {
        InstallSymbolObjects(*app, factory);
        app->m_pBliss = &bliss;
        app->m_pGlarvin = &glarvin;
        state->glarvinDrawing = &glarvin;
        // x -320..320 and y -240..240 upward onto 640 × 480 pixels.
        dc.SetMapMode(vesk::gfx::MM_ANISOTROPIC);
        // The negative height turns y upward. With the origin below, (-320, 240) lands on pixel
        // (0, 0) and (310, -230) on (630, 470).
        dc.SetWindowExt(640, -480);
        dc.SetViewportExt(640, 480);
        dc.SetWindowOrg(-320, 240);
    }
    std::string drawn() const { return recorder.text(); }

    ScopedSheetApp app;
    ScopedSymbolObjectState state;
    SymbolObjectFactory factory;
    // Order matters from here on: scopedHost is built from host and dc from recorder, so each
    // source must be declared before its user and is then destroyed after it.
    TestHost host;
    ScopedDrawObjHost scopedHost{host};
    RecordingBliss bliss;
    RecordingGlarvin glarvin;
    vesk::gfx::RecordingBackend recorder;
    vesk::gfx::DeviceContext dc{recorder};
};
