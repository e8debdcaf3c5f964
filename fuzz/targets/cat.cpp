// Links: glarvin_dialogs glarvin_kinds glarvin_framework
// A ".cat" category file as the configuration opens it, shown in the category
// tree view of the concept dialog with every category selected once. A file
// that opens is saved and must open again with the same categories, the same
// names shown and the same codes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "symboldb/dialogs/CatView.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "platform/ui/WinApp.h"

using namespace vesk;
using namespace vesk::glarvin;
namespace fs = std::filesystem;

namespace {

void visit(TCatView& view, TCategoryDB& db, const TCategory& c, int& budget)
{
    if (--budget < 0)
        return;
    CString name;
    (void)c.GetName(db.Language, name);
    (void)db.FindCategoriesOfCC(c.GetCC(0));
    (void)c.GetCCList(true);
    view.SelectCategoryByKey(c.GetKey());
    (void)view.SelectedCategory();
    for (int i = 0; i < c.SubCategoryCount(); ++i)
        visit(view, db, *c.GetSubCategory(i), budget);
}

// What a user sees of the tree: every category's key, shown name and codes, and the file's header.
void describe(const TCategory& c, std::string& out)
{
    // The root's name is the configuration's (the file may add others); only the categories' names are the file's.
    out += c.GetKeyText().str() + "=" + (c.Parent() ? c.GetDisplayName().str() : "") + (c.Merged ? " merged:" : ":");
    for (int i = 0; i < c.CCCount(); ++i)
        out += " " + std::to_string(c.GetCC(i));
    out += "\n";
    for (int i = 0; i < c.SubCategoryCount(); ++i)
        describe(*c.GetSubCategory(i), out);
}

std::string openAndSave(TGlarvinIniFile& ini, const char* section, const fs::path& copy, bool mustOpen)
{
    std::unique_ptr<TDatabase> opened;
    if (!CreateDatabaseFromIni(ini, section, opened, omReadForEdit | omNoWarnings)) {
        if (mustOpen)
            std::abort();
        return {};
    }
    auto* db = dynamic_cast<TCategoryDB*>(opened.get());
    if (!db)
        std::abort();
    {
        TCatView view;
        view.SetCategoryDB(db);
        int budget = 200;
        visit(view, *db, db->Root(), budget);
        view.UpdateFromDatabase();
    }
    std::string seen = "!" + std::to_string(db->Version) + "\n";
    for (const auto& h : db->Header)
        seen += h.str() + "\n";
    describe(db->Root(), seen);
    db->SetFileName(ToStoredPath(copy));
    db->SetModified(true);
    if (!db->Save())
        std::abort();
    db->Unlock();
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (EnsureUiApplication(), RegisterDatabaseClasses(), true);
    (void)registered;
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    const auto file = fuzz::WriteScratch("Categorie.cat", {data, size});
    const fs::path first = fuzz::Scratch() / "Kopie1.cat";
    const fs::path second = fuzz::Scratch() / "Kopie2.cat";
    const std::string ini = "[Een]\r\nClass=TCategoryDB\r\nID=1\r\nName=Categorie\r\nDBFileName=" + ToStoredPath(file).str() +
                            "\r\n[Twee]\r\nClass=TCategoryDB\r\nID=2\r\nName=Categorie\r\nDBFileName=" + ToStoredPath(first).str() +
                            "\r\n";
    const auto iniFile = fuzz::WriteScratch("Glarvin.ini", {reinterpret_cast<const uint8_t*>(ini.data()), ini.size()});
    TGlarvinIniFile config(ToStoredPath(iniFile));
    const std::string seen = openAndSave(config, "Een", first, false);
    if (!fs::exists(first))
        return 0;
    if (openAndSave(config, "Twee", second, true) != seen)
        std::abort();
    return 0;
}
