#pragma once
// What the simulated device keeps of the editor's sends: per sheet the
// expanded image and data block, the infrared tables (areas 250 and 251), and
// the running dialogue of a sheet or table being sent. The device answers the
// sum of a sheet from what it stores (image bytes then data bytes as the
// sheet's area of the model), so a second send of the same sheet is skipped.
//
// Both front ends use it with the model's lock held: the serial protocol
// through the dialogue calls, the USB stand-in through storePage().

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "testing/StreamExpander.h"

namespace vesk::sim {

using Bytes = std::vector<std::uint8_t>;
class DeviceModel;

class DeviceSheetStore {
public:
    // Faults of the sheet store.
    enum class Fault {
        None,
        BrokenStream,          // the image stream arrives damaged and does not expand
        DropMidImage,          // the device stops answering after a few image blocks
        ChecksumNeverMatches,  // every sum the device reports is off by one
    };
    Fault fault = Fault::None;
    int dropAfterBlocks = 3;  // image blocks answered before the drop
    // 'c' devices: polls of 'S' that are answered busy before 's'.
    int busyPolls = 0;

    struct Sheet {
        Bytes image;
        Bytes data;
        int sends = 0;  // how often this sheet was stored
    };
    std::map<int, Sheet> sheets;  // by 1-based sheet number
    int sheetsStored = 0;

    // --- the serial dialogue (model lock held) -------------------------------
    // Answers a command byte that belongs to a send; nothing when it is not one.
    std::optional<Bytes> command(DeviceModel& model, std::uint8_t b);
    // A byte that is no command: the sheet number after 'z'.
    bool wantsBareByte() const { return phase_ == Phase::SheetNumber; }
    void bareByte(std::uint8_t b);
    // The block a 'B' starts while a send runs (size, direction, data).
    struct Block {
        bool toHost = false;
        Bytes data;
        std::size_t size = 16;
    };
    std::optional<Block> nextBlock(const DeviceModel& model);
    // A block from the host arrived; the answer ('e', or '?' for a broken
    // stream, or nothing once the device dropped).
    Bytes blockIn(DeviceModel& model, const Bytes& block);

    // --- USB (model lock held) -----------------------------------------------
    // A page write: kind 1 header block, 3 image, 4 data; the page answer.
    int storePage(DeviceModel& model, int kind, int sheet, const Bytes& bytes, bool longHeader);

    // The sum the device reports for an area.
    std::uint32_t reportSum(std::uint32_t sum) const
    {
        return fault == Fault::ChecksumNeverMatches ? sum + 1 : sum;
    }

private:
    enum class Phase { Idle, SheetNumber, ImageHeader, Image, DataHeader, Data, TableOut, TableIn, Busy };
    void store(DeviceModel& model);
    void reset() { phase_ = Phase::Idle; }

    Phase phase_ = Phase::Idle;
    int sheet_ = 0;
    int tableArea_ = 0;
    std::size_t tableOffset_ = 0;
    Bytes table_;
    int pollsLeft_ = 0;
    int imageBlocks_ = 0;
    bool dropped_ = false;
    StreamExpander image_;
    StreamExpander data_;
    Bytes usbHeader_;
};

}  // namespace vesk::sim
