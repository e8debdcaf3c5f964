/*
 * Declares one base class with the shared placement, size and variant fields, and a class for each
 * shape that adds its own measures. Stored elements come in through Create and ReadRecord and go
 * out through WriteRecord, with the type number deciding the class. Editing code asks the Can
 * methods first and then calls Grow, Shrink or SetVariant, because Grow and Shrink do not test the
 * limits themselves. Drawing gets its canvas, scale and offsets from a TBlissDrawTarget, so an
 * element holds grid units and no pixel positions of its own. Clone joins makeEmpty and Assign to
 * copy an element through a base pointer.
 */
#pragma once
// The shape elements of a Bliss symbol kept as a vector drawing: lines,
// rectangles, arcs, circles, waves, arrows, triangles, hearts, indicators,
// characters, strings and references to other symbols. Elements sit on a grid
// whose y axis points up (y 0 the bottom line, 512 the top line); angles are
// whole degrees, counter-clockwise, about the element's centre (X, Y).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/components/Types.h"

namespace vesk {
// Declared without its definition, which is enough because this header just holds a reference to
// it.
class TCanvas;
}

namespace vesk::glarvin {

// Record type numbers of the stored form.
enum class TBlissRecordType : std::uint8_t {
    // These values are written to byte 15 of a record, so renumbering one would make existing
    // records load as another shape. New types need a new number and a case in
    // TBlissElement::Create.
    SubSymbol = 0,
    Circle = 1,
    CircleArc = 2,
    Wave = 3,
    Line = 4,
    Arrow = 5,
    Square = 6,
    Rectangle = 7,
    Triangle = 8,
    Heart = 9,
    Char = 10,
    Indicator = 11,
};

// Sixteen shared bytes plus at most ten of the class: a character needs two 4-byte sizes and a
// 2-byte code, 16 + 4 + 4 + 2 = 26. A longer layout would index past the array.
inline constexpr int kBlissRecordSize = 26;
using TBlissRecord = std::array<std::uint8_t, kBlissRecordSize>;

// Where and how large a symbol is drawn: f canvas pixels per grid unit, the
// target rectangle, and grid offsets added to every element's centre.
struct TBlissDrawTarget {
    // Held by reference, so the canvas must outlive the target.
    TCanvas& canvas;
    TRect rect;
    double f = 1.0;
    int dx = 0;
    int dy = 0;
};

// A grid point, and a rectangle in grid units with top >= bottom.
struct TGridPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TGridPoint&, const TGridPoint&) = default;
};

// Nearest whole number, ties to even.
int BlissRound(double v);
TGridPoint MapPoint(const TBlissDrawTarget& target, TGridPoint p);
TGridPoint RotatePoint(TGridPoint centre, TGridPoint p, int degrees);

// Base of the shapes. Code can hold, copy, store and draw elements through it without knowing the
// class; a new shape has to supply RecordType, Draw, GetBounds and makeEmpty before it can be
// created.
class TBlissElement {
public:
    // Elements are owned as std::unique_ptr of this base, so deletion has to reach the derived
    // destructor; TBlissString, for one, owns a vector.
    virtual ~TBlissElement() = default;

    virtual TBlissRecordType RecordType() const = 0;
    // Shapes with a fixed number of variants override this to wrap the value by modulo. ReadRecord
    // and Assign go through it, while writing Variant directly skips the wrapping.
    virtual void SetVariant(int value) { Variant = value; }
    // The four Can methods default to false, so a shape offers an edit only where its class
    // overrides the matching one.
    virtual bool CanGrow() const { return false; }
    virtual bool CanRotate() const { return false; }
    virtual bool CanChangeVariant() const { return false; }
    virtual bool CanShrink() const { return false; }
    std::unique_ptr<TBlissElement> Clone() const;
    // Fills a record; bytes the type does not name stay 0. A string writes
    // the record of its first character (the store repeats it per character).
    virtual void WriteRecord(TBlissRecord& record) const;
    // Takes the fields a record gives this class.
    virtual void ReadRecord(const TBlissRecord& record);
    // The source may be of any class: the shared fields are copied in each case, the others only
    // when the classes are related or are a character and a string.
    virtual void Assign(const TBlissElement& source);
    // Not const, so an implementation may keep values from drawing in its own fields.
    virtual void Draw(const TBlissDrawTarget& target) = 0;
    // Doubling from 64 walks 64, 128, 256, and a smaller Scale jumps straight to 64. The upper end
    // comes from CanGrow, as there is no limit here.
    virtual void Grow() { Scale = Scale < 64 ? 64 : Scale * 2; }
    // Callers should give r a defined value beforehand, since the override in TBlissSubSymbol
    // leaves it untouched.
    virtual void GetBounds(TRect& r) = 0;
    // The way back from Grow: 256, 128, 64, then 13 for a Scale of 64 or less.
    virtual void Shrink() { Scale = Scale < 65 ? 13 : Scale / 2; }

