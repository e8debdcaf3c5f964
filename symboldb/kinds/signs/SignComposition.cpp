/*
 * Implements the elements a composition is made of, their editing steps, and their placement and
 * drawing. Places and sizes are percentages of a target rectangle, which PlacePart and
 * PlaceReference turn into pixels at drawing time. Glyphs, faces, heads and shoulders build on one
 * another: each Assign, Equals and Draw handles its own fields and leaves the rest to its base,
 * and a head draws and moves the face it contains. Editing a glyph, head or shoulder mostly
 * depends on its Selected flag. TComposition owns the elements and draws them in list order.
 */
#include "symboldb/kinds/signs/SignComposition.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Endian.h"
#include "symboldb/framework/Database.h"
#include "symboldb/framework/Utils.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"

namespace vesk::glarvin {

namespace {

// An edge at a share of a rectangle's side: the share is rounded on its own
// and then moved by the rectangle's edge, so that a rectangle drawn elsewhere
// has its parts in the same places. Sizes and places come from the file and
// may be anything: the share is kept to a range whose sum with any edge fits
// 64 bits (a side of an int rectangle is below 2^32), and the edge to the int range.
int Edge(double share, int from)
{
    constexpr double kLimit = 1LL << 40;
    // Converting a NaN to an integer is undefined, so it counts as 0 and the edge falls on the
    // rectangle's own side.
    const double rounded = std::isnan(share) ? 0 : std::nearbyint(std::clamp(share, -kLimit, kLimit));
    return ClampToInt(static_cast<std::int64_t>(rounded) + from);
}

// Places and sizes moved by editing stay inside the int range, whatever the file gave.
int Plus(int value, std::int64_t d) { return ClampToInt(value + d); }

template <typename T>
const T* As(const TCompositionElement& e)
{
    return dynamic_cast<const T*>(&e);
}

}  // namespace

// A positive offset moves the part up, since heights count from the top: 42 with offset 2 gives
// 40.
int Shifted(int centreY, int offset) { return ClampToInt(std::int64_t{centreY} - offset); }

TRect PlacePart(TRect& rect, bool& fit, int cx, int cy, int w, int h)
{
    // The first call that finds fit set narrows the caller's rectangle and clears the flag, so
    // later calls with the same variables work on the fitted rectangle and do not fit it again.
    // This must happen before the sides are measured.
    if (fit) {
        rect = FitAspectRect(rect, 100, 100);
        fit = false;
    }
    const double rw = static_cast<double>(rect.Right) - rect.Left;
    const double rh = static_cast<double>(rect.Bottom) - rect.Top;
    // In a rectangle 200 wide starting at 10, a part with centre 50 and width 40 runs from 30 to
    // 70 percent, so from 70 to 150. The halves are taken as doubles, so odd sizes lose nothing
    // before rounding.
    return {Edge((cx - w * 0.5) / 100 * rw, rect.Left), Edge((cy - h * 0.5) / 100 * rh, rect.Top),
            Edge((cx + w * 0.5) / 100 * rw, rect.Left), Edge((cy + h * 0.5) / 100 * rh, rect.Top)};
}

// Here left and top are the upper left corner, although a reference keeps them in CentreX and
// CentreY. Left 50 and width 50 in a rectangle from 100 to 300 give 200 to 300.
TRect PlaceReference(const TRect& q, int left, int top, int width, int height)
{
    const double qw = static_cast<double>(q.Right) - q.Left, qh = static_cast<double>(q.Bottom) - q.Top;
    return {Edge(left / 100.0 * qw, q.Left), Edge(top / 100.0 * qh, q.Top),
            Edge((static_cast<double>(left) + width) / 100.0 * qw, q.Left),
            Edge((static_cast<double>(top) + height) / 100.0 * qh, q.Top)};
}

// --- base ---------------------------------------------------------------------------------

bool TCompositionElement::Equals(const TCompositionElement& o) const
{
    // Compares place and size only. Selected takes no part in any Equals or Assign shown here, so
    // selecting an element does not make it differ from its copy.
    return CentreX == o.CentreX && CentreY == o.CentreY && Width == o.Width && Height == o.Height;
}

void TCompositionElement::Assign(const TCompositionElement& s)
{
    CentreX = s.CentreX;
    CentreY = s.CentreY;
    Width = s.Width;
    Height = s.Height;
}

void TCompositionElement::Move(int dx, int dy)
{
    CentreX = std::clamp(Plus(CentreX, dx), 0, 100);
    // A positive dy moves the element up. The sign is changed in 64 bits because the smallest int
    // has no positive counterpart.
    CentreY = std::clamp(Plus(CentreY, -std::int64_t{dy}), 0, 100);
}

void TCompositionElement::Grow(int d)
{
    Width = Plus(Width, d);
    Height = Plus(Height, d);
}

// --- references -----------------------------------------------------------------------------

std::unique_ptr<TCompositionElement> TSignComp::Clone() const
{
    auto c = std::make_unique<TSignComp>();
    c->Assign(*this);
    return c;
}

bool TSignComp::Equals(const TCompositionElement& o) const
{
    const auto* c = As<TSignComp>(o);
    // The cast alone would also accept a derived type; comparing the type ids makes equality
    // demand the very same type on both sides.
    return c && typeid(o) == typeid(*this) && TCompositionElement::Equals(o) && CompositionNo == c->CompositionNo &&
           AuxValue == c->AuxValue;
}

void TSignComp::Assign(const TCompositionElement& s)
{
    TCompositionElement::Assign(s);
    // From an element of another type only the place and size are taken, and the reference fields
    // stay as they were.
    if (const auto* c = As<TSignComp>(s)) {
        CompositionNo = c->CompositionNo;
        AuxValue = c->AuxValue;
    }
}

// --- glyphs ----------------------------------------------------------------------------------

std::unique_ptr<TCompositionElement> TSignGlyph::Clone() const
{
    auto g = std::make_unique<TSignGlyph>();
    g->Assign(*this);
    return g;
}

bool TSignGlyph::Equals(const TCompositionElement& o) const
{
    const auto* g = As<TSignGlyph>(o);
    return g && typeid(o) == typeid(*this) && TCompositionElement::Equals(o) && Code == g->Code &&
           Direction == g->Direction && Bold == g->Bold && PenColor == g->PenColor && FillColor == g->FillColor;
}

void TSignGlyph::Assign(const TCompositionElement& s)
{
    TCompositionElement::Assign(s);
    // Any glyph type passes this test, so the style can also be taken from a head or a shoulder.
    if (const auto* g = As<TSignGlyph>(s)) {
        Code = g->Code;
        Direction = g->Direction;
        Bold = g->Bold;
        PenColor = g->PenColor;
        FillColor = g->FillColor;
    }
}

TColor TSignGlyph::outline() const
{
    // Grey parts turn magenta instead of red, so a selected grey part can still be told from a
    // selected part of another colour.
    if (!Selected)
        return PenColor;
    return PenColor == kSignGrey ? kSignMagenta : kSignRed;
}

void TSignGlyph::Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect& rect, bool& fit)
{
    const TRect r = PlacePart(rect, fit, CentreX, CentreY, Width, Height);
    db.DrawGlyph(Code, canvas, r, 0, Direction, {Bold, outline(), FillColor}, penWidth, modifiers);
}

