// A tiled set of child frames while frames are minimised and restored: the
// icons never lie over a frame that is shown, a restored frame takes its
// place in the tile again, and commands never reach the cells of a frame
// that only shows as an icon.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QRect>
#include <map>
#include <string>
#include <vector>

#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

constexpr UINT kSetMainId = 7301;
constexpr UINT kSetId = 7302;
enum : UINT {
    kSetCellCmd = 47301,   // acts on the view's chosen cell
    kSetDocCmd = 47302,    // acts on the document
    kSetFrameCmd = 47303,  // the main frame's own
};

class SetDoc : public CDocument {
public:
    SetDoc()
    {
        MapCommand(kSetDocCmd, [this] { ++docRuns; });
    }
    int docRuns = 0;
};

class SetView : public CView {
public:
    SetView()
    {
        MapCommand(kSetCellCmd, [this] { ++cellRuns; });
    }
    void OnActivateView(BOOL bActivate, CView* pActivate, CView* pDeactive) override
    {
        CView::OnActivateView(bActivate, pActivate, pDeactive);
        activations.push_back(bActivate != FALSE);
    }
    int cellRuns = 0;
    std::vector<bool> activations;
};

class SetChild : public CMDIChildWnd {
public:
    // A place of its own for the next child, as a frame that remembers where it was.
    static inline QRect given;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (!given.isEmpty()) {
            cs.x = given.x();
            cs.y = given.y();
            cs.cx = given.width();
            cs.cy = given.height();
        }
        return CMDIChildWnd::PreCreateWindow(cs);
    }
};

class SetMain : public CMDIFrameWnd {
public:
    SetMain()
    {
        MapCommand(kSetFrameCmd, [this] { ++frameRuns; });
    }
    int frameRuns = 0;
};

void RegisterSetResources()
{
    AppResources().AddMenu(kSetMainId, MenuResource{{MenuItem::Popup("&Bestand", {MenuItem::Command(kSetFrameCmd, "Ra&am")})}});
    AppResources().AddMenu(kSetId, MenuResource{{MenuItem::Popup("&Vak", {MenuItem::Command(kSetCellCmd, "&Vak"),
                                                                            MenuItem::Command(kSetDocCmd, "&Blad"),
                                                                            MenuItem::Command(kSetFrameCmd, "Ra&am")})}});
    static const StringTableEntry strings[] = {
        {kSetMainId, "Tegels"},
        {kSetId, "\nBlad\nBlad\nBladen (*.tg1)\n.tg1"},
    };
    RegisterStringTable(strings);
}

class MdiTiledSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        RegisterSetResources();
        main = new SetMain;
        ASSERT_TRUE(main->LoadFrame(kSetMainId));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        main->MoveWindow(0, 0, 900, 700);
        sheets = CDocTemplate::Make<SetDoc, SetChild, SetView>(kSetId);
        app.AddDocTemplate(sheets.get());
        for (int i = 0; i < 3; ++i) {
            docs.push_back(static_cast<SetDoc*>(sheets->OpenDocumentFile(nullptr)));
            ASSERT_NE(docs.back(), nullptr);
            views.push_back(static_cast<SetView*>(docs.back()->GetFirstView()));
            frames.push_back(static_cast<CMDIChildWnd*>(views.back()->GetParentFrame()));
            subs.push_back(qobject_cast<QMdiSubWindow*>(frames.back()->GetWidget()));
        }
        testing::PumpEvents();
    }
    void TearDown() override
    {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        testing::PumpEvents();
    }

    // The client area the children live in.
    QRect Client() const { return subs.front()->parentWidget()->rect(); }
    std::map<QMdiSubWindow*, QRect> Places() const
    {
        std::map<QMdiSubWindow*, QRect> places;
        for (QMdiSubWindow* s : subs)
            places[s] = s->geometry();
        return places;
    }
    // Pumps until every place has stayed the same over a few rounds: the
    // toolkit arranges icons a moment after a window changes state.
    void Settle()
    {
        std::map<QMdiSubWindow*, QRect> last;
        int still = 0;
        testing::PumpUntil([&] {
            const auto now = Places();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 3;
        });
    }
    // Every shown frame against every icon, and the shown frames against each other.
    void ExpectNoIconOverAFrame(const std::string& when)
    {
        SCOPED_TRACE(when);
        for (QMdiSubWindow* icon : subs) {
            if (!icon->isMinimized())
                continue;
            EXPECT_TRUE(Client().contains(icon->geometry())) << "an icon lies outside the client area";
            for (QMdiSubWindow* shown : subs)
                if (!shown->isMinimized()) {
                    EXPECT_FALSE(shown->geometry().intersects(icon->geometry()))
                        << "an icon at " << icon->y() << " covers the frame from " << shown->y() << " to "
                        << shown->geometry().bottom();
                }
        }
        for (size_t a = 0; a < subs.size(); ++a)
            for (size_t b = a + 1; b < subs.size(); ++b)
                if (!subs[a]->isMinimized() && !subs[b]->isMinimized()) {
                    EXPECT_FALSE(subs[a]->geometry().intersects(subs[b]->geometry())) << a << " overlaps " << b;
                }
    }
    void Minimise(int i)
    {
        subs[static_cast<size_t>(i)]->showMinimized();
        Settle();
    }
    void Restore(int i)
    {
        subs[static_cast<size_t>(i)]->showNormal();
        Settle();
    }

    CWinApp app{"Tegels"};
    SetMain* main = nullptr;
    std::unique_ptr<CDocTemplate> sheets;
    std::vector<SetDoc*> docs;
    std::vector<SetView*> views;
    std::vector<CMDIChildWnd*> frames;
    std::vector<QMdiSubWindow*> subs;
};

