// Symbols of every drawable kind of the sample databases beside the programs
// (pictures, picture symbols, signs, Bliss symbols built from elements and
// barcodes), chosen through the editor's own command and the library's concept
// dialog, saved, reopened and drawn again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "editor/shell/StartupTimer.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetGeometry.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Form.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "samples/symboldb/SymbolSamples.h"

using namespace vesk;
using namespace editor_ids;

namespace {

void SaveArtefact(const QImage& image, const std::string& name)
{
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    EXPECT_TRUE(image.save(QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/" + name), "PNG"));
}

// Stands for the code of whichever own Bliss symbol the typed word selects.
constexpr std::int32_t kOwnBlissSymbol = -1;

struct Choice {
    const char* database;  // as the dialog lists it
    const char* word;      // typed by the user
    std::int32_t id;
    std::int32_t cc;
    int column, row;
    const char* shot;
};

// What a user does: pick the database in the representation list, type the word, press OK.
TFormRunner::Script ChooseIn(const Choice& c, std::vector<std::string>* listed)
{
    return [c, listed](TForm& form) {
        auto* combo = form.Dialog()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        if (listed) {
            for (int i = 0; i < combo->count(); ++i)
                listed->push_back(combo->itemText(i).toStdString());
            // The list open, as the user sees it.
            combo->showPopup();
            QCoreApplication::processEvents();
            QImage dialog = form.Dialog()->grab().toImage();
            const QImage list = combo->view()->window()->grab().toImage();
            QPainter painter(&dialog);
            painter.drawImage(combo->mapTo(form.Dialog(), QPoint(0, combo->height())), list);
            painter.end();
            SaveArtefact(dialog, "glarvin-dialog-databases.png");
            combo->hidePopup();
        }
        const int index = combo->findText(QString::fromUtf8(c.database));
        ASSERT_GE(index, 0) << c.database << " is not listed";
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        auto* edit = form.Dialog()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.word);
        QCoreApplication::processEvents();
        SaveArtefact(form.Dialog()->grab().toImage(), c.shot);
        for (QPushButton* b : form.Dialog()->findChildren<QPushButton*>())
            if (b->text() == "OK") {
                b->click();
                return;
            }
        ADD_FAILURE() << "no OK button";
    };
}

class GlarvinSampleKindsTest : public EditorAppTest<> {
protected:
    GlarvinSampleKindsTest() : EditorAppTest("vesk-glarvin-kinds") {}
    void ClearSettings() override
    {
        (void)Profile(Profile::kEditorProfileName).DeleteProfileSection("glarvin");
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }
    static CDrawGlarvin* SymbolIn(CVeskDoc* doc, int cell)
    {
        for (CDrawObj* obj : doc->m_objects[static_cast<std::size_t>(cell)])
            if (auto* g = dynamic_cast<CDrawGlarvin*>(obj))
                return g;
        return nullptr;
    }
    // The sheet view as drawn, after the frame has settled.
    QImage ViewShot(CVeskDoc* doc, const char* name)
    {
        app.MainFrame()->MoveWindow(0, 0, 1024, 768);
        doc->UpdateAllViews(nullptr);
        for (int i = 0; i < 3; ++i) {
            app.OnIdle(0);
            app.MainFrame()->OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
        SaveArtefact(app.MainFrame()->GetWidget()->grab().toImage(), name);
        return doc->GetFirstView()->GetWidget()->grab().toImage();
    }
    // Pixels of a cell that are not white, inside its frame.
    static int Inked(CVeskDoc* doc, const QImage& shot, int column, int row)
    {
        auto* view = dynamic_cast<CVeskView*>(doc->GetFirstView());
        const gfx::Rect r = view->DocToClient(CellRect(view->Grid(), column, row));
        const int left = std::min(r.left, r.right) + 4, right = std::max(r.left, r.right) - 4;
        const int top = std::min(r.top, r.bottom) + 4, bottom = std::max(r.top, r.bottom) - 4;
        int n = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, shot.height()); ++y)
            for (int x = std::max(left, 0); x < std::min(right, shot.width()); ++x)
                n += (shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

};

TEST_F(GlarvinSampleKindsTest, ASymbolOfEveryKindIsChosenSavedReopenedAndDrawn)
{
    namespace s = vesk::samples;
    const Choice choices[] = {
        {"Voorbeeldplaatjes", "zon", s::kSamplePlaatjesId, s::kCcZon, 0, 0, "glarvin-dialog-plaatjes.png"},
        {"Voorbeeldsymbolen", "appel", s::kSampleSymbolenId, 1, 1, 0, "glarvin-dialog-symbolen.png"},
        {"Voorbeeldgebaren", "hallo", s::kSampleGebarenId, s::kCcHallo, 2, 0, "glarvin-dialog-gebaren.png"},
        // The house of the base that the Bliss elements extend, and a symbol of their own.
        {"Bliss uit elementen", "huis", s::kSampleBlissElementsId, s::kCcHuis, 3, 0, "glarvin-dialog-bliss.png"},
        {"Bliss uit elementen", "blij", s::kSampleBlissElementsId, 95, 1, 1, "glarvin-dialog-bliss-blij.png"},
        {"Streepjescodes", "melk", s::kSampleBarcodesId, 19, 0, 1, "glarvin-dialog-streepjescodes.png"},
        {"Voorbeeld pictogrammen", "peer", s::kSamplePictureDatabaseId, 2, 2, 1, "glarvin-dialog-pictogrammen.png"},
        {"Bliss-basis", "persoon", s::kSampleBlissBaseId, s::kCcPersoon, 3, 1, "glarvin-dialog-bliss-basis.png"},
        {"Voorbeeldpictosymbolen", "boom", s::kSamplePictoSymbolsId, s::kCcBoom, 0, 2,
         "glarvin-dialog-pictosymbolen.png"},
        // A standard Bliss symbol through the concept map, and one of the user's own symbols.
        {"Bliss symbolen", "zon", s::kSampleBlissId, s::kCcZon, 1, 2, "glarvin-dialog-bliss-symbolen.png"},
        {"Bliss symbolen", "zon (", s::kSampleBlissId, kOwnBlissSymbol, 2, 2, "glarvin-dialog-bliss-eigen.png"},
    };
    Start();
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bGlarvinInUse) << boxes.lastText().ToUtf8();
    CVeskDoc* doc = Sheet(1);
    // Cells large enough to see each symbol.
    doc->m_blad.columns = 4;
    doc->m_blad.rows = 4;

    std::vector<std::string> listed;
    std::int32_t ownBlissCode = 0;
    for (const Choice& c : choices) {
        doc->m_nCurCol = c.column;
        doc->m_nCurRow = c.row;
        doc->m_nSelectionState = 1;
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", ChooseIn(c, listed.empty() ? &listed : nullptr));
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_INVOEGEN_GLARVIN)) << c.database;
        EXPECT_TRUE(runner.problems().empty()) << c.database;
        CDrawGlarvin* symbol = SymbolIn(doc, doc->CurrentCell());
        ASSERT_NE(symbol, nullptr) << c.database;
        EXPECT_EQ(symbol->m_nDatabaseId, c.id) << c.database;
        if (c.cc == kOwnBlissSymbol) {
            // The user's own symbols have the codes of their numbers from 20001 on, and a word of their own.
            EXPECT_GT(symbol->m_nConceptCode, 86400 + 20000) << c.database;
            EXPECT_EQ(symbol->m_strFirstText.Left(5), CString(c.word)) << c.database;
            ownBlissCode = symbol->m_nConceptCode;
        } else {
            EXPECT_EQ(symbol->m_nConceptCode, c.cc) << c.database;
            EXPECT_EQ(symbol->m_strFirstText, CString(c.word)) << c.database;
        }
    }
    // Every drawable database is offered, sorted; names, categories and sounds are not.
    EXPECT_EQ(listed, (std::vector<std::string>{"Bliss symbolen", "Bliss uit elementen", "Bliss-basis",
                                                 "Streepjescodes", "Voorbeeld pictogrammen", "Voorbeeldgebaren",
                                                 "Voorbeeldpictosymbolen", "Voorbeeldplaatjes", "Voorbeeldsymbolen"}));
    EXPECT_EQ(app.Sheet().m_nSymbolCount, 11);