void TSignGlyph::Flip(TGlyphDB&)
{
    // A mirroring followed by half a turn, eight of the sixteen steps. Direction 0 becomes 16 and
    // then 20; a second flip makes that 4 and then 0, which is where it started.
    Mirror();
    Rotate(8);
    // Codes of class 0 also shift by half their height, down when the new direction has low bits
    // set and up when it has none. Two flips thus cancel out, as 20 moves down and 0 moves back
    // up.
    if (Selected && (Code >> 18) == 0)
        CentreY = Plus(CentreY, (Direction & 15) > 0 ? Height / 2 : -(Height / 2));
}

void TSignGlyph::CycleStyle()
{
    if (!Selected)
        return;
    // The cycle runs plain, bold, grey and back to plain. The pen comes back as colour 0, so a
    // different starting colour is lost on the way. A Bold value other than 0 or 1 first drops to
    // 0.
    if (Bold == 0 && PenColor != kSignGrey) {
        Bold = 1;
    } else if (Bold == 1) {
        Bold = 0;
        PenColor = kSignGrey;
    } else if (Bold == 0) {
        PenColor = 0;
    } else {
        Bold = 0;
    }
}

void TSignGlyph::Mirror()
{
    if (!Selected)
        return;
    const int d = Direction;
    // Each range maps onto its partner and back: 1 to 7 with 23 to 17, 8 to 15 with 31 to 24, and
    // 0 with 16. Values above 31 stay unchanged.
    int m = d;
    if (d == 0)
        m = 16;
    else if (d == 16)
        m = 0;
    else if (d >= 1 && d <= 7)
        m = 24 - d;
    else if (d >= 8 && d <= 15)
        m = 39 - d;
    else if (d >= 17 && d <= 23)
        m = 24 - d;
    else if (d >= 24 && d <= 31)
        m = 39 - d;
    Direction = static_cast<std::uint8_t>(m);
}

