#include "tools/CToolLink.h"

#include "devicelink/LinkCodes.h"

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
    int v1 = m_pCom->GetVersie() == 255 ? 0 : m_pCom->GetVersie();
    int v2 = m_pCom->GetVersie2() == 255 ? 0 : m_pCom->GetVersie2();
    return v2 * 100 + v1;
}

void CToolLink::Progress(long long position, long long total, unsigned long colour) const
{
    if (!m_pProgress)
        return;
    // The bar works in int; large totals are scaled down together.
    while (total > 0x3FFFFFFF) {
        total /= 2;
        position /= 2;
    }
    m_pProgress->Control(static_cast<int>(position), static_cast<int>(total), colour);
}

void CToolLink::ProgressReset() const
{
    if (m_pProgress)
        m_pProgress->Reset();
}
