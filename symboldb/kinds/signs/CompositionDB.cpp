/*
 * Loads and saves a file of compositions, resolves concept codes to composition numbers, and draws
 * compositions by following references from one to another. Read and Write are handed to the
 * owning TDwFileIO as its file handlers. Both work on a run of chunks in which glyph and reference
 * parts belong to the composition chunk before them; Read accepts versions 1 and 2, while Write
 * produces version 2. Drawing recurses between DrawById and DrawComposition, which share a depth
 * limit and a budget of references that is refilled at depth 0.
 */
#include "symboldb/kinds/signs/CompositionDB.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Endian.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/kinds/blisselements/BlissStore.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/glyphs/GlyphGeometry.h"

namespace vesk::glarvin {

namespace {

// These are byte counts on disk, not struct sizes: 4 for the id, 1 for the type and 4 for the
// length make 9.
constexpr int kChunkHeader = 9;
constexpr int kGlyphRecord = 30;
constexpr int kRefRecord = 24;
enum : std::uint8_t { ctComposition = 0, ctGlyph = 1, ctReference = 2 };

std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadLe32(p)); }

struct GlyphRecord {
    int cx, cy, w, h;
    std::uint32_t code;
    std::uint8_t direction, bold;
    TColor pen, fill;
};

// Fields are picked out by offset because the two colours start at 22 and 26, off any 4-byte
// boundary, so the bytes cannot be copied over the struct.
GlyphRecord ReadGlyph(const std::uint8_t* r)
{
    return {I32(r), I32(r + 4), I32(r + 8), I32(r + 12), LoadLe32(r + 16), r[20], r[21],
            static_cast<TColor>(LoadLe32(r + 22)), static_cast<TColor>(LoadLe32(r + 26))};
}

// Takes over the whole record, place and size included. Read uses it for shoulders and for glyphs
// that stand alone; parts of a head are taken over field by field there.
void LoadGlyph(TSignGlyph& g, const GlyphRecord& r)
{
    g.CentreX = r.cx;
    g.CentreY = r.cy;
    g.Width = r.w;
    g.Height = r.h;
    g.Code = r.code;
    g.Direction = r.direction;
    g.Bold = r.bold;
    g.PenColor = r.pen;
    g.FillColor = r.fill;
}

// Read steps from chunk to chunk by the stored length, so it must equal the number of bytes
// written after the header.
void WriteChunk(TStream& s, std::int32_t id, std::uint8_t type, const std::uint8_t* data, int length)
{
    std::uint8_t head[kChunkHeader];
    StoreLe32(head, static_cast<std::uint32_t>(id));
    head[4] = type;
    StoreLe32(head + 5, static_cast<std::uint32_t>(length));
    s.WriteBuffer(head, kChunkHeader);
    s.WriteBuffer(data, length);
}

// A glyph part: placement and style of `style`, with its own code.
void WriteGlyph(TStream& s, std::int32_t id, const TSignGlyph& style, std::uint32_t code, int centreY)
{
    // The code and centreY are passed apart from the style because one face is written as several
    // parts: they share its style, but each has its own code and the class 5 part has its own
    // height.
    std::uint8_t r[kGlyphRecord] = {};
    StoreLe32(r, static_cast<std::uint32_t>(style.CentreX));
    StoreLe32(r + 4, static_cast<std::uint32_t>(centreY));
    StoreLe32(r + 8, static_cast<std::uint32_t>(style.Width));
    StoreLe32(r + 12, static_cast<std::uint32_t>(style.Height));
    StoreLe32(r + 16, code);
    r[20] = style.Direction;
    r[21] = style.Bold;
    StoreLe32(r + 22, static_cast<std::uint32_t>(style.PenColor));
    StoreLe32(r + 26, static_cast<std::uint32_t>(style.FillColor));
    WriteChunk(s, id, ctGlyph, r, kGlyphRecord);
}

}  // namespace

TCompositionDB::TCompositionDB(TDwFileIO& fileOwner) : owner_(fileOwner)
{
    owner_.SetFileHandlers([this](TStream& s) { return Read(s); }, [this](TStream& s) { return Write(s); });
}

TCompositionDB::~TCompositionDB()
{
    // Both handlers hold this object's address, so the owner must drop them before the object is
    // gone.
    owner_.SetFileHandlers(nullptr, nullptr);
    owner_.Unlock();
}

