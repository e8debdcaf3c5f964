/*
 * Plays the device's half of the serial dialogue as a state machine that takes one byte per call
 * and hands back the bytes to send. feed() locks the model, records the byte and routes it by
 * state: command() reads letters, the other states collect a checksum request or move a block. A
 * letter such as 'k' only arms a block and the following 'B' starts it, so the two calls share
 * armed_ and afterBlock_. The mutex guards the model, not late_: late() and takeLate() lock
 * nothing, so they belong on the thread that calls feed().
 */
#include "SerialProtocol.h"

#include "platform/base/Clock.h"

namespace vesk::sim {

Bytes SerialProtocol::endBlock(Bytes a)
{
    auto& f = model_.faults;
    // The fault counts block ends down and strikes once: with lateBlockEnd at 3, two answers pass
    // on time and the third is held. An empty answer uses up its turn too, but leaves nothing to
    // hold.
    if (f.lateBlockEnd <= 0 || --f.lateBlockEnd > 0 || a.empty())
        return a;
    late_ = Late{std::move(a), vesk::clock().monotonicMs() + f.lateByMs};
    return {};
}

Bytes SerialProtocol::takeLate()
{
    Bytes out;
    if (late_)
        out = std::move(late_->bytes);
    // A moved-from optional still counts as filled, so without the reset late() would go on
    // reporting an answer already taken.
    late_.reset();
    return out;
}

Bytes SerialProtocol::answer(std::uint8_t command, std::uint8_t normal) const
{
    // Silence wins over a substituted echo when both faults are set.
    if (model_.faults.noAnswer)
        return {};
    if (auto it = model_.faults.echo.find(command); it != model_.faults.echo.end())
        return {it->second};
    return {normal};
}

Bytes SerialProtocol::feed(std::uint8_t b)
{
    // Held until the answer is ready, so command handlers, sheets and blockSink all run with the
    // model's mutex taken.
    std::lock_guard lock(model_.mutex());
    model_.recordByteLocked(b);
    switch (state_) {
    case State::Command:
        if (model_.sheets.wantsBareByte()) {
            model_.sheets.bareByte(b);
            return {};
        }
        return command(b);
    case State::ChecksumArea:
        checksumArea_ = b;
        checksumIndex_ = 0;
        state_ = State::ChecksumBytes;
        return answer(b, b);
    case State::ChecksumBytes: {
        if (b == 'E') {
            state_ = State::Command;
            return answer(b, 'E');
        }
        // The bytes of the sum are answered by position, whatever the request
        // byte: the host asks the fourth byte with '2' again.
        std::uint32_t sum = model_.sheets.reportSum(model_.areaSumLocked(checksumArea_)) + model_.faults.checksumDelta;
        // Lowest byte first, wrapping after four: a sum of 0x01020304 gives 04, 03, 02, 01, then
        // 04 again.
        int shift = 8 * (checksumIndex_ & 3);
        ++checksumIndex_;
        return answer(b, static_cast<std::uint8_t>(sum >> shift));
    }
    case State::BlockIn:
        blockData_.push_back(b);
        if (blockData_.size() < block_.size)
            return {};
        state_ = State::Command;
        model_.recordBlockLocked(blockData_);
        if (afterBlock_ == AfterBlock::Sheet) {
            afterBlock_ = AfterBlock::Nothing;
            Bytes a = model_.sheets.blockIn(model_, blockData_);
            // Even a mute end goes through endBlock(), so that the late fault's count stays in
            // step with the blocks.
            if (model_.faults.noAnswer || a.empty())
                return endBlock({});
            return endBlock({static_cast<std::uint8_t>(model_.faults.brokenBlockEnd ? '?' : a[0])});
        }
        if (afterBlock_ == AfterBlock::Nothing && model_.blockSink)
            model_.blockSink(model_, blockData_);
        if (afterBlock_ == AfterBlock::StoreCode)
            model_.codeBlockLocked = blockData_;
        else if (afterBlock_ == AfterBlock::StoreClock)
            for (size_t i = 0; i < model_.clock.size() && i < blockData_.size(); ++i)
                model_.clock[i] = blockData_[i];
        afterBlock_ = AfterBlock::Nothing;
        if (model_.faults.noAnswer)
            return endBlock({});
        return endBlock({static_cast<std::uint8_t>(model_.faults.brokenBlockEnd ? '?' : 'e')});
    case State::BlockByEcho:
        if (b != 'n')
            return {};
        {
            // Data shorter than the announced size is filled up with zeros. The position moves on
            // even when a fault mutes the answer.
            std::uint8_t value = blockPos_ < block_.data.size() ? block_.data[blockPos_] : 0;
            if (++blockPos_ >= block_.size)
                state_ = State::Command;
            return answer('n', value);
        }
    }
    return {};
}

Bytes SerialProtocol::command(std::uint8_t b)
{
    if (auto it = model_.commands.find(b); it != model_.commands.end()) {
        // A muted table handler is not run at all, whereas the sheets below have already handled
        // the byte when the fault is checked.
        if (model_.faults.noAnswer)
            return {};
        return it->second(model_, b);
    }
    if (auto a = model_.sheets.command(model_, b)) {
        if (model_.faults.noAnswer)
            return {};
        return *a;
    }
    switch (b) {
    case '1':
        linkEnded_ = false;
        return answer(b, '2');
    case '3':
        return answer(b, '4');
    case 't':
        if (linkEnded_) {
            // After link mode the same letter sets the clock.
            armed_ = DeviceModel::NextBlock{BlockMode::HostToDevice, {}, 8};
            afterBlock_ = AfterBlock::StoreClock;
            return answer(b, 't');
        }
        versionsAsked_ = 0;
        return answer(b, static_cast<std::uint8_t>(model_.serialType));
    case 'v': {
        // Counted from the last 't' in link mode. With failSecondVersion only the request at n ==
        // 1 stays mute; a repeat has n == 2 and gets version2.
        int n = versionsAsked_++;
        switch (model_.serialType) {
        case 'V':
            if (n == 0)
                return answer(b, model_.vAnswersZero ? '0' : model_.version2);
            return answer(b, model_.version1);
        case 'C':
        case 'c':
            if (n == 1 && model_.faults.failSecondVersion)
                return {};
            return answer(b, n == 0 ? model_.version1 : model_.version2);
        default:
            return answer(b, model_.version1);
        }
    }
    case 'c':
        state_ = State::ChecksumArea;
        return answer(b, 'c');
    case 'K':
        // The block is copied now, so a later change to the code block does not reach a read
        // already armed.
        armed_ = DeviceModel::NextBlock{BlockMode::ByEcho, model_.codeBlockLocked, model_.codeBlockLocked.size()};
        afterBlock_ = AfterBlock::Nothing;
        return answer(b, 'K');
    case 'k':
        armed_ = DeviceModel::NextBlock{BlockMode::HostToDevice, {}, model_.codeBlockLocked.size()};
        afterBlock_ = AfterBlock::StoreCode;
        return answer(b, 'k');
    case 'B': {
        // A command that announced the block decides it; else the model does.
        DeviceModel::NextBlock next;
        if (armed_) {
            next = std::move(*armed_);
            // An armed block serves one 'B'; the next one asks the sheets and then the model
            // again.
            armed_.reset();
        } else if (auto sheetBlock = model_.sheets.nextBlock(model_)) {
            next = DeviceModel::NextBlock{sheetBlock->toHost ? BlockMode::ByEcho : BlockMode::HostToDevice,
                                          std::move(sheetBlock->data), sheetBlock->size};
            afterBlock_ = sheetBlock->toHost ? AfterBlock::Nothing : AfterBlock::Sheet;
        } else {
            next = model_.takeNextBlockLocked();
            afterBlock_ = AfterBlock::Nothing;
        }
        block_ = next;
        blockData_.clear();
        blockPos_ = 0;
        switch (next.mode) {
        case BlockMode::HostToDevice:
            // An empty block must not enter BlockIn, which checks the size only after storing a
            // byte and would swallow the next command.
            state_ = next.size ? State::BlockIn : State::Command;
            return {};
        case BlockMode::ByEcho:
            state_ = next.size ? State::BlockByEcho : State::Command;
            return {};
        case BlockMode::Direct: {
            if (model_.faults.noAnswer)
                return {};
            Bytes out = next.data;
            out.resize(next.size, 0);
            // Shortens the data but keeps the end byte: 10 bytes with a fault of 3 go out as 7
            // plus the end, and a fault of 12 leaves the end alone.
            if (model_.faults.shortDirectBlock > 0)
                out.resize(out.size() > static_cast<size_t>(model_.faults.shortDirectBlock)
                               ? out.size() - static_cast<size_t>(model_.faults.shortDirectBlock)
                               : 0);
            out.push_back(model_.faults.brokenBlockEnd ? '?' : 'e');
            return out;
        }
        }
        return {};
    }
    case 'x':
        // Changes the meaning of 't' to the clock command until a '1' wakes the link again.
        linkEnded_ = true;
        return {};
    default:
        return answer(b, b);
    }
}

}  // namespace vesk::sim
