#pragma once
// CArchive: the binary archive that sheet files and clipboard data are written
// in. All values little-endian:
//   - W8/W16/W32 and raw bytes;
//   - strings: length < 255 as one byte; else 0xFF and a 16-bit length below
//     0xFFFE; else 0xFF, 0xFFFF and a 32-bit length; then the bytes. The prefix
//     0xFF 0xFFFE announces a UTF-16 string;
//   - list counts: 16 bits, or 0xFFFF and 32 bits;
//   - objects: tag 0 is null; an object seen before is its index (16 bits, or
//     0x7FFF and 32 bits); a new object starts with its class: a class seen
//     before is 0x8000|index (or 0x7FFF and 0x80000000|index), a new class is
//     0xFFFF, the 16-bit schema, the 16-bit name length and the name; then the
//     object's own record. Classes and objects share one index counter from 1.
//
// Failures throw CArchiveException (end of data, bad index, bad class, bad
// schema, bad format) or, from the file beneath, CFileException; open and save
// paths wrap the whole read or write in CaptureExceptions. Every read checks the
// bytes left before it touches or allocates anything.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/base/CString.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"

namespace vesk {

class CDocument;
class CFile;

class CArchive {
public:
    enum Mode : unsigned { store = 0, load = 1, bNoFlushOnDelete = 2 };
    // How a string read meets a UTF-16 string.
    enum class WideStrings { Refuse, Convert };

    // The file must outlive the archive. bufSize is the size of the archive's
    // own buffer; buf is accepted for callers and not used.
    CArchive(CFile* file, unsigned mode, int bufSize = 4096, void* buf = nullptr);
    // Flushes a storing archive that was not closed; errors are lost then, so
    // storing code calls Close().
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }
    CFile* GetFile() const { return file_; }
    void Flush();
    // Writes what is buffered to the file; the file stays open.
    void Close();
    // Drops what is buffered, without throwing.
    void Abort();

    // Bytes not yet read; the limit every length and count read is checked against.
    std::uint64_t BytesLeft() const;

    void Write(const void* data, std::size_t count);
    // Reads exactly count bytes or throws endOfFile.
    void Read(void* data, std::size_t count);

    CArchive& operator<<(std::uint8_t v) { return writeLe(v, 1); }
    CArchive& operator<<(std::int8_t v) { return writeLe(static_cast<std::uint8_t>(v), 1); }
    CArchive& operator<<(char v) { return writeLe(static_cast<std::uint8_t>(v), 1); }
    CArchive& operator<<(std::uint16_t v) { return writeLe(v, 2); }
    CArchive& operator<<(std::int16_t v) { return writeLe(static_cast<std::uint16_t>(v), 2); }
    CArchive& operator<<(std::uint32_t v) { return writeLe(v, 4); }
    CArchive& operator<<(std::int32_t v) { return writeLe(static_cast<std::uint32_t>(v), 4); }
    // long is 64 bits here and 32 in the stored format: say which width is meant.
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(const CString& s) { WriteCString(s); return *this; }
    CArchive& operator<<(const CObject* ob) { WriteObject(ob); return *this; }

    CArchive& operator>>(std::uint8_t& v) { v = static_cast<std::uint8_t>(readLe(1)); return *this; }
    CArchive& operator>>(std::int8_t& v) { v = static_cast<std::int8_t>(readLe(1)); return *this; }
    CArchive& operator>>(char& v) { v = static_cast<char>(readLe(1)); return *this; }
    CArchive& operator>>(std::uint16_t& v) { v = static_cast<std::uint16_t>(readLe(2)); return *this; }
    CArchive& operator>>(std::int16_t& v) { v = static_cast<std::int16_t>(readLe(2)); return *this; }
    CArchive& operator>>(std::uint32_t& v) { v = readLe(4); return *this; }
    CArchive& operator>>(std::int32_t& v) { v = static_cast<std::int32_t>(readLe(4)); return *this; }
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;
    CArchive& operator>>(CString& s) { s = ReadCString(); return *this; }
    // Reads an object that must be a T (or null); see ReadObject.
    template <class T>
        requires std::is_base_of_v<CObject, T>
    CArchive& operator>>(T*& ob)
    {
        ob = static_cast<T*>(ReadObject(RUNTIME_CLASS(T)));
        return *this;
    }

    void WriteCString(const CString& s);
    // A narrow string field. A UTF-16 string there is a format error unless the
    // caller asks for it to be converted to Windows-1252 ('?' for what the code
    // page lacks).
    CString ReadCString(WideStrings wide = WideStrings::Refuse);

    void WriteCount(std::uint32_t count);
    std::uint32_t ReadCount();

    // Writes the tag and, the first time the object is met, its record.
    void WriteObject(const CObject* ob);
    // Reads a tag; a new object is created from its class and reads its own
    // record. The caller owns a new object; a back-reference returns the object
    // read before. With expected set, anything not of that kind is badClass.
    CObject* ReadObject(const CRuntimeClass* expected);
    // As ReadObject, for a reader that will own what it reads: a null tag or a
    // reference to an object read before would give one object two owners (or
    // none) and is refused as badFormat.
    CObject* ReadOwnedObject(const CRuntimeClass* expected);

    void WriteClass(const CRuntimeClass* c);
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr);

    // The document the objects being read belong to.
    CDocument* m_pDocument = nullptr;

    // The format version of the data being read, set by the document before its
    // objects are read, so that objects read a record the way it was written
    // (an in-memory copy reads with the version it was written with).
    void SetFileVersion(int version) { fileVersion_ = version; }
    int GetFileVersion() const { return fileVersion_; }

private:
    CArchive& writeLe(std::uint32_t v, int bytes);
    std::uint32_t readLe(int bytes);
    std::uint32_t readStringLength(bool& wide, WideStrings mode);
    // A tag; new classes are read and registered on the way. Returns either a
    // class (new object follows) or an object reference (possibly null).
    struct Tag;
    Tag readTag();
    const CRuntimeClass* readNewClass();
    CObject* readObject(const CRuntimeClass* expected, bool mustBeNew);
    std::uint32_t nextIndex();
    void fill(std::size_t need);
    void requireLoading() const;
    void requireStoring() const;

    struct Maps;
    CFile* file_;
    bool loading_;
    bool noFlushOnDelete_;
    int fileVersion_ = 0;
    std::unique_ptr<unsigned char[]> buf_;
    std::size_t bufSize_;
    std::size_t pos_ = 0;    // next byte in the buffer
    std::size_t limit_ = 0;  // loading: bytes valid in the buffer
    std::uint64_t fileLeft_ = 0;  // loading: bytes of the file not yet buffered
    std::unique_ptr<Maps> maps_;
};

}  // namespace vesk