bool TCompositionDB::Read(TStream& file)
{
    // The old contents go before anything is checked, so a failed load leaves the database empty
    // or partly filled. Pointers obtained from FindComposition do not survive this call.
    Refs.Clear();
    Compositions.clear();
    std::uint8_t header[kHeaderSize];
    // The checksum covers bytes 8 to 65; the first eight bytes, which include the checksum itself,
    // lie outside it.
    if (file.Read(header, kHeaderSize) != kHeaderSize || UpdateCRC32(0, header + 8, kHeaderSize - 8) != LoadLe32(header + 4))
        return false;
    FileVersion = LoadLe32(header + 8);

    const std::uint32_t refCount = LoadLe32(header + 16);
    // The count is only an upper limit: a short read ends the loop, so a huge count costs no more
    // than the file holds.
    for (std::uint32_t i = 0; i < refCount; ++i) {
        std::uint8_t r[12];
        if (file.Read(r, 12) != 12)
            break;
        const std::int32_t cc = I32(r);
        Refs.Add(cc, std::make_unique<TSymRef>(cc, I32(r + 4), I32(r + 8)));
    }
    if (FileVersion != 1 && FileVersion != 2)
        return false;

    // Both pointers are borrowed. The objects are held through unique_ptr, so they stay where they
    // are when the vectors grow.
    TComposition* current = nullptr;
    TSignHead* head = nullptr;
    for (;;) {
        std::uint8_t ch[kChunkHeader];
        const std::int64_t got = file.Read(ch, kChunkHeader);
        if (got == 0)
            return true;
        if (got != kChunkHeader)
            return false;
        const std::int32_t owner = I32(ch);
        const std::uint8_t type = ch[4];
        const std::uint32_t length = LoadLe32(ch + 5);
        // The stated length must lie inside the file; a chunk is read in full or not at all.
        if (length > static_cast<std::uint64_t>(file.Size() - file.Position()))
            return false;
        const auto skip = [&](std::uint32_t n) { file.Seek(n, TSeekOrigin::soCurrent); };

        const bool part = type == ctGlyph || type == ctReference;
        // Unknown chunks and parts of no current composition are passed over by their length.
        if ((type != ctComposition && !part) || (part && (!current || owner != current->Id))) {
            skip(length);
            continue;
        }
        const int need = type == ctComposition ? TComposition::kRecordSize : (type == ctGlyph ? kGlyphRecord : kRefRecord);
        // Composition and glyph chunks may be longer than their known record, and the surplus is
        // skipped below; a reference must have exactly its 24 bytes.
        if (length < static_cast<std::uint32_t>(need) || (type == ctReference && length != kRefRecord))
            return false;
        // One buffer serves all three types: a composition record reaches at least to byte 37, so
        // glyph and reference records fit as well.
        std::uint8_t data[TComposition::kRecordSize] = {};
        if (file.Read(data, need) != need)
            return false;
        skip(length - static_cast<std::uint32_t>(need));

        if (type == ctComposition) {
            auto c = std::make_unique<TComposition>();
            // Version 1 describes its frames in this record. For version 2 only the id is taken,
            // because the head, face and shoulders arrive as glyph chunks.
            if (FileVersion == 1)
                c->ReadRecord(data);
            else
                c->Id = I32(data);
            current = c.get();
            // Without this reset, the parts of the new composition would be put into the head of
            // the one before it.
            head = nullptr;
            Compositions.push_back(std::move(c));
            continue;
        }
        if (type == ctReference) {
            auto ref = std::make_unique<TSignComp>();
            ref->CentreX = I32(data);
            ref->CentreY = I32(data + 4);
            ref->Width = I32(data + 8);
            ref->Height = I32(data + 12);
            ref->CompositionNo = I32(data + 16);
            // Everything below 1 becomes -1, so 0 and -7 in the file both load as -1.
            ref->AuxValue = I32(data + 20) <= 0 ? -1 : I32(data + 20);
            current->Elements.push_back(std::move(ref));
            continue;
        }
        const GlyphRecord g = ReadGlyph(data);
        if (FileVersion == 1) {
            auto glyph = std::make_unique<TSignGlyph>();
            LoadGlyph(*glyph, g);
            current->Elements.push_back(std::move(glyph));
            continue;
        }
        // Read as a signed number, so zero and codes with the top bit set are dropped.
        if (static_cast<std::int32_t>(g.code) <= 0)
            continue;
        // The class is what remains above the low 18 bits: 0x200001 gives 8, 0x240001 gives 9 and
        // 0x140003 gives 5.
        const std::uint32_t cls = g.code >> 18;
        // A face part or a shoulder may come before the head's own chunk. The first of them
        // creates a default head and later parts fill that same one, so a version 2 composition
        // gets at most one head.
        const auto ensureHead = [&] {
            if (!head) {
                auto h = std::make_unique<TSignHead>(2);
                head = h.get();
                current->Elements.push_back(std::move(h));
            }
        };
        if (cls == 8) {
            ensureHead();
            // The record's place, size and Bold are not used; the head keeps those its constructor
            // gave it.
            head->Code = g.code;
            head->Direction = g.direction;
            head->PenColor = g.pen;
            head->FillColor = g.fill;
        } else if ((cls >= 2 && cls <= 6) || cls == 9) {
            ensureHead();
            if (cls == 9) {
                auto shoulder = std::make_unique<TSignShoulder>(2);
                LoadGlyph(*shoulder, g);
                // Shoulders go just before the head, so they are drawn beneath it.
                for (auto it = current->Elements.begin(); it != current->Elements.end(); ++it)
                    if (it->get() == head) {
                        // The insertion invalidates the iterator, so the loop has to stop here.
                        // Several shoulders keep their file order, since each lands directly
                        // before the head.
                        current->Elements.insert(it, std::move(shoulder));
                        break;
                    }
            } else if (cls == 5) {
                head->Face.PartClass5 = g.code;
                // The offset tells how far the part sits above the face, held to 0 to 2: with the
                // face at 42, a part at 40 gives 2 and a part at 45 gives 0. It is measured
                // against the height the face has at this moment.
                if (head->Face.CentreY != g.cy)
                    head->Face.Part5Offset = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{head->Face.CentreY} - g.cy, 0, 2));
            } else {
                head->Face.CentreX = g.cx;
                head->Face.CentreY = g.cy;
                head->Face.Width = g.w;
                head->Face.Height = g.h;
                head->Face.SetPart(g.code);
            }
        } else {
            auto glyph = std::make_unique<TSignGlyph>();
            LoadGlyph(*glyph, g);
            current->Elements.push_back(std::move(glyph));
        }
    }
}