// Minimised one after the other and restored in another order: the tile
// makes room for the icons each time, and each frame comes back to the
// place it had in the tile before.
TEST_F(MdiTiledSet, IconsStayBelowTheTileAndRestoredFramesTakeTheirPlaceAgain)
{
    main->MDITile(MDITILE_VERTICAL);
    Settle();
    const auto tiled = Places();
    for (QMdiSubWindow* s : subs)
        ASSERT_EQ(s->height(), Client().height());

    Minimise(2);
    ExpectNoIconOverAFrame("one icon");
    // The two shown frames share the area above the icon between them.
    EXPECT_EQ(subs[0]->width() + subs[1]->width(), Client().width());
    EXPECT_EQ(subs[0]->geometry().bottom() + 1, subs[2]->y());
    Minimise(0);
    ExpectNoIconOverAFrame("two icons");
    EXPECT_EQ(subs[1]->width(), Client().width());

    Restore(2);
    ExpectNoIconOverAFrame("one restored");
    Restore(0);
    ExpectNoIconOverAFrame("both restored");
    for (size_t i = 0; i < subs.size(); ++i)
        EXPECT_EQ(subs[i]->geometry(), tiled.at(subs[i])) << "frame " << i << " is not in its place in the tile";

    // The frame that the restore brings back is shown whole in its slot,
    // also when its title-bar button restores it while another is an icon.
    Minimise(1);
    Minimise(2);
    Restore(1);
    ExpectNoIconOverAFrame("the middle one restored");
    EXPECT_EQ(subs[1]->x(), subs[0]->geometry().right() + 1);
    EXPECT_EQ(subs[0]->width() + subs[1]->width(), Client().width());
    EXPECT_EQ(subs[1]->height(), subs[2]->y());
}