void TSignGlyph::Move(int dx, int dy)
{
    if (Selected)
        TCompositionElement::Move(dx, dy);
}

void TSignGlyph::NextVariant(TGlyphDB& db)
{
    if (Selected)
        Code = db.NextVariant(Code);
}

void TSignGlyph::PrevVariant(TGlyphDB& db)
{
    if (Selected)
        Code = db.PrevVariant(Code);
}

void TSignGlyph::Grow(int d)
{
    // There is no lower limit, so repeated shrinking can take the sizes to zero and below.
    if (Selected)
        TCompositionElement::Grow(d);
}

void TSignGlyph::Rotate(int steps)
{
    if (!Selected)
        return;
    int d = Direction % 36;
    // The upper bits are set aside, so turning stays within the same group of sixteen: one step
    // from 31 gives 16, not 0.
    const int high = d & 0xF0;
    int n = d & 15;
    // One step is a sixteenth of a turn: direction order 0, 8, 1, 9, ... 7, 15.
    for (int i = 0; i < steps; ++i)
        n = n < 8 ? n + 8 : (n < 15 ? n - 7 : 0);
    // Undoes the loop above step by step: 8 goes back to 0, 1 to 8, and 0 wraps to 15. The sign of
    // steps decides which of the two loops runs.
    for (int i = 0; i > steps; --i)
        n = n == 0 ? 15 : (n < 8 ? n + 7 : n - 8);
    Direction = static_cast<std::uint8_t>(high | n);
}

void TSignGlyph::ResetStyle()
{
    // Bold, place and size are left alone. Heads and shoulders call this first and then set their
    // own default code.
    Direction = 0;
    PenColor = 0;
    FillColor = 0xFFFFFF;
}

// --- faces, heads, shoulders --------------------------------------------------------------------

TSignFace::TSignFace()
{
    // With size 40 the face covers 30 to 70 percent across and 22 to 62 percent down.
    CentreX = 50;
    CentreY = 42;
    Width = 40;
    Height = 40;
}

std::unique_ptr<TCompositionElement> TSignFace::Clone() const
{
    auto f = std::make_unique<TSignFace>();
    f->Assign(*this);
    return f;
}

bool TSignFace::Equals(const TCompositionElement& o) const
{
    const auto* f = As<TSignFace>(o);
    return f && TSignGlyph::Equals(o) && PartClass6 == f->PartClass6 && Part5Offset == f->Part5Offset &&
           PartClass5 == f->PartClass5 && PartClass2 == f->PartClass2 && PartClass4 == f->PartClass4 &&
           PartClass3 == f->PartClass3;
}

