#pragma once
// What drawn objects need from outside themselves: the drawing view they are
// edited in, and the program-wide state the application object keeps (caption
// settings, the current text font and colour, free move, the text of the
// object read last, the count of pictures read). The application implements
// DrawObjHost; until it installs one, a BasicDrawObjHost with the start-up
// values answers.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/LogFont.h"

namespace vesk {
class CDocument;
class Profile;
}

class CDrawObj;

// Text place of a caption: above or below the picture (only these two bits count).
enum : std::int32_t { TextPlaceBelow = 0x40, TextPlaceAbove = 0x80, TextPlaceMask = 0xC0 };

// Cursor ids of the sizing handles.
enum : int {
    CursorArrow = 32512,
    CursorSizeAll = 32640,
    CursorSizeNWSE = 32642,
    CursorSizeNESW = 32643,
    CursorSizeWE = 32644,
    CursorSizeNS = 32645,
};

// The drawing view as drawn objects use it. Document space is the cell
// drawing (640 × 480, y up); client space is the view's pixels (y down).
class DrawObjView {
public:
    virtual ~DrawObjView() = default;
    virtual void DocToClient(vesk::gfx::Point& point) const = 0;
    virtual void ClientToDoc(vesk::gfx::Rect& rect) const = 0;
    // Invalidates the object's area in the view.
    virtual void InvalObj(CDrawObj* obj) = 0;
};

// The caption settings of the profile ("tekst": "active", "plaatsen", "schalen").
struct CaptionSettings {
    bool active = false;
    std::int32_t place = 0;
    bool scaled = false;
};
CaptionSettings LoadCaptionSettings(const vesk::Profile& profile);

class DrawObjHost {
public:
    virtual ~DrawObjHost() = default;

    virtual const CaptionSettings& Captions() const = 0;
    // Scaling changes for the running program; the profile is written only
    // when the user chose it in a dialog.
    virtual void SetCaptionsScaled(bool scaled) = 0;
    // "Tekst bij symbool" switched: the next paint draws captions or leaves them.
    virtual void SetCaptionsActive(bool active) = 0;
    // New objects take the program's current text font and colour.
    virtual vesk::gfx::LOGFONT TextFont() const = 0;
    virtual vesk::gfx::COLORREF TextColor() const = 0;
    // Objects may be moved outside the drawing area while this is on.
    virtual bool FreeMove() const = 0;
    // The text of the drawn object read last repairs type-14 cells.
    virtual void SetLastReadText(const vesk::CString& text) = 0;
    // Pictures and embedded objects read since the count was last reset.
    virtual void CountPictureRead() = 0;
    virtual vesk::gfx::Size EmbeddedObjectSize() const = 0;

    // The document redraws the object in all its views (hint 1).
    virtual void UpdateAllViews(vesk::CDocument* doc, int hint, CDrawObj* obj) = 0;
    // Adds an object to the drawing document; false when doc is not one, and
    // then the caller keeps the object.
    virtual bool AddToDrawing(vesk::CDocument* doc, CDrawObj* obj) = 0;

    // Operations that open a dialog on the object.
    virtual void ShowVakInfo(CDrawObj& obj) = 0;
    virtual void EditTekst(CDrawObj& obj, DrawObjView* view) = 0;
    virtual void EditProperties(CDrawObj& obj, DrawObjView* view) = 0;
};

// Keeps everything in memory with the start-up values; tests set the members.
class BasicDrawObjHost : public DrawObjHost {
public:
    const CaptionSettings& Captions() const override { return captions; }
    void SetCaptionsScaled(bool scaled) override { captions.scaled = scaled; }
    void SetCaptionsActive(bool active) override { captions.active = active; }
    vesk::gfx::LOGFONT TextFont() const override { return textFont; }
    vesk::gfx::COLORREF TextColor() const override { return textColor; }
    bool FreeMove() const override { return freeMove; }
    void SetLastReadText(const vesk::CString& text) override { lastReadText = text; }
    void CountPictureRead() override { ++picturesRead; }
    vesk::gfx::Size EmbeddedObjectSize() const override { return embeddedSize; }
    void UpdateAllViews(vesk::CDocument*, int, CDrawObj*) override { ++updates; }
    bool AddToDrawing(vesk::CDocument*, CDrawObj*) override { return false; }
    void ShowVakInfo(CDrawObj&) override {}
    void EditTekst(CDrawObj&, DrawObjView*) override {}
    void EditProperties(CDrawObj&, DrawObjView*) override {}

    CaptionSettings captions;
    vesk::gfx::LOGFONT textFont = DefaultTextFont();
    vesk::gfx::COLORREF textColor = 0;
    bool freeMove = false;
    vesk::CString lastReadText;
    int picturesRead = 0;
    vesk::gfx::Size embeddedSize{40, 40};
    int updates = 0;

    static vesk::gfx::LOGFONT DefaultTextFont();
};

// The host in use; BasicDrawObjHost until one is installed.
DrawObjHost& GetDrawObjHost();
// Installs a host (null: the built-in one again); answers the previous one.
DrawObjHost* SetDrawObjHost(DrawObjHost* host);

class ScopedDrawObjHost {
public:
    explicit ScopedDrawObjHost(DrawObjHost& host) : previous_(SetDrawObjHost(&host)) {}
    ~ScopedDrawObjHost() { SetDrawObjHost(previous_); }
    ScopedDrawObjHost(const ScopedDrawObjHost&) = delete;
    ScopedDrawObjHost& operator=(const ScopedDrawObjHost&) = delete;

private:
    DrawObjHost* previous_;
};
