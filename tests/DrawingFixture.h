#pragma once
// The editor with its drawing window open on a cell of a new sheet, for the
// tests of the drawing view.

#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDtek.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CVeskVtek.h"
#include "tests/E2eFixture.h"

class DrawingFixture : public E2eFixture {
protected:
    // The sample set plus one empty sheet (5 by 5 visible cells), saved; the
    // drawing window opened on cell (1, 1) of that sheet.
    void OpenDrawing()
    {
        OpenSet();
        ASSERT_TRUE(Command(vesk::ID_FILE_NEW));
        ASSERT_TRUE(Command(vesk::ID_FILE_SAVE));
        Activate(4);
        Click(4, 1, 1);
        ASSERT_TRUE(Command(editor_ids::ID_TEKENING_BEWERKEN));
        ASSERT_NE(Drawing(), nullptr) << "the drawing window shows the drawing view";
        vesk::CFrameWnd* frame = Drawing()->GetParentFrame();
        frame->ActivateFrame(vesk::SW_SHOW);
        frame->MoveWindow(0, 0, 700, 560);
        app_.MainFrame()->MDIActivate(frame);
        Settle();
        ASSERT_TRUE(Drawing()->IsActiveView());
    }
    CVeskVtek* Drawing()
    {
        CVeskDtek* doc = app_.Sheet().m_pDrawingDoc;
        return doc ? dynamic_cast<CVeskVtek*>(doc->GetFirstView()) : nullptr;
    }
    CDrawObjList& Cell() { return Sheet(4)->m_objects[1 + 16]; }
    static vesk::gfx::Rect R(vesk::gfx::Point a, vesk::gfx::Point b) { return {a.x, a.y, b.x, b.y}; }

    // A drag with each shape tool, in drawing points, the shapes apart.
    struct ShapeDrag {
        vesk::UINT command;
        int shape;
        vesk::gfx::Point from, to;
    };
    static constexpr ShapeDrag kShapeDrags[] = {
        {CVeskVtek::kCmdLine, CDrawRect::line, {-280, 200}, {-180, 120}},
        {CVeskVtek::kCmdRect, CDrawRect::rectangle, {-150, 200}, {-50, 120}},
        {CVeskVtek::kCmdRoundRect, CDrawRect::roundRectangle, {0, 200}, {100, 120}},
        {CVeskVtek::kCmdEllipse, CDrawRect::ellipse, {150, 200}, {280, 100}},
    };
};
