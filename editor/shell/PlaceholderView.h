#pragma once
// A view that stands in for a view kind that this build does not contain
// yet, so that its documents still get a frame; it says what the window is for.

#include "platform/ui/View.h"

class PlaceholderView : public vesk::CView {
public:
    void OnDraw(vesk::CDC* pDC) override;
};
