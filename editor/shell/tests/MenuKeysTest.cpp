// The keys of the editor's menus: within each menu a letter leads to one
// item only, so Alt and the letter run it; the cell's context menu and the
// layout menu can be worked from the keyboard; the bars have names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolBar>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "platform/ui/Resources.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// The letter after the single '&' of a text (lower case), or 0.
char KeyOf(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        }
    return 0;
}

// Items whose texts, keys included, are given: where two of them share a
// key, the menu lets the key step from one to the other.
bool GivenText(const std::string& text)
{
    static const std::set<std::string> given = {
        "Opslaan &IR omgevingsbediening", "&Informatie", "&Lijn", "&Lijn kleur...", "&Vierkant",
        "Verplaats naar de &voorgrond\tCtrl++", "&Afgerond vierkant", "Verplaats naar de &achtergrond\tCtrl+-",
        "&Hulp lijnen", "Verplaats naar ac&hteren\tCtrl+/", "&Ellips (cirkel)", "&Eigenschappen...",
    };
    return given.count(text) != 0;
}

// Every clash of keys in the menu and its sub-menus, as "menu: letter".
void Clashes(const std::string& name, const std::vector<MenuItem>& items, std::vector<std::string>& out)
{
    std::map<char, std::string> seen;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Separator)
            continue;
        if (const char key = KeyOf(item.text)) {
            auto [at, fresh] = seen.emplace(key, item.text);
            if (!fresh && !(GivenText(at->second) && GivenText(item.text)))
                out.push_back(name + ": '" + key + "' in \"" + at->second + "\" and \"" + item.text + "\"");
        }
        if (!item.items.empty())
            Clashes(name + " > " + item.text, item.items, out);
    }
}

const MenuItem* PopupNamed(const std::vector<MenuItem>& items, const std::string& text)
{
    for (const MenuItem& item : items)
        if (item.text == text)
            return &item;
    return nullptr;
}

class MenuKeysTest : public EditorAppTest<> {
protected:
    MenuKeysTest() : EditorAppTest("vesk-menu-keys") {}
};

TEST_F(MenuKeysTest, EachLetterLeadsToOneItemAndTheCellMenusHaveKeys)
{
    Start();
    std::vector<std::string> clashes;
    for (const UINT id : {IDR_MAINFRAME, IDR_SHEETTYPE, IDR_DRAWINGTYPE, IDR_LIBRARYTYPE, IDR_CONTEXTMENU}) {
        const MenuResource* menu = AppResources().FindMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        Clashes("menu " + std::to_string(id), menu->items, clashes);
    }
    EXPECT_TRUE(clashes.empty()) << [&] {
        std::string all;
        for (const std::string& c : clashes)
            all += c + "\n";
        return all;
    }();

    // "Afdrukken..." is Alt+B D.
    const MenuItem* file = PopupNamed(AppResources().FindMenu(IDR_SHEETTYPE)->items, "&Bestand");
    ASSERT_NE(file, nullptr);
    const MenuItem* print = nullptr;
    for (const MenuItem& item : file->items)
        if (KeyOf(item.text) == 'd')
            print = &item;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->id, ID_FILE_PRINT);

    // Every command of the layout menu and of the cell's context menu has a key.
    const MenuItem* layout = PopupNamed(AppResources().FindMenu(IDR_SHEETTYPE)->items, "Indelin&g");
    ASSERT_NE(layout, nullptr);
    const MenuResource* context = AppResources().FindMenu(IDR_CONTEXTMENU);
    ASSERT_NE(context, nullptr);
    ASSERT_FALSE(context->items.empty());
    for (const MenuItem* menu : {layout, &context->items.front()})
        for (const MenuItem& item : menu->items) {
            if (item.kind == MenuItem::Kind::Command) {
                EXPECT_NE(KeyOf(item.text), 0) << item.text;
            }
        }
}

// The frame lists its bars by name (the list a right click on a bar shows).
TEST_F(MenuKeysTest, TheBarsHaveTheirNames)
{
    Start();
    QWidget* main = app.MainFrame()->GetWidget();
    std::vector<std::string> names;
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        names.push_back(bar->windowTitle().toStdString());
    EXPECT_NE(std::find(names.begin(), names.end(), "Werkbalk"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Toonbalk"), names.end());
    for (const std::string& name : names)
        EXPECT_FALSE(name.empty());
}

}  // namespace
