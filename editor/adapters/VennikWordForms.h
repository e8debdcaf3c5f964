#pragma once
// The word-form library's calls that a sheet's data block makes, through
// the library's exported functions.

#include "editor/document/NeighbourServices.h"

class VennikWordForms : public IWordFormLibrary {
public:
    bool AutovvOpenDatabase(int flag) override;
    vesk::CString AutovvGetString(char typeLetter, const vesk::CString& word) override;
    bool AutovvCloseDatabase() override;
};
