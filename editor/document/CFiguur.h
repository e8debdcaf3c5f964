#pragma once
// CFiguur: one picture (a Windows metafile, a placeable metafile, an enhanced
// metafile, or a bitmap, JPEG, PNG or GIF image), with the bytes that the
// sheet file keeps of it. Its record is written inside its owner's record.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk {
class CArchive;
namespace gfx {
class DeviceContext;
}
}  // namespace vesk

class CFiguur : public vesk::CObject {
    DECLARE_SERIAL(CFiguur)
public:
    CFiguur();
    ~CFiguur() override;
    CFiguur(const CFiguur&) = delete;
    CFiguur& operator=(const CFiguur&) = delete;

    // Loads a picture file. kind is the upper-case extension word: "WMF"
    // (stored as "AMF" when the file has a placeable header), "EMF", or any
    // other word for an image. False, with nothing kept, when the file cannot
    // be read or is not a picture of that kind.
    bool LoadFile(const vesk::CString& path, const vesk::CString& kind);
    // Loads any picture file only to show it; its bytes are not kept.
    bool LoadPreview(const vesk::CString& path, const vesk::CString& kind);
    // As LoadFile, from the bytes of a file.
    bool LoadBytes(std::span<const std::uint8_t> bytes, const vesk::CString& kind);

    // Draws into the rectangle (logical units of the context).
    void Draw(vesk::gfx::DeviceContext& dc, int left, int top, int right, int bottom);
    // Draws the picture of an image kind (or a preview) into the rectangle.
    void DrawPicture(vesk::gfx::DeviceContext& dc, int left, int top, int right, int bottom);

    void Serialize(vesk::CArchive& ar) override;
    // Takes the kind, bounds and bytes of another picture and builds it again.
    void CopyFrom(const CFiguur& other);
    // Releases the picture and its bytes.
    void Clear();

    const vesk::CString& Kind() const { return m_kind; }
    // The placeable header's box for "AMF", else empty.
    const vesk::gfx::Rect& Bounds() const { return m_bounds; }
    const std::vector<std::uint8_t>& Data() const { return m_data; }
    // Whether there is something to draw.
    bool IsLoaded() const;
    // A metafile's records may draw anywhere, not only inside the rectangle.
    bool DrawsThroughMetafile() const;
    // The enhanced metafile's palette entries (0 for other kinds).
    int PaletteEntryCount() const;

private:
    struct Held;
    bool loadMetafile(std::span<const std::uint8_t> bytes);
    bool loadEnhanced(std::span<const std::uint8_t> bytes);
    bool loadPicture(std::span<const std::uint8_t> bytes);
    void rebuild();

    vesk::CString m_kind;
    vesk::gfx::Rect m_bounds{};
    std::vector<std::uint8_t> m_data;
    std::unique_ptr<Held> m_held;
};

// Fits a picture of source size (sw, sh) into (x, y, w, h): it is never
// enlarged, and it is reduced by a whole-number factor; then centred. The
// vertical rule says which way y moves: 0 for pictures placed from their lower
// edge (upward when y < 1), 1 for metafiles placed from their upper edge
// (the sign of h decides). h keeps its sign.
void FitPicture(int& x, int& y, int& w, int& h, int sw, int sh, int verticalRule);
