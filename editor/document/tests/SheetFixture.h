#pragma once
// Sheet files assembled field by field for the tests, independently of the
// document's writer: each helper writes the bytes the file format names, in
// its order, little-endian.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/document/CellDialogs.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjects.h"
#include "editor/document/SheetDrawObjHost.h"
#include "platform/base/MessageBox.h"
#include "testing/ScopedTempDir.h"

namespace sheetfixture {

struct Bytes {
    std::string b;
    Bytes& u8(unsigned v)
    {
        b += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // A short archive string: one length byte, then the bytes.
    Bytes& str(std::string_view s)
    {
        u8(static_cast<unsigned>(s.size()));
        b += s;
        return *this;
    }
    Bytes& raw(std::string_view s)
    {
        b += s;
        return *this;
    }
    Bytes& zeros(std::size_t n)
    {
        b.append(n, '\0');
        return *this;
    }
};

// The fields of a sheet header from the version on, as the file stores them.
struct Header {
    unsigned version = 7;
    unsigned columns = 8, rows = 8, displayType = 0, thickness = 4, gridWidth = 1, kind = 0;
    unsigned place[4] = {1, 1, 1, 1};
    unsigned displayRows = 0, counter = 0;
    std::uint32_t gridColour = 0, sheet = 0xFFFFFF, display = 0xFFFFFF, text = 0, selection = 0xFF;
    unsigned blissScale = 100, fontSize = 1, onTop = 0, alongFrame = 0;
};

inline void header(Bytes& f, const Header& h)
{
    const bool old = h.version < 4;
    f.u16(0x0A79).u16(h.version);
    f.u16(h.columns).u16(h.rows).u16(h.displayType).u16(0).u16(h.thickness).u16(h.gridWidth).u16(h.kind);
    for (unsigned p : h.place)
        f.u16(p);
    f.u16(h.displayRows).u16(h.counter);
    old ? f.u16(h.gridColour) : f.u32(h.gridColour);
    f.u16(h.blissScale);
    for (std::uint32_t c : {h.sheet, h.display, h.text, h.selection})
        old ? f.u16(c) : f.u32(c);
    f.u16(h.fontSize);
    if (!old)
        f.u16(h.onTop).u16(h.alongFrame);
}

// A cell's function record: value (16 bits before version 6), type, text.
inline void vak(Bytes& f, unsigned version, std::uint32_t value, std::uint32_t type, std::string_view text)
{
    version < 6 ? f.u16(value) : f.u32(value);
    f.u32(type).str(text);
}

// An empty cell: no objects, type 0, value 0x20, no own colour.
inline void emptyCell(Bytes& f, unsigned version)
{
    f.u16(0);
    vak(f, version, 0x20, 0, "");
    if (version >= 4)
        f.u32(0xFF000000);
}

inline void emptyCells(Bytes& f, unsigned version, int count)
{
    for (int i = 0; i < count; ++i)
        emptyCell(f, version);
}

// The common part of a drawn object's record: position, pen, brush, the 60-byte
// font (height -24, weight 400, "Arial"), the text and, from version 4, its colour.
inline void drawObjBase(Bytes& f, unsigned version, int l, int t, int r, int b, std::string_view text,
                        std::uint32_t textColour = 0)
{
    f.u32(static_cast<std::uint32_t>(l)).u32(static_cast<std::uint32_t>(t));
    f.u32(static_cast<std::uint32_t>(r)).u32(static_cast<std::uint32_t>(b));
    f.u16(1).u32(6).u32(2).u32(2).u32(0);       // pen on; inside frame, 2 x 2, black
    f.u16(1).u32(0).u32(0xC0C0C0).u32(0);      // brush on; solid grey
    f.u32(static_cast<std::uint32_t>(-24)).u32(0).u32(0).u32(0).u32(400);
    f.zeros(8).raw("Arial").zeros(32 - 5);
    f.str(text);
    if (version >= 4)
        f.u32(textColour);
}

// A new class: 0xFFFF, schema 0, name length, name.
inline void newClass(Bytes& f, std::string_view name) { f.u16(0xFFFF).u16(0).u16(static_cast<unsigned>(name.size())).raw(name); }

inline std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name, const Bytes& f)
{
    const std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(f.b.data(), static_cast<std::streamsize>(f.b.size()));
    return p;
}

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Equal byte strings, or where they first differ (the whole files would
// drown the report).
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& want)
{
    if (got == want)
        return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    auto at = [i](const std::string& s) {
        return i < s.size() ? std::to_string(static_cast<unsigned char>(s[i])) : std::string("end");
    };
    return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size() << ", first difference at "
                                         << i << ": " << at(got) << " instead of " << at(want);
}

// A temporary folder, an application state and a drawn-object host per test.
class SheetTest : public ::testing::Test {
protected:
    vesk::CString stored(const std::filesystem::path& p) const { return vesk::CString(p.string()); }

    const vesk::test::ScopedTempDir scratch{"sheetdoc"};
    const std::filesystem::path dir = scratch.path();
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;
};

}  // namespace sheetfixture
