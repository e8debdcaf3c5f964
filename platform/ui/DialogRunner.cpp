/*
 * Answers dialogs from queued scripts instead of a user. While a runner exists it is the active
 * one, and CDialog::DoModal hands its shown dialog to it rather than entering an event loop. Each
 * kind of dialog has its own queue, and each arrival takes the script at the front; one that comes
 * without a script is noted as a problem and cancelled or passed over. The free functions at the
 * end let a script work the controls much as a user does, by control id.
 */
#include "platform/ui/DialogRunner.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "platform/ui/Dialog.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

namespace {
DialogRunner* g_runner = nullptr;

// The entry leaves the queue before the caller runs it, so a script that opens another dialog of
// the same kind finds the next entry in front. The queue must not be empty.
template <class Queue>
auto TakeFront(Queue& q)
{
    auto item = std::move(q.front());
    q.pop_front();
    return item;
}
}  // namespace

// Runners nest: the newest is active, and its destructor brings back the one before. They must
// therefore be destroyed in reverse order of creation.
DialogRunner::DialogRunner() : previous_(g_runner) { g_runner = this; }
DialogRunner::~DialogRunner() { g_runner = previous_; }

DialogRunner* DialogRunner::Active() { return g_runner; }

DialogRunner& DialogRunner::OnDialog(UINT templateId, DialogScript script)
{
    dialogs_.push_back({templateId, std::move(script)});
    return *this;
}
DialogRunner& DialogRunner::OnSheet(SheetScript script) { sheets_.push_back(std::move(script)); return *this; }
DialogRunner& DialogRunner::OnFileDialog(FileScript script) { files_.push_back(std::move(script)); return *this; }
DialogRunner& DialogRunner::OnColorDialog(ColorScript script) { colors_.push_back(std::move(script)); return *this; }
DialogRunner& DialogRunner::OnFontDialog(FontScript script) { fonts_.push_back(std::move(script)); return *this; }
DialogRunner& DialogRunner::OnPrintDialog(PrintScript script) { prints_.push_back(std::move(script)); return *this; }

DialogRunner& DialogRunner::OnPopupMenu(PopupScript script) { popups_.push_back(std::move(script)); return *this; }

UINT DialogRunner::RunPopupMenu(const std::vector<PopupItemState>& items)
{
    if (popups_.empty()) {
        problems_.push_back("context menu came without a script");
        return 0;
    }
    return TakeFront(popups_)(items);
}

int DialogRunner::RunPrintDialog(CPrintInfo& info)
{
    if (prints_.empty()) {
        problems_.push_back("print dialog came without a script");
        return IDCANCEL;
    }
    return TakeFront(prints_)(info);
}

// Wrapped to the two-argument form, so both kinds of preview script share one queue and keep the
// order in which they were added.
DialogRunner& DialogRunner::OnPrintPreview(PreviewScript script)
{
    previews_.push_back([script = std::move(script)](const std::vector<gfx::RasterSurface>& pages, const PreviewPrint&) {
        script(pages);
    });
    return *this;
}

DialogRunner& DialogRunner::OnPrintPreview(PrintingPreviewScript script)
{
    previews_.push_back(std::move(script));
    return *this;
}

void DialogRunner::RunPrintPreview(const std::vector<gfx::RasterSurface>& pages, const PreviewPrint& print)
{
    if (previews_.empty()) {
        problems_.push_back("print preview came without a script");
        return;
    }
    TakeFront(previews_)(pages, print);
}

// Counts the scripts still waiting; zero means that each one added was taken.
size_t DialogRunner::unusedScripts() const
{
    return dialogs_.size() + sheets_.size() + files_.size() + colors_.size() + fonts_.size() + prints_.size() +
           previews_.size() + popups_.size();
}

int DialogRunner::RunDialog(CDialog& dlg)
{
    // Noted before the check, so dialogs without a script are listed too.
    ran_.push_back(dlg.GetTemplateId());
    // Only the front entry is looked at, and template id 0 there fits any dialog. An entry that
    // does not fit stays queued: with a script for 5 waiting, dialog 7 is cancelled and a later
    // dialog 5 still gets it.
    if (dialogs_.empty() || (dialogs_.front().templateId != 0 && dialogs_.front().templateId != dlg.GetTemplateId())) {
        problems_.push_back("dialog " + std::to_string(dlg.GetTemplateId()) + " came without a script");
        dlg.EndDialog(IDCANCEL);
        return IDCANCEL;
    }
    Entry entry = TakeFront(dialogs_);
    entry.script(dlg);
    // A script can leave the dialog open, for instance when its OK met a refused field. It is then
    // cancelled, because DoModal goes on to destroy the window and return the stored result.
    if (!dlg.HasEnded()) {
        problems_.push_back("dialog " + std::to_string(dlg.GetTemplateId()) + " was left open by its script");
        dlg.EndDialog(IDCANCEL);
    }
    return dlg.GetResult();
}