// A frame opened while a frame is an icon opens in sight, above the icons:
// it joins a tile that is still as it was made, and outside a tile it is
// moved up out of the icons' rows, or made smaller when the room there is
// smaller, wherever the area or its creation would have put it.
TEST_F(MdiTiledSet, AFrameOpenedBesideAnIconOpensAboveTheIcons)
{
    const struct {
        const char* arrangement;
        bool tiled;
        bool placeOverIcon;
    } cases[] = {
        {"a tile kept", true, false},
        {"a tile kept, a place of its own given", true, true},
        {"no tile", false, false},
        {"no tile, a place of its own over the icon", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrangement);
        main->MDITile(MDITILE_VERTICAL);
        Settle();
        if (!c.tiled) {
            main->MDICascade();
            Settle();
        }
        Minimise(2);
        const QRect icon = subs[2]->geometry();
        ASSERT_EQ(icon.bottom(), Client().bottom()) << "the icon is not along the bottom";
        const QRect room(Client().left(), Client().top(), Client().width(), icon.top() - Client().top());

        // Over the icon, and taller than the room above it.
        SetChild::given = c.placeOverIcon ? QRect(100, icon.top() - 20, 300, room.height() + 40) : QRect();
        auto* doc = sheets->OpenDocumentFile(nullptr);
        SetChild::given = QRect();
        ASSERT_NE(doc, nullptr);
        auto* added = qobject_cast<QMdiSubWindow*>(doc->GetFirstView()->GetParentFrame()->GetWidget());
        ASSERT_NE(added, nullptr);
        subs.push_back(added);
        Settle();
        EXPECT_TRUE(added->isVisible() && !added->isMinimized());
        EXPECT_TRUE(room.contains(added->geometry()))
            << "the new frame at " << added->x() << "," << added->y() << " " << added->width() << "x" << added->height()
            << " is not in the room above the icon, down to " << room.bottom();
        EXPECT_FALSE(added->geometry().intersects(icon)) << "the new frame lies over the icon";
        if (c.tiled) {
            // The three frames in sight share the room above the icon.
            ExpectNoIconOverAFrame("the new frame in the tile");
            EXPECT_EQ(subs[0]->width() + subs[1]->width() + added->width(), Client().width());
            for (QMdiSubWindow* s : {subs[0], subs[1], added})
                EXPECT_EQ(s->height(), room.height());
        } else if (c.placeOverIcon) {
            // Moved up no further than out of the icon's row, as wide as given.
            EXPECT_EQ(added->geometry(), QRect(100, room.top(), 300, room.height()));
        }

        // Undone for the next case: the new frame closed, the icon restored.
        doc->OnCloseDocument();
        subs.pop_back();
        Restore(2);
    }
}

// A set the user has arranged otherwise since the tile is left where it is.
TEST_F(MdiTiledSet, ASetNoLongerTiledIsNotTiledAgain)
{
    main->MDITile(MDITILE_VERTICAL);
    Settle();
    main->MDICascade();
    Settle();
    const auto cascaded = Places();
    Minimise(2);
    EXPECT_EQ(subs[0]->geometry(), cascaded.at(subs[0]));
    EXPECT_EQ(subs[1]->geometry(), cascaded.at(subs[1]));
}

// Minimising a frame that is not the active one leaves the user's frame
// active, with its view still active; minimising the active one leaves
// its cells out of reach of the commands until it is restored, while the
// main frame's own commands go on working.
TEST_F(MdiTiledSet, CommandsNeverActOnTheCellsOfAnIcon)
{
    main->MDITile(MDITILE_VERTICAL);
    main->MDIActivate(frames[0]);
    Settle();
    ASSERT_EQ(main->MDIGetActive(), frames[0]);
    views[0]->activations.clear();

    Minimise(2);
    EXPECT_EQ(main->MDIGetActive(), frames[0]) << "the icon took the active place";
    EXPECT_TRUE(views[0]->activations.empty()) << "the chosen frame's view was deactivated";
    EXPECT_TRUE(main->ExecuteCommand(kSetCellCmd));
    EXPECT_EQ(views[0]->cellRuns, 1);
    EXPECT_EQ(views[2]->cellRuns, 0);

    Minimise(0);
    for (UINT id : {kSetCellCmd, kSetDocCmd})
        EXPECT_FALSE(main->QueryCommandState(id).m_bEnabled) << id << " is enabled with only an icon active";
    EXPECT_FALSE(main->ExecuteCommand(kSetCellCmd));
    EXPECT_FALSE(main->ExecuteCommand(kSetDocCmd));
    for (SetView* v : views)
        EXPECT_EQ(v->cellRuns, v == views[0] ? 1 : 0);
    for (SetDoc* d : docs)
        EXPECT_EQ(d->docRuns, 0);
    EXPECT_TRUE(main->ExecuteCommand(kSetFrameCmd));
    EXPECT_EQ(main->frameRuns, 1);

    // A frame clicked into view takes the commands again.
    main->MDIActivate(frames[1]);
    Settle();
    EXPECT_TRUE(main->ExecuteCommand(kSetCellCmd));
    EXPECT_EQ(views[1]->cellRuns, 1);
    // And so does the icon's frame, once restored.
    Restore(0);
    main->MDIActivate(frames[0]);
    Settle();
    EXPECT_TRUE(main->ExecuteCommand(kSetCellCmd));
    EXPECT_EQ(views[0]->cellRuns, 2);
}

}  // namespace
}  // namespace vesk
