#include "platform/gfx/metafile/WmfToEmf.h"

#include <algorithm>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/gfx/metafile/MetafileObjects.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"

namespace vesk::gfx {

namespace {
// A frame larger than this many pixels a side is surely a broken size.
constexpr int kMaxPixels = 16384;
}

Result<Emf> ConvertWmfToEmf(const Wmf& wmf) {
    Size hm = wmf.himetricSize();
    int w = std::clamp(int((int64_t(hm.cx) * 96 + 1270) / 2540), 1, kMaxPixels);
    int h = std::clamp(int((int64_t(hm.cy) * 96 + 1270) / 2540), 1, kMaxPixels);
    Rect win = wmf.window();
    EmfRecorder recorder(w, h);
    {
        DeviceContext dc(recorder);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowOrg(win.left, win.top);
        dc.SetWindowExt(win.Width() ? win.Width() : 1, win.Height() ? win.Height() : 1);
        dc.SetViewportOrg(0, 0);
        dc.SetViewportExt(w, h);
        Status played = PlayMetaFile(dc, wmf);
        // A picture stopped for what its clipping cost keeps what it drew. A
        // recording costs no drawing, so the drawing bound never stops it.
        if (!played.ok() && !ClipBudget::isError(played.error()))
            return played.error();
    }
    return recorder.toEmf();
}

}  // namespace vesk::gfx
