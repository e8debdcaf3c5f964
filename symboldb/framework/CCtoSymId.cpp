/*
 * Connects a list of number pairs to a text file by giving a file access object one handler that
 * fills the list and one that writes it out. The object is either the caller's or owned by the
 * map; in both cases the handlers capture this map and are taken off again when it is destroyed.
 */
#include "symboldb/framework/CCtoSymId.h"

#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

TCCtoSymId::TCCtoSymId(TDwFileIO& fileIO) : TDualIntList(100, 100, 0), fileIO_(&fileIO) { registerHandlers(); }

// owned_ is declared before fileIO_ and so is initialised first; swapping the two members would
// make fileIO_ read an unset pointer.
TCCtoSymId::TCCtoSymId(std::unique_ptr<TDwFileIO> owned)
    : TDualIntList(100, 100, 0), owned_(std::move(owned)), fileIO_(owned_.get())
{
    registerHandlers();
}

// Sets the name only; the caller still has to call Open. The constructor used is private, which
// rules out make_unique.
std::unique_ptr<TCCtoSymId> TCCtoSymId::CreateFromFile(const CString& fileName)
{
    std::unique_ptr<TCCtoSymId> map(new TCCtoSymId(std::make_unique<TDwFileIO>()));
    map->fileIO_->SetFileName(fileName);
    return map;
}

TCCtoSymId::~TCCtoSymId()
{
    // Saving comes first, while the pairs and the handlers are still in place. The handlers must
    // then go, since a caller's file object can outlive this map.
    if (fileIO_->Modified())
        fileIO_->Save();
    fileIO_->SetTextHandlers(nullptr, nullptr);
}

void TCCtoSymId::registerHandlers()
{
    fileIO_->SetTextHandlers(
        [this](TTextFile& f) {
            Clear();
            CString line;
            while (f.ReadLn(line)) {
                // A field that is no number counts as 0; every line is kept, an empty one as (0, 0).
                int first = 0, second = 0;
                // The line "12 TAB abc" becomes the pair (12, 0).
                if (!TryStrToInt(SplitAtChar('\t', line), first))
                    first = 0;
                if (!TryStrToInt(SplitAtChar('\t', line), second))
                    second = 0;
                Add(first, second);
            }
            return true;
        },
        [this](TTextFile& f) {
            for (int i = 0; i < Count(); ++i)
                f.WriteLn(CString::Format("%d\t%d", FirstAt(i), SecondAt(i)));
            return true;
        });
}

bool TCCtoSymId::Open() { return fileIO_->Open(false); }

// Adds to list without emptying it first.
void TCCtoSymId::GetCCList(TIntegerList& list) const
{
    for (int i = 0; i < Count(); ++i)
        list.Add(FirstAt(i));
}

std::unique_ptr<TIntegerList> TCCtoSymId::CreateCCList() const
{
    auto list = std::make_unique<TIntegerList>();
    GetCCList(*list);
    return list;
}

}  // namespace vesk::glarvin
