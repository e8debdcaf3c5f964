#pragma once
// The transfer side of Tramlo: connecting and identifying the device, the
// version check, and the transfers: an update image (data or firmware) or a
// speech file to the device, and the device's speech into a file. Messages
// are shown where a failure happens; the result codes steer the dialog.

#include <cstdint>
#include <cstdio>
#include <functional>

#include "tools/CToolLink.h"
#include "tools/CUpdateSearch.h"
#include "tools/CZavFile.h"

enum TramloResult : unsigned {
    kTrReady = 0xFFF,
    kTrDataSent = 0xFF1,
    kTrSpeechRead = 0xFF0,
    kTrInfoRead = 0xFF2,
    kTrLinkFailed = 0xF00,
    kTrReadFailed = 0xF01,    // a block read failed, or the user cancelled
    kTrBadCount = 0xF02,
    kTrNoSpeech = 0xF03,      // no speech data, or no update file
    kTrNoData = 0xF04,
    kTrVersion = 0xF05,
    kTrNotSuitable = 0xF06,
};

class CTramloLink : public CToolLink {
public:
    static constexpr std::uint32_t kDefaultMemory = 0x4080000;

    CTramloLink(CComPort& comPort, CUsbFunctie& usb, CProgress* progress, CZavFile& file, CUpdateSearch& search)
        : CToolLink(comPort, usb, progress), m_file(file), m_search(search)
    {
    }

    unsigned ConnectDeviceTramlo(bool show);
    unsigned ReadDeviceInfo();
    unsigned StartTransfer(bool read);
    bool CheckFirmwareVersion();
    bool SendFrame(const std::uint8_t* bytes, int n);
    unsigned WriteDataSerial();
    unsigned WriteDataUsb();
    unsigned WriteSpeechSerial();
    unsigned WriteSpeechUsb();
    // The device's speech, with its file header, into `out`.
    unsigned ReadSpeech(std::FILE* out);

    // The 256-byte data header of the open file.
    std::vector<std::uint8_t> DataHeader(bool usb) const;

    // The transfer state.
    int m_nVersion = 0;
    std::uint32_t m_nMemory = 0;
    std::uint32_t m_nSecond = 0;
    bool m_bUpdate = false;
    // Set when the last speech read could not write its file (not the link's fault).
    bool m_bFileError = false;

    // The dialog's side: window title, controls.
    std::function<void(const vesk::CString&)> m_title;
    std::function<void()> m_controls;

private:
    void Box(unsigned id) const;
    // The dialog's controls brought up to date (on its thread).
    void Controls() const;
    // 'x' after a failure, for 'C' (and 'c' where asked) after a silent reconnection.
    void EndAfterFailure(bool reconnectFirst);
    bool Ready();
    bool SendFileFrames(std::uint64_t count);

    CZavFile& m_file;
    CUpdateSearch& m_search;
};
