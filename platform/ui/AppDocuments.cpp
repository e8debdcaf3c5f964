// The application object's documents, profile and recent-file list.
#include "platform/settings/Profile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// Loading and saving share this section, with entries File1, File2 and so on, the newest first.
const char* const kRecentSection = "Recent File List";
}

// Null and repeated templates are ignored, so a template's documents are not listed or closed
// twice. The list holds plain pointers, and removing one does not delete the template.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate && std::find(templates_.begin(), templates_.end(), pTemplate) == templates_.end())
        templates_.push_back(pTemplate);
}

void CWinApp::RemoveDocTemplate(CDocTemplate* pTemplate) { std::erase(templates_, pTemplate); }

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : templates_)
        t->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified()
{
    // Template order, then creation order; the first refusal stops it all.
    for (CDocTemplate* t : templates_)
        if (!t->SaveAllModified())
            return FALSE;
    // Also the answer when there are no templates or nothing refused.
    return TRUE;
}

std::vector<CDocument*> CWinApp::AllDocuments() const
{
    // A new list of borrowed pointers: documents opened or closed later do not change it, and a
    // closed one may leave a dangling pointer in it.
    std::vector<CDocument*> all;
    for (CDocTemplate* t : templates_)
        all.insert(all.end(), t->Documents().begin(), t->Documents().end());
    return all;
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName)
{
    if (templates_.empty())
        return nullptr;
    // The template whose extension the file has, else the first.
    CString name(lpszFileName ? lpszFileName : "");
    // The comparison ignores case and takes the end of the name, so "plan.ABC" fits a template
    // with ".abc". When several fit, the one added first wins. A null name is matched as empty
    // text but handed on as null.
    CDocTemplate* chosen = templates_.front();
    for (CDocTemplate* t : templates_) {
        CString ext;
        if (t->GetDocString(ext, CDocTemplate::filterExt) && name.Right(ext.GetLength()).EqualsNoCase(ext)) {
            chosen = t;
            break;
        }
    }
    return chosen->OpenDocumentFile(lpszFileName);
}

void CWinApp::SetRegistryKey(const char* lpszRegistryKey)
{
    m_pszRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    if (m_pszProfileName.IsEmpty())
        m_pszProfileName = m_pszAppName;
    // Replaces any profile made before, so a pointer kept from GetProfile is no longer valid.
    // Called after settings were read, it sends later reads and writes to the new key.
    profile_ = std::make_unique<Profile>(m_pszProfileName, m_pszRegistryKey);
}

Profile* CWinApp::GetProfile()
{
    // Made on first use with the names known then; a later change of the name members has no
    // effect until SetRegistryKey. The fallbacks are passed on without being stored in the
    // members.
    if (!profile_)
        profile_ = std::make_unique<Profile>(m_pszProfileName.IsEmpty() ? m_pszAppName : m_pszProfileName,
                                             m_pszRegistryKey.IsEmpty() ? CString(Profile::kRegistryKey) : m_pszRegistryKey);
    return profile_.get();
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* def)
{
    return GetProfile()->GetProfileString(section, entry, def ? def : "");
}

int CWinApp::GetProfileInt(const char* section, const char* entry, int def)
{
    return GetProfile()->GetProfileInt(section, entry, def);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    // A null value is passed on as empty text, not as a request to remove the entry.
    return GetProfile()->WriteProfileString(section, entry, value ? value : "").ok();
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    return GetProfile()->WriteProfileInt(section, entry, value).ok();
}


void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    maxRecent_ = nMaxMRU;
    recent_.clear();
    for (UINT i = 1; i <= nMaxMRU; ++i) {
        // Empty slots are skipped and the list closes up: with File1 and File3 filled, the second
        // path is the one from File3. The stored entries stay as they are until the next save.
        CString path = GetProfileString(kRecentSection, CString::Format("File%u", i).c_str(), "");
        if (!path.IsEmpty())
            recent_.push_back(path);
    }
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    // For an id below the first one this subtraction wraps, which is why the id itself is tested
    // before the index is trusted.
    const size_t index = nID - ID_FILE_MRU_FILE1;
    if (nID < ID_FILE_MRU_FILE1 || index >= recent_.size())
        return FALSE;
    // A copy, because a reference into recent_ would not survive a change of the list while the
    // file is being opened.
    const CString path = recent_[index];
    if (OpenDocumentFile(path.c_str()))
        return TRUE;
    // A file that cannot be opened leaves the list.
    recent_.erase(recent_.begin() + static_cast<std::ptrdiff_t>(index));
    saveRecentFiles();
    return FALSE;
}

void CWinApp::saveRecentFiles()
{
    // Goes through all slots and not just the filled ones. With room for four and two paths left,
    // File1 and File2 are written and File3 and File4 deleted, so a shortened list does not come
    // back at the next load.
    for (UINT i = 1; i <= maxRecent_; ++i) {
        const CString entry = CString::Format("File%u", i);
        if (i <= recent_.size())
            WriteProfileString(kRecentSection, entry.c_str(), recent_[i - 1].c_str());
        else
            (void)GetProfile()->DeleteProfileEntry(kRecentSection, entry);
    }
}

void CWinApp::AddToRecentFileList(const CString& path)
{
    if (maxRecent_ == 0 || path.IsEmpty())
        return;
    // The newest first; a path already listed moves to the top.
    std::erase_if(recent_, [&](const CString& p) { return p.EqualsNoCase(path); });
    // With room for three, adding "b" to A, B, C gives b, A, C, in the new spelling. A path not
    // yet listed pushes the oldest out.
    recent_.insert(recent_.begin(), path);
    if (recent_.size() > maxRecent_)
        recent_.resize(maxRecent_);
    saveRecentFiles();
}

}  // namespace vesk
