/*
 * Reads a picture-symbol file in two stages. The constructor loads the header and the complete
 * index into memory; bitmaps stay on disk until GetBitmap seeks to a block, reads it, has
 * UnpackPCSData expand it and turns the result into a picture. The stream therefore stays open as
 * long as the object lives. Damage in the header or index makes construction fail, while damage in
 * one symbol's block shows only when that symbol is asked for.
 */
#include "symboldb/kinds/pcs/PCSFile.h"

#include <algorithm>
#include <cstring>

#include "platform/components/Streams.h"
#include "platform/gfx/image/Dib.h"
#include "symboldb/kinds/pictures/Graphic.h"

namespace vesk::glarvin {

namespace {

// Reads little-endian whatever the host's order: 55 A0 FC 01 gives 0x01FCA055. The top byte is
// cast before shifting because a value of 128 or more would run into the sign bit of an int.
std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }

const char kNotPcs[] = "Not a PCS file";
const char kIndexCorrupt[] = "PCS file index corrupt";
const char kSymbolError[] = "Error in symbol data";

// The smallest index entry: two words, the offset and ten empty names.
constexpr std::int64_t kMinEntrySize = 2 + 2 + 4 + 10;

}  // namespace

// The header comes first, as readIndex relies on its EntryCount and EndOfIndex. Other programs may
// keep the file open meanwhile.
TPCSFile::TPCSFile(const CString& fileName)
    : stream_(std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyNone))
{
    readHeader();
    readIndex();
}

// Defined here, where TFileStream is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TPCSFile::~TPCSFile() = default;

void TPCSFile::readHeader()
{
    unsigned char h[24];
    stream_->SetPosition(0);
    // Read is used with a length check so that a file under 24 bytes is reported as not being a
    // PCS file, not as a read error.
    if (stream_->Read(h, sizeof h) != static_cast<std::int64_t>(sizeof h) || u32(h) != kMagic)
        throw TPCSException(kNotPcs);
    // A stored count of 0x80000000 or more turns negative here, and readIndex treats it like an
    // empty index.
    EntryCount = static_cast<std::int32_t>(u32(h + 8));
    Kept12 = u32(h + 12);
    EndOfIndex = u32(h + 16);
    Kept20 = u32(h + 20);
}

void TPCSFile::readIndex()
{
    entries_.clear();
    if (EntryCount <= 0)
        return;
    const std::int64_t size = stream_->Size();
    // A count the file cannot hold would otherwise run the loop for billions of entries.
    if (EntryCount > (size - 24) / kMinEntrySize)
        throw TPCSException(kIndexCorrupt);
    stream_->SetPosition(24);
    entries_.reserve(static_cast<size_t>(EntryCount));
    try {
        for (std::int32_t i = 0; i < EntryCount; ++i) {
            TPCSIndexEntry e;
            // An entry is two words and the data offset, then ten names, each with a length byte
            // in front; entries therefore vary in size and can only be read in sequence.
            unsigned char fixed[8];
            stream_->ReadBuffer(fixed, sizeof fixed);
            e.Value1 = static_cast<std::uint16_t>(fixed[0] | (fixed[1] << 8));
            e.Value2 = static_cast<std::uint16_t>(fixed[2] | (fixed[3] << 8));
            e.DataOffset = u32(fixed + 4);
            for (CString& name : e.Names) {
                unsigned char length = 0;
                stream_->ReadBuffer(&length, 1);
                std::string bytes(length, '\0');
                if (length)
                    stream_->ReadBuffer(bytes.data(), length);
                name = CString(std::move(bytes));
            }
            // Checked after each entry; one that ends exactly at EndOfIndex is still accepted.
            if (static_cast<std::int64_t>(EndOfIndex) < stream_->Position())
                throw TPCSException(kIndexCorrupt);
            entries_.push_back(std::move(e));
        }
    } catch (const EReadError&) {
        throw TPCSException(kIndexCorrupt);
    }
}

// The pointer stays valid as long as the file object, since entries_ is filled only during
// construction.
const TPCSIndexEntry* TPCSFile::GetEntry(int index) const
{
    return index >= 0 && index < Count() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

void TPCSFile::GetName(int index, int language, CString& name) const
{
    name.Empty();
    const TPCSIndexEntry* e = GetEntry(index);
    if (!e)
        return;
    language = std::clamp(language, 0, kLanguages - 1);
    name = e->Names[language];
    if (name.IsEmpty() && language != 0)
        name = e->Names[0];
}

std::string UnpackPCSData(const std::string& packed)
{
    if (packed.size() < 4)
        throw TPCSException(kSymbolError);
    const std::uint32_t unpacked = u32(reinterpret_cast<const unsigned char*>(packed.data()));
    // Two bytes give at most 240: a size the packed bytes cannot fill is refused before anything is reserved for it.
    if (unpacked > TPCSFile::kMaxUnpackedSize || unpacked > 120 * (packed.size() - 4))
        throw TPCSException(kSymbolError);
    std::string out;
    out.reserve(unpacked);
    size_t pos = 4;
    // Example: 03 41 F2 42 43 00 repeats 41 three times, then F2 (242) copies two bytes, giving
    // "AAABC", and 00 stops. Running out of input ends the loop as well; the size check below
    // judges both endings.
    while (pos < packed.size()) {
        const auto n = static_cast<unsigned char>(packed[pos++]);
        if (n == 0)
            break;
        if (n <= 240) {
            // Tested before appending, so the output never grows past the announced size.
            if (pos >= packed.size() || out.size() + n > unpacked)
                throw TPCSException(kSymbolError);
            out.append(n, packed[pos++]);
        } else {
            // 241 copies one byte and 255 copies fifteen.
            const size_t k = n - 240u;
            if (pos + k > packed.size() || out.size() + k > unpacked)
                throw TPCSException(kSymbolError);
            out.append(packed, pos, k);
            pos += k;
        }
    }
    if (out.size() != unpacked)
        throw TPCSException(kSymbolError);
    return out;
}

// Moves the position of the one shared stream, so calls on the same object must not overlap. It
// seeks by itself and does not depend on where an earlier call stopped.
std::unique_ptr<TGraphic> TPCSFile::GetBitmap(int index)
{
    const TPCSIndexEntry* e = GetEntry(index);
    if (!e)
        return nullptr;
    const std::int64_t size = stream_->Size();
    unsigned char lengthBytes[4];
    // The block and its announced length must lie inside the file.
    if (static_cast<std::int64_t>(e->DataOffset) + 4 > size)
        throw TPCSException(kSymbolError);
    stream_->SetPosition(e->DataOffset);
    stream_->ReadBuffer(lengthBytes, 4);
    const std::uint32_t packedLength = u32(lengthBytes);
    if (packedLength > size - e->DataOffset - 4)
        throw TPCSException(kSymbolError);
    std::string packed(packedLength, '\0');
    if (packedLength)
        stream_->ReadBuffer(packed.data(), packedLength);
    // The block carries two sizes: the packed length just read, and the unpacked size in the first
    // four bytes of packed.
    const std::string dib = UnpackPCSData(packed);
    // The info header's own table size (all entries, or the count it gives) places the pixels.
    auto bitmap = gfx::Dib::fromPacked(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(dib.data()), dib.size()));
    if (!bitmap.ok())
        throw TPCSException(kSymbolError);
    return std::make_unique<TGraphic>(TGraphicKind::Bitmap, gfx::Picture::fromDib(std::move(bitmap).value()));
}

}  // namespace vesk::glarvin
