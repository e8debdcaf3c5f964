/*
 * Takes a compressed stream in pieces and inflates it as it arrives. start() clears the state;
 * feed() first collects the header, then hands the remaining bytes to zlib, which writes straight
 * into a buffer of the announced length. The state moves from Header to Body and ends in Complete
 * or Failed. Both ends drop the zlib state, and feed() then ignores further bytes until the next
 * start().
 */
#include "StreamExpander.h"

#include <zlib.h>

namespace vesk::sim {

// open is set only once inflateInit has succeeded, so inflateEnd does not run on a stream zlib
// never set up.
struct StreamExpander::Inflater {
    z_stream z{};
    bool open = false;
    ~Inflater()
    {
        if (open)
            inflateEnd(&z);
    }
};

StreamExpander::StreamExpander() = default;
StreamExpander::~StreamExpander() = default;

void StreamExpander::start(std::size_t headerLength)
{
    state_ = State::Header;
    headerLength_ = headerLength;
    header_.clear();
    out_.clear();
    announced_ = 0;
    z_ = std::make_unique<Inflater>();
}

void StreamExpander::fail()
{
    state_ = State::Failed;
    z_.reset();
}

void StreamExpander::feed(const std::uint8_t* bytes, std::size_t count)
{
    std::size_t pos = 0;
    while (pos < count && state_ == State::Header) {
        header_.push_back(bytes[pos++]);
        if (header_.size() < headerLength_)
            continue;
        if (header_[0] != 0x56 || header_[1] != 0x5A) {
            fail();
            return;
        }
        if (headerLength_ == 8 && (header_[6] | header_[7] << 8) != 1) {
            fail();
            return;
        }
        // The length is little-endian: the bytes 00 60 09 00 give 0x96000, or 614400, the largest
        // length the test below lets through.
        announced_ = static_cast<std::uint32_t>(header_[2]) | static_cast<std::uint32_t>(header_[3]) << 8 |
                     static_cast<std::uint32_t>(header_[4]) << 16 | static_cast<std::uint32_t>(header_[5]) << 24;
        // The device has room for one image of the largest kind, no more.
        if (announced_ > 0x96000) {
            fail();
            return;
        }
        if (!z_)
            z_ = std::make_unique<Inflater>();
        if (inflateInit(&z_->z) != Z_OK) {
            fail();
            return;
        }
        z_->open = true;
        // Sized once here and not resized while inflating, because next_out points into it.
        out_.assign(announced_, 0);
        z_->z.next_out = out_.data();
        z_->z.avail_out = announced_;
        state_ = State::Body;
    }
    if (state_ != State::Body || pos >= count)
        return;
    z_->z.next_in = const_cast<Bytef*>(bytes + pos);
    z_->z.avail_in = static_cast<uInt>(count - pos);
    // One spare byte of output room would show a stream longer than announced.
    std::uint8_t spare = 0;
    for (;;) {
        int r = inflate(&z_->z, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            // inflate checked the Adler-32 before it said so.
            if (z_->z.total_out != announced_) {
                fail();
                return;
            }
            state_ = State::Complete;
            z_.reset();
            return;
        }
        // zlib answers Z_BUF_ERROR when it can make no progress. With the input used up that is no
        // damage: the state stays Body for the next piece.
        if (r == Z_BUF_ERROR && z_->z.avail_in == 0)
            return;  // wants more input
        if (r != Z_OK && r != Z_BUF_ERROR) {
            fail();
            return;
        }
        if (z_->z.avail_out == 0) {
            if (z_->z.next_out == &spare + 1) {
                fail();  // more data than announced
                return;
            }
            z_->z.next_out = &spare;
            z_->z.avail_out = 1;
            continue;
        }
        if (z_->z.avail_in == 0)
            return;
    }
}

// Leaves out untouched when it returns false. That also covers a stream cut short, which ends in
// Body rather than in Failed.
bool StreamExpander::expandAll(const std::vector<std::uint8_t>& stream, std::size_t headerLength,
                               std::vector<std::uint8_t>& out)
{
    StreamExpander e;
    e.start(headerLength);
    e.feed(stream);
    if (!e.complete())
        return false;
    out = e.expanded();
    return true;
}

}  // namespace vesk::sim
