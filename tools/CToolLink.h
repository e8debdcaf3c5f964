#pragma once
// What both transfer programs share of the device link: the application's
// port table, USB table and progress bar, the serial link of one flow (one
// owner: Disconnect deletes it, nothing else does), the port and the number
// of connection tries from the profile section "Computer", and the status
// line of the main dialog.

#include <functional>
#include <memory>
#include <mutex>

#include "devicelink/CCom.h"
#include "devicelink/CComPort.h"
#include "devicelink/CProgress.h"
#include "devicelink/CUsbFunctie.h"
#include "devicelink/LinkCodes.h"
#include "platform/base/CString.h"

// LINK_OK as the link's calls answer it.
inline constexpr int kLinkOk = static_cast<int>(LINK_OK);

class CToolLink {
public:
    CToolLink(CComPort& comPort, CUsbFunctie& usb, CProgress* progress) : m_comPort(comPort), m_usb(usb), m_pProgress(progress) {}
    virtual ~CToolLink() = default;

    // A new serial link on the port that DetermineComPort gives; true when
    // the port opened.
    bool ConnectSerial();
    // The handshake up to the configured number of tries; true when one
    // succeeded.
    bool Handshake();
    // Ends the link: on USB the device leaves its transfer loop, on serial
    // the link object goes.
    void Disconnect();
    // Ends the device's link mode after a failure, when the device answered.
    void EndLinkMode();

    bool OnUsb() const { return m_nUsbCount > 0; }
    // Second version byte x 100 + first, each 255 read as 0.
    int SerialVersion() const;

    // The status line and the bar belong to the dialog's thread: from a
    // transfer they are handed over without waiting, and bar positions that
    // come faster than the dialog shows them take each other's place.
    void SetStatus(const vesk::CString& text) const;
    void Progress(long long position, long long total, unsigned long colour = CProgress::kDefaultColour) const;
    void ProgressReset() const;

    CComPort& m_comPort;
    CUsbFunctie& m_usb;
    CProgress* m_pProgress;
    int m_nUsbCount = 0;
    std::unique_ptr<CCom> m_pCom;
    unsigned m_nPort = 0;
    int m_nTries = 1;
    char m_cDeviceKind = 0;
    // Set once the device answered a handshake in this flow.
    bool m_bAnswered = false;
    std::function<void(const vesk::CString&)> m_status;

private:
    struct Bar {
        bool reset = false;
        bool resetBefore = false;  // a reset it took the place of
        int position = 0, total = 0;
        unsigned long colour = 0;
    };
    void ShowBar(const Bar& bar) const;

    mutable std::mutex m_barMutex;
    mutable Bar m_bar;
    mutable bool m_barPending = false;
};
