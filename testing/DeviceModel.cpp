/*
 * Holds the state of the simulated device behind one mutex. The public calls take the lock
 * themselves and return copies, so a test can go on using a result while a front end changes the
 * model. Calls ending in Locked expect the caller to hold the lock. The mutex is not recursive, so
 * a callback run under the lock must not use the locking calls.
 */
#include "DeviceModel.h"

namespace vesk::sim {

void DeviceModel::setArea(int area, Bytes bytes)
{
    std::lock_guard lock(mutex_);
    areasLocked[area] = std::move(bytes);
}

Bytes DeviceModel::area(int area) const
{
    std::lock_guard lock(mutex_);
    auto it = areasLocked.find(area);
    return it == areasLocked.end() ? Bytes{} : it->second;
}

std::uint32_t DeviceModel::areaSumLocked(int area) const
{
    // An override wins even when the area does not exist; without one, a missing area sums to 0.
    if (auto o = sumOverrides_.find(area); o != sumOverrides_.end())
        return o->second;
    std::uint32_t sum = 0;
    if (auto it = areasLocked.find(area); it != areasLocked.end())
        for (std::uint8_t b : it->second)
            sum += b;
    return sum;
}

std::uint32_t DeviceModel::areaSum(int area) const
{
    std::lock_guard lock(mutex_);
    return areaSumLocked(area);
}

void DeviceModel::overrideSum(int area, std::uint32_t sum)
{
    std::lock_guard lock(mutex_);
    sumOverrides_[area] = sum;
}

void DeviceModel::setCodeBlock(Bytes b)
{
    std::lock_guard lock(mutex_);
    codeBlockLocked = std::move(b);
}

Bytes DeviceModel::codeBlock() const
{
    std::lock_guard lock(mutex_);
    return codeBlockLocked;
}

void DeviceModel::setNextBlock(BlockMode mode, Bytes dataOrEmpty, std::size_t size)
{
    std::lock_guard lock(mutex_);
    // Replaces an announced block that has not been taken yet.
    next_ = NextBlock{mode, std::move(dataOrEmpty), size};
}

DeviceModel::NextBlock DeviceModel::takeNextBlockLocked()
{
    // An announced block is used once and goes before the block source, which in turn goes before
    // the default.
    if (next_) {
        NextBlock n = std::move(*next_);
        next_.reset();
        return n;
    }
    if (blockSource)
        if (auto b = blockSource(*this))
            return std::move(*b);
    return NextBlock{BlockMode::HostToDevice, {}, defaultBlockSize};
}

Bytes DeviceModel::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<Bytes> DeviceModel::blocksReceived() const
{
    std::lock_guard lock(mutex_);
    return blocks_;
}

void DeviceModel::clearRecords()
{
    std::lock_guard lock(mutex_);
    received_.clear();
    blocks_.clear();
}

}  // namespace vesk::sim
