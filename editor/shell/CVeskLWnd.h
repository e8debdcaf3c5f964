#pragma once
// The frame of a library view. The next library frame of the run opens where
// the last one was when it was closed.

#include "editor/shell/CVeskChildFrame.h"

class CVeskLWnd : public CVeskChildFrame {
public:
    vesk::BOOL PreCreateWindow(vesk::CREATESTRUCT& cs) override;
    void OnClose() override;
    void OnDestroy() override;
};
