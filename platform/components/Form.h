#pragma once
// TForm: a window of the component library shown modally. The form sees
// keys before its controls (key preview); closing only hides it, so a form
// keeps its state between runs. In tests a TFormRunner script takes the
// user's part instead of the window's own loop.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/Control.h"

class QDialog;

namespace vesk {

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

struct TScreenSize {
    int width = 0;
    int height = 0;
};
TScreenSize ScreenSize();

class TForm {
public:
    TForm(const CString& name, const CString& caption);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const CString& Name() const { return name_; }
    CString Caption() const;
    void SetContent(TControl& content);
    void SetClientSize(int width, int height);
    void SetMinimumSize(int width, int height);
    void SetFixedSize(int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void CentreOnScreen();
    bool Maximized() const { return maximized_; }
    void SetMaximized(bool maximized) { maximized_ = maximized; }

    // Runs the form until Close; the result Close gave (mrCancel when the
    // window was closed otherwise).
    int ShowModal();
    bool Showing() const { return showing_; }
    void Close(int result);
    int ModalResult() const { return result_; }
    // Repaints the whole form now.
    void Repaint();

    QDialog* Dialog() const { return dialog_; }

protected:
    // When the form comes up, before the user acts.
    virtual void FormActivate() {}
    // Key preview: true when the form used the key.
    virtual bool FormKeyDown(unsigned short key, TShiftState shift) { return false; }
    virtual bool FormKeyUp(unsigned short key, TShiftState shift) { return false; }

private:
    friend class TPreviewFilter;
    CString name_;
    QDialog* dialog_;
    std::unique_ptr<class TPreviewFilter> preview_;
    bool showing_ = false;
    bool maximized_ = false;
    int result_ = mrNone;
};

// Scripts that act the user's part in forms shown modally, in order, each
// for the form of its name (empty: any form). A script must Close the form.
class TFormRunner {
public:
    using Script = std::function<void(TForm&)>;
    TFormRunner();
    ~TFormRunner();
    TFormRunner(const TFormRunner&) = delete;
    TFormRunner& operator=(const TFormRunner&) = delete;

    static TFormRunner* Active();
    TFormRunner& OnForm(const CString& name, Script script);
    int Run(TForm& form);

    const std::vector<std::string>& ran() const { return ran_; }
    // Forms that came without a script or that a script left open.
    const std::vector<std::string>& problems() const { return problems_; }
    size_t unusedScripts() const { return scripts_.size(); }

private:
    std::deque<std::pair<CString, Script>> scripts_;
    std::vector<std::string> ran_;
    std::vector<std::string> problems_;
    TFormRunner* previous_;
};

}  // namespace vesk
