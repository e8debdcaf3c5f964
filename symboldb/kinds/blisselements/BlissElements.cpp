/*
 * Turns Bliss shape elements into fixed 26-byte records and back, and copies them from one object
 * to another. Bytes 0 to 15 hold the shared placement, variant and type number; a class with
 * fields of its own puts them from byte 16 on. Reading starts with Create, which picks the class
 * for a type number, and the virtual ReadRecord then fills the object, base part first. Copying
 * runs through Clone, which makes an empty object of the same class and calls Assign on it. The
 * write and read methods of a class must agree on offsets and widths, because nothing in the
 * record describes its layout.
 */
#include "symboldb/kinds/blisselements/BlissElements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vesk::glarvin {

namespace {

// Stores the lowest byte first whatever the byte order of the machine, so 0x01020304 becomes 04 03
// 02 01. The index is not checked, so offset + 3 must lie inside the record.
void Put32(TBlissRecord& r, int offset, std::int32_t v)
{
    // The shifts work on the unsigned bit pattern: -2 is stored as FE FF FF FF, and Get32 turns
    // that back into -2.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        r[static_cast<size_t>(offset + i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Signed callers cast first, so an angle of -90 arrives as 0xFFA6 and is stored as A6 FF.
void Put16(TBlissRecord& r, int offset, std::uint16_t v)
{
    r[static_cast<size_t>(offset)] = static_cast<std::uint8_t>(v);
    r[static_cast<size_t>(offset + 1)] = static_cast<std::uint8_t>(v >> 8);
}

std::int32_t Get32(const TBlissRecord& r, int offset)
{
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(r[static_cast<size_t>(offset + i)]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// A place or size: a damaged file may hold anything, and places are added
// to sizes and nested symbols' offsets; far beyond any symbol grid is cut.
std::int32_t GetCoord(const TBlissRecord& r, int offset)
{
    // The limit is 16,777,216 either way, so 127 such values can be added up before a 32-bit int
    // could overflow.
    constexpr std::int32_t kLimit = 1 << 24;
    return std::clamp(Get32(r, offset), -kLimit, kLimit);
}

std::uint16_t Get16(const TBlissRecord& r, int offset)
{
    // Gives 0 to 65535; a caller reading a signed field has to cast the result to int16_t to get
    // the sign back.
    return static_cast<std::uint16_t>(r[static_cast<size_t>(offset)] | (r[static_cast<size_t>(offset + 1)] << 8));
}

}  // namespace

// Sizes and places come from the file and may be anything: kept to what a
// drawing can use, so that sums of them stay inside an int.
int BlissRound(double v)
{
    // NaN is tested first because clamp would pass it on, and converting it to int is undefined.
    // Infinities end at the limit, 268,435,456. In the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    constexpr double kLimit = 1 << 28;
    return std::isnan(v) ? 0 : static_cast<int>(std::nearbyint(std::clamp(v, -kLimit, kLimit)));
}

std::unique_ptr<TBlissElement> TBlissElement::Create(TBlissRecordType type)
{
    // A Char record gives a TBlissChar, not a TBlissString, as the two share one type number.
    switch (type) {
    case TBlissRecordType::SubSymbol: return std::make_unique<TBlissSubSymbol>();
    case TBlissRecordType::Circle: return std::make_unique<TBlissCircle>();
    case TBlissRecordType::CircleArc: return std::make_unique<TBlissCircleArc>();
    case TBlissRecordType::Wave: return std::make_unique<TBlissWave>();
    case TBlissRecordType::Line: return std::make_unique<TBlissLine>();
    case TBlissRecordType::Arrow: return std::make_unique<TBlissArrow>();
    case TBlissRecordType::Square: return std::make_unique<TBlissSquare>();
    case TBlissRecordType::Rectangle: return std::make_unique<TBlissRectangle>();
    case TBlissRecordType::Triangle: return std::make_unique<TBlissTriangle>();
    case TBlissRecordType::Heart: return std::make_unique<TBlissHeart>();
    case TBlissRecordType::Char: return std::make_unique<TBlissChar>();
    case TBlissRecordType::Indicator: return std::make_unique<TBlissIndicator>();
    }
    // Reached when a number outside 0 to 11 was cast to the enum, so callers have to test for
    // null.
    return nullptr;
}

std::unique_ptr<TBlissElement> TBlissElement::Clone() const
{
    // makeEmpty is virtual and returns the class of this object, so the dynamic_cast inside Assign
    // succeeds and the fields of the derived class are copied too.
    std::unique_ptr<TBlissElement> copy = makeEmpty();
    copy->Assign(*this);
    return copy;
}

void TBlissElement::WriteRecord(TBlissRecord& record) const
{
    // This also wipes anything put in the record earlier, so derived classes must call this method
    // before they store their own fields.
    record.fill(0);
    Put32(record, 0, X);
    Put32(record, 4, Y);
    Put32(record, 8, Scale);
    record[12] = static_cast<std::uint8_t>(Variant);
    Put16(record, 13, static_cast<std::uint16_t>(Angle));
    record[15] = static_cast<std::uint8_t>(RecordType());
}

void TBlissElement::ReadRecord(const TBlissRecord& record)
{
    // Angle and variant are read signed, as they were written from signed fields.
    Angle = static_cast<std::int16_t>(Get16(record, 13));
    // The virtual SetVariant wraps the stored byte to the range of the class: 7 becomes 3 in a
    // triangle and 2 in a rectangle. Byte 15 is not looked at, since the class is already fixed by
    // now.
    SetVariant(static_cast<std::int8_t>(record[12]));
    Scale = GetCoord(record, 8);
    X = GetCoord(record, 0);
    Y = GetCoord(record, 4);
}

void TBlissElement::Assign(const TBlissElement& source)
{
    Angle = source.Angle;
    // The receiving class does the wrapping, so variant 4 of a rectangle becomes 0 when assigned
    // to a triangle.
    SetVariant(source.Variant);
    Scale = source.Scale;
    X = source.X;
    Y = source.Y;
}

// --- per class ---------------------------------------------------------------

void TBlissSubSymbol::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    Put32(record, 16, SymbolId);
}

void TBlissSubSymbol::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    // An id, not a size, so it skips the clamp of GetCoord, which would turn large ids into the
    // same number.
    SymbolId = Get32(record, 16);
}

void TBlissSubSymbol::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    // For a source of another class the cast gives null: SymbolId stays as it was and just the
    // shared fields are taken. The Assign methods below follow the same pattern.
    if (auto* s = dynamic_cast<const TBlissSubSymbol*>(&source))
        SymbolId = s->SymbolId;
}

