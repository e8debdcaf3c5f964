/*
 * Builds two modal forms, one for a search text with its options and one for a single value. The
 * constructors nest the controls in panels, give the outer panel to the form and let each button
 * close it with its own result. Execute and InputQuery turn that result into true or false, and
 * what was entered stays in the public controls to be read afterwards.
 */
#include "platform/components/FindDialog.h"

namespace vesk {

TFindDialog::TFindDialog()
    : TForm("FindDialog", CString::FromUtf8("Zoeken")),
      ChbWholeWord(CString::FromUtf8("Alleen &hele woorden")),
      ChbMatchCase(CString::FromUtf8("&Identieke hoofdletters/kleine letters")),
      BtnFind(CString::FromUtf8("&Volgende zoeken")),
      BtnCancel(CString::FromUtf8("Annuleren")),
      layout_(TPanel::TDirection::Column, 8),
      row_(TPanel::TDirection::Row, 0),
      buttons_(TPanel::TDirection::Row, 0),
      label_(CString::FromUtf8("Zoeken &naar:"))
{
    label_.SetFocusControl(EdtText);
    row_.Add(label_);
    row_.Add(EdtText, 1);
    layout_.Add(row_);
    layout_.Add(ChbWholeWord);
    layout_.Add(ChbMatchCase);
    buttons_.AddSpace();
    buttons_.Add(BtnFind);
    buttons_.Add(BtnCancel);
    layout_.Add(buttons_);
    SetContent(layout_);
    SetClientSize(380, 130);
    BtnFind.OnClick = [this] { Close(mrOk); };
    BtnCancel.OnClick = [this] { Close(mrCancel); };
}

bool TFindDialog::Execute()
{
    // The text of the previous search is still there, so it is selected for the user to type over.
    EdtText.SetFocus();
    EdtText.SelectAll();
    // Cancel and closing the window both end in mrCancel, so either gives false.
    return ShowModal() == mrOk;
}

TInputForm::TInputForm(const CString& caption, const CString& prompt, const CString& value)
    : TForm("InputQuery", caption),
      BtnOk(CString::FromUtf8("OK")),
      BtnCancel(CString::FromUtf8("Annuleren")),
      layout_(TPanel::TDirection::Column, 8),
      label_(prompt),
      buttons_(TPanel::TDirection::Row, 0)
{
    EdtValue.SetText(value);
    layout_.Add(label_);
    layout_.Add(EdtValue);
    buttons_.AddSpace();
    buttons_.Add(BtnOk);
    buttons_.Add(BtnCancel);
    layout_.Add(buttons_);
    SetContent(layout_);
    SetClientSize(360, 110);
    BtnOk.OnClick = [this] { Close(mrOk); };
    BtnCancel.OnClick = [this] { Close(mrCancel); };
}

bool InputQuery(const CString& caption, const CString& prompt, CString& value)
{
    TInputForm form(caption, prompt, value);
    form.EdtValue.SelectAll();
    if (form.ShowModal() != mrOk)
        return false;
    // An empty text confirmed with OK is an answer too: value becomes empty and the result is
    // true.
    value = form.EdtValue.Text();
    return true;
}

}  // namespace vesk
