/*
 * Reads and writes the archive format through one buffer that serves either loading or storing,
 * fixed at construction. Numbers, strings, counts and tags all pass through Write and Read, which
 * move bytes between the buffer and the file. Objects add a layer on top: a tag says null,
 * reference or new, and a new object's Serialize calls back into the same archive for its record.
 * Both directions number classes and objects in the order they are met, and a reference is only
 * such a number, so reading has to follow the order of writing exactly. Errors detected here are
 * thrown as CArchiveException.
 */
#include "Archive.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/base/File.h"

namespace vesk {

namespace {

// Tag values of the stored object format.
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint32_t kBigClassTag = 0x80000000;
// Announces a 32-bit tag. Short tags therefore stop at index 0x7FFE: an object index of 0x7FFF
// would equal this value, and a class index of 0x7FFF with the class bit would equal kNewClassTag.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
// The highest index the format can address with room for the class bit.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFE;
// Stored class names are identifiers; anything longer is not one of ours.
constexpr std::uint16_t kMaxClassNameLength = 64;
// String length prefixes.
constexpr std::uint8_t kLongLength = 0xFF;
constexpr std::uint16_t kWideMarker = 0xFFFE;
constexpr std::uint16_t kLength32 = 0xFFFF;
constexpr std::uint16_t kCount32 = 0xFFFF;

// Does not return, so callers write their checks as plain guards and carry on below with the
// condition met.
[[noreturn]] void fail(CArchiveException::Cause cause, CString detail = {})
{
    throw CArchiveException(cause, std::move(detail));
}

}  // namespace

// The numbering shared by classes and objects. It holds plain pointers and owns nothing. Storing
// an object, its class and then a second object of that class gives class 1, first object 2,
// second object 3.
struct CArchive::Maps {
    struct Entry {
        const CRuntimeClass* cls = nullptr;
        CObject* obj = nullptr;
        bool isClass = false;
    };
    // Loading: index -> class or object; index 0 stands for null.
    std::vector<Entry> load{Entry{}};
    // Storing: class record or object address -> index.
    std::unordered_map<const void*, std::uint32_t> store;
    // Starts at 1 because 0 is the null tag; the preset first entry of load has the same effect
    // when loading.
    std::uint32_t storeNext = 1;
};

// With both pointers null the tag was the null tag, or a reference to an object whose reading
// failed.
struct CArchive::Tag {
    const CRuntimeClass* newObjectClass = nullptr;  // a new object of this class follows
    CObject* object = nullptr;                      // else: a reference (null for the null tag)
};

CArchive::CArchive(CFile* file, unsigned mode, int bufSize, void*)
    : file_(file),
      loading_((mode & load) != 0),
      noFlushOnDelete_((mode & bNoFlushOnDelete) != 0),
      bufSize_(static_cast<std::size_t>(std::max(bufSize, 128))),
      maps_(std::make_unique<Maps>())
{
    // Allocated in the body because buf_ is declared before bufSize_ and would be initialized
    // first. The minimum of 128 also covers zero and negative sizes.
    buf_ = std::make_unique<unsigned char[]>(bufSize_);
    if (loading_ && file_) {
        const std::uint64_t length = file_->GetLength();
        const std::uint64_t at = file_->GetPosition();
        // The subtraction is unsigned, so a position past the end has to be caught first; it
        // counts as nothing left.
        fileLeft_ = length > at ? length - at : 0;
    }
}

CArchive::~CArchive()
{
    if (!loading_ && !noFlushOnDelete_) {
        // An exception leaving a destructor would end the program, so it stops here.
        try {
            Flush();
        } catch (...) {
            // Callers that care about the result call Close().
        }
    }
}

void CArchive::Flush()
{
    if (!file_)
        return;
    if (loading_) {
        // Hand unread buffered bytes back, so the file position matches what was read.
        if (limit_ > pos_)
            file_->Seek(-static_cast<std::int64_t>(limit_ - pos_), CFile::current);
        fileLeft_ += limit_ - pos_;
        pos_ = limit_ = 0;
        return;
    }
    if (pos_ > 0) {
        // The buffer is marked empty before the write. If the write throws, the destructor's Flush
        // then finds nothing and does not send the same bytes again.
        const std::size_t n = pos_;
        pos_ = 0;
        file_->Write(buf_.get(), static_cast<unsigned>(n));
    }
}

void CArchive::Close() { Flush(); }

// Setting the flag as well as emptying the buffer keeps the destructor from flushing anything
// written after this call.
void CArchive::Abort()
{
    pos_ = limit_ = 0;
    noFlushOnDelete_ = true;
}

std::uint64_t CArchive::BytesLeft() const { return loading_ ? (limit_ - pos_) + fileLeft_ : 0; }

void CArchive::requireLoading() const
{
    if (!loading_)
        fail(CArchiveException::writeOnly);
}

void CArchive::requireStoring() const
{
    if (loading_)
        fail(CArchiveException::readOnly);
}

void CArchive::Write(const void* data, std::size_t count)
{
    requireStoring();
    const auto* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        if (pos_ == bufSize_)
            Flush();
        // Only with an empty buffer, or these bytes would overtake earlier ones. With a 4096-byte
        // buffer holding 100 bytes, a write of 10000 first tops it up with 3996, flushes, and then
        // sends the remaining 6004 directly.
        if (pos_ == 0 && count >= bufSize_) {
            // Large blocks go straight to the file.
            const unsigned n = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
            file_->Write(p, n);
            p += n;
            count -= n;
            continue;
        }
        const std::size_t n = std::min(count, bufSize_ - pos_);
        std::memcpy(buf_.get() + pos_, p, n);
        pos_ += n;
        p += n;
        count -= n;
    }
}