    // A new, empty element of the class a record type names; none for an unknown type.
    static std::unique_ptr<TBlissElement> Create(TBlissRecordType type);

    // Stored as one signed byte, so a record can carry -128 to 127.
    int Variant = 0;
    int Angle = 0;
    // The step that Grow, Shrink and the Can methods of most shapes work on. It is separate from
    // measures such as Width or Length, which those methods do not update.
    int Scale = 0;
    int X = 0;
    int Y = 0;

protected:
    // Every concrete class needs its own override, also one derived from another shape: without it
    // a TBlissSquare would inherit the version of TBlissRectangle, and Clone would return a
    // rectangle.
    virtual std::unique_ptr<TBlissElement> makeEmpty() const = 0;
    // Brush clear, pen solid: how every element starts to draw.
    static void beginDraw(const TBlissDrawTarget& target);
    // A grid point offset by the target's DX, DY and turned by Angle about the offset centre.
    TGridPoint place(const TBlissDrawTarget& target, int x, int y) const;
};

// Just carries the id of another symbol. It draws nothing and reports no bounds, so code that
// walks the elements has to resolve SymbolId itself.
class TBlissSubSymbol : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::SubSymbol; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget&) override {}
    void GetBounds(TRect&) override {}
    std::int32_t SymbolId = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissSubSymbol>(); }
};

class TBlissCircleArc : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::CircleArc; }
    void SetVariant(int value) override { Variant = value % 2; }
    // Together with CanShrink this keeps the steps at 64, 128 and 256. An arc with a Scale below
    // 64 can be neither resized, turned nor given another variant.
    bool CanGrow() const override { return Scale > 63 && Scale < 256; }
    bool CanRotate() const override { return Scale > 63; }
    bool CanChangeVariant() const override { return Scale > 63; }
    bool CanShrink() const override { return Scale > 64 && Scale < 257; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    // Stored in 16 bits and read back signed, so a negative sweep keeps its sign.
    int Sweep = 0;
    int Radius = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissCircleArc>(); }
    int radius() const;
    // The arc's start and end in grid units, turned as the drawing turns them.
    void arcEnds(const TBlissDrawTarget* target, TGridPoint& start, TGridPoint& end) const;
};

// Shares the fields, record layout, Assign and size limits of the arc; only the type number, the
// variant range and the drawing and bounds differ.
class TBlissCircle : public TBlissCircleArc {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Circle; }
    // Four variants instead of the two of an arc, so 5 becomes 1 here as well but 2 stays 2.
    void SetVariant(int value) override { Variant = value % 4; }
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissCircle>(); }

private:
    // Variants 1..3 are arcs of 270, 180 and 90 degrees.
    template <typename F>
    void asArc(F&& f);
};

// Overrides none of the Can methods, so it cannot be resized, turned or switched by editing code
// that asks them; its variant is kept unwrapped.
class TBlissWave : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Wave; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    int Width = 0;
    int Height = 0;
    std::uint8_t Direction = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissWave>(); }
};

class TBlissLine : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Line; }
    // A line has finer steps than the base: 13, 64, 96, 128 and so on up to 384. At 352 one more
    // step is allowed and gives 384, where this turns false.
    bool CanGrow() const override { return Scale > 12 && Scale < 384; }
    bool CanRotate() const override { return true; }
    bool CanShrink() const override { return Scale > 13 && Scale < 385; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void Grow() override { Scale = Scale < 64 ? 64 : Scale + 32; }
    void GetBounds(TRect& r) override;
    // Undoes Grow step by step: 96 gives 64, and 64 gives 13, where CanShrink turns false.
    void Shrink() override { Scale = Scale < 65 ? 13 : Scale - 32; }
    int Length = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissLine>(); }
};

