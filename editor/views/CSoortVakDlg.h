#pragma once
// "Soort vak": what a cell does on the device. One radio button per cell
// type; the types that need a value or a text show their own group of
// fields (a table row, a sheet number, a character, an infrared code, a
// relay or module command, a word). The dialog works on its own copy of the
// cell's function record; the caller copies it back after OK.

#include <cstdint>

#include "editor/document/VakFunctie.h"
#include "platform/ui/Dialog.h"

class IIrCodeLibrary;

enum : vesk::UINT { IDD_SOORT_VAK = 130 };

class CSoortVakDlg : public vesk::CDialog {
public:
    explicit CSoortVakDlg(vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    void OnOK() override;

    // The record worked on: set by the caller, read back after OK.
    CVakSpecial m_vak;

    int m_nSpecial = -1;
    vesk::CString m_strSheet;
    vesk::CString m_strCharacter;
    vesk::CString m_strMemory;
    int m_nTextFunction = -1;
    int m_nComputerKey = -1;
    int m_nMouse = -1;
    int m_nPlace = -1;
    vesk::CString m_strIrBrand, m_strIrGroup, m_strIrName;
    int m_nRelay = -1;
    int m_nRelayMode = -1;
    int m_nModuleAddress = 1;
    int m_nModuleCode = 0;
    int m_nModuleRelay = -1;
    int m_nModuleFunction = -1;
    vesk::CString m_strSynthesizer;
    vesk::CString m_strWord;
    int m_nWordFunction = -1;
    int m_nGsm = -1;
    vesk::CString m_strGeneral;

    // The group of fields shown now (-1: none); for checks.
    int VisibleGroup() const { return group_; }

private:
    void fillLists();
    void fillIrLists();
    void initFromRecord();
    void chooseRadio(int id);
    void checkRadio(int id);
    void showGroup(int group);
    void onSheetField();
    void onMemoryField();
    void onCharacterField();
    void onModuleAddress();
    void onModuleCode();
    void onRelayList(bool relayChanged);
    void onModuleList(bool relayChanged);
    void onIrBrand();
    void onIrGroup();
    void onWordList();
    void onWordFormEditor();
    void onCornerMarks();
    void onWordFormText();
    void selectRow(int listId, int row);
    int selectedRow(int listId) const;
    bool wordFormsOn() const;

    int group_ = -1;
    // Set while a field handler writes into its own field.
    bool busy_ = false;
    IIrCodeLibrary* ir_ = nullptr;
    vesk::CString keptFirstPart_;
    vesk::CString wordType_;
    vesk::CString wordSuffix_;
};