// Makes at least need (<= bufSize_) bytes available in the buffer.
void CArchive::fill(std::size_t need)
{
    if (limit_ - pos_ >= need)
        return;
    // Moves the unread bytes to the front to make room behind them; source and target can overlap,
    // hence memmove.
    std::memmove(buf_.get(), buf_.get() + pos_, limit_ - pos_);
    limit_ -= pos_;
    pos_ = 0;
    while (limit_ < need) {
        // Asks for as much as fits, not just need, so that later small reads are served from
        // memory. It never asks for more than the file had left when opened.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(bufSize_ - limit_, fileLeft_));
        const unsigned got = want ? file_->Read(buf_.get() + limit_, static_cast<unsigned>(want)) : 0;
        if (got == 0)
            fail(CArchiveException::endOfFile);  // the file shrank under us
        limit_ += got;
        fileLeft_ -= got;
    }
}

// Takes what the buffer holds first, then reads a large rest straight into the caller's memory and
// a small one through fill. The check against BytesLeft comes first, so a request that is too long
// consumes nothing.
void CArchive::Read(void* data, std::size_t count)
{
    requireLoading();
    if (count > BytesLeft())
        fail(CArchiveException::endOfFile);
    auto* p = static_cast<unsigned char*>(data);
    const std::size_t buffered = std::min(count, limit_ - pos_);
    std::memcpy(p, buf_.get() + pos_, buffered);
    pos_ += buffered;
    p += buffered;
    count -= buffered;
    if (count >= bufSize_) {
        while (count > 0) {
            const unsigned want = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
            const unsigned got = file_->Read(p, want);
            if (got == 0)
                fail(CArchiveException::endOfFile);
            fileLeft_ -= got;
            p += got;
            count -= got;
        }
    } else if (count > 0) {
        fill(count);
        std::memcpy(p, buf_.get() + pos_, count);
        pos_ += count;
    }
}

// Lowest byte first, whatever the machine's own byte order: 0x0205 in two bytes is 05 02. At most
// four bytes.
CArchive& CArchive::writeLe(std::uint32_t v, int bytes)
{
    unsigned char b[4];
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
    Write(b, static_cast<std::size_t>(bytes));
    return *this;
}

