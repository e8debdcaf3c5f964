/*
 * Forwards each call to the library function of the same name; the leading :: keeps a method from
 * calling itself.
 */
#include "editor/adapters/VennikWordForms.h"

#include "wordforms/Vennik.h"

bool VennikWordForms::AutovvOpenDatabase(int flag) { return ::AutovvOpenDatabase(flag); }

vesk::CString VennikWordForms::AutovvGetString(char typeLetter, const vesk::CString& word)
{
    vesk::CString cut = word;  // the library cuts its argument in place
    return ::AutovvGetString(typeLetter, &cut);
}

bool VennikWordForms::AutovvCloseDatabase() { return ::AutovvCloseDatabase(); }
