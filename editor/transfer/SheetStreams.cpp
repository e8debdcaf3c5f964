#include "SheetStreams.h"

void SheetStreams::Start(const std::uint8_t* image, std::uint32_t imageLength, const std::uint8_t* data,
                         std::uint32_t dataLength, std::uint8_t* imageOut, std::size_t imageCapacity,
                         std::uint8_t* dataOut, std::size_t dataCapacity, bool flag)
{
    (void)Wait();
    last_ = {};
    error_.clear();
    // One helper for both: the data block is small beside the image, and the
    // caller goes on with the device meanwhile.
    work_ = std::async(std::launch::async, [=, this] {
        Sizes s;
        s.image = zip_.Compress(image, imageLength, imageOut, imageCapacity, flag);
        if (s.image >= 0)
            s.data = zip_.Compress(data, dataLength, dataOut, dataCapacity, flag);
        return s;
    });
}

SheetStreams::Sizes SheetStreams::Wait()
{
    if (!work_.valid())
        return last_;
    last_ = work_.get();
    if (!last_.ok())
        error_ = zip_.LastError();
    return last_;
}
