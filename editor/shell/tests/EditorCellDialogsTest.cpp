// The cell commands' dialogs as the editor runs them.
#include <gtest/gtest.h>

#include "editor/shell/EditorCellDialogs.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

TEST(EditorCellDialogs, PictureIsChosenInThePictureDialogFromTheStoredFolder)
{
    EnsureUiApplication();
    EditorCellDialogs dialogs;
    DialogRunner runner;
    bool hasPreview = false;
    // Handlers answer dialogs in the order they were queued, so this one serves the first run and
    // the one after it the second. The dialog is checked in here because RunPictureDlg hands back
    // no more than a result and a path.
    runner.OnFileDialog([&](CFileDialog& d) {
        hasPreview = static_cast<bool>(d.m_onPaintPreview) && static_cast<bool>(d.m_onSelectionChanged);
        EXPECT_TRUE(d.IsOpenDialog());
        EXPECT_EQ(d.m_ofn.lpstrInitialDir, "/tmp/plaatjes/");
        // The filter string holds pairs of name and pattern, so Bitmap with *.bmp and Alle
        // bestanden with *.* make two.
        EXPECT_EQ(d.Filters().size(), 2u);
        d.SetChosenPath("/tmp/plaatjes/zon.bmp");
        return IDOK;
    });
    runner.OnFileDialog([](CFileDialog&) { return IDCANCEL; });

    CString path;
    ASSERT_TRUE(dialogs.RunPictureDlg("/tmp/plaatjes/", "Bitmap|*.bmp|Alle bestanden|*.*||", path));
    EXPECT_TRUE(hasPreview);
    EXPECT_EQ(path, "/tmp/plaatjes/zon.bmp");
    // Cancel chooses nothing.
    EXPECT_FALSE(dialogs.RunPictureDlg("/tmp/plaatjes/", "Bitmap|*.bmp||", path));
}
