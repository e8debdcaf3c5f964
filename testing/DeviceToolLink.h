#pragma once
// The device's side of the transfer tools' serial dialogues, on top of the
// simulated device: word lists read ('F', area, direct blocks) and written
// ('f', area, 16-byte blocks) in the model's areas; device information after
// 'm' 'f' and eight 'd'; data and firmware images ('D' or 'M', a header frame,
// 257-byte frames, the flash erase answered by 'p' and 'g's, readiness 'R'
// answered 'r'); speech written ('D' on a 'c' device: a 15-byte header, then
// frames) and read ('d', for 'c' also 'S', a header block and data blocks).
// It installs itself on the model for its lifetime.

#include <cstdint>
#include <optional>

#include "testing/DeviceModel.h"

namespace vesk::sim {

class DeviceToolLink {
public:
    explicit DeviceToolLink(DeviceModel& model);
    ~DeviceToolLink();
    DeviceToolLink(const DeviceToolLink&) = delete;
    DeviceToolLink& operator=(const DeviceToolLink&) = delete;

    // The device reads the fields below under the model's lock; a test that
    // changes them while the device serves goes through locked().
    Locked<DeviceToolLink> locked() { return {model_.mutex(), *this}; }

    // What the device holds (set before the host talks to it).
    // The speech data: for 'c' 4 KiB followed by the speech size in KiB,
    // else the speech size in KiB.
    void setSpeech(Bytes data);
    // The transfer step the device announces for a speech read.
    int speechStep = 16;
    // The second 32-bit value of a 'c' speech header.
    std::uint32_t speechValue = 0x00020001;
    // When set, the speech header is sent as it is (broken headers).
    std::optional<Bytes> speechHeaderOverride;
    // The eight bytes of device information: memory size and a second value.
    std::uint32_t memorySize = 0x4080000;
    std::uint32_t secondValue = 0x00000007;

    // Faults.
    bool refuseErase = false;     // answers 'F' of a firmware write with '?'
    int missingEraseMarks = 0;    // sends this many 'g' fewer
    int readyRefusals = 0;        // this many 'R' are answered with '?'

    // What came in (read after the host is done).
    Bytes dataHeader() const;       // the 256 bytes of the last data header
    Bytes speechHeaderIn() const;   // the 15 bytes of the last speech header
    Bytes flash() const;            // the file bytes of the frames since then
    int readyAsked() const;

    Bytes speechHeader() const;
    Bytes speech() const;

    // The speech header the device sends now, as the device kind sees it.
    Bytes speechHeaderLocked() const;
    Bytes speechLocked() const { return speech_; }

    // 15 or 16: the block length of reads and headers for the model's kind
    // and version.
    static int ShortBlocks(const DeviceModel& m);

private:
    enum class Mode { Idle, AwaitReadArea, AwaitWriteArea, ReadArea, WriteArea, AfterConnect, Info, WriteData, ReadSpeech };

    Bytes command(std::uint8_t b);
    std::optional<DeviceModel::NextBlock> nextBlock();
    void blockIn(const Bytes& b);
    Bytes reply(std::uint8_t command, Bytes normal) const;

    DeviceModel& model_;
    Mode mode_ = Mode::Idle;
    int area_ = 0;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
    Bytes buffer_;
    int infoPos_ = 0;
    bool headerDone_ = false;
    std::size_t firstBlock_ = 257;
    bool speechHeaderSent_ = false;
    bool speechArmed_ = false;
    Bytes speech_;
    Bytes dataHeader_;
    Bytes speechHeaderIn_;
    Bytes flash_;
    int readyAsked_ = 0;
};

}  // namespace vesk::sim
