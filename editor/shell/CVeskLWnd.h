#pragma once
// The frame of a library view. The next library frame of the run opens where
// the last one was when it was closed.

#include "platform/ui/MdiFrames.h"

class CVeskLWnd : public vesk::CMDIChildWnd {
public:
    vesk::BOOL PreCreateWindow(vesk::CREATESTRUCT& cs) override;
    int OnCreate(vesk::CREATESTRUCT* cs) override;
    void OnTimer(vesk::UINT_PTR id) override;
    void OnClose() override;
    void OnDestroy() override;
};
