#pragma once
// The dialogs the sheet's cell commands open, as this editor has them: the
// text, colour, picture and Bliss dialogs. Dialogs of subsystems not in this build
// say so and answer as Cancel.

#include <functional>

#include "editor/document/CellDialogs.h"

class EditorCellDialogs : public ICellDialogs {
public:
    bool RunTekstDlg(const vesk::CString& proposed, std::uint32_t background, TekstResult& out) override;
    bool RunColorDlg(std::uint32_t start, std::uint32_t& out) override;
    bool RunBlissKleurDlg(int start, int& out) override;
    bool RunPictureDlg(const vesk::CString& folder, const vesk::CString& filter, vesk::CString& path) override;
    bool RunBlissNrDlg(BlissNr& inout) override;
    bool RunSaveLibraryDlg(const vesk::CString& folder, const vesk::CString& filter, vesk::CString& path) override;
    bool RunSoortVakDlg(const SoortVak& start, SoortVak& out) override;

    // Reports a dialog that is not part of this build.
};