void TSignFace::Assign(const TCompositionElement& s)
{
    TSignGlyph::Assign(s);
    if (const auto* f = As<TSignFace>(s)) {
        PartClass6 = f->PartClass6;
        Part5Offset = f->Part5Offset;
        PartClass5 = f->PartClass5;
        PartClass2 = f->PartClass2;
        PartClass4 = f->PartClass4;
        PartClass3 = f->PartClass3;
    }
}

// Takes 0 to 4 without a check. TSignHead::Draw counts on PartClass5 being at index 3, so
// reordering the array means changing that test too. The pointer lets callers replace a code in
// place.
std::uint32_t* TSignFace::PartInDrawOrder(int i)
{
    std::uint32_t* parts[5] = {&PartClass2, &PartClass3, &PartClass4, &PartClass5, &PartClass6};
    return parts[i];
}

void TSignFace::SetPart(std::uint32_t code)
{
    // A code of class 2 to 6 replaces just its own part, so 0xC0001 sets PartClass3. Any other
    // code, 0 included, is handed over to be broken down into all five.
    switch (code >> 18) {
    case 2: PartClass2 = code; return;
    case 3: PartClass3 = code; return;
    case 4: PartClass4 = code; return;
    case 5: PartClass5 = code; return;
    case 6: PartClass6 = code; return;
    default: GetCompositeParts(code, PartClass5, PartClass2, PartClass3, PartClass4, PartClass6);
    }
}

void TSignFace::Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect& rect, bool& fit)
{
    const TRect r = PlacePart(rect, fit, CentreX, CentreY, Width, Height);
    // A selected face is red whatever its pen: grey turns magenta only for glyph parts.
    const TPenRecord pen{Bold, Selected ? kSignRed : PenColor, FillColor};
    // Part5Offset is not applied here; only the head's own drawing raises that part.
    for (int i = 0; i < 5; ++i)
        db.DrawGlyph(*PartInDrawOrder(i), canvas, r, 0, Direction, pen, penWidth, modifiers);
}

void TSignFace::Move(int dx, int dy)
{
    // Neither the selection nor a range is checked here: TSignHead::Move tests Selected before the
    // call and limits the result after it.
    CentreX = Plus(CentreX, dx);
    CentreY = Plus(CentreY, -std::int64_t{dy});
}

void TSignFace::NextVariant(TGlyphDB& db)
{
    for (int i = 0; i < 5; ++i)
        *PartInDrawOrder(i) = db.NextVariant(*PartInDrawOrder(i));
}

TSignHead::TSignHead(int version) : CodeVersion(version)
{
    // ResetStyle needs CodeVersion, which the initialiser list has already set. The head then
    // takes its place and size from the new face, so both start at 50, 42 with size 40.
    ResetStyle();
    TCompositionElement::Assign(Face);
}

std::unique_ptr<TCompositionElement> TSignHead::Clone() const
{
    auto h = std::make_unique<TSignHead>(CodeVersion);
    h->Assign(*this);
    return h;
}

bool TSignHead::Equals(const TCompositionElement& o) const
{
    const auto* h = As<TSignHead>(o);
    return h && TSignGlyph::Equals(o) && Face.Equals(h->Face);
}

void TSignHead::Assign(const TCompositionElement& s)
{
    TSignGlyph::Assign(s);
    if (const auto* h = As<TSignHead>(s)) {
        Face.Assign(h->Face);
        CodeVersion = h->CodeVersion;
    }
}

void TSignHead::ResetStyle()
{
    TSignGlyph::ResetStyle();
    // 0x200001 is a class 8 code, the class by which Read recognises a head; 201 belongs to the
    // older numbering, where HeadKind 2 gives the same code.
    Code = CodeVersion == 2 ? 0x200001 : 201;
    Face.SetPart(0);
}

