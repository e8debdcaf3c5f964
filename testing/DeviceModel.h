#pragma once
// The simulated portable device: what it is (serial type letter, USB kind,
// firmware versions), what it holds (memory areas with their sums, clock,
// battery, code block, pages) and which faults it should show. Both front ends
// (the serial protocol on a pseudo-terminal and the USB stand-in) serve this
// one model. All access goes through the model's lock, because a front end
// runs on a thread of its own: tests set and read the fields below through
// locked() once a front end is running.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "testing/DeviceSheetStore.h"
#include "testing/Locked.h"

namespace vesk::sim {

// Faults of the serial side.
struct SerialFaults {
    bool noAnswer = false;                       // answers nothing at all
    std::map<std::uint8_t, std::uint8_t> echo;   // command byte -> wrong answer
    bool brokenBlockEnd = false;                 // ends blocks with '?' instead of 'e'
    std::uint32_t checksumDelta = 0;             // added to every reported sum
    long disconnectAfterBytes = -1;              // hangs up after this many bytes in
    bool noModemLines = false;                   // modem status reads as no lines up
    int shortDirectBlock = 0;                    // sends this many bytes fewer in a direct block
    bool failSecondVersion = false;              // 'C'/'c': no answer to the second 'v'
    // The answer to the end of the n-th host-to-device block from now (1: the
    // next) comes lateByMs later on the injected clock, once; the host reads
    // a block end for at most 1100 ms.
    int lateBlockEnd = 0;
    std::int64_t lateByMs = 1500;
};

// How the device treats the next block ('B'): which way the data goes.
enum class BlockMode {
    HostToDevice,  // 'B', size bytes in, then 'e'
    Direct,        // 'B', the device sends size bytes and 'e'
    ByEcho,        // 'B', then one data byte per 'n'
};

class DeviceModel {
public:
    // Identity.
    char serialType = 'C';            // 'B', 'C', 'c' or 'V'
    std::uint8_t version1 = 12;       // first (minor) version
    std::uint8_t version2 = 3;        // second (major) version
    bool vAnswersZero = false;        // a 'V' device answering '0' to the first 'v'

    SerialFaults faults;

    // Memory areas by number (sheets 1.., infrared tables 250 and 251, ...).
    void setArea(int area, Bytes bytes);
    Bytes area(int area) const;
    // The 32-bit byte sum of an area, or the overriding value when one is set.
    std::uint32_t areaSum(int area) const;
    void overrideSum(int area, std::uint32_t sum);

    // The code block read with 'K' and written with 'k'.
    void setCodeBlock(Bytes b);
    Bytes codeBlock() const;

    // The next blocks: mode and size; after one block the device goes back to
    // host-to-device blocks of defaultBlockSize.
    void setNextBlock(BlockMode mode, Bytes dataOrEmpty, std::size_t size);
    std::size_t defaultBlockSize = 16;

    // Commands of later device features: a handler answers its command byte
    // (it runs with the model's lock held, so it uses the ...Locked calls).
    using CommandHandler = std::function<Bytes(DeviceModel&, std::uint8_t)>;
    std::map<std::uint8_t, CommandHandler> commands;

    // The sheets, infrared tables and send dialogue of the editor's transfer
    // (used with the lock held).
    DeviceSheetStore sheets;

    // The 8-byte clock record last written.
    std::array<std::uint8_t, 8> clock{};

    // What came in: every byte, and every host-to-device block.
    Bytes received() const;
    std::vector<Bytes> blocksReceived() const;
    void clearRecords();

    std::mutex& mutex() const { return mutex_; }
    Locked<DeviceModel> locked() { return {mutex_, *this}; }
    Locked<const DeviceModel> locked() const { return {mutex_, *this}; }

    // Used by the front ends (with the lock held).
    struct NextBlock {
        BlockMode mode = BlockMode::HostToDevice;
        Bytes data;
        std::size_t size = 16;
    };
    NextBlock takeNextBlockLocked();
    void setNextBlockLocked(BlockMode mode, Bytes dataOrEmpty, std::size_t size)
    {
        next_ = NextBlock{mode, std::move(dataOrEmpty), size};
    }
    // Transfers of later device features: where the next blocks come from
    // when no command announced one, and who takes each block that came in
    // (both run with the model's lock held).
    std::function<std::optional<NextBlock>(DeviceModel&)> blockSource;
    std::function<void(DeviceModel&, const Bytes&)> blockSink;
    void recordByteLocked(std::uint8_t b) { received_.push_back(b); }
    void recordBlockLocked(Bytes b) { blocks_.push_back(std::move(b)); }
    std::uint32_t areaSumLocked(int area) const;
    std::map<int, Bytes> areasLocked;
    Bytes codeBlockLocked;

private:
    mutable std::mutex mutex_;
    std::map<int, std::uint32_t> sumOverrides_;
    std::optional<NextBlock> next_;
    Bytes received_;
    std::vector<Bytes> blocks_;
};

}  // namespace vesk::sim
