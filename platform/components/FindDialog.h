#pragma once
// TFindDialog: asks for a text to find, with the whole-word and match-case
// options (no direction: the caller has its own buttons for that).

#include "platform/components/Form.h"
#include "platform/components/StdControls.h"

namespace vesk {

class TFindDialog : public TForm {
public:
    TFindDialog();
    // True when the user asked to find.
    bool Execute();

    TEdit EdtText;
    TCheckBox ChbWholeWord;
    TCheckBox ChbMatchCase;
    TButton BtnFind;
    TButton BtnCancel;

private:
    TPanel layout_;
    TPanel row_;
    TPanel buttons_;
    TLabel label_;
};

// Asks for one line of text; false when cancelled (value unchanged).
bool InputQuery(const CString& caption, const CString& prompt, CString& value);

class TInputForm : public TForm {
public:
    TInputForm(const CString& caption, const CString& prompt, const CString& value);
    TEdit EdtValue;
    TButton BtnOk;
    TButton BtnCancel;

private:
    TPanel layout_;
    TLabel label_;
    TPanel buttons_;
};

}  // namespace vesk
