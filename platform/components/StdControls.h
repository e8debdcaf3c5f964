#pragma once
// The simple controls of the component library's forms: label, edit, check
// box, button, and the panels and splitter that lay them out.

#include "platform/components/Control.h"

namespace vesk {

class TLabel : public TControl {
public:
    explicit TLabel(const CString& caption = {});
    CString Caption() const;
    void SetCaption(const CString& caption);
    // The control that the label's '&' letter focuses.
    void SetFocusControl(TControl& control);
    void SetCentred();
};

class TEdit : public TControl {
public:
    TEdit();
    CString Text() const;
    // Sets the text without an OnChange.
    void SetText(const CString& text);
    void SelectAll();
    void SetCaretAtEnd();
    void SetBoldFont(int pixelHeight);
    // The user changed the text.
    TNotifyEvent OnChange;
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(const CString& caption);
    bool Checked() const;
    // Sets the state without an OnClick.
    void SetChecked(bool checked);
    CString Caption() const;
    // The user toggled the box.
    TNotifyEvent OnClick;
};

class TButton : public TControl {
public:
    explicit TButton(const CString& caption);
    CString Caption() const;
    // A standard picture beside the caption (the OK tick, the Cancel cross, arrows).
    enum class TGlyph { None, Ok, Cancel, Next, Previous, Find, Play };
    void SetGlyph(TGlyph glyph);
    bool HasGlyph() const { return glyph_ != TGlyph::None; }
    // Takes the picture off and centres the caption.
    void RemoveGlyph();
    void Click();
    TNotifyEvent OnClick;

private:
    TGlyph glyph_ = TGlyph::None;
};

// A container whose controls stand in a row or a column.
class TPanel : public TControl {
public:
    enum class TDirection { Row, Column };
    explicit TPanel(TDirection direction, int margin = 4);
    // stretch > 0 lets the control take the spare room in that proportion.
    void Add(TControl& control, int stretch = 0);
    // Kept in the middle of the panel's width (or height, in a row).
    void AddCentred(TControl& control);
    void AddSpace();
    void SetWhite();
};

// Panels side by side whose widths the user drags.
class TSplitter : public TControl {
public:
    TSplitter();
    void Add(TControl& control);
    void SetWidths(const std::vector<int>& widths);
    std::vector<int> Widths() const;
};

}  // namespace vesk