std::uint32_t CArchive::readLe(int bytes)
{
    unsigned char b[4];
    Read(b, static_cast<std::size_t>(bytes));
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

// The three length forms must not collide with the markers: 254 is one byte, 300 is FF 2C 01, and
// 65534 already takes the 32-bit form because 0xFFFE in the 16-bit field means a wide string.
void CArchive::WriteCString(const CString& s)
{
    const std::size_t len = s.str().size();
    if (len < kLongLength) {
        writeLe(static_cast<std::uint32_t>(len), 1);
    } else if (len < kWideMarker) {
        writeLe(kLongLength, 1);
        writeLe(static_cast<std::uint32_t>(len), 2);
    } else {
        if (len > 0xFFFFFFFFu)
            fail(CArchiveException::genericException, "string too long to store");
        writeLe(kLongLength, 1);
        writeLe(kLength32, 2);
        writeLe(static_cast<std::uint32_t>(len), 4);
    }
    Write(s.str().data(), len);
}

std::uint32_t CArchive::readStringLength(bool& wide, WideStrings mode)
{
    const std::uint32_t b = readLe(1);
    if (b < kLongLength)
        return b;
    const std::uint32_t w = readLe(2);
    if (w == kWideMarker) {
        if (mode == WideStrings::Refuse)
            fail(CArchiveException::badFormat, "wide string in a narrow string field");
        if (wide)
            fail(CArchiveException::badFormat, "repeated wide-string marker");
        // Also records that the marker was seen, so the recursion goes one level deep at most. The
        // length after the marker starts again from its one-byte form: FF FE FF 05 is a wide
        // string of 5 units.
        wide = true;
        return readStringLength(wide, mode);
    }
    if (w < kLength32)
        return w;
    return readLe(4);
}

CString CArchive::ReadCString(WideStrings mode)
{
    requireLoading();
    bool wide = false;
    const std::uint32_t len = readStringLength(wide, mode);
    // For a wide string the length counts 16-bit units. Multiplying in 64 bits keeps a length of
    // 0x80000000 or more from wrapping to a small number that would pass the check below.
    const std::uint64_t bytes = wide ? 2ull * len : len;
    // The length comes from the data: check it before allocating for it.
    if (bytes > BytesLeft())
        fail(CArchiveException::endOfFile, "string longer than the data left");
    if (!wide) {
        std::string s(len, '\0');
        Read(s.data(), len);
        return CString(std::move(s));
    }
    std::string units(static_cast<std::size_t>(bytes), '\0');
    Read(units.data(), units.size());
    std::string out;
    out.reserve(len);
    for (std::uint32_t i = 0; i < len; ++i) {
        const char32_t u = static_cast<unsigned char>(units[2 * i]) | (static_cast<unsigned char>(units[2 * i + 1]) << 8);
        const auto unitAt = [&](std::uint32_t k) {
            return static_cast<char32_t>(static_cast<unsigned char>(units[2 * k]) | (static_cast<unsigned char>(units[2 * k + 1]) << 8));
        };
        // Both halves must be present and in order. D83D DE00 gives one question mark, not two; a
        // half on its own goes through the code page lookup like other units.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < len && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) < 0xE000) {
            // A surrogate pair is one character, outside the code page.
            ++i;
            out += '?';
            continue;
        }
        const int byte = ByteOf1252(u);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return CString(std::move(out));
}

// 65534 is the largest short count; 65535 itself is the escape, so it is written as FF FF and then
// FF FF 00 00.
void CArchive::WriteCount(std::uint32_t count)
{
    if (count < kCount32) {
        writeLe(count, 2);
    } else {
        writeLe(kCount32, 2);
        writeLe(count, 4);
    }
}

std::uint32_t CArchive::ReadCount()
{
    const std::uint32_t w = readLe(2);
    return w == kCount32 ? readLe(4) : w;
}

// Gives the next number without taking it: the caller registers the entry, and when storing also
// advances storeNext.
std::uint32_t CArchive::nextIndex()
{
    const std::uint32_t next = loading_ ? static_cast<std::uint32_t>(maps_->load.size()) : maps_->storeNext;
    if (next > kMaxMapCount)
        fail(CArchiveException::badIndex, "too many objects");
    return next;
}

void CArchive::WriteClass(const CRuntimeClass* c)
{
    requireStoring();
    if (!c || c->m_wSchema == kNotSerializable)
        fail(CArchiveException::badClass, CString("class cannot be stored: ") + (c ? c->m_lpszClassName : "null"));
    auto it = maps_->store.find(c);
    if (it != maps_->store.end()) {
        // Class index 3 is written as 0x8003; index 0x7FFF becomes 0x7FFF followed by 0x80007FFF.
        if (it->second < kBigObjectTag) {
            writeLe(kClassTag | it->second, 2);
        } else {
            writeLe(kBigObjectTag, 2);
            writeLe(kBigClassTag | it->second, 4);
        }
        return;
    }
    const std::size_t nameLength = std::strlen(c->m_lpszClassName);
    writeLe(kNewClassTag, 2);
    writeLe(c->m_wSchema, 2);
    writeLe(static_cast<std::uint32_t>(nameLength), 2);
    Write(c->m_lpszClassName, nameLength);
    // The class takes its number before the object that follows it, matching readNewClass, which
    // registers the class before readObject adds the object.
    maps_->store[c] = nextIndex();
    ++maps_->storeNext;
}

void CArchive::WriteObject(const CObject* ob)
{
    requireStoring();
    if (!ob) {
        writeLe(kNullTag, 2);
        return;
    }
    // Objects are recognized by address, so they must stay alive until storing is done. A new
    // object at a freed one's address would be written as a reference to the old one.
    auto it = maps_->store.find(ob);
    if (it != maps_->store.end()) {
        if (it->second < kBigObjectTag) {
            writeLe(it->second, 2);
        } else {
            writeLe(kBigObjectTag, 2);
            writeLe(it->second, 4);
        }
        return;
    }
    WriteClass(ob->GetRuntimeClass());
    // The object takes its index before its record, so that objects inside the
    // record can refer back to it.
    maps_->store[ob] = nextIndex();
    ++maps_->storeNext;
    // Serialize serves both directions and so is not const.
    const_cast<CObject*>(ob)->Serialize(*this);
}

const CRuntimeClass* CArchive::readNewClass()
{
    const std::uint32_t schema = readLe(2);
    const std::uint32_t nameLength = readLe(2);
    // Checked before the name is allocated and read.
    if (nameLength == 0 || nameLength > kMaxClassNameLength)
        fail(CArchiveException::badClass, "class name of bad length");
    std::string name(nameLength, '\0');
    Read(name.data(), nameLength);
    const CRuntimeClass* c = CRuntimeClass::FromName(name);
    if (!c || c->m_wSchema == kNotSerializable)
        fail(CArchiveException::badClass, CString("unknown class ") + CString(name));
    if (schema != c->m_wSchema)
        fail(CArchiveException::badSchema, CString::Format("%s schema %u", c->m_lpszClassName, schema));
    // Called only for its limit check; push_back assigns the number.
    nextIndex();
    maps_->load.push_back({c, nullptr, true});
    return c;
}

CArchive::Tag CArchive::readTag()
{
    const std::uint32_t w = readLe(2);
    if (w == kNewClassTag)
        return {readNewClass(), nullptr};
    // Brings both forms to the 32-bit layout, with the class bit on top: 0x8003 becomes
    // 0x80000003, and 0x0003 stays 3.
    const std::uint32_t tag = w == kBigObjectTag ? readLe(4) : ((w & kClassTag) << 16) | (w & 0x7FFFu);
    const auto& load = maps_->load;
    if (tag & kBigClassTag) {
        const std::uint32_t index = tag & ~kBigClassTag;
        // The kind must match as well as the range. With a class at 1 and its object at 2, tag
        // 0x8002 is refused here, and tag 0x0001 by the object check below.
        if (index == 0 || index >= load.size() || !load[index].isClass)
            fail(CArchiveException::badIndex, CString::Format("class index %u", index));
        return {load[index].cls, nullptr};
    }
    if (tag == kNullTag)
        return {};
    if (tag >= load.size() || load[tag].isClass)
        fail(CArchiveException::badIndex, CString::Format("object index %u", tag));
    return {nullptr, load[tag].obj};
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected)
{
    requireLoading();
    const Tag t = readTag();
    if (!t.newObjectClass)
        fail(CArchiveException::badIndex, "object where a class was expected");
    if (expected && !t.newObjectClass->IsDerivedFrom(expected))
        fail(CArchiveException::badClass, CString("unexpected class ") + t.newObjectClass->m_lpszClassName);
    return t.newObjectClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) { return readObject(expected, false); }

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected) { return readObject(expected, true); }