void TBlissCircleArc::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    Put32(record, 16, Radius);
    Put16(record, 20, static_cast<std::uint16_t>(Sweep));
}

void TBlissCircleArc::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    Radius = GetCoord(record, 16);
    Sweep = static_cast<std::int16_t>(Get16(record, 20));
}

void TBlissCircleArc::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    // TBlissCircle derives from this class and inherits this method, so circles and arcs hand
    // these two fields to each other in both directions.
    if (auto* s = dynamic_cast<const TBlissCircleArc*>(&source)) {
        Sweep = s->Sweep;
        Radius = s->Radius;
    }
}

void TBlissWave::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    // Height comes before Width here, the reverse of a rectangle or triangle record; ReadRecord
    // relies on the same order.
    Put32(record, 16, Height);
    Put32(record, 20, Width);
    record[24] = Direction;
}

void TBlissWave::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    Height = GetCoord(record, 16);
    Width = GetCoord(record, 20);
    Direction = record[24];
}

void TBlissWave::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissWave*>(&source)) {
        Width = s->Width;
        Height = s->Height;
        Direction = s->Direction;
    }
}

void TBlissLine::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    Put32(record, 16, Length);
}

void TBlissLine::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    Length = GetCoord(record, 16);
}

void TBlissLine::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissLine*>(&source))
        Length = s->Length;
}

void TBlissArrow::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    Put32(record, 16, Shaft);
    Put32(record, 20, Head);
}

