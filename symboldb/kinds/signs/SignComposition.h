#pragma once
// A sign composition: one sign-language picture made of parts placed in
// percent of a target rectangle, each a glyph of the glyph database (a plain
// glyph, a head with its face, shoulders) or a reference to another
// composition.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/components/Types.h"

namespace vesk {
class TCanvas;
}

namespace vesk::glarvin {

class TGlyphDB;
struct TModifiers;

inline constexpr TColor kSignGrey = 0x808080;
inline constexpr TColor kSignRed = 0x0000FF;
inline constexpr TColor kSignMagenta = 0xFF00FF;

class TCompositionElement {
public:
    virtual ~TCompositionElement() = default;

    virtual std::unique_ptr<TCompositionElement> Clone() const = 0;
    virtual bool Equals(const TCompositionElement& other) const;
    virtual void Assign(const TCompositionElement& source);
    virtual void Draw(TGlyphDB&, TCanvas&, const TModifiers*, int /*penWidth*/, TRect& /*rect*/, bool& /*fit*/) {}
    virtual void Flip(TGlyphDB&) {}
    virtual void CycleStyle() {}
    virtual void Mirror() {}
    virtual void Move(int dx, int dy);
    virtual void NextVariant(TGlyphDB&) {}
    virtual void PrevVariant(TGlyphDB&) {}
    virtual void Grow(int d);
    virtual void Rotate(int) {}

    std::uint8_t Selected = 0;
    int CentreX = 50;
    int CentreY = 50;
    int Width = 100;
    int Height = 100;
};

// A reference to another composition. Placed at (0, 0) with size 100 × 100
// it is a default reference, laid out by the drawing rather than by percent.
class TSignComp : public TCompositionElement {
public:
    TSignComp()
    {
        CentreX = 0;
        CentreY = 0;
    }
    std::unique_ptr<TCompositionElement> Clone() const override;
    bool Equals(const TCompositionElement& other) const override;
    void Assign(const TCompositionElement& source) override;
    bool IsDefault() const { return CentreX == 0 && CentreY == 0 && Width == 100 && Height == 100; }

    std::int32_t CompositionNo = 0;
    std::int32_t AuxValue = 0;
};

class TSignGlyph : public TCompositionElement {
public:
    std::unique_ptr<TCompositionElement> Clone() const override;
    bool Equals(const TCompositionElement& other) const override;
    void Assign(const TCompositionElement& source) override;
    void Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect& rect, bool& fit) override;
    void Flip(TGlyphDB& db) override;
    void CycleStyle() override;
    void Mirror() override;
    void Move(int dx, int dy) override;
    void NextVariant(TGlyphDB& db) override;
    void PrevVariant(TGlyphDB& db) override;
    void Grow(int d) override;
    void Rotate(int steps) override;
    virtual void ResetStyle();

    std::uint8_t Bold = 0;
    TColor PenColor = 0;
    TColor FillColor = 0;
    std::uint32_t Code = 0;
    std::uint8_t Direction = 0;

protected:
    // The outline a selected part is drawn in.
    TColor outline() const;
};

class TSignFace : public TSignGlyph {
public:
    TSignFace();
    std::unique_ptr<TCompositionElement> Clone() const override;
    bool Equals(const TCompositionElement& other) const override;
    void Assign(const TCompositionElement& source) override;
    void Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect& rect, bool& fit) override;
    void Flip(TGlyphDB&) override {}
    void CycleStyle() override {}
    void Mirror() override {}
    void Move(int dx, int dy) override;
    void NextVariant(TGlyphDB& db) override;
    void Grow(int) override {}
    // By the code's class; any other class is taken as a composite face code.
    void SetPart(std::uint32_t code);
    // The five parts in drawing order: classes 2, 3, 4, 5, 6.
    std::uint32_t* PartInDrawOrder(int i);

    std::uint32_t PartClass6 = 0;
    int Part5Offset = 0;
    std::uint32_t PartClass5 = 0;
    std::uint32_t PartClass2 = 0;
    std::uint32_t PartClass4 = 0;
    std::uint32_t PartClass3 = 0;
};

class TSignHead : public TSignGlyph {
public:
    explicit TSignHead(int version = 2);
    std::unique_ptr<TCompositionElement> Clone() const override;
    bool Equals(const TCompositionElement& other) const override;
    void Assign(const TCompositionElement& source) override;
    void Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect& rect, bool& fit) override;
    void Flip(TGlyphDB&) override {}
    void CycleStyle() override {}
    void Move(int dx, int dy) override;
    void NextVariant(TGlyphDB& db) override;
    void Grow(int) override {}
    void ResetStyle() override;

    int CodeVersion = 2;
    TSignFace Face;
};

class TSignShoulder : public TSignGlyph {
public:
    explicit TSignShoulder(int version = 2);
    std::unique_ptr<TCompositionElement> Clone() const override;
    void Flip(TGlyphDB&) override {}
    void CycleStyle() override {}
    void Move(int dx, int dy) override;
    void ResetStyle() override;

    int CodeVersion = 2;
};

using TSignElementList = std::vector<std::unique_ptr<TCompositionElement>>;

class TComposition {
public:
    static constexpr int kRecordSize = 38;

    std::unique_ptr<TComposition> Clone() const;
    void Assign(const TComposition& source);
    void WriteRecord(std::uint8_t* record) const;
    void ReadRecord(const std::uint8_t* record);
    // Old-style frames (for glyph files of the old numbering), then the parts.
    void Draw(TGlyphDB& db, TCanvas& canvas, const TModifiers* modifiers, int penWidth, TRect rect, bool fit);

    std::int32_t Id = -1;
    TSignElementList Elements;
    std::uint8_t FaceShift = 0;
    std::int8_t FaceKind = 0;
    TColor FaceFill = 0;
    TColor FaceColor = 0;
    std::int32_t HeadKind = 0;
    TColor HeadFill = 0;
    TColor HeadColor = 0;
    std::uint32_t ExtraValue = 0;
    TColor ShoulderColor = 0;
    std::int32_t ShoulderKind = 0;
};

// The rectangle at a part's percentages; with fit, the target first becomes
// its centred square (for the caller too) and fit is cleared.
TRect PlacePart(TRect& rect, bool& fit, int centreX, int centreY, int width, int height);
// The rectangle of a placed reference to another composition: its place is
// the top-left corner, in percentages of q.
TRect PlaceReference(const TRect& q, int left, int top, int width, int height);
// A face part's centre moved up by its offset, without running past the int range.
int Shifted(int centreY, int offset);

}  // namespace vesk::glarvin
