/*
 * Copies the words out of the word-form library into a sorted list of its own and serves them to
 * combo boxes and callers. VulLijst opens and closes the database around its reading; GetType does
 * so only when asked to, and otherwise works on a database that is already open. Bewerken runs the
 * entry sheet and then empties and refills the list.
 */
#include "editor/adapters/CWoordVvLijst.h"

#include <algorithm>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/WinApp.h"
#include "wordforms/Vennik.h"

using vesk::CString;

bool CWoordVvLijst::CheckBestanden()
{
    // The list looks where the library will read: the user's folder set in
    // the profile, else the user's own copies, else the installed lists.
    mainFound_ = vesk::FileExists(AutovvFilePath("vvMain.vennikinfo"));
    // Only noted: a missing user file does not change the answer.
    userFound_ = vesk::FileExists(AutovvFilePath("vvUser.vennikinfo"));
    return mainFound_;
}

bool CWoordVvLijst::VulLijst(bool withUser)
{
    if (!AutovvOpenDatabase(withUser ? 1 : 0))
        return false;
    // Read into a local list, so words_ keeps its contents when the database does not open.
    std::vector<CString> words;
    AutovvVulStringArray(&words);
    // Byte order: every capital sorts before every small letter.
    std::sort(words.begin(), words.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    words_ = std::move(words);
    AutovvCloseDatabase();
    return !words_.empty();
}

void CWoordVvLijst::GetType(int database, const CString& word, CString* type, CString* suffix, bool open)
{
    // A bracketed word carries its own type, so the library is not asked: "zij (Pvnw M)" has its
    // bracket at 4 and gives "P!".
    const int bracket = word.Find('(');
    if (!word.IsEmpty() && bracket >= 0) {
        *type = CString(word.GetAt(bracket + 1), 1) + "!";
        return;
    }
    if (!open) {
        AutovvGetType(word, type, suffix);
        return;
    }
    if (AutovvOpenDatabase(database)) {
        AutovvGetType(word, type, suffix);
        AutovvCloseDatabase();
    } else {
        type->Empty();
        AutovvCloseDatabase();
    }
}

bool CWoordVvLijst::VulTypen(bool withUser)
{
    // Types are appended in word order, so starting from an empty types_ entry i belongs to word
    // i.
    for (const CString& w : words_) {
        CString type, suffix;
        GetType(withUser ? 1 : 0, w, &type, &suffix, false);
        types_.push_back(type);
    }
    return true;
}

bool CWoordVvLijst::VulComboBox(vesk::CComboBox* box) const
{
    if (box)
        for (const CString& w : words_)
            box->AddString(w);
    return true;
}

void CWoordVvLijst::Bewerken(bool withUser)
{
    AutovvInvoerMain(withUser ? 1 : 0);
    vesk::AfxMessageBox("De Woordvervoeging lijst wordt opnieuw ingelezen!");
    if (m_status)
        m_status("De Woordvervoeging lijst wordt ingelezen");
    {
        vesk::CWaitCursor wait;
        // Emptied first, so a failed reading leaves no old words behind.
        LeegLijst();
        VulLijst(withUser);
    }
    if (m_status)
        m_status(CString());
}
