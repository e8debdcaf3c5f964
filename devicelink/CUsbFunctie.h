#pragma once
// The USB side of the device link: finds the suite's devices (vendor 0x1122)
// on all busses, identifies them, and offers one self-contained transaction
// per device operation. Each operation opens its device and closes it again;
// only the table of devices found stays between calls.

#include <cstdint>

class CUsbFunctie {
public:
    CUsbFunctie() = default;
    virtual ~CUsbFunctie() = default;

    // Fills the device table (room for four); the number of devices found.
    int FindUsb();
    // Copies the identify record of a device into out (at least 27 bytes):
    // kind at 4, versions at 6, 8, 10, characters at 12, 14, ..., 26.
    // Non-zero when the last search found that device.
    int VerbindingUsb(char* out, int device);

    int InitBulk(int device);
    int InitDataUsb(int device);
    int StopUsbLoop(int device);
    int LockFlashNubo(int device);
    int LeesBladUsb(char* reply, int value, int device);
    int ReadClock(char* reply, int device);
    // Reply byte 0 (1 is success); 0 when the device could not be asked.
    int Checksum(int area, unsigned* sum, int device);
    int AccuNubo(void* ignored, int device);
    int UsbBulkIn(char* data, int count, int device);
    int LeesSpraakSegmentenUsb(char* data, int kilobytes, int device);
    // data holds 0x40000 bytes.
    int LeesBlokUsb(int block, char* data, int device);
    int LeesBlokUsb(int block, char* data, int count, int device);
    int SchrijfBlokUsb(int block, char* data, int device);
    int SchrijfBlokUsb(int block, char* data, int count, int device);
    int SchrijfSpraakUsb(char* header, char* data, int device);
    int SchrijfDataHeader(char* data, int device);
    int SchrijfDataHeaderNubo(char* data, int units, int device);
    int SchrijfFlashUsb(char* data, int kilobytes, int device);
    int SchrijfFlashUsbNubo(char* data, int units, int device);
    int WriteClock(char* data, int device);
    // Reply byte 0 of the page command (0 to 255); negative when it failed.
    int WritePage(char* data, int sheet, int kind, int length, int device);
    // What the bulk write of the last WritePage moved: the byte count, or a
    // negative error (a time-out). The device answers the page command even
    // when the data did not reach it, so callers check this as well.
    int LastBulkWrite() const { return lastBulkWrite_; }
    int BulkInSync(int device);
    static unsigned ChecksumBlok(char* data, int count);

    // Battery status of the last AccuNubo that got an answer.
    struct Battery {
        std::uint8_t small[3] = {};
        std::uint32_t large[3] = {};
        bool flags[2] = {};
        std::uint16_t words[10] = {};
        std::uint32_t large2[2] = {};
        std::uint8_t last = 0;
    };
    Battery battery;

private:
    int pollCounter_ = 0;
    int lastBulkWrite_ = 0;
};