int DialogRunner::RunSheet(CPropertySheet& sheet)
{
    if (sheets_.empty()) {
        problems_.push_back("property sheet came without a script");
        return IDCANCEL;
    }
    auto script = TakeFront(sheets_);
    // The script's outcome is not passed on; 0 just tells that one ran.
    script(sheet);
    return 0;
}

int DialogRunner::RunFileDialog(CFileDialog& dlg)
{
    if (files_.empty()) {
        problems_.push_back("file dialog came without a script");
        return IDCANCEL;
    }
    return TakeFront(files_)(dlg);
}

int DialogRunner::RunColorDialog(CColorDialog& dlg)
{
    if (colors_.empty()) {
        problems_.push_back("colour dialog came without a script");
        return IDCANCEL;
    }
    return TakeFront(colors_)(dlg);
}

int DialogRunner::RunFontDialog(CFontDialog& dlg)
{
    if (fonts_.empty()) {
        problems_.push_back("font dialog came without a script");
        return IDCANCEL;
    }
    return TakeFront(fonts_)(dlg);
}

// Does nothing when the control is missing, disabled or read-only, so a script has to check the
// result itself.
void UserTypes(CWnd& dlg, int id, const CString& text)
{
    CWnd* w = dlg.GetDlgItem(id);
    if (!w || !w->GetWidget()->isEnabled())
        return;
    QWidget* q = w->GetWidget();
    if (auto* e = qobject_cast<QLineEdit*>(q)) {
        if (e->isReadOnly())
            return;
        e->setFocus();
        e->selectAll();
        // Inserting over the selection replaces the text as typing would, and the validator still
        // applies: letters are refused in a digits-only field. setText would get round it.
        e->insert(ToQt(text));
    } else if (auto* c = qobject_cast<QComboBox*>(q); c && c->isEditable()) {
        c->setEditText(ToQt(text));
        // setEditText does not emit textEdited, so the signal of real typing is sent by hand.
        emit c->lineEdit()->textEdited(c->lineEdit()->text());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(q); p && !p->isReadOnly()) {
        p->setPlainText(ToQt(text));
    }
}

void UserClicks(CWnd& dlg, int id)
{
    // Visibility is judged relative to the window, so a button counts as reachable even while the
    // window itself is not shown, but not when it or a parent inside the window is hidden.
    if (CWnd* w = dlg.GetDlgItem(id))
        if (auto* b = qobject_cast<QAbstractButton*>(w->GetWidget()))
            if (b->isEnabled() && b->isVisibleTo(b->window()))
                b->click();
}

void UserPicks(CWnd& dlg, int id, int index)
{
    CWnd* w = dlg.GetDlgItem(id);
    if (!w || !w->GetWidget()->isEnabled())
        return;
    if (auto* c = qobject_cast<QComboBox*>(w->GetWidget())) {
        if (index >= 0 && index < c->count())
            c->setCurrentIndex(index);
    } else if (auto* l = qobject_cast<QListWidget*>(w->GetWidget())) {
        // ClearAndSelect leaves this row as the whole selection, also in a list that allows
        // several.
        if (index >= 0 && index < l->count())
            l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

void UserDoubleClicks(CWnd& dlg, int id, int index)
{
    // The first click of a double click selects, so the pick comes first and its notifications
    // precede those of the double click.
    UserPicks(dlg, id, index);
    CWnd* w = dlg.GetDlgItem(id);
    if (!w)
        return;
    // QComboBox has no double-click signal, so for a combo box the notification goes straight to
    // the dialog.
    if (auto* l = qobject_cast<QListWidget*>(w->GetWidget()); l && index >= 0 && index < l->count())
        emit l->itemDoubleClicked(l->item(index));
    else if (qobject_cast<QComboBox*>(w->GetWidget()))
        dlg.OnControlNotify(id, CBN_DBLCLK);
}

}  // namespace vesk
