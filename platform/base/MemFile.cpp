/*
 * Keeps the whole file in one string with a single position that reading, writing and seeking
 * share; seeking past the end is allowed, and a later write fills the gap.
 */
#include "MemFile.h"

#include <cerrno>
#include <cstring>

namespace vesk {

std::string CMemFile::Detach()
{
    std::string out = std::move(data_);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    data_.clear();
    pos_ = 0;
    return out;
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    if (pos_ >= data_.size())
        return 0;
    const std::size_t n = std::min<std::size_t>(count, data_.size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<unsigned>(n);
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    const std::size_t need = pos_ + count;
    if (need > data_.size()) {
        // Capacity goes to the next multiple of grow_ above need: with 1024, need 1500 reserves
        // 1500 + 1024 - 476 = 2048.
        if (need > data_.capacity())
            data_.reserve(need + grow_ - need % grow_);
        // Bytes between the old end and pos_ become zero.
        data_.resize(need);
    }
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ = need;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, unsigned from)
{
    const std::int64_t base = from == current ? static_cast<std::int64_t>(pos_)
                            : from == end     ? static_cast<std::int64_t>(data_.size())
                                              : 0;
    const std::int64_t target = base + offset;
    if (target < 0)
        throw CFileException(CFileException::badSeek, EINVAL);
    pos_ = static_cast<std::size_t>(target);
    return pos_;
}

void CMemFile::SetLength(std::uint64_t length)
{
    data_.resize(static_cast<std::size_t>(length));
    if (pos_ > data_.size())
        pos_ = data_.size();
}

}  // namespace vesk
