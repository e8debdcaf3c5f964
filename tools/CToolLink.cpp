/*
 * Holds the link steps that transfer flows build on: open the port, shake hands, end link mode,
 * disconnect. Status texts and bar positions pass through ToDialog, and at most one bar update
 * waits there at a time, guarded by the mutex.
 */
#include "tools/CToolLink.h"

#include "devicelink/LinkCodes.h"
#include "tools/ToolTransfer.h"

bool CToolLink::ConnectSerial()
{
    unsigned state = 0;
    if (!m_comPort.DetermineComPort(&m_nPort, &state))
        return false;
    m_pCom = std::make_unique<CCom>();
    return m_pCom->SetCom(m_nPort, 115200);
}

bool CToolLink::Handshake()
{
    if (!m_pCom)
        return false;
    for (int i = 0; i < m_nTries; ++i) {
        if (m_pCom->Verbinding('1') == static_cast<int>(LINK_OK)) {
            m_bAnswered = true;
            return true;
        }
    }
    return false;
}

void CToolLink::Disconnect()
{
    if (OnUsb())
        (void)m_usb.StopUsbLoop(0);
    m_pCom.reset();
    m_bAnswered = false;
}

void CToolLink::EndLinkMode()
{
    if (!OnUsb() && m_pCom && m_bAnswered)
        (void)m_pCom->SerieOut('x');
}

int CToolLink::SerialVersion() const
{
    if (!m_pCom)
        return 0;
    // Bytes 51 and 2 give 251; a first byte of 255 with a second of 1 gives 100.
    int v1 = m_pCom->GetVersie() == 255 ? 0 : m_pCom->GetVersie();
    int v2 = m_pCom->GetVersie2() == 255 ? 0 : m_pCom->GetVersie2();
    return v2 * 100 + v1;
}

void CToolLink::SetStatus(const vesk::CString& text) const
{
    // The text is captured by value, as the call may run after SetStatus has returned.
    tools::ToDialog([this, text] {
        if (m_status)
            m_status(text);
    });
}

void CToolLink::Progress(long long position, long long total, unsigned long colour) const
{
    // The bar works in int; large totals are scaled down together.
    while (total > 0x3FFFFFFF) {
        total /= 2;
        position /= 2;
    }
    Bar bar;
    bar.position = static_cast<int>(position);
    bar.total = static_cast<int>(total);
    bar.colour = colour;
    ShowBar(bar);
}

void CToolLink::ProgressReset() const
{
    Bar bar;
    bar.reset = true;
    ShowBar(bar);
}

void CToolLink::ShowBar(const Bar& bar) const
{
    if (!m_pProgress)
        return;
    auto show = [this](const Bar& b) {
        if (b.reset || b.resetBefore)
            m_pProgress->Reset();
        if (b.reset)
            return;
        m_pProgress->Control(b.position, b.total, b.colour);
    };
    if (!tools::OnTransferThread()) {
        show(bar);
        return;
    }
    bool post = false;
    {
        std::lock_guard lock(m_barMutex);
        post = !m_barPending;
        // A waiting reset must not be lost when a position replaces it: the new bar carries
        // resetBefore, and the bar is then reset before the position is shown.
        const bool resetWaits = m_barPending && (m_bar.reset || m_bar.resetBefore);
        m_bar = bar;
        m_bar.resetBefore = !bar.reset && resetWaits;
        m_barPending = true;
    }
    if (post)
        tools::ToDialog([this, show] {
            Bar latest;
            {
                std::lock_guard lock(m_barMutex);
                latest = m_bar;
                m_barPending = false;
            }
            show(latest);
        });
}
