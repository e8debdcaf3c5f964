/*
 * Plays the device's side of a sheet or table transfer as a state machine on the current phase.
 * Command bytes choose the phase, nextBlock tells the direction and size of the block that belongs
 * to it, and blockIn takes the data and moves on. A sheet passes through number, image header,
 * image, the 'G' command, data header and data, and is stored only when both streams have expanded
 * completely. Page transfers skip the phases but use the same expanders and the same store step.
 * Finished sheets and tables end up in the model's memory areas, so the model's lock must be held.
 */
#include "DeviceSheetStore.h"

#include "testing/DeviceModel.h"

namespace vesk::sim {

namespace {
constexpr std::size_t kTable = 0x20000;
constexpr int kLibraryArea = 251;
constexpr int kControlArea = 250;

std::size_t headerLength(const DeviceModel& model) { return model.serialType == 'c' ? 8 : 6; }
}  // namespace

// An empty optional means that this store gives no answer and leaves the byte to the caller.
std::optional<Bytes> DeviceSheetStore::command(DeviceModel& model, std::uint8_t b)
{
    switch (b) {
    case '1':
        // A wake ends whatever send was under way.
        reset();
        return std::nullopt;
    case 'z':
        if (model.serialType != 'c')
            return std::nullopt;
        // The device first reports busy, then answers 'o' to as many 'S' polls as busyPolls says.
        // With 2, 'z' and two polls each get 'o', and the third poll gets 's' and 'z'.
        if (busyPolls > 0) {
            pollsLeft_ = busyPolls;
            phase_ = Phase::Busy;
            return Bytes{'o'};
        }
        phase_ = Phase::SheetNumber;
        return Bytes{'z'};
    case 'Z':
        phase_ = Phase::SheetNumber;
        return Bytes{'z'};
    case 'S':
        if (phase_ != Phase::Busy)
            return std::nullopt;
        if (pollsLeft_ > 0) {
            --pollsLeft_;
            return Bytes{'o'};
        }
        // Ready: the answer to the poll, then the start answer on its own.
        phase_ = Phase::SheetNumber;
        return Bytes{'s', 'z'};
    case 'G':
        if (phase_ != Phase::Image)
            return std::nullopt;
        // The image must have expanded completely before its data may follow; otherwise the whole
        // send is dropped.
        if (!image_.complete()) {
            reset();
            return Bytes{'?'};
        }
        phase_ = Phase::DataHeader;
        return Bytes{'G'};
    case 'o':
    case 'i':
        tableArea_ = b == 'o' ? kLibraryArea : kControlArea;
        table_.clear();
        phase_ = Phase::TableOut;
        return Bytes{b};
    case 'I':
        // Each 'I' starts reading the table from its beginning again.
        tableOffset_ = 0;
        phase_ = Phase::TableIn;
        return Bytes{b};
    default:
        return std::nullopt;
    }
}

void DeviceSheetStore::bareByte(std::uint8_t b)
{
    // The phase is not checked here, so the caller must pass only a byte that is meant as a sheet
    // number.
    sheet_ = b;
    imageBlocks_ = 0;
    phase_ = Phase::ImageHeader;
}

std::optional<DeviceSheetStore::Block> DeviceSheetStore::nextBlock(const DeviceModel& model)
{
    switch (phase_) {
    case Phase::ImageHeader:
    case Phase::DataHeader:
        return Block{false, {}, headerLength(model)};
    case Phase::Image:
    case Phase::Data:
    case Phase::TableOut:
        return Block{false, {}, 16};
    case Phase::TableIn: {
        // The true marks a block that the device sends, with its data filled in.
        Block b{true, {}, 16};
        auto it = model.areasLocked.find(kControlArea);
        for (std::size_t i = 0; i < 16; ++i) {
            const std::size_t at = tableOffset_ + i;
            // A missing or short area reads as zeros, so that each block has its full 16 bytes.
            b.data.push_back(it != model.areasLocked.end() && at < it->second.size() ? it->second[at] : 0);
        }
        tableOffset_ += 16;
        // The transfer ends after 0x20000 / 16 = 8192 blocks.
        if (tableOffset_ >= kTable)
            reset();
        return b;
    }
    default:
        return std::nullopt;
    }
}

// The result is the answer to the block: 'e' for taken, '?' for a broken data stream, and nothing
// when the device has gone silent.
Bytes DeviceSheetStore::blockIn(DeviceModel& model, const Bytes& block)
{
    switch (phase_) {
    case Phase::ImageHeader:
        image_.start(headerLength(model));
        image_.feed(block);
        phase_ = Phase::Image;
        break;
    case Phase::Image: {
        ++imageBlocks_;
        // With dropAfterBlocks at 2, two image blocks are taken and the third silences the device.
        if (fault == Fault::DropMidImage && imageBlocks_ > dropAfterBlocks) {
            // Gone: no answer to anything from now on.
            model.faults.noAnswer = true;
            reset();
            return {};
        }
        Bytes b = block;
        // Damages one byte in the middle of the first image block only; the copy leaves the
        // caller's block as it was.
        if (fault == Fault::BrokenStream && imageBlocks_ == 1 && !b.empty())
            b[b.size() / 2] ^= 0x5A;
        image_.feed(b);
        break;
    }
    case Phase::DataHeader:
        data_.start(headerLength(model));
        data_.feed(block);
        phase_ = Phase::Data;
        break;
    case Phase::Data:
        data_.feed(block);
        if (data_.failed()) {
            reset();
            return {'?'};
        }
        if (data_.complete()) {
            // Storing reads the sheet number and both expanders, so it comes before the reset.
            store(model);
            reset();
        }
        break;
    case Phase::TableOut:
        table_.insert(table_.end(), block.begin(), block.end());
        // The area is replaced only once the whole table is in; a transfer that stops early leaves
        // the old contents.
        if (table_.size() >= kTable) {
            table_.resize(kTable);
            model.areasLocked[tableArea_] = table_;
            reset();
        }
        break;
    default:
        break;
    }
    return {'e'};
}

void DeviceSheetStore::store(DeviceModel& model)
{
    Sheet& s = sheets[sheet_];
    s.image = image_.expanded();
    s.data = data_.expanded();
    ++s.sends;
    ++sheetsStored;
    // The memory area of a sheet is its image followed directly by its data, and a new send
    // replaces both.
    Bytes area = s.image;
    area.insert(area.end(), s.data.begin(), s.data.end());
    model.areasLocked[sheet_] = std::move(area);
}

int DeviceSheetStore::storePage(DeviceModel& model, int kind, int sheet, const Bytes& bytes, bool longHeader)
{
    const std::size_t h = longHeader ? 8 : 6;
    switch (kind) {
    case 1:
        usbHeader_ = bytes;
        // Padding to 16 bytes keeps the slices below in range; the furthest one, the data half of
        // a long header, ends at exactly 16.
        usbHeader_.resize(16, 0);
        return 'z';
    case 3:
    case 4: {
        // The header block carries both stream headers, split in halves:
        // image 0-3, data 0-3, image 4-7, data 4-7.
        const std::size_t first = kind == 3 ? 0 : 4;
        Bytes stream(usbHeader_.begin() + first, usbHeader_.begin() + first + 4);
        // A long header takes 4 bytes from the second half, a short one 2. The short data header
        // is thus bytes 4-7 and 12-13.
        stream.insert(stream.end(), usbHeader_.begin() + first + 8, usbHeader_.begin() + first + 8 + (h - 4));
        Bytes body = bytes;
        if (kind == 3 && fault == Fault::DropMidImage)
            return -1;
        if (kind == 3 && fault == Fault::BrokenStream && !body.empty())
            body[body.size() / 2] ^= 0x5A;
        stream.insert(stream.end(), body.begin(), body.end());
        StreamExpander& e = kind == 3 ? image_ : data_;
        e.start(h);
        e.feed(stream);
        // A page must carry its whole stream, as nothing is continued from one page to the next.
        if (!e.complete())
            return 0;
        if (kind == 4) {
            // Pages use the 0-based sheet number.
            sheet_ = sheet + 1;
            // The image comes from the kind 3 page expanded earlier, so that page has to precede
            // this one.
            store(model);
        }
        return 1;
    }
    default:
        return 1;
    }
}

}  // namespace vesk::sim
