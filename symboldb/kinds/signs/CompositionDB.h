#pragma once
// The compositions of one composition file ("DSPS": a checked header, the
// references from concept codes to composition numbers, then chunks), their
// layout into a target rectangle, and their drawing through a glyph database.

#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/framework/CCIndex.h"
#include "symboldb/kinds/signs/SignComposition.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

class TDwFileIO;

class TCompositionDB {
public:
    static constexpr std::uint32_t kMagic = 0x53505344;  // "DSPS" on disk
    static constexpr int kHeaderSize = 66;
    // References nested deeper than this are not followed (a cycle would never end).
    static constexpr int kMaxReferenceDepth = 16;
    // One drawing follows at most this many references in all: a few
    // references on each of 16 levels would multiply without end.
    static constexpr int kMaxDrawnReferences = 1024;

    // Registers the reader and writer with the file's owner.
    explicit TCompositionDB(TDwFileIO& fileOwner);
    ~TCompositionDB();
    TCompositionDB(const TCompositionDB&) = delete;
    TCompositionDB& operator=(const TCompositionDB&) = delete;

    bool Read(TStream& file);
    bool Write(TStream& file) const;

    // The composition number of (cc, syn), syn below 1 counting as 1; -1 when absent.
    std::int32_t FindRef(std::int32_t cc, int syn);
    TComposition* FindComposition(std::int32_t id) const;
    void AddRef(std::int32_t cc, std::int32_t compositionNo);

    int PenWidth(const TRect& rect) const;
    void DrawById(TGlyphDB& glyphs, std::int32_t compositionNo, const TModifiers* modifiers, const TRect& rect, bool fit,
                  TCanvas& canvas, int depth = 0);
    void DrawComposition(TGlyphDB& glyphs, TComposition& c, const TModifiers* modifiers, const TRect& rect, bool fit,
                         TCanvas& canvas, int depth = 0);

    TCCNodeList Refs;
    std::vector<std::unique_ptr<TComposition>> Compositions;
    std::uint32_t FileVersion = 0;
    int LineWeight = 0;

private:
    TDwFileIO& owner_;
    int referencesLeft_ = 0;
};

}  // namespace vesk::glarvin
