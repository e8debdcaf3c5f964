#pragma once
// The drawn objects' host as the sheet documents need it: the text of the
// object read last reaches SheetApp (it repairs type-14 cells), and new
// objects take SheetApp's text font and colour. The application's own host
// will do the same; tests and tools install this one.

#include "editor/document/DrawObjHost.h"

class SheetDrawObjHost : public BasicDrawObjHost {
public:
    void SetLastReadText(const vesk::CString& text) override;
    // A picture or embedded object read from a file counts in the set's picture count.
    void CountPictureRead() override;
    vesk::gfx::LOGFONT TextFont() const override;
    vesk::gfx::COLORREF TextColor() const override;
};