void TSignHead::Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect& rect, bool& fit)
{
    const TPenRecord pen{Bold, Selected ? kSignRed : PenColor, FillColor};
    db.DrawGlyph(Code, canvas, PlacePart(rect, fit, CentreX, CentreY, Width, Height), 0, Direction, pen, penWidth,
                 modifiers);
    // The caller's modifiers act on the head glyph alone; the face parts are drawn with an empty
    // set. Pen and direction come from the head for all of them.
    const TModifiers none;
    for (int i = 0; i < 5; ++i) {
        // Index 3 is the class 5 part, the only one drawn higher: with the face at 42 and offset 2
        // it is placed at 40.
        const int shift = i == 3 ? Face.Part5Offset : 0;
        const TRect r = PlacePart(rect, fit, Face.CentreX, Shifted(Face.CentreY, shift), Face.Width, Face.Height);
        db.DrawGlyph(*Face.PartInDrawOrder(i), canvas, r, 0, Direction, pen, penWidth, &none);
    }
}

void TSignHead::Move(int dx, int dy)
{
    if (!Selected)
        return;
    // The head stays where it is and only the face moves within it. For a head at 50, 42 the face
    // is held to 45 to 55 across and 34 to 47 down.
    Face.Move(dx, dy);
    Face.CentreX = std::clamp(Face.CentreX, Plus(CentreX, -5), Plus(CentreX, 5));
    Face.CentreY = std::clamp(Face.CentreY, Plus(CentreY, -8), Plus(CentreY, 5));
}

void TSignHead::NextVariant(TGlyphDB& db)
{
    if (Selected)
        Face.NextVariant(db);
}

TSignShoulder::TSignShoulder(int version) : CodeVersion(version)
{
    ResetStyle();
    CentreX = CentreY = 50;
    Width = Height = 100;
}

std::unique_ptr<TCompositionElement> TSignShoulder::Clone() const
{
    // The version goes through the constructor because TSignGlyph::Assign does not carry it over.
    auto s = std::make_unique<TSignShoulder>(CodeVersion);
    s->Assign(*this);
    return s;
}

void TSignShoulder::ResetStyle()
{
    TSignGlyph::ResetStyle();
    // 0x240001 is a class 9 code, which Read turns back into a shoulder; 220 is what ShoulderKind
    // 1 gives in the older numbering.
    Code = CodeVersion == 2 ? 0x240001 : 220;
}

void TSignShoulder::Move(int dx, int dy)
{
    if (!Selected)
        return;
    // One step at a time, within the shoulders' small range.
    CentreX = std::clamp(Plus(CentreX, std::clamp(dx, -1, 1)), 48, 52);
    // Limiting dy to one step first also keeps the change of sign within the int range.
    CentreY = std::clamp(Plus(CentreY, -std::clamp(dy, -1, 1)), 56, 60);
}

// --- compositions ------------------------------------------------------------------------------

std::unique_ptr<TComposition> TComposition::Clone() const
{
    auto c = std::make_unique<TComposition>();
    c->Assign(*this);
    return c;
}

void TComposition::Assign(const TComposition& s)
{
    Id = s.Id;
    FaceShift = s.FaceShift;
    FaceKind = s.FaceKind;
    FaceFill = s.FaceFill;
    FaceColor = s.FaceColor;
    HeadKind = s.HeadKind;
    HeadFill = s.HeadFill;
    HeadColor = s.HeadColor;
    ExtraValue = s.ExtraValue;
    ShoulderColor = s.ShoulderColor;
    ShoulderKind = s.ShoulderKind;
    // The elements are cloned, so the two compositions share nothing. The source must be a
    // different composition, since this list is emptied before the source is read.
    Elements.clear();
    for (const auto& e : s.Elements)
        Elements.push_back(e->Clone());
}

