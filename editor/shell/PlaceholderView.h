#pragma once
// A view that draws only an empty page: it stands in for a view kind that
// this build does not contain yet, so that its documents still get a frame.

#include "platform/ui/View.h"

class PlaceholderView : public vesk::CView {
public:
    void OnDraw(vesk::CDC* pDC) override;
};
