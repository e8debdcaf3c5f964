/*
 * Keeps an index of picture files by cc and syn number, stored as a tab-separated text list. The
 * owner calls back into readList and writeList through handlers set by the constructor. Edits
 * change only the index and set the owner's modified flag; the destructor saves if that flag is
 * still set. Picture contents are not kept in memory: GetData opens the file anew for each
 * request.
 */
#include "symboldb/framework/NamedFilesDB2.h"

#include <iostream>

#include "platform/base/Paths.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

// The field order must match the order in which readList splits a line.
CString entryLine(const TFileInfo2& e)
{
    return CString::Format("%d\t%d\t", e.CC, e.Syn) + e.FileName + "\t" + e.Description + "\t";
}

// A name with a drive ("c:..."), a share ("\\server\...") or a Linux root stands on its own.
bool standsAlone(const CString& name)
{
    return (name.GetLength() >= 2 && name[1] == ':') || name.Left(2) == "\\\\" || name.Left(1) == "/";
}

}  // namespace

void TFileInfo2::WriteToText(TTextFile& file) const { file.WriteLn(entryLine(*this)); }

void TFileInfo2::WriteToStream(TStream& stream) const { stream.WriteBuffer((entryLine(*this) + "\r\n").view()); }

TNamedFilesDB2::TNamedFilesDB2(TDwFileIO& owner, const CString& path)
    : TDB(owner), path_(path), listFolder_(vesk::FolderOfPath(owner.FileName()))
{
    // The handlers capture this, so they must be removed before the object goes away.
    owner.SetTextHandlers([this](TTextFile& f) { return readList(f); }, [this](TTextFile& f) { return writeList(f); });
}

TNamedFilesDB2::~TNamedFilesDB2()
{
    // An exception leaving a destructor would end the program, so a failed save is only reported.
    try {
        if (Owner().Modified() && !Owner().Save())
            std::cerr << "Glarvin32: list not saved: " << Owner().FileName() << ": " << Owner().LastMessage() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "Glarvin32: list not saved: " << Owner().FileName() << ": " << e.what() << "\n";
    }
    // Comes after Save, which needs the handlers to write the list.
    Owner().SetTextHandlers(nullptr, nullptr);
}

CString TNamedFilesDB2::FindFile(const CString& name) const
{
    if (name.IsEmpty())
        return {};
    if (standsAlone(name))
        return FileExists(name) ? name : CString();
    // The folder is put directly before the name, so path_ must end with a separator. When both
    // folders hold the name, path_ wins.
    if (!path_.IsEmpty() && FileExists(path_ + name))
        return path_ + name;
    if (!listFolder_.IsEmpty() && FileExists(listFolder_ + name))
        return listFolder_ + name;
    return {};
}

bool TNamedFilesDB2::readList(TTextFile& file)
{
    index_.Clear();
    CString line;
    while (file.ReadLn(line)) {
        if (line.GetLength() <= 1 || line[0] == ';')
            continue;
        int cc = 0, syn = 0;
        // Each split cuts the front field off line, so the calls must stay in field order.
        if (!TryStrToInt(SplitAtChar('\t', line), cc) || !TryStrToInt(SplitAtChar('\t', line), syn))
            continue;
        CString fileName = SplitAtChar('\t', line);
        CString description = SplitAtChar('\t', line);
        // An entry whose file cannot be found now stays out of the index, so a later save writes
        // the list without it.
        if (cc < 0 || fileName.IsEmpty() || description.IsEmpty() || FindFile(fileName).IsEmpty())
            continue;
        index_.Insert(cc, syn, std::make_unique<TFileInfo2>(cc, fileName, description));
    }
    return true;
}

bool TNamedFilesDB2::writeList(TTextFile& file)
{
    file.WriteLn(";Cc <tab> SynNr <tab> file name <tab> picture description");
    index_.WriteToText(file);
    // Clearing the flag here keeps the destructor from writing the same content again.
    Owner().SetModified(false);
    return true;
}

int TNamedFilesDB2::Insert(const CString& fileName, std::int32_t cc, int& syn)
{
    // The list separates fields by tabs and entries by line ends; a name holding one would break the list.
    if (fileName.FindOneOf("\t\r\n") >= 0 || !FileExists(fileName))
        return -1;
    CString stored = fileName;
    // Files below a known folder are stored without it: with path_ "c:\pics\", the file
    // "c:\pics\a.bmp" is kept as "a.bmp", which FindFile completes again. Other names are stored
    // whole.
    if (!path_.IsEmpty() && fileName.Left(path_.GetLength()) == path_)
        stored = fileName.Mid(path_.GetLength());
    else if (!listFolder_.IsEmpty() && fileName.Left(listFolder_.GetLength()) == listFolder_)
        stored = fileName.Mid(listFolder_.GetLength());
    const int result = index_.Insert(cc, syn, std::make_unique<TFileInfo2>(cc, stored, vesk::NameOfPath(stored)));
    Owner().SetModified(true);
    return result;
}

TFileInfo2* TNamedFilesDB2::entryOf(std::int32_t cc, int syn)
{
    TCCData* e = nullptr;
    // The cast holds because readList and Insert put only TFileInfo2 objects into the index.
    return index_.Find(cc, syn, e) ? static_cast<TFileInfo2*>(e) : nullptr;
}

std::unique_ptr<TStream> TNamedFilesDB2::GetData(std::int32_t cc, int syn)
{
    const TFileInfo2* e = entryOf(cc, syn);
    if (!e)
        return nullptr;
    // The file may have gone since it was listed, so it is searched for again. An unknown entry, a
    // missing file and a failed open all give null.
    const CString found = FindFile(e->FileName);
    if (found.IsEmpty())
        return nullptr;
    try {
        return std::make_unique<TFileStream>(found, fmOpenRead | fmShareDenyWrite);
    } catch (const EStreamError&) {
        return nullptr;
    }
}

bool TNamedFilesDB2::GetDescription(std::int32_t cc, int syn, CString& s)
{
    const TFileInfo2* e = entryOf(cc, syn);
    if (!e)
        return false;
    s = e->Description;
    return true;
}

int TNamedFilesDB2::ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC)
{
    const int result = index_.ChangeCC(oldCC, syn, newCC);
    Owner().SetModified(true);
    return result;
}

bool TNamedFilesDB2::DeleteSyn(std::int32_t cc, int syn)
{
    if (!index_.Delete(cc, syn))
        return false;
    Owner().SetModified(true);
    return true;
}

bool TNamedFilesDB2::ExchangeSyn(std::int32_t cc, int syn1, int syn2)
{
    if (!index_.Exchange(cc, syn1, syn2))
        return false;
    Owner().SetModified(true);
    return true;
}

bool TNamedFilesDB2::MoveSyn(std::int32_t cc, int fromSyn, int toSyn)
{
    // The flag is set only after the index reports success, so a refused move does not cause a
    // save; DeleteSyn and ExchangeSyn follow the same rule.
    if (!index_.Move(cc, fromSyn, toSyn))
        return false;
    Owner().SetModified(true);
    return true;
}

}  // namespace vesk::glarvin
