#pragma once
// The device's side of the serial dialogue, free of any line: bytes go in one
// at a time and the answer bytes come out. The pty front end drives it; unit
// tests can drive it directly.
//
// Commands: wake '1' -> '2', '3' -> '4', 't' -> type letter (after 'x' it is
// the clock command: 't', then an 8-byte block), 'v' -> the versions in the
// order of the type, 'c' area '1' '2' '3' '2' 'E' -> the sum by position,
// 'K' -> 'K' then a block read by 'n' echoes, 'k' -> 'k' then a block in,
// 'B' -> a block as the model says, 'x' ends link mode without an answer.
// A handler in the model's command table takes its byte first; any other
// byte is answered with itself.

#include <cstdint>
#include <optional>

#include "testing/DeviceModel.h"

namespace vesk::sim {

class SerialProtocol {
public:
    explicit SerialProtocol(DeviceModel& model) : model_(model) {}

    // Takes one byte from the host and returns what the device answers.
    Bytes feed(std::uint8_t b);

    // An answer held back by the fault "late block end": its bytes go out
    // at dueMs (injected clock). The front end takes it then.
    struct Late {
        Bytes bytes;
        std::int64_t dueMs = 0;
    };
    const std::optional<Late>& late() const { return late_; }
    Bytes takeLate();

private:
    enum class State { Command, ChecksumArea, ChecksumBytes, BlockIn, BlockByEcho };

    Bytes command(std::uint8_t b);
    Bytes answer(std::uint8_t command, std::uint8_t normal) const;
    // The answer to a block that came in, or nothing yet when it comes late.
    Bytes endBlock(Bytes answer);

    DeviceModel& model_;
    State state_ = State::Command;
    bool linkEnded_ = false;
    int versionsAsked_ = 0;
    int checksumArea_ = 0;
    int checksumIndex_ = 0;
    std::optional<DeviceModel::NextBlock> armed_;
    DeviceModel::NextBlock block_;
    Bytes blockData_;
    std::size_t blockPos_ = 0;
    enum class AfterBlock { Nothing, StoreCode, StoreClock, Sheet } afterBlock_ = AfterBlock::Nothing;
    std::optional<Late> late_;
};

}  // namespace vesk::sim
