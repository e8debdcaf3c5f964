/*
 * Moves one word list between a text file and the device. Both flows connect first, because that
 * settles the device kind, which picks the memory area and drives the conversion between image and
 * text. USB moves an area in one call; serial sends an echoed command and then goes block by
 * block. A negative result is passed up to the flow, which closes the link before it returns.
 */
#include "tools/CParvexLink.h"

#include <cstring>

#include "devicelink/LinkCodes.h"
#include "platform/base/Clock.h"
#include "tools/CFileWv.h"
#include "tools/ToolStrings.h"

using vesk::CString;

// With `show` set this looks for the device, USB before serial, and settles its kind. Without it
// the link must already be there: USB needs nothing more, serial only repeats the handshake.
int CParvexLink::ConnectDevice(bool show)
{
    if (show) {
        // Said before the search: on USB too the device may keep the link
        // waiting for its time-outs, and the user is to see that it is tried.
        SetStatus(ParvexString(117));
        m_nUsbCount = m_usb.FindUsb();
        if (OnUsb()) {
            char record[64] = {};
            // A device that does not identify keeps the kind it had; the area
            // lookup then refuses it.
            if (m_usb.VerbindingUsb(record, 0))
                m_cDeviceKind = record[4];
            SetStatus(ParvexString(118));
            return 0;
        }
        // Cleared first, so that a failed serial attempt leaves no kind of an earlier device
        // behind.
        m_cDeviceKind = 0;
        if (!ConnectSerial())
            return kWvNoLink;
        if (!Handshake())
            return kWvNoLink;
        m_cDeviceKind = static_cast<char>(m_pCom->type);
        SetStatus(ParvexString(118));
        return 0;
    }
    if (OnUsb())
        return 0;
    return Handshake() ? 0 : kWvNoLink;
}

int CParvexLink::BlockLength() const
{
    // The version is the second byte x 100 plus the first: bytes 51 and 2 give 251, so a 'C'
    // device reads in blocks of 15, while 250 still gives 16. A version of 0 gives 16 for both
    // kinds.
    const int version = SerialVersion();
    switch (m_cDeviceKind) {
    case 'C':
        return version > 250 ? 15 : 16;
    case 'V':
        return version >= 112 ? 15 : 16;
    default:
        return 15;
    }
}

int CParvexLink::ReadFileFromDevice(int fileType, std::uint8_t* buffer)
{
    CWordListImage image(m_cDeviceKind);
    int area = 0, blocks = 0;
    if (image.GetDeviceArea(fileType, &area, &blocks) != 0)
        return kWvNoLink;
    // Nothing of an earlier read may be taken for the device's answer.
    std::memset(buffer, 0xFF, CWordListImage::kImageSize);
    SetStatus(ParvexString(3002));
    if (OnUsb()) {
        // Each synchronisation may wait for the device: the bar moves on
        // with each, before the block.
        constexpr int kSteps = 3;
        Progress(0, kSteps);
        if (!m_usb.BulkInSync(0))
            return kWvNoLink;
        Progress(1, kSteps);
        if (!m_usb.BulkInSync(0))
            return kWvNoLink;
        Progress(2, kSteps);
        int r = m_usb.LeesBlokUsb(area, reinterpret_cast<char*>(buffer), 0);
        if (r == 0) {
            Progress(1, 1);
            vesk::clock().sleepMs(1000);
        }
        return r;
    }
    if (ConnectDevice(false) != 0)
        return kWvNoLink;
    // The device has to echo the command and then the area number; any other answer stops the read
    // before a block is taken.
    if (m_pCom->Echo('F') != 'F' || m_pCom->Echo(area) != area)
        return kWvNoLink;
    const int length = BlockLength();
    const int total = blocks * CWordListImage::kBlockSize;
    int done = 0;
    // Only whole blocks are read here, the rest after the loop. A total of 256 in blocks of 15
    // gives 17 blocks up to 255, then one of 1 byte.
    for (; done + length <= total; done += length) {
        Progress(done, total);
        if (m_pCom->BlokInDirect(buffer + done, length) != kLinkOk)
            return kWvNoLink;
    }
    if (done < total && m_pCom->BlokInDirect(buffer + done, total - done) != kLinkOk)
        return kWvNoLink;
    Progress(total, total);
    return 0;
}

int CParvexLink::WriteFileToDevice(int fileType, std::uint8_t* buffer)
{
    CWordListImage image(m_cDeviceKind);
    int area = 0, blocks = 0;
    if (image.GetDeviceArea(fileType, &area, &blocks) != 0)
        return kWvNoLink;
    SetStatus(ParvexString(3003));
    if (OnUsb()) {
        int r = m_usb.SchrijfBlokUsb(area, reinterpret_cast<char*>(buffer), 0);
        if (r == 0) {
            Progress(1, 1);
            vesk::clock().sleepMs(1000);
        }
        return r;
    }
    if (ConnectDevice(false) != 0)
        return kWvNoLink;
    if (m_pCom->Echo('f') != 'f' || m_pCom->Echo(area) != area)
        return kWvNoLink;
    const int total = blocks * CWordListImage::kBlockSize;
    // Writing uses 16 bytes a block whatever BlockLength says, and has no shorter last block, so
    // the total must be a multiple of 16.
    for (int done = 0; done < total; done += 16) {
        Progress(done, total);
        if (m_pCom->BlokOut(buffer + done, 16) != kLinkOk)
            return kWvNoLink;
    }
    Progress(total, total);
    return 0;
}

int CParvexLink::ReadListFromDevice(int fileType, const CString& path)
{
    ProgressReset();
    // A name that may not be written is refused before the device is asked.
    if (int refused = CFileWv::CheckWriteName(path))
        return refused;
    std::vector<std::uint8_t> buffer(CWordListImage::kImageSize, 0xFF);
    int result = ConnectDevice(true);
    if (result == 0)
        result = ReadFileFromDevice(fileType, buffer.data());
    // Must come before Disconnect, which deletes the serial link and clears the answered flag that
    // EndLinkMode tests.
    if (result < 0)
        EndLinkMode();
    Disconnect();
    ProgressReset();
    if (result < 0)
        return result;
    // The device kind outlives Disconnect, so the image is decoded for the device that was just
    // read.
    CWordListImage image(m_cDeviceKind);
    std::string text;
    int count = fileType == kTypePagina ? image.PagesToText(fileType, text, buffer.data())
                                        : image.ImageToText(fileType, text, buffer.data());
    // With no entries the function returns here too, so an empty list on the device leaves the
    // user's file as it was.
    if (count <= 0)
        return count;
    int written = CFileWv::WriteWithBackup(path, CFileWv::EncodeLikeFile(path, text));
    return written < 0 ? written : count;
}

int CParvexLink::WriteListToDevice(int fileType, const CString& ownPath, const CString& standardPath)
{
    ProgressReset();
    m_nSurplus = 0;
    std::vector<std::uint8_t> buffer(CWordListImage::kImageSize, 0xFF);
    int result = ConnectDevice(true);
    int count = 0;
    if (result == 0) {
        CWordListImage image(m_cDeviceKind);
        // Built only after connecting, since the image depends on the device kind. A negative
        // count skips the transfer but still ends the link mode below.
        count = image.TextToImage(fileType, ownPath, standardPath, buffer.data());
        m_nSurplus = image.m_nSurplus;
        if (count < 0)
            result = count;
        else
            result = WriteFileToDevice(fileType, buffer.data());
    }
    if (result < 0)
        EndLinkMode();
    Disconnect();
    ProgressReset();
    return result < 0 ? result : count;
}
