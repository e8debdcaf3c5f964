#pragma once
// A stand-in for the application under the sheet-set operations: sheets are
// real documents read and written through their own reader and writer, kept
// in creation order without frames.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SheetSetHost.h"
#include "editor/document/SheetSetNames.h"
#include "editor/document/tests/SheetFixture.h"
#include "platform/ui/DialogRunner.h"
#include "testing/SheetListHost.h"

namespace sheetsetfixture {

class FakeSetHost : public vesk::sim::SheetListHost {
public:
    CVeskDoc* OpenSheet(const vesk::CString& path, bool visible) override
    {
        CVeskDoc* doc = SheetListHost::OpenSheet(path, visible);
        if (!doc)
            return nullptr;
        opened.push_back(path);
        visibleFlags.push_back(visible);
        if (set)
            set->AddToRecentFileList(path);
        return doc;
    }
    CVeskDoc* NewSheet() override
    {
        auto doc = std::make_unique<CVeskDoc>();
        if (!doc->OnNewDocument())
            return nullptr;
        docs.push_back(std::move(doc));
        return docs.back().get();
    }
    void CloseSheet(CVeskDoc* doc) override
    {
        std::erase_if(docs, [doc](const auto& d) { return d.get() == doc; });
    }
    void AddToRecentFiles(const vesk::CString& base) override { recent.push_back(base); }
    std::optional<int> AskSheetCount(int) override { return count; }
    std::optional<std::pair<int, int>> AskSwap(int) override { return swap; }
    bool ShowRememberedSheet() override { return remembered && !(remembered = false); }

    SheetSet* set = nullptr;
    std::vector<vesk::CString> opened;
    std::vector<bool> visibleFlags;
    std::vector<vesk::CString> recent;
    std::optional<int> count;
    std::optional<std::pair<int, int>> swap;
    bool remembered = false;
};

// Sheet files marked with a label in cell 1's text: a current one through the
// document's own writer, an old one (version 3) assembled byte by byte.
inline void writeSheet(const std::filesystem::path& p, const std::string& label)
{
    CVeskDoc doc;
    doc.m_vak[1].m_strText = label;
    ASSERT_TRUE(doc.OnSaveDocument(vesk::CString(p.string())));
}

inline void writeOldSheet(const std::filesystem::path& p, const std::string& label)
{
    using namespace sheetfixture;
    Header h;
    h.version = 3;
    Bytes f;
    header(f, h);
    emptyCell(f, 3);
    f.u16(0);
    vak(f, 3, 0x20, 0, label);
    emptyCells(f, 3, 254);
    writeFile(p.parent_path(), p.filename().string(), f);
}

inline std::string labelOf(const CVeskDoc& doc) { return doc.m_vak[1].m_strText.str(); }

class SheetSetTest : public sheetfixture::SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        host.set = &set;
    }
    vesk::CString base(const std::string& name = "set") const { return vesk::CString((dir / name).string()); }
    std::filesystem::path file(const std::string& name) const { return dir / name; }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> out;
        for (const auto& d : host.docs)
            out.push_back(labelOf(*d));
        return out;
    }
    // Writes base.K01.. with labels "1", "2", ...
    void writeSet(int count, const std::string& name = "set")
    {
        for (int n = 1; n <= count; ++n)
            writeSheet(file(SheetSetNames::StripFolder(SheetSetNames::SheetFile(vesk::CString(name), n)).str()),
                       std::to_string(n));
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

    // File dialogs without a script are cancelled, never left waiting.
    vesk::DialogRunner dialogs;
    FakeSetHost host;
    SheetSet set{host};
};

}  // namespace sheetsetfixture
