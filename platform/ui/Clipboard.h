#pragma once
// The clipboard with named formats. A format's name is compared without
// regard to case, so "VESK drawing" and "VESK Drawing" are one format: one
// number in this process and one type on the desktop's clipboard.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/MemFile.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

// The format number of a name (from 0xC000 up; the same for names that
// differ only in case). 0 for an empty name.
UINT RegisterClipboardFormat(const char* name);
// The name first registered for a number (empty when unknown).
CString GetClipboardFormatName(UINT format);

// Data offered to the clipboard, one block per format.
class COleDataSource {
public:
    void CacheGlobalData(UINT format, std::string bytes);
    // Puts every cached block on the clipboard, replacing what was there.
    void SetClipboard();
    void Empty() { blocks_.clear(); }
    bool IsEmpty() const { return blocks_.empty(); }

private:
    std::vector<std::pair<UINT, std::string>> blocks_;
};

// Data read from the clipboard.
class COleDataObject {
public:
    BOOL AttachClipboard() { return TRUE; }
    BOOL IsDataAvailable(UINT format) const;
    std::optional<std::string> GetData(UINT format) const;
    // The block as a read-only file (for an archive); null when absent.
    std::unique_ptr<CMemFile> GetFileData(UINT format) const;
};

// Plain text (Windows-1252) on the clipboard.
void SetClipboardText(const CString& text);
CString GetClipboardText();
void EmptyClipboard();

}  // namespace vesk
