#pragma once
// What the editor's sheet, drawing and library frames share: no document name
// added to the title, the program's icon, and the start-up timer that the first
// child frame of the run starts.

#include "platform/ui/MdiFrames.h"

namespace vesk {
class CDocument;
}

// The frame around a document's first view; none without one.
vesk::CFrameWnd* FrameOf(vesk::CDocument* doc);

class CVeskChildFrame : public vesk::CMDIChildWnd {
public:
    vesk::BOOL PreCreateWindow(vesk::CREATESTRUCT& cs) override;
    int OnCreate(vesk::CREATESTRUCT* cs) override;
    void OnTimer(vesk::UINT_PTR id) override;
    void OnDestroy() override;
};
