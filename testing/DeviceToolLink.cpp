/*
 * Plays the device's end of the transfer dialogues as one state machine driven by the model's
 * callbacks. Command bytes reach command(), which moves mode_ on and gives the answer; the mode
 * then decides what nextBlock() offers or expects, and blockIn() takes what the host sent. Areas
 * are read from and written to the model, while speech, headers and flash bytes are kept here. The
 * callbacks take no lock themselves and count on the model's lock being held, whereas the public
 * getters take it.
 */
#include "testing/DeviceToolLink.h"

#include <algorithm>

namespace vesk::sim {

namespace {

// The constructor registers these bytes and the destructor erases them, so a new case in command()
// needs its byte here too.
constexpr std::uint8_t kToolCommands[] = {'F', 'f', 'm', 'M', 'D', 'd', 'S', 'R'};
constexpr int kMaxArea = 31;
// One length byte and 256 bytes of content.
constexpr std::size_t kFrame = 257;
constexpr std::size_t kSpeechPiece = 0x4800;

// A version byte of 255 counts as 0. For example, version2 = 2 and version1 = 51 give 251, which
// is past the 250 limit for 'C' in ShortBlocks().
int VersionOf(const DeviceModel& m)
{
    int v1 = m.version1 == 255 ? 0 : m.version1;
    int v2 = m.version2 == 255 ? 0 : m.version2;
    return v2 * 100 + v1;
}

void Put16(Bytes& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Lowest byte first; a buffer too short for four bytes reads as 0, so a header that never came
// gives no size.
std::uint32_t Le32(const Bytes& b, std::size_t at)
{
    if (b.size() < at + 4)
        return 0;
    return b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8 | static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

}  // namespace

int DeviceToolLink::ShortBlocks(const DeviceModel& m)
{
    const int v = VersionOf(m);
    if (m.serialType == 'C')
        return v > 250 ? 15 : 16;
    if (m.serialType == 'V')
        return v >= 112 ? 15 : 16;
    return 15;
}

// Area numbers 0 to 31 share the handler with the letters. They cannot collide, as the lowest
// letter is 'D' (68).
DeviceToolLink::DeviceToolLink(DeviceModel& model) : model_(model)
{
    std::lock_guard lock(model_.mutex());
    auto handler = [this](DeviceModel&, std::uint8_t b) { return command(b); };
    for (std::uint8_t c : kToolCommands)
        model_.commands[c] = handler;
    for (int a = 0; a <= kMaxArea; ++a)
        model_.commands[static_cast<std::uint8_t>(a)] = handler;
    model_.blockSource = [this](DeviceModel&) { return nextBlock(); };
    model_.blockSink = [this](DeviceModel&, const Bytes& b) { blockIn(b); };
}

// The callbacks hold a pointer to this object, so they must be gone from the model before it dies,
// and are removed under the lock so that none is running meanwhile.
DeviceToolLink::~DeviceToolLink()
{
    std::lock_guard lock(model_.mutex());
    for (std::uint8_t c : kToolCommands)
        model_.commands.erase(c);
    for (int a = 0; a <= kMaxArea; ++a)
        model_.commands.erase(static_cast<std::uint8_t>(a));
    model_.blockSource = nullptr;
    model_.blockSink = nullptr;
}

void DeviceToolLink::setSpeech(Bytes data)
{
    std::lock_guard lock(model_.mutex());
    speech_ = std::move(data);
}

Bytes DeviceToolLink::dataHeader() const
{
    std::lock_guard lock(model_.mutex());
    return dataHeader_;
}

Bytes DeviceToolLink::speechHeaderIn() const
{
    std::lock_guard lock(model_.mutex());
    return speechHeaderIn_;
}

Bytes DeviceToolLink::flash() const
{
    std::lock_guard lock(model_.mutex());
    return flash_;
}

int DeviceToolLink::readyAsked() const
{
    std::lock_guard lock(model_.mutex());
    return readyAsked_;
}

// Locks, then uses the variant without a lock. nextBlock() calls that variant directly, because
// the mutex is not recursive and is already held there.
Bytes DeviceToolLink::speechHeader() const
{
    std::lock_guard lock(model_.mutex());
    return speechHeaderLocked();
}

Bytes DeviceToolLink::speech() const
{
    std::lock_guard lock(model_.mutex());
    return speech_;
}

Bytes DeviceToolLink::speechHeaderLocked() const
{
    if (speechHeaderOverride)
        return *speechHeaderOverride;
    const int n = ShortBlocks(model_);
    Bytes h(16, 0);
    if (model_.serialType == 'c') {
        // The leading 4 KiB are not counted: 6144 bytes of speech are announced as 2.
        const std::uint32_t kib = speech_.size() > 4096 ? static_cast<std::uint32_t>((speech_.size() - 4096) / 1024) : 0;
        Put32(h, 0, 0x80000000u);
        Put32(h, 4, speechValue);
        Put32(h, 8, kib);
        // The shift puts the step into byte 13 and leaves byte 12 zero.
        Put16(h, 12, static_cast<unsigned>(speechStep) << 8);
    } else {
        const unsigned kib = static_cast<unsigned>(speech_.size() / 1024);
        Put16(h, 0, static_cast<unsigned>(speechStep));
        Put16(h, 4, 0x1234);
        Put16(h, 6, model_.serialType == 'V' ? 0x7890 : 0x8900);
        // The size is told in two parts whose sum is one more.
        Put16(h, 8, kib);
        Put16(h, 10, 1);
    }
    // Bytes 14 and 15 are never filled, so cutting the header to 15 bytes loses only a zero.
    h.resize(static_cast<std::size_t>(n));
    return h;
}

// Faults replace only the answer, silence taking precedence over an echo. The callers have already
// changed the mode by then, so the dialogue state moves on regardless.
Bytes DeviceToolLink::reply(std::uint8_t command, Bytes normal) const
{
    if (model_.faults.noAnswer)
        return {};
    if (auto it = model_.faults.echo.find(command); it != model_.faults.echo.end())
        return {it->second};
    return normal;
}

Bytes DeviceToolLink::command(std::uint8_t b)
{
    if (b <= kMaxArea) {
        // Without a preceding 'F' or 'f' the number is just echoed and no transfer starts.
        if (mode_ != Mode::AwaitReadArea && mode_ != Mode::AwaitWriteArea)
            return reply(b, {b});
        area_ = b;
        const bool wide = model_.serialType == 'c' || model_.serialType == 'd';
        total_ = static_cast<std::size_t>(wide ? 4 : 1) * 65536;
        done_ = 0;
        if (mode_ == Mode::AwaitReadArea) {
            // The read serves a copy brought to full length: a shorter area is filled up with
            // 0xFF, a longer one cut.
            buffer_ = model_.areasLocked[area_];
            buffer_.resize(total_, 0xFF);
            mode_ = Mode::ReadArea;
        } else {
            buffer_.clear();
            mode_ = Mode::WriteArea;
        }
        return reply(b, {b});
    }
    switch (b) {
    case 'F':
        if (mode_ == Mode::WriteData && headerDone_) {
            // The flash erase of a firmware image: one 'g' per 256 KiB piece.
            if (refuseErase)
                return reply(b, {'?'});
            const std::uint32_t blocks = Le32(dataHeader_, 104);
            const std::uint32_t size = Le32(dataHeader_, 100);
            // Multiplied in 64 bits so that two large header values do not wrap. The division
            // below rounds up: 300000 bytes make 2 pieces, answered 'p', 'g', 'g'.
            std::uint64_t bytes = std::uint64_t{blocks} * size;
            int pieces = static_cast<int>((bytes + 0x3FFFF) / 0x40000) - missingEraseMarks;
            Bytes out{'p'};
            out.insert(out.end(), static_cast<std::size_t>(std::max(pieces, 0)), 'g');
            return reply(b, out);
        }
        mode_ = Mode::AwaitReadArea;
        return reply(b, {'F'});
    case 'f':
        // Right after 'm' this byte asks for device information and gets no answer of its own; the
        // eight 'd' that follow fetch the bytes. In other modes it starts an area write.
        if (mode_ == Mode::AfterConnect) {
            mode_ = Mode::Info;
            infoPos_ = 0;
            return {};
        }
        mode_ = Mode::AwaitWriteArea;
        return reply(b, {'f'});
    case 'm':
        mode_ = Mode::AfterConnect;
        return reply(b, {'#'});
    case 'M':
    case 'D':
        mode_ = Mode::WriteData;
        headerDone_ = false;
        // Only 'D' on a 'c' device begins with the short speech header; blockIn() later tells the
        // two headers apart by their size.
        firstBlock_ = b == 'D' && model_.serialType == 'c' ? 15 : kFrame;
        flash_.clear();
        return reply(b, {'#'});
    case 'd':
        if (mode_ == Mode::Info) {
            Bytes info(8);
            Put32(info, 0, memorySize);
            Put32(info, 4, secondValue);
            std::uint8_t v = info[static_cast<std::size_t>(infoPos_ & 7)];
            // After the eighth byte the mode falls back to Idle, so a ninth 'd' starts a speech
            // read.
            if (++infoPos_ >= 8)
                mode_ = Mode::Idle;
            return reply(b, {v});
        }
        mode_ = Mode::ReadSpeech;
        speechHeaderSent_ = false;
        // A 'c' device waits for 'S' before it sends its header.
        speechArmed_ = model_.serialType != 'c';
        done_ = 0;
        return reply(b, {'#'});
    case 'S':
        if (mode_ == Mode::ReadSpeech)
            speechArmed_ = true;
        return reply(b, {'S'});
    case 'R':
        ++readyAsked_;
        if (readyRefusals > 0) {
            --readyRefusals;
            return reply(b, {'?'});
        }
        return reply(b, {'r'});
    default:
        return reply(b, {b});
    }
}

std::optional<DeviceModel::NextBlock> DeviceToolLink::nextBlock()
{
    using NB = DeviceModel::NextBlock;
    switch (mode_) {
    case Mode::ReadArea: {
        if (done_ >= total_)
            return std::nullopt;
        // The last block may be shorter: 65536 bytes in blocks of 15 end with a single byte.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(ShortBlocks(model_)), total_ - done_);
        Bytes part(buffer_.begin() + static_cast<std::ptrdiff_t>(done_), buffer_.begin() + static_cast<std::ptrdiff_t>(done_ + n));
        done_ += n;
        if (done_ >= total_)
            mode_ = Mode::Idle;
        return NB{BlockMode::Direct, std::move(part), n};
    }
    case Mode::WriteArea:
        return NB{BlockMode::HostToDevice, {}, 16};
    case Mode::WriteData:
        return NB{BlockMode::HostToDevice, {}, headerDone_ ? kFrame : firstBlock_};
    case Mode::ReadSpeech: {
        if (!speechArmed_)
            return std::nullopt;
        if (!speechHeaderSent_) {
            speechHeaderSent_ = true;
            Bytes h = speechHeaderLocked();
            std::size_t n = h.size();
            return NB{BlockMode::Direct, std::move(h), n};
        }
        if (done_ >= speech_.size())
            return std::nullopt;
        std::size_t n = 1024;
        // With a step of 4096, a piece goes out as four blocks of 4096 and one of 2048, and the
        // next piece starts afresh. The lower bound of 1 keeps a zero step from sending empty
        // blocks forever.
        if (model_.serialType != 'c') {
            // Pieces of 0x4800 bytes, each in steps of the transfer step.
            const std::size_t step = static_cast<std::size_t>(std::max(speechStep, 1));
            const std::size_t inPiece = done_ % kSpeechPiece;
            const std::size_t pieceLeft = std::min(kSpeechPiece - inPiece, speech_.size() - done_);
            n = std::min(step, pieceLeft);
        }
        n = std::min(n, speech_.size() - done_);
        Bytes part(speech_.begin() + static_cast<std::ptrdiff_t>(done_), speech_.begin() + static_cast<std::ptrdiff_t>(done_ + n));
        done_ += n;
        return NB{BlockMode::Direct, std::move(part), n};
    }
    default:
        return std::nullopt;
    }
}

void DeviceToolLink::blockIn(const Bytes& b)
{
    if (mode_ == Mode::WriteArea) {
        buffer_.insert(buffer_.end(), b.begin(), b.end());
        // The model's area is replaced only once all bytes are in, so a broken-off write leaves it
        // as it was.
        if (buffer_.size() >= total_) {
            buffer_.resize(total_);
            model_.areasLocked[area_] = buffer_;
            mode_ = Mode::Idle;
        }
        return;
    }
    if (mode_ != Mode::WriteData)
        return;
    if (!headerDone_) {
        headerDone_ = true;
        if (b.size() == kFrame) {
            // The length byte is dropped, so the offsets 100 and 104 used for the erase count from
            // the first content byte.
            dataHeader_.assign(b.begin() + 1, b.end());
        } else {
            speechHeaderIn_ = b;
        }
        return;
    }
    // A frame: its length byte (255: 256 bytes follow), then the bytes.
    if (!b.empty() && b[0] == 0xFF)
        flash_.insert(flash_.end(), b.begin() + 1, b.end());
}

}  // namespace vesk::sim
