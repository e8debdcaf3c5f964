#pragma once
// Modal dialogs and common dialogs run by a script instead of a person, so
// that headless tests drive them with preset answers. While a runner is
// installed, every modal dialog is built and initialised as usual, then the
// next script queued for its template acts on it (types, picks, presses
// buttons) and must end it. Message boxes are scripted through the base
// message-box service (ScriptedMessageBoxes).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

class CDialog;
class CFileDialog;
class CColorDialog;
class CFontDialog;
class CPropertySheet;
class CWnd;
struct CPrintInfo;
namespace gfx {
class RasterSurface;
}
struct PopupItemState;

class DialogRunner {
public:
    using DialogScript = std::function<void(CDialog&)>;
    using SheetScript = std::function<void(CPropertySheet&)>;
    // Common dialogs: the script fills the answer (path, colour, font) and
    // returns IDOK or IDCANCEL.
    using FileScript = std::function<int(CFileDialog&)>;
    using ColorScript = std::function<int(CColorDialog&)>;
    using FontScript = std::function<int(CFontDialog&)>;
    using PrintScript = std::function<int(CPrintInfo&)>;
    // Print previews: the script sees the pages as drawn; one that takes a
    // second argument may press the preview's Print with it, which answers
    // whether the job printed (the preview then closes).
    using PreviewScript = std::function<void(const std::vector<gfx::RasterSurface>&)>;
    using PreviewPrint = std::function<bool()>;
    using PrintingPreviewScript = std::function<void(const std::vector<gfx::RasterSurface>&, const PreviewPrint&)>;
    // Context menus: the script sees the items as shown and returns the id
    // chosen (0: none).
    using PopupScript = std::function<UINT(const std::vector<PopupItemState>&)>;

    DialogRunner();
    ~DialogRunner();
    DialogRunner(const DialogRunner&) = delete;
    DialogRunner& operator=(const DialogRunner&) = delete;

    // The installed runner, or null (dialogs then wait for a person).
    static DialogRunner* Active();

    // Scripts are taken in order; templateId 0 accepts any dialog.
    DialogRunner& OnDialog(UINT templateId, DialogScript script);
    DialogRunner& OnSheet(SheetScript script);
    DialogRunner& OnFileDialog(FileScript script);
    DialogRunner& OnColorDialog(ColorScript script);
    DialogRunner& OnFontDialog(FontScript script);
    DialogRunner& OnPrintDialog(PrintScript script);
    DialogRunner& OnPrintPreview(PreviewScript script);
    DialogRunner& OnPrintPreview(PrintingPreviewScript script);
    DialogRunner& OnPopupMenu(PopupScript script);

    // Called by the dialogs.
    int RunDialog(CDialog& dlg);
    int RunSheet(CPropertySheet& sheet);
    int RunFileDialog(CFileDialog& dlg);
    int RunColorDialog(CColorDialog& dlg);
    int RunFontDialog(CFontDialog& dlg);
    int RunPrintDialog(CPrintInfo& info);
    void RunPrintPreview(const std::vector<gfx::RasterSurface>& pages, const PreviewPrint& print);
    UINT RunPopupMenu(const std::vector<PopupItemState>& items);

    // What happened, for the test's checks.
    const std::vector<UINT>& ranTemplates() const { return ran_; }
    // Dialogs that came without a script, or that a script left open; they
    // were cancelled.
    const std::vector<std::string>& problems() const { return problems_; }
    size_t unusedScripts() const;

private:
    struct Entry {
        UINT templateId;
        DialogScript script;
    };
    std::deque<Entry> dialogs_;
    std::deque<SheetScript> sheets_;
    std::deque<FileScript> files_;
    std::deque<ColorScript> colors_;
    std::deque<FontScript> fonts_;
    std::deque<PrintScript> prints_;
    std::deque<PrintingPreviewScript> previews_;
    std::deque<PopupScript> popups_;
    std::vector<UINT> ran_;
    std::vector<std::string> problems_;
    DialogRunner* previous_;
};

// What a user does to a control of a dialog or sheet, with the notifications
// that brings.
void UserTypes(CWnd& dlg, int id, const CString& text);
void UserClicks(CWnd& dlg, int id);
void UserPicks(CWnd& dlg, int id, int index);  // list or combo item
void UserDoubleClicks(CWnd& dlg, int id, int index);

}  // namespace vesk