    const CString base = ToStoredPath(folder_ / "soorten");
    ASSERT_TRUE(app.Bladen().SaveBladenAs(base + ".K01"));
    // Kept to open in the editor and look at.
    const std::filesystem::path kept = std::filesystem::path(VESK_ARTEFACT_DIR) / "glarvin-soorten";
    std::filesystem::create_directories(kept);
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().filename().string().starts_with("soorten"))
            std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(app.CloseBladen());
    ASSERT_TRUE(app.OpenBladen(base));
    CVeskDoc* again = Sheet(1);
    again->m_nSelectionState = 0;
    const QImage shot = ViewShot(again, "glarvin-sheet-kinds.png");
    const int blank = Inked(again, shot, 3, 3);
    for (const Choice& c : choices) {
        const CDrawGlarvin* symbol = SymbolIn(again, c.column + 16 * c.row);
        ASSERT_NE(symbol, nullptr) << c.database;
        EXPECT_EQ(symbol->m_nDatabaseId, c.id) << c.database;
        EXPECT_EQ(symbol->m_nConceptCode, c.cc == kOwnBlissSymbol ? ownBlissCode : c.cc) << c.database;
        EXPECT_GT(Inked(again, shot, c.column, c.row), blank + 100) << c.database << " draws nothing";
    }
}

}  // namespace
