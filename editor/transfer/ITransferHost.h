#pragma once
// What the transfer needs of the application around it: the open sheets in
// their order, their views to draw the device image with, the transfer
// buffers, the sheet set's path, a fresh infrared table per transfer, the
// log, and the redraw of everything at the end. The editor's application is
// the real host; tests give their own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CString.h"

class CVeskDoc;
class CVeskView;
class IIrTable;

class ITransferHost {
public:
    virtual ~ITransferHost() = default;
    // The open sheets, numbered from 1 in this order.
    virtual std::vector<CVeskDoc*> Sheets() = 0;
    // The sheet view that draws a sheet; null when it has none.
    virtual CVeskView* ViewOf(CVeskDoc& doc) = 0;
    // The transfer buffers 1 to 5 (image, data block, infrared table,
    // compressed image, compressed data block); null when missing.
    virtual std::uint8_t* Buffer(int index) = 0;
    // The open sheet set's path in the file system, without extension;
    // empty when no set is open.
    virtual std::string SheetSetPath() = 0;
    // The infrared table the sheets' infrared cells are collected in.
    virtual std::unique_ptr<IIrTable> CreateIrTable() = 0;
    // An information entry of the diagnostic log.
    virtual void WriteLog(const vesk::CString& text, const char* function, int line) = 0;
    // Redraws every open document.
    virtual void UpdateAllDocuments() {}
};
