/*
 * Gives databases their shared life cycle: settings come from a configuration section, Open
 * attaches the base and reads the data, and Save writes it back. Reading and saving go through the
 * container when one is set, otherwise through TDwFileIO. A base is reached by its id through the
 * database manager, so a database that extends another can't open without one.
 */
#include "symboldb/framework/Database.h"

#include <filesystem>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/GlarvinIniFile.h"

namespace vesk::glarvin {

TDatabase::~TDatabase() { container_.reset(); }

void TDatabase::CreateFromIni(TGlarvinIniFile* ini, const CString& section, std::unique_ptr<TDB> container)
{
    // Without an ini or a section the id, file name and Extends stay as they were; the container
    // is taken over either way.
    if (!section.IsEmpty() && ini) {
        ID = ini->ReadInteger(section, "ID", 0);
        CString f = ini->GetFileName(section, "DBFileNameEx");
        // DBFileNameEx wins only when its file is on disk; otherwise DBFileName is used, even when
        // it is empty.
        if (f.IsEmpty() || !FileExists(f))
            f = ini->GetFileName(section, "DBFileName");
        SetFileName(f);
        SetExtends(ini->ReadInteger(section, "Extends", 0));
    }
    container_ = std::move(container);
}

bool TDatabase::CanCreateFromIni(TGlarvinIniFile& ini, const CString& section)
{
    const CString d = ini.GetFileName(section, "DBFileName");
    const CString e = ini.GetFileName(section, "DBFileNameEx");
    // The folder by the one rule of the configuration: relative to the base (or private) folder unless absolute.
    CString p = ini.ReadString(section, "Path", "");
    if (!p.IsEmpty())
        p = ini.GetDatabasePath(section);
    // A section without Path passes; a path that doesn't resolve or isn't a directory fails.
    bool folderOk = p.IsEmpty();
    if (!folderOk) {
        auto resolved = ResolvePath(p);
        std::error_code ec;
        folderOk = resolved && std::filesystem::is_directory(*resolved, ec);
    }
    return (!d.IsEmpty() || !e.IsEmpty()) && folderOk;
}

void TDatabase::SetExtends(std::int32_t id)
{
    Extends = id;
    SetExtendFlags(id != 0, id != 0);
}

bool TDatabase::Open(std::uint8_t mode)
{
    SetNoWarnings((mode & omNoWarnings) != 0);
    MergeAllowed = (mode & omMergeAllowed) != 0;
    if (Extends != 0) {
        IDatabaseManager* manager = DatabaseManager();
        Base = manager ? manager->OpenDatabase(Extends, omRead | omMergeAllowed) : nullptr;
        if (!Base)
            return false;
        manager->KeepOpen(Extends);
    }
    // With neither read bit, as in mode 4, the flags and base are set but no data is read. omRead
    // wins over omReadForEdit: mode 3 opens for reading, mode 2 for editing.
    if (!(mode & (omRead | omReadForEdit)))
        return true;
    const bool forEdit = !(mode & omRead);
    return container_ ? container_->Open(forEdit) : TDwFileIO::Open(forEdit);
}

bool TDatabase::Save()
{
    bool isPrivate = false;
    const IDatabaseManager* manager = DatabaseManager();
    // Worked out anew on each save: a database the manager has on record must be private, while
    // one without a manager or record may be written. HasRecord has to run before isPrivate is
    // read.
    Writable = !manager || !manager->HasRecord(ID, isPrivate) || isPrivate;
    if (!Writable)
        return false;
    const bool ok = container_ ? container_->Save() : TDwFileIO::Save();
    if (!ok)
        messageBoxService().Show(LastMessage(), "Error writing DB-File", MB_OK);
    return ok;
}

bool TDatabase::ImportDatabase(std::int32_t id)
{
    IDatabaseManager* manager = DatabaseManager();
    TDatabase* source = manager ? manager->OpenDatabase(id, omRead) : nullptr;
    if (!source)
        return false;
    // Closed again whatever the merge does: the reference taken here is the import's own.
    struct Close {
        IDatabaseManager& manager;
        std::int32_t id;
        ~Close() { manager.CloseDatabase(id); }
    } close{*manager, id};
    // Merging a database into itself is refused, but its reference is still given back.
    return source != this && Merge(*source);
}

std::unique_ptr<TIntegerList> TVocabulary::CreateCCList()
{
    auto list = std::make_unique<TIntegerList>();
    GetCCList(*list);
    return list;
}

void TVocabulary::GetCCList(TIntegerList& list)
{
    // The call recurses, so a chain of bases is followed as long as each link has UseBase set.
    if (UseBase)
        if (auto* base = dynamic_cast<TVocabulary*>(Base))
            base->GetCCList(list);
    if (Container())
        Container()->GetCCList(list);
}

std::int32_t TVocabulary::HasCC(std::int32_t cc)
{
    if (!Container())
        return -1;
    std::int32_t n = Container()->GetSynCount(cc);
    // Only the direct base is counted: 2 synonyms here and 1 there give 3.
    if (Base && UseBase && Base->Container())
        n += Base->Container()->GetSynCount(cc);
    return n;
}

bool TVocabulary::GetDescription(std::int32_t cc, int syn, CString& description)
{
    return Container() && Container()->GetDescription(cc, syn, description);
}

}  // namespace vesk::glarvin
