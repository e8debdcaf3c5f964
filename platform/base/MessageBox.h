#pragma once
// Message boxes go through one replaceable service: the UI layer installs a
// real one, tests install ScriptedMessageBoxes, and without either the text is
// logged to stderr and the default button answers.

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/base/CString.h"

namespace vesk {

// Button sets, icons and default buttons, with the platform's values.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};

// Answers.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// The buttons a type shows, in order, and the one its default flag picks.
std::vector<int> ButtonsOf(unsigned type);
int DefaultAnswer(unsigned type);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and returns the answer (one of the ids above).
    virtual int Show(const CString& text, const CString& caption, unsigned type) = 0;
};

// The installed service; the stderr one unless another was installed.
MessageBoxService& messageBoxService();
// Installs a service (nullptr restores the default); returns the previous one.
MessageBoxService* setMessageBoxService(MessageBoxService* s);

// The caption of boxes shown without one: the program's name.
void SetMessageBoxCaption(const CString& caption);
CString GetMessageBoxCaption();

// The framework's box: a type without an icon gets the framework's icon for
// its buttons (exclamation for OK and OK/Cancel, question for Yes/No and
// Yes/No/Cancel, none for the retry sets). A window's own MessageBox passes
// the type as it is.
unsigned WithFrameworkIcon(unsigned type);
int AfxMessageBox(const CString& text, unsigned type = MB_OK, unsigned helpId = 0);
// The system's own box, as a window shows it: the type as given, the
// program's caption.
int PlainMessageBox(const CString& text, unsigned type = MB_OK);
// The text of a string-table id.
int AfxMessageBox(unsigned stringId, unsigned type = MB_OK, unsigned helpId = ~0u);

// For tests: answers are taken from a queue, every box is recorded. When the
// queue is empty the default button answers. Installs itself for its lifetime.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    struct Shown {
        CString text;
        CString caption;
        unsigned type;
        int answer;
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    ScriptedMessageBoxes& Answer(int id)
    {
        answers_.push_back(id);
        return *this;
    }
    int Show(const CString& text, const CString& caption, unsigned type) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t count() const { return shown_.size(); }
    // The last box's text (empty when none was shown).
    CString lastText() const { return shown_.empty() ? CString() : shown_.back().text; }
    std::size_t unusedAnswers() const { return answers_.size(); }
    // Answers that the box's buttons could not give (a mistake in the test script).
    int impossibleAnswers() const { return impossible_; }

private:
    std::deque<int> answers_;
    std::vector<Shown> shown_;
    int impossible_ = 0;
    MessageBoxService* previous_;
};

}  // namespace vesk
