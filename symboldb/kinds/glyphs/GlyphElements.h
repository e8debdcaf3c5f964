#pragma once
// The vector elements of a glyph in its 256 × 256 grid (x right, y down):
// lines, arcs, cubic Bezier curves, polygons, rectangles and ellipses. Each
// reads and writes its glyph-file records and draws itself after mirroring and
// turning by a sign's direction code and scaling into the target.

#include <cstdint>
#include <memory>

#include "platform/components/Types.h"
#include "symboldb/kinds/glyphs/GlyphGeometry.h"

namespace vesk {
class TCanvas;
}

namespace vesk::glarvin {

struct TModifiers;

// Outline and fill of a glyph: bold flag, outline colour, fill colour.
struct TPenRecord {
    std::uint8_t Bold = 0;
    TColor Outline = 0;
    TColor Fill = 0;
};

// How a glyph is placed: the turning centre, the direction code, the scale and
// offset into device units, the pen and the drawing modifiers.
struct TGlyphDrawArgs {
    TPoint Centre;
    std::uint8_t Direction = 0;
    float ScaleX = 1, ScaleY = 1;
    float OffsetX = 0, OffsetY = 0;
    TPenRecord Pen;
    int PenWidth = 1;
    const TModifiers* Modifiers = nullptr;
};

inline constexpr int kGlyphRecord16 = 16;
inline constexpr int kGlyphRecord32 = 32;

// Record types of the glyph file.
enum : std::uint8_t {
    grGlyph = 1,
    grAttributes = 2,
    grLine = 4,
    grEllipseBox = 5,
    grArc = 6,
    grPolygonFill1 = 7,
    grPolygonFill2 = 8,
    grPolygonFill3 = 9,
    grPolygonFill0 = 10,
    grPolygonMore = 11,
    grBezier = 12,
    grRectangle = 13,
    grEllipse = 14,
    grCircle = 15,
};

class TDrawElement {
public:
    virtual ~TDrawElement() = default;

    virtual std::unique_ptr<TDrawElement> Clone() const = 0;
    virtual void LoadRecord16(const std::uint8_t* record) = 0;
    virtual void LoadRecord32(const std::uint8_t* record) = 0;
    // Fills a zeroed 32-byte record.
    virtual void SaveRecord(std::uint8_t* record) const = 0;
    virtual void GetBounds(int& left, int& top, int& right, int& bottom) const;
    virtual void GetDrawBounds(std::uint8_t direction, TPoint centre, float scale, int offset, int& left, int& top,
                               int& right, int& bottom) const;
    virtual void UpdatePoints() {}
    virtual TPoint GetCenter() const;
    TPoint TransformPoint(TPoint p, TPoint centre, std::uint8_t direction) const;
    void Draw(TCanvas& canvas, const TGlyphDrawArgs& args);
    virtual void Prepare(TCanvas& canvas, const TGlyphDrawArgs& args);
    virtual void DrawShape(TCanvas& canvas) = 0;
    virtual void DrawMarks(TCanvas&) {}
    void DrawHandles(TCanvas& canvas) const;
    virtual void Assign(const TDrawElement& source);

    // Editing operations of a glyph editor.
    virtual int InsertPointAt(TPoint) { return -1; }
    int AddPoint(TPoint p, int index);
    int InsertPoints(int index, int count);
    virtual void SetPoint(int index, TPoint p);
    virtual int DeletePoint(int) { return -1; }
    int HitPoint(TPoint p) const;
    virtual void Move(int dx, int dy);
    void ScaleAbout(TPoint centre, double factor);
    void Scale(double factor) { ScaleAbout(GetCenter(), factor); }
    virtual void RotateAbout(int angle, TPoint centre);
    virtual void Rotate(int angle) { RotateAbout(angle, GetCenter()); }