class TBlissArrow : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Arrow; }
    void SetVariant(int value) override { Variant = value % 3; }
    // The size of an arrow is its Shaft, not its Scale, and only listed lengths may change. They
    // form two chains, 64, 128, 256 and 90, 181, 362; the last of each cannot grow.
    bool CanGrow() const override { return Shaft == 64 || Shaft == 90 || Shaft == 128 || Shaft == 181; }
    bool CanRotate() const override { return true; }
    bool CanChangeVariant() const override { return true; }
    bool CanShrink() const override { return Shaft == 128 || Shaft == 181 || Shaft == 256 || Shaft == 362; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    // Doubling 90 would give 180, which neither list contains, so that step is set to 181 to keep
    // the arrow resizable.
    void Grow() override { Shaft = Shaft == 90 ? 181 : Shaft * 2; }
    void GetBounds(TRect& r) override;
    // Integer division needs no special case: 362 gives 181, and 181 gives 90.
    void Shrink() override { Shaft /= 2; }
    int Head = 0;
    int Shaft = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissArrow>(); }
    // The drawn points before turning: tip, tail, barb ends.
    void points(TGridPoint& tip, TGridPoint& tail, TGridPoint& barb1, TGridPoint& barb2) const;
};

class TBlissRectangle : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Rectangle; }
    void SetVariant(int value) override { Variant = value % 5; }
    // With the doubling of the base, a rectangle moves just between 128 and 256.
    bool CanGrow() const override { return Scale > 127 && Scale < 256; }
    bool CanRotate() const override { return true; }
    bool CanChangeVariant() const override { return true; }
    bool CanShrink() const override { return Scale > 128 && Scale < 257; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    int Width = 0;
    int Height = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissRectangle>(); }
};

// A rectangle whose ReadRecord makes the sides equal. Writing, assigning, drawing and the five
// variants are inherited.
class TBlissSquare : public TBlissRectangle {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Square; }
    // Starts at 64 rather than 128, so a square has one smaller step than a rectangle.
    bool CanGrow() const override { return Scale > 63 && Scale < 256; }
    bool CanShrink() const override { return Scale > 64 && Scale < 257; }
    void ReadRecord(const TBlissRecord& record) override;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissSquare>(); }
};

// Has the same fields and record layout as a rectangle but does not derive from it, so a cast to
// TBlissRectangle fails.
class TBlissTriangle : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Triangle; }
    void SetVariant(int value) override { Variant = value % 4; }
    bool CanGrow() const override { return Scale > 63 && Scale < 256; }
    bool CanRotate() const override { return true; }
    bool CanChangeVariant() const override { return true; }
    bool CanShrink() const override { return Scale > 64 && Scale < 257; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    int Width = 0;
    int Height = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissTriangle>(); }
};

// Only its variant can be changed, between two forms; the size limits and turning stay at the
// defaults of false.
class TBlissHeart : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Heart; }
    void SetVariant(int value) override { Variant = value % 2; }
    bool CanChangeVariant() const override { return true; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    int Size = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissHeart>(); }
};

class TBlissString;

class TBlissChar : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Char; }
    // Other characters have a fixed size: a '?' at Scale 128 can grow to 256, an 'A' at 128
    // cannot.
    bool CanGrow() const override { return isMark() && Scale > 127 && Scale < 256; }
    bool CanShrink() const override { return isMark() && Scale > 128 && Scale < 257; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    std::uint16_t Char = 0;
    int CharWidth = 0;
    int CharHeight = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissChar>(); }

private:
    bool isMark() const { return Char == '!' || Char == '?'; }
    void drawDot(const TBlissDrawTarget& target) const;
    void drawText(const TBlissDrawTarget& target);
};

// Holds a run of characters with one common width and height. It shares the type number of
// TBlissChar, so Create gives single characters when such records are loaded, and a string has to
// be built by other code.
class TBlissString : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Char; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    // May be empty; WriteRecord then stores code 0.
    std::vector<std::uint16_t> Text;
    int CharWidth = 0;
    int CharHeight = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissString>(); }
};

class TBlissIndicator : public TBlissElement {
public:
    TBlissRecordType RecordType() const override { return TBlissRecordType::Indicator; }
    void WriteRecord(TBlissRecord& record) const override;
    void ReadRecord(const TBlissRecord& record) override;
    void Assign(const TBlissElement& source) override;
    void Draw(const TBlissDrawTarget& target) override;
    void GetBounds(TRect& r) override;
    std::uint8_t Kind = 0;

protected:
    std::unique_ptr<TBlissElement> makeEmpty() const override { return std::make_unique<TBlissIndicator>(); }

private:
    // Halves kept from the last drawing.
    int h_ = 0;
    // The halves are neither stored in a record nor copied by Assign, so a clone starts with them
    // at 0.
    int h4_ = 0;
    int h8_ = 0;
};

}  // namespace vesk::glarvin
