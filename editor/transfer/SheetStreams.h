#pragma once
// SheetStreams: the two compressed streams of one sheet (the device image
// and the data block), made on a helper thread. Started as soon as the sheet
// is drawn, they are ready by the time the device has answered its checksum
// question, so the send does not wait for them. The sources and
// destinations belong to the streams until Wait has returned.

#include <cstddef>
#include <cstdint>
#include <future>
#include <string>

#include "editor/transfer/CDllZip.h"

class SheetStreams {
public:
    struct Sizes {
        int image = -1;
        int data = -1;
        bool ok() const { return image >= 0 && data >= 0; }
    };

    SheetStreams() = default;
    ~SheetStreams() { (void)Wait(); }
    SheetStreams(const SheetStreams&) = delete;
    SheetStreams& operator=(const SheetStreams&) = delete;

    // Starts both compressions (any earlier ones are waited for first).
    void Start(const std::uint8_t* image, std::uint32_t imageLength, const std::uint8_t* data,
               std::uint32_t dataLength, std::uint8_t* imageOut, std::size_t imageCapacity, std::uint8_t* dataOut,
               std::size_t dataCapacity, bool flag);
    // The stream lengths after their headers (-1 for a stream that failed,
    // LastError says why); none when nothing was started.
    Sizes Wait();
    bool Started() const { return work_.valid(); }
    const std::string& LastError() const { return error_; }

private:
    CDllZip zip_;
    std::future<Sizes> work_;
    Sizes last_;
    std::string error_;
};