    TPointArray Points;
    TPointArray DrawPoints;
    bool Selected = false;
    std::uint8_t FillKind = 0;

protected:
    explicit TDrawElement(int pointCount) : Points(static_cast<size_t>(pointCount), TPoint{128, 128}) {}
    // Points through the direction and into device units.
    void transformAll(const TGlyphDrawArgs& args, const TPointArray& from, TPointArray& to) const;
    static TPoint scaled(TPoint p, const TGlyphDrawArgs& args);
};

class TLine : public TDrawElement {
public:
    TLine() : TDrawElement(2) {}
    std::unique_ptr<TDrawElement> Clone() const override;
    void LoadRecord16(const std::uint8_t* record) override;
    void LoadRecord32(const std::uint8_t* record) override;
    void SaveRecord(std::uint8_t* record) const override;
    void DrawShape(TCanvas& canvas) override;
};

class TArc : public TDrawElement {
public:
    TArc() : TDrawElement(4) {}
    std::unique_ptr<TDrawElement> Clone() const override;
    void LoadRecord16(const std::uint8_t* record) override;
    void LoadRecord32(const std::uint8_t* record) override;
    void SaveRecord(std::uint8_t* record) const override;
    void Prepare(TCanvas& canvas, const TGlyphDrawArgs& args) override;
    void DrawShape(TCanvas&) override {}
};

class TBezier : public TDrawElement {
public:
    TBezier() : TDrawElement(4) {}
    std::unique_ptr<TDrawElement> Clone() const override;
    void LoadRecord16(const std::uint8_t* record) override;
    void LoadRecord32(const std::uint8_t* record) override;
    void SaveRecord(std::uint8_t* record) const override;
    void DrawShape(TCanvas& canvas) override;
    void DrawMarks(TCanvas& canvas) override;
};

class TFilledElement : public TDrawElement {
public:
    void SaveRecord(std::uint8_t* record) const override;

protected:
    using TDrawElement::TDrawElement;
};

class TPolygon : public TFilledElement {
public:
    explicit TPolygon(int pointCount = 0) : TFilledElement(pointCount) {}
    std::unique_ptr<TDrawElement> Clone() const override;
    // A first record (types 7..10) starts the point list; a continuation adds to it.
    void LoadRecord16(const std::uint8_t* record) override;
    void LoadRecord32(const std::uint8_t* record) override;
    void SaveRecord(std::uint8_t*) const override {}
    void DrawShape(TCanvas& canvas) override;
    void Assign(const TDrawElement& source) override;
    int InsertPointAt(TPoint p) override;
    int DeletePoint(int index) override;

    int LoadedCount = 0;

private:
    void loadPoints(const std::uint8_t* record, int pointSize);
};

class TRotatableFrame : public TFilledElement {
public:
    void LoadRecord16(const std::uint8_t* record) override;
    void LoadRecord32(const std::uint8_t* record) override;
    void SaveRecord(std::uint8_t* record) const override;
    void UpdatePoints() override;
    TPoint GetCenter() const override { return Center; }
    void Assign(const TDrawElement& source) override;
    void SetPoint(int index, TPoint p) override;
    void Move(int dx, int dy) override;
    void RotateAbout(int angle, TPoint centre) override;
    void Rotate(int angle) override { RotateAbout(angle, Center); }

    int Angle = 0;
    TPoint Center{128, 128};
    int RadiusX = 0;
    int RadiusY = 0;

protected:
    TRotatableFrame() : TFilledElement(4) {}
};

class TRectangle : public TRotatableFrame {
public:
    TRectangle();
    std::unique_ptr<TDrawElement> Clone() const override;
    void SaveRecord(std::uint8_t* record) const override;
    void UpdatePoints() override;
    void Prepare(TCanvas& canvas, const TGlyphDrawArgs& args) override;
    void DrawShape(TCanvas&) override {}
    void Assign(const TDrawElement& source) override;

    TPolygon Outline{4};
};

class TEllipse : public TRotatableFrame {
public:
    TEllipse() = default;
    std::unique_ptr<TDrawElement> Clone() const override;
    void SaveRecord(std::uint8_t* record) const override;
    void Prepare(TCanvas& canvas, const TGlyphDrawArgs& args) override;
    void DrawShape(TCanvas&) override {}
};

// Read from old files only; drawn and saved as an ellipse.
class TCircle : public TEllipse {
public:
    std::unique_ptr<TDrawElement> Clone() const override;
};

// Where a new point goes on the nearest edge of a point list; -1 for none.
int FindInsertIndex(const TPointArray& points, TPoint p, bool closed);

}  // namespace vesk::glarvin
