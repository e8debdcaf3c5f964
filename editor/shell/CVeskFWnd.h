#pragma once
// The frame of a sheet view or a drawing view. Closing it hides it: a sheet
// lives on until its set is closed, which happens when its last shown frame
// goes. The first child frame of the run starts the start-up timer.

#include "platform/ui/MdiFrames.h"

class CVeskFWnd : public vesk::CMDIChildWnd {
public:
    vesk::BOOL PreCreateWindow(vesk::CREATESTRUCT& cs) override;
    int OnCreate(vesk::CREATESTRUCT* cs) override;
    void OnTimer(vesk::UINT_PTR id) override;
    void OnClose() override;
    void OnDestroy() override;

    // Shows again the frames that should be visible: with drawingFirst the
    // sheet the drawing came from, else every visible drawing and library
    // frame after the last sheet and then the visible sheets in order.
    static void ReShowFrames(bool drawingFirst);
};
