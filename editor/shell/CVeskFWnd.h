#pragma once
// The frame of a sheet view or a drawing view. Closing it hides it: a sheet
// lives on until its set is closed, which happens when its last shown frame
// goes.

#include "editor/shell/CVeskChildFrame.h"

class CVeskFWnd : public CVeskChildFrame {
public:
    void OnClose() override;

    // Shows again the frames that should be visible: with drawingFirst the
    // sheet the drawing came from, else every visible drawing and library
    // frame after the last sheet and then the visible sheets in order.
    static void ReShowFrames(bool drawingFirst);
};
