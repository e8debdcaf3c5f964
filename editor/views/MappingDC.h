#pragma once
// A device context set up as a view sets it up to paint (its OnPrepareDC),
// drawing nowhere: turns the view's logical units into device pixels and back.

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/ui/View.h"

struct MappingDC {
    explicit MappingDC(const vesk::CView& view) : dc(backend) { const_cast<vesk::CView&>(view).OnPrepareDC(&dc, nullptr); }
    vesk::gfx::RecordingBackend backend;
    vesk::gfx::DeviceContext dc;
};
