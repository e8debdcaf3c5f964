#pragma once
// The dialogs the sheet's cell commands open, as the commands use them.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/gfx/LogFont.h"

// The dialogs the cell commands open, supplied by the application; each
// answer is false for Cancel.
class ICellDialogs {
public:
    virtual ~ICellDialogs() = default;
    struct TekstResult {
        vesk::CString text;
        bool top = false;
        bool bottom = false;
        bool scale = false;
        // The font and colour chosen with "Lettertype" (else the ones it started with).
        vesk::gfx::LOGFONT font{};
        std::uint32_t colour = 0;
    };
    virtual bool RunTekstDlg(const vesk::CString& proposed, std::uint32_t background, TekstResult& out) = 0;
    virtual bool RunColorDlg(std::uint32_t start, std::uint32_t& out) = 0;
    // Index 0..4 of the Bliss colours, 5 for none of them.
    virtual bool RunBlissKleurDlg(int start, int& out) = 0;
    // The picture file dialog: starts in folder, answers the chosen path.
    virtual bool RunPictureDlg(const vesk::CString& folder, const vesk::CString& filter, vesk::CString& path) = 0;
    struct BlissNr {
        vesk::CString word;
        int sizePercent = 100;
        int number = -1;  // -1: none chosen
        int position = 0;
    };
    virtual bool RunBlissNrDlg(BlissNr& inout) = 0;
    // The save dialog of a library sheet (default extension, filter, folder).
    virtual bool RunSaveLibraryDlg(const vesk::CString& folder, const vesk::CString& filter, vesk::CString& path)
    {
        (void)folder, (void)filter, (void)path;
        return false;
    }
    struct SoortVak {
        std::int32_t type = 0;
        std::int32_t value = 0;
        vesk::CString text;
    };
    virtual bool RunSoortVakDlg(const SoortVak& start, SoortVak& out) = 0;
};