bool TCompositionDB::Write(TStream& file) const
{
    try {
        std::uint8_t header[kHeaderSize] = {};
        StoreLe32(header, kMagic);
        StoreLe32(header + 8, 2);
        StoreLe32(header + 16, static_cast<std::uint32_t>(Refs.EntryCount()));
        // Computed last, because the version and the reference count it covers must already be in
        // place.
        StoreLe32(header + 4, UpdateCRC32(0, header + 8, kHeaderSize - 8));
        file.WriteBuffer(header, kHeaderSize);
        Refs.WriteToStream(file);

        for (const auto& c : Compositions) {
            std::uint8_t rec[TComposition::kRecordSize] = {};
            c->WriteRecord(rec);
            WriteChunk(file, c->Id, ctComposition, rec, TComposition::kRecordSize);
            for (const auto& e : c->Elements) {
                // The head must be tested before the plain glyph: it is a TSignGlyph too and would
                // otherwise be written without its face. Shoulders take the glyph branch.
                if (const auto* head = dynamic_cast<const TSignHead*>(e.get())) {
                    WriteGlyph(file, c->Id, *head, head->Code, head->CentreY);
                    const TSignFace& f = head->Face;
                    for (std::uint32_t code : {f.PartClass2, f.PartClass3, f.PartClass4, f.PartClass6})
                        if (static_cast<std::int32_t>(code) > 0)
                            WriteGlyph(file, c->Id, f, code, f.CentreY);
                    // The class 5 part follows the others because Read measures its offset against
                    // the face height those parts set. A face at 42 with offset 2 writes 40, which
                    // loads as 2 again.
                    if (static_cast<std::int32_t>(f.PartClass5) > 0)
                        WriteGlyph(file, c->Id, f, f.PartClass5, Shifted(f.CentreY, std::max(f.Part5Offset, 0)));
                } else if (const auto* g = dynamic_cast<const TSignGlyph*>(e.get())) {
                    // A glyph centred outside 0 to 99, or whose code is not positive as a signed
                    // number, is left out of the file.
                    if (g->CentreX >= 0 && g->CentreX <= 99 && g->CentreY >= 0 && g->CentreY <= 99 &&
                        static_cast<std::int32_t>(g->Code) > 0)
                        WriteGlyph(file, c->Id, *g, g->Code, g->CentreY);
                } else if (const auto* ref = dynamic_cast<const TSignComp*>(e.get())) {
                    std::uint8_t r[kRefRecord];
                    StoreLe32(r, static_cast<std::uint32_t>(ref->CentreX));
                    StoreLe32(r + 4, static_cast<std::uint32_t>(ref->CentreY));
                    StoreLe32(r + 8, static_cast<std::uint32_t>(ref->Width));
                    StoreLe32(r + 12, static_cast<std::uint32_t>(ref->Height));
                    StoreLe32(r + 16, static_cast<std::uint32_t>(ref->CompositionNo));
                    StoreLe32(r + 20, static_cast<std::uint32_t>(ref->AuxValue));
                    WriteChunk(file, c->Id, ctReference, r, kRefRecord);
                }
            }
        }
        return true;
    } catch (const std::exception&) {
        // The caller learns only that writing failed; part of the file may already be in the
        // stream.
        return false;
    }
}