void TComposition::WriteRecord(std::uint8_t* r) const
{
    // The caller provides at least 38 bytes. ReadRecord uses the same offsets, so the two must
    // change together.
    StoreLe32(r, static_cast<std::uint32_t>(Id));
    r[4] = static_cast<std::uint8_t>(FaceKind);
    r[5] = FaceShift;
    StoreLe32(r + 6, static_cast<std::uint32_t>(HeadKind));
    StoreLe32(r + 10, static_cast<std::uint32_t>(ShoulderKind));
    StoreLe32(r + 14, ExtraValue);
    StoreLe32(r + 18, static_cast<std::uint32_t>(HeadFill));
    StoreLe32(r + 22, static_cast<std::uint32_t>(HeadColor));
    StoreLe32(r + 26, static_cast<std::uint32_t>(FaceFill));
    StoreLe32(r + 30, static_cast<std::uint32_t>(FaceColor));
    StoreLe32(r + 34, static_cast<std::uint32_t>(ShoulderColor));
}

void TComposition::ReadRecord(const std::uint8_t* r)
{
    Id = static_cast<std::int32_t>(LoadLe32(r));
    // Goes through a signed byte so that negative kinds survive: 0xFF comes back as -1.
    FaceKind = static_cast<std::int8_t>(r[4]);
    FaceShift = r[5];
    HeadKind = static_cast<std::int32_t>(LoadLe32(r + 6));
    ShoulderKind = static_cast<std::int32_t>(LoadLe32(r + 10));
    ExtraValue = LoadLe32(r + 14);
    HeadFill = static_cast<TColor>(LoadLe32(r + 18));
    HeadColor = static_cast<TColor>(LoadLe32(r + 22));
    FaceFill = static_cast<TColor>(LoadLe32(r + 26));
    FaceColor = static_cast<TColor>(LoadLe32(r + 30));
    ShoulderColor = static_cast<TColor>(LoadLe32(r + 34));
}

void TComposition::Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect rect, bool fit)
{
    // rect and fit are this method's own copies. The first frame drawn fits the rectangle and
    // clears fit, and the frames and elements after it reuse the result.
    if (db.FormatVersion < 2) {
        // Frames of the old numbering: head, shoulders, face.
        const TModifiers none;
        const auto frame = [&](std::uint32_t code, int cx, int cy, int size, TColor outline, TColor fill) {
            const TRect r = PlacePart(rect, fit, cx, cy, size, size);
            db.DrawGlyph(code, canvas, r, 1, 0, {0, outline, fill}, penWidth, &none);
        };
        // The kinds come from the file as any 32-bit number: the codes wrap as unsigned values.
        if (HeadKind > 0)
            frame(199u + static_cast<std::uint32_t>(HeadKind), 50, 42, 40, HeadColor, HeadFill);
        if (ShoulderKind > 0)
            frame(219u + static_cast<std::uint32_t>(ShoulderKind), 50, 58, 60, ShoulderColor, 0xFFFFFF);
        if (FaceKind > 0) {
            // The upper four bits shift the face sideways and the lower four up or down, by 3
            // percent each: 0x12 gives -3 and 3, so the centre lies at 47, 45.
            const int dx = (FaceShift >> 4) == 1 ? -3 : ((FaceShift >> 4) == 2 ? 3 : 0);
            const int dy = (FaceShift & 15) == 1 ? -3 : ((FaceShift & 15) == 2 ? 3 : 0);
            frame(static_cast<std::uint32_t>(100 + FaceKind), 50 + dx, 42 + dy, 40, FaceColor, FaceFill);
        }
    }
    // Still needed when no frame was drawn above; after a frame, fit is already false.
    if (fit)
        rect = FitAspectRect(rect, 100, 100);
    for (auto& e : Elements) {
        // The rectangle is final by now, so each element gets a cleared flag and leaves it as it
        // is for the next one.
        bool noFit = false;
        e->Draw(db, canvas, modifiers, penWidth, rect, noFit);
    }
}

}  // namespace vesk::glarvin
