/*
 * Hands a read text or picture to the base host first and then to the installed SheetApp, which
 * also supplies the font and colour at each call.
 */
#include "editor/document/SheetDrawObjHost.h"

#include "editor/document/SheetApp.h"

void SheetDrawObjHost::SetLastReadText(const vesk::CString& text)
{
    BasicDrawObjHost::SetLastReadText(text);
    sheetApp().m_strLastReadText = text;
}

vesk::gfx::LOGFONT SheetDrawObjHost::TextFont() const { return sheetApp().m_lfFont; }

vesk::gfx::COLORREF SheetDrawObjHost::TextColor() const { return sheetApp().m_crFontColour; }

void SheetDrawObjHost::CountPictureRead()
{
    BasicDrawObjHost::CountPictureRead();
    ++sheetApp().m_nPictureCount;
}