std::int32_t TCompositionDB::FindRef(std::int32_t cc, int syn)
{
    if (syn < 1)
        syn = 1;
    TCCNode* node = Refs.FindNode(cc);
    if (!node || syn > node->Count())
        return -1;
    // The cast relies on Refs holding nothing but TSymRef entries, which is what Read and AddRef
    // put there.
    return static_cast<TSymRef*>(node->GetEntry(syn))->SymbolId;
}

// Searches in file order, so the first of several compositions with the same id wins. The result
// still belongs to Compositions.
TComposition* TCompositionDB::FindComposition(std::int32_t id) const
{
    for (const auto& c : Compositions)
        if (c->Id == id)
            return c.get();
    return nullptr;
}

void TCompositionDB::AddRef(std::int32_t cc, std::int32_t compositionNo)
{
    Refs.Add(cc, std::make_unique<TSymRef>(cc, 0, compositionNo));
}

int TCompositionDB::PenWidth(const TRect& r) const
{
    // A caller's rectangle may be wider than an int holds: the sides are
    // measured in 64 bits, where S * LineWeight fits too (S below 2^32,
    // LineWeight below 2^31), rounded half away from zero as MulDiv rounds.
    const std::int64_t s = std::min(std::int64_t{r.Right} - r.Left, std::int64_t{r.Bottom} - r.Top);
    // Without a line weight the pen is the shorter side divided by 240, rounded down: 360 gives 1.
    // With LineWeight 100 the same side gives 36000 / 24000, which is 1 with 12000 left over,
    // exactly half, so it rounds up to 2.
    std::int64_t w = s / 240;
    if (LineWeight > 0) {
        constexpr std::int64_t kDivisor = 24000;
        const std::int64_t p = s * LineWeight;
        w = p / kDivisor;
        if (2 * std::abs(p % kDivisor) >= kDivisor)
            w += p < 0 ? -1 : 1;
    }
    // Empty or inverted rectangles end up here with zero or less and still get a pen of 1.
    return w < 1 ? 1 : ClampToInt(w);
}

void TCompositionDB::DrawById(TGlyphDB& glyphs, std::int32_t no, const TModifiers* modifiers, const TRect& rect,
                              bool fit, TCanvas& canvas, int depth)
{
    if (depth > kMaxReferenceDepth)
        return;
    // Each nested call uses up one reference, even when its number is not found below. The call at
    // depth 0 costs nothing, since the budget is refilled only after it.
    if (depth > 0 && referencesLeft_-- <= 0)
        return;
    if (TComposition* c = FindComposition(no))
        DrawComposition(glyphs, *c, modifiers, rect, fit, canvas, depth);
}

void TCompositionDB::DrawComposition(TGlyphDB& glyphs, TComposition& c, const TModifiers* modifiers, const TRect& r,
                                     bool fit, TCanvas& canvas, int depth)
{
    if (depth == 0)
        referencesLeft_ = kMaxDrawnReferences;
    const int pen = PenWidth(r);
    int defaults = 0;
    for (const auto& e : c.Elements)
        if (const auto* ref = dynamic_cast<const TSignComp*>(e.get()); ref && ref->IsDefault())
            ++defaults;
    // Without a default reference the elements draw themselves, and no reference is followed from
    // here.
    if (defaults == 0) {
        c.Draw(glyphs, canvas, modifiers, pen, r, fit);
        return;
    }
    // Only the references are drawn; a placed one lies inside the rectangle before it.
    TRect q = r;
    int i = 0;
    for (const auto& e : c.Elements) {
        const auto* ref = dynamic_cast<const TSignComp*>(e.get());
        if (!ref)
            continue;
        ++i;
        if (ref->IsDefault() && defaults == 1) {
            // In 64 bits: a rectangle placed by an earlier reference may span the whole int range.
            const std::int64_t w = std::int64_t{r.Right} - r.Left, h = std::int64_t{r.Bottom} - r.Top;
            // A lone default reference gets the centred square of the shorter side: a rectangle
            // 300 wide and 100 high at 0,0 gives left 100 and right 200.
            if (w > h)
                q = {ClampToInt(r.Left + w / 2 - h / 2), r.Top, ClampToInt(r.Left + w / 2 + h / 2), r.Bottom};
            else
                q = {r.Left, ClampToInt(r.Top + h / 2 - w / 2), r.Right, ClampToInt(r.Top + h / 2 + w / 2)};
        } else if (ref->IsDefault()) {
            q = SplitRect(r, defaults, i - 1);
        } else {
            q = PlaceReference(q, ref->CentreX, ref->CentreY, ref->Width, ref->Height);
        }
        DrawById(glyphs, ref->CompositionNo, modifiers, q, fit, canvas, depth + 1);
    }
}

}  // namespace vesk::glarvin
