#pragma once
// The frame of a sheet view or a drawing view. Closing it hides it: a sheet
// lives on until its set is closed, which happens when its last shown frame
// goes.

#include "editor/shell/CVeskChildFrame.h"

class CVeskFWnd : public CVeskChildFrame {
public:
    // Each new frame a step further down and to the right, and large enough
    // to show its whole sheet.
    vesk::BOOL PreCreateWindow(vesk::CREATESTRUCT& cs) override;
    void OnClose() override;

    static constexpr int kWidth = 520, kHeight = 420, kStep = 24, kSteps = 10;

    // Shows again the frames that should be visible: with drawingFirst the
    // sheet the drawing came from, else every visible drawing and library
    // frame after the last sheet and then the visible sheets in order.
    static void ReShowFrames(bool drawingFirst);
};
