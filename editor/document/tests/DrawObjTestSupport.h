#pragma once
// Helpers shared by the drawn-object tests: a view with a 1:1 mapping of the
// cell drawing onto 640 × 480 client pixels, a host with captured calls, and
// archive round trips.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/CDrawObj.h"
#include "editor/document/DrawObjHost.h"
#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"
#include "platform/base/Result.h"

// Colours the drawing tests paint with and look for in the pixels.
inline constexpr vesk::gfx::COLORREF kRed = vesk::gfx::RGB(255, 0, 0);
inline constexpr vesk::gfx::COLORREF kBlue = vesk::gfx::RGB(0, 0, 255);
inline constexpr vesk::gfx::COLORREF kWhite = vesk::gfx::RGB(255, 255, 255);
inline constexpr vesk::gfx::COLORREF kBlack = vesk::gfx::RGB(0, 0, 0);

// Client (0, 0) is the cell's top-left corner (-320, 240). Sums are clamped
// as a real view's mapping clamps, so that wild positions stay defined.
class TestView : public DrawObjView {
public:
    void DocToClient(vesk::gfx::Point& p) const override
    {
        p.x = clamp(std::int64_t(p.x) + 320);
        p.y = clamp(240 - std::int64_t(p.y));
    }
    void ClientToDoc(vesk::gfx::Rect& r) const override
    {
        r.left = clamp(std::int64_t(r.left) - 320);
        r.right = clamp(std::int64_t(r.right) - 320);
        r.top = clamp(240 - std::int64_t(r.top));
        r.bottom = clamp(240 - std::int64_t(r.bottom));
    }
    void InvalObj(CDrawObj* obj) override { invalidated.push_back(obj); }
    std::vector<CDrawObj*> invalidated;

private:
    static int clamp(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }
};

class TestHost : public BasicDrawObjHost {
public:
    bool AddToDrawing(vesk::CDocument* doc, CDrawObj* obj) override
    {
        added.emplace_back(obj);
        return doc != nullptr;
    }
    std::vector<std::unique_ptr<CDrawObj>> added;
};

// Writes one object through the archive's object tags.
inline std::string StoreObject(const CDrawObj& obj)
{
    vesk::CMemFile f;
    vesk::CArchive ar(&f, vesk::CArchive::store);
    ar.SetFileVersion(CDrawObj::NewestFileVersion);
    ar << static_cast<const vesk::CObject*>(&obj);
    ar.Close();
    return f.Detach();
}

// Reads one object written by StoreObject (or built by hand) as a file of
// the given version; every byte must be used.
inline vesk::Result<std::unique_ptr<CDrawObj>> LoadObject(const std::string& bytes, int version)
{
    vesk::CMemFile f(bytes);
    std::unique_ptr<CDrawObj> obj;
    vesk::Status st = vesk::CaptureExceptions([&] {
        vesk::CArchive ar(&f, vesk::CArchive::load);
        ar.SetFileVersion(version);
        obj.reset(static_cast<CDrawObj*>(ar.ReadOwnedObject(RUNTIME_CLASS(CDrawObj))));
        if (ar.BytesLeft() != 0)
            throw vesk::CArchiveException(vesk::CArchiveException::badFormat, "bytes left over");
    });
    if (!st.ok())
        return std::move(st).takeError();
    return obj;
}

// Little-endian record bytes built by hand.
class RecordBytes {
public:
    RecordBytes& w16(int v) { put(static_cast<std::uint32_t>(v), 2); return *this; }
    RecordBytes& w32(std::int64_t v) { put(static_cast<std::uint32_t>(v), 4); return *this; }
    RecordBytes& raw(const std::string& s) { s_ += s; return *this; }
    RecordBytes& raw(const std::vector<std::uint8_t>& v) { s_.append(v.begin(), v.end()); return *this; }
    // A short archive string: its length in one byte, then the characters.
    RecordBytes& str(const std::string& s) { s_ += static_cast<char>(s.size()); s_ += s; return *this; }
    // A new class tag with schema 0 and the class name.
    RecordBytes& newClass(const std::string& name) { w16(0xFFFF).w16(0).w16(static_cast<int>(name.size())); s_ += name; return *this; }
    const std::string& str() const { return s_; }

private:
    void put(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            s_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    std::string s_;
};

// A 24-bit bottom-up BMP file; colour(x, y) with y = 0 the top row. No
// resolution is given, so it measures at 96 dots per inch.
inline std::vector<std::uint8_t> MakeBmp(int width, int height,
                                         const std::function<vesk::gfx::COLORREF(int, int)>& colour)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    const int imageBytes = stride * height;
    RecordBytes b;
    b.raw(std::string("BM")).w32(54 + imageBytes).w32(0).w32(54);
    b.w32(40).w32(width).w32(height).w16(1).w16(24).w32(0).w32(imageBytes).w32(0).w32(0).w32(0).w32(0);
    std::string rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const vesk::gfx::COLORREF c = colour(x, y);
            row += static_cast<char>(vesk::gfx::GetBValue(c));
            row += static_cast<char>(vesk::gfx::GetGValue(c));
            row += static_cast<char>(vesk::gfx::GetRValue(c));
        }
        row.resize(static_cast<std::size_t>(stride), '\0');
        rows += row;
    }
    b.raw(rows);
    return std::vector<std::uint8_t>(b.str().begin(), b.str().end());
}
