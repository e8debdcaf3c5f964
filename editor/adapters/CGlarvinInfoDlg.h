#pragma once
// "Glarvin informatie": the state of the symbol-database library in the
// editor, its databases and whether the open sheets have them open. Only shows.

#include <array>
#include <vector>

#include "editor/document/SymbolObjectServices.h"
#include "platform/ui/Dialog.h"

class CGlarvin;

class CGlarvinInfoDlg : public vesk::CDialog {
public:
    struct State {
        bool libraryOn = false;
        bool colour = false;
        int symbolsInUse = 0;
        vesk::CString version;
        vesk::CString date;
        vesk::CString libraryFolder;    // where the library was loaded from
        vesk::CString databasesFolder;  // the library's "BasePath"
        const CGlarvin* holder = nullptr;
        std::vector<GlarvinSlot> slots;  // the open databases
    };

    explicit CGlarvinInfoDlg(State state, vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    // The open state of the database chosen in the list.
    void ShowOpenState();

    vesk::CString m_strVersie;
    vesk::CString m_strPadDll;
    vesk::CString m_strPadDatabases;
    int m_nAantal = 0;
    vesk::CString m_strKleur;

private:
    State state_;
};
