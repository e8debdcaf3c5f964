#pragma once
// CMemFile: a growable file in memory, for archives that go to or come from the
// clipboard. The bytes can be handed over (Detach) or taken in (Attach).

#include <string>
#include <string_view>

#include "platform/base/File.h"

namespace vesk {

class CMemFile : public CFile {
public:
    explicit CMemFile(unsigned growBytes = 1024) : grow_(growBytes ? growBytes : 1024) {}
    // A file over a copy of these bytes, positioned at the start.
    explicit CMemFile(std::string_view bytes) : data_(bytes) {}

    void Attach(std::string bytes) { data_ = std::move(bytes); pos_ = 0; }
    // Takes the bytes out; the file is empty afterwards.
    std::string Detach();
    const std::string& Data() const { return data_; }

    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    std::uint64_t Seek(std::int64_t offset, unsigned from) override;
    std::uint64_t GetPosition() const override { return pos_; }
    std::uint64_t GetLength() const override { return data_.size(); }
    void SetLength(std::uint64_t length) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    std::string data_;
    std::size_t pos_ = 0;
    unsigned grow_ = 1024;
};

}  // namespace vesk