CObject* CArchive::readObject(const CRuntimeClass* expected, bool mustBeNew)
{
    requireLoading();
    const Tag t = readTag();
    if (!t.newObjectClass) {
        // A new object is the only result that leaves the caller as sole owner.
        if (mustBeNew)
            fail(CArchiveException::badFormat, t.object ? "an object that is read once stored twice" : "null where an object must be");
        if (t.object && expected && !t.object->IsKindOf(expected))
            fail(CArchiveException::badClass, CString("unexpected class ") + t.object->GetRuntimeClass()->m_lpszClassName);
        return t.object;
    }
    const CRuntimeClass* c = t.newObjectClass;
    if (expected && !c->IsDerivedFrom(expected))
        fail(CArchiveException::badClass, CString("unexpected class ") + c->m_lpszClassName);
    // Owns the object until its record is read, so an exception from Serialize destroys it; load
    // holds only a plain pointer.
    std::unique_ptr<CObject> ob(c->CreateObject());
    if (!ob)
        fail(CArchiveException::badClass, CString("cannot create ") + c->m_lpszClassName);
    // Kept as a number, not a reference into load, since nested objects add entries and can move
    // the vector's storage. Registering before Serialize lets the record refer back to its own
    // object, as WriteObject numbers it.
    const std::uint32_t index = nextIndex();
    maps_->load.push_back({c, ob.get(), false});
    try {
        ob->Serialize(*this);
    } catch (...) {
        // The object dies here; nothing may refer back to it.
        maps_->load[index].obj = nullptr;
        throw;
    }
    return ob.release();
}

}  // namespace vesk
