#pragma once
// "Bliss informatie": what the Bliss library holds and what the open sheets
// use of it. Only shows.

#include "platform/ui/Dialog.h"

class CBlissInfoDlg : public vesk::CDialog {
public:
    // What the dialog shows, from the application's Bliss state.
    struct State {
        int standardCount = 0;
        int extendedCount = 0;
        int symbolsInSheets = 0;
        int highestNumber = 0;
        vesk::CString version;        // the found version text
        vesk::CString date;           // the library file's date
        vesk::CString folder;         // profile "bliss" "blisspath"
        bool thickPen = false;
        vesk::CString position;       // profile "bliss" "position"
        int scale = 100;
    };

    explicit CBlissInfoDlg(const State& state, vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    int m_nStandaard = 0;
    int m_nUitgebreid = 0;
    int m_nTotaal = 0;
    int m_nInBladen = 0;
    int m_nHoogste = 0;
    vesk::CString m_strStaat;
    vesk::CString m_strVersie;
    vesk::CString m_strMap;
    vesk::CString m_strVet;
    vesk::CString m_strPositie;
    int m_nSchaal = 0;

private:
    State state_;
};
