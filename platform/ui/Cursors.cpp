/*
 * Translates cursor ids to Qt shapes and keeps a program-wide shape on Qt's stack of override
 * cursors, where each set is undone by one restore.
 */
#include "platform/ui/CursorShapes.h"

#include <QApplication>
#include <QCursor>

#include "platform/ui/WinApp.h"

namespace vesk {

Qt::CursorShape CursorShapeOf(UINT cursorId)
{
    switch (cursorId) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZE:
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

void SetProgramCursor(UINT cursorId)
{
    // Must come first, since the cursor calls below need an application object.
    EnsureUiApplication();
    QApplication::setOverrideCursor(QCursor(CursorShapeOf(cursorId)));
}

void RestoreProgramCursor()
{
    // With an empty stack there is nothing to undo, so a surplus restore does nothing.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

}  // namespace vesk