void TBlissArrow::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    Shaft = GetCoord(record, 16);
    Head = GetCoord(record, 20);
}

void TBlissArrow::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissArrow*>(&source)) {
        Head = s->Head;
        Shaft = s->Shaft;
    }
}

void TBlissRectangle::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    // TBlissSquare inherits this method, so the record of a square carries both sides as well.
    Put32(record, 16, Width);
    Put32(record, 20, Height);
}

void TBlissRectangle::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    Width = GetCoord(record, 16);
    Height = GetCoord(record, 20);
}

void TBlissRectangle::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissRectangle*>(&source)) {
        Width = s->Width;
        Height = s->Height;
    }
}

void TBlissSquare::ReadRecord(const TBlissRecord& record)
{
    TBlissRectangle::ReadRecord(record);
    // Width wins when the stored sides differ: a record of 128 by 64 reads as 128 by 128. The base
    // call must come first, as it fills Width.
    Height = Width;
}

void TBlissTriangle::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    // The layout equals that of a rectangle, but the classes are unrelated, so Assign between them
    // moves no Width or Height.
    Put32(record, 16, Width);
    Put32(record, 20, Height);
}

void TBlissTriangle::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    Width = GetCoord(record, 16);
    Height = GetCoord(record, 20);
}

void TBlissTriangle::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissTriangle*>(&source)) {
        Width = s->Width;
        Height = s->Height;
    }
}

void TBlissHeart::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    Put32(record, 16, Size);
}

void TBlissHeart::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    Size = GetCoord(record, 16);
}

void TBlissHeart::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissHeart*>(&source))
        Size = s->Size;
}

void TBlissChar::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    Put32(record, 16, CharWidth);
    Put32(record, 20, CharHeight);
    // Bytes 24 and 25 are the last two of the record, so this layout fills it completely.
    Put16(record, 24, Char);
}

void TBlissChar::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    CharWidth = GetCoord(record, 16);
    CharHeight = GetCoord(record, 20);
    Char = Get16(record, 24);
}

void TBlissChar::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* c = dynamic_cast<const TBlissChar*>(&source)) {
        Char = c->Char;
        CharWidth = c->CharWidth;
        CharHeight = c->CharHeight;
    } else if (auto* s = dynamic_cast<const TBlissString*>(&source); s && s->Text.size() == 1) {
        // A string of exactly one character counts as a character; an empty or longer one leaves
        // Char and its sizes unchanged.
        Char = s->Text[0];
        CharWidth = s->CharWidth;
        CharHeight = s->CharHeight;
    }
}

void TBlissString::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    Put32(record, 16, CharWidth);
    Put32(record, 20, CharHeight);
    // An empty vector has no first element to read, so code 0 is stored for it.
    Put16(record, 24, Text.empty() ? 0 : Text[0]);
}

void TBlissString::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    CharWidth = GetCoord(record, 16);
    CharHeight = GetCoord(record, 20);
    // Replaces the whole Text, which has exactly one element afterwards, even if the stored code
    // is 0.
    Text.assign(1, Get16(record, 24));
}

void TBlissString::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissString*>(&source)) {
        Text = s->Text;
        CharWidth = s->CharWidth;
        CharHeight = s->CharHeight;
    } else if (auto* c = dynamic_cast<const TBlissChar*>(&source)) {
        Text.assign(1, c->Char);
        CharWidth = c->CharWidth;
        CharHeight = c->CharHeight;
    }
}

void TBlissIndicator::WriteRecord(TBlissRecord& record) const
{
    TBlissElement::WriteRecord(record);
    record[16] = Kind;
}

void TBlissIndicator::ReadRecord(const TBlissRecord& record)
{
    TBlissElement::ReadRecord(record);
    // The byte is taken unchecked, so Kind can hold any value from 0 to 255 after a read.
    Kind = record[16];
}

void TBlissIndicator::Assign(const TBlissElement& source)
{
    TBlissElement::Assign(source);
    if (auto* s = dynamic_cast<const TBlissIndicator*>(&source))
        Kind = s->Kind;
}

}  // namespace vesk::glarvin
