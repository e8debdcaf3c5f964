/*
 * Routes each box through an atomic pointer to the current service, which starts as one that logs
 * to stderr and answers by itself. The framework's entry points fetch the caption under a mutex,
 * settle the icon and then call Show on that service. Button sets and default answers are worked
 * out from the type bits alone, so the stderr and scripted services agree on them.
 */
#include "MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/base/StringTable.h"

namespace vesk {

namespace {

class StderrMessageBoxes : public MessageBoxService {
public:
    int Show(const CString& text, const CString& caption, unsigned type) override
    {
        const int answer = DefaultAnswer(type);
        std::fprintf(stderr, "[%s] %s (answered %d)\n", caption.ToUtf8().c_str(), text.ToUtf8().c_str(), answer);
        return answer;
    }
};

StderrMessageBoxes g_stderrBoxes;
std::atomic<MessageBoxService*> g_service{&g_stderrBoxes};

std::mutex g_captionMutex;
CString& caption()
{
    // Allocated once and not deleted, so boxes shown while static objects are being destroyed
    // still have a caption.
    static CString* c = new CString("Vesk");
    return *c;
}

}  // namespace

std::vector<int> ButtonsOf(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int DefaultAnswer(unsigned type)
{
    const std::vector<int> buttons = ButtonsOf(type);
    // The default flag counts buttons from zero in bits 8 to 11: MB_YESNO with MB_DEFBUTTON2 is
    // 0x104, which gives 1 and so IDNO.
    const std::size_t which = (type & MB_DEFMASK) >> 8;
    // A default beyond the buttons shown falls back to the first, as the platform does.
    return which < buttons.size() ? buttons[which] : buttons.front();
}

MessageBoxService& messageBoxService() { return *g_service.load(); }

MessageBoxService* setMessageBoxService(MessageBoxService* s)
{
    MessageBoxService* previous = g_service.exchange(s ? s : &g_stderrBoxes);
    // Null stands for the stderr service both ways, so the result can be passed back later to
    // restore what was there.
    return previous == &g_stderrBoxes ? nullptr : previous;
}

void SetMessageBoxCaption(const CString& c)
{
    std::lock_guard lock(g_captionMutex);
    caption() = c;
}

CString GetMessageBoxCaption()
{
    std::lock_guard lock(g_captionMutex);
    return caption();
}

unsigned WithFrameworkIcon(unsigned type)
{
    if (type & MB_ICONMASK)
        return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL: return type | MB_ICONQUESTION;
    default: return type;
    }
}

int AfxMessageBox(const CString& text, unsigned type, unsigned)
{
    return messageBoxService().Show(text, GetMessageBoxCaption(), WithFrameworkIcon(type));
}

int PlainMessageBox(const CString& text, unsigned type)
{
    return messageBoxService().Show(text, GetMessageBoxCaption(), type);
}

int AfxMessageBox(unsigned stringId, unsigned type, unsigned helpId)
{
    return AfxMessageBox(LoadString(stringId), type, helpId);
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : previous_(setMessageBoxService(this)) {}

// Nested instances must end in reverse order, or this would reinstall one that is already gone.
ScriptedMessageBoxes::~ScriptedMessageBoxes() { setMessageBoxService(previous_); }

int ScriptedMessageBoxes::Show(const CString& text, const CString& caption, unsigned type)
{
    int answer = DefaultAnswer(type);
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        // An answer the box has no button for is still returned and recorded; it is only counted.
        const std::vector<int> buttons = ButtonsOf(type);
        if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
            ++impossible_;
    }
    shown_.push_back({text, caption, type, answer});
    return answer;
}

}  // namespace vesk
