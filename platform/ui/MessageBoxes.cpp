#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace vesk {

namespace {
QString LabelOf(int answer)
{
    switch (answer) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Annuleren");
    case IDABORT: return QStringLiteral("Afbreken");
    case IDRETRY: return QStringLiteral("Opnieuw");
    case IDIGNORE: return QStringLiteral("Negeren");
    case IDYES: return QStringLiteral("Ja");
    case IDNO: return QStringLiteral("Nee");
    default: return QString::number(answer);
    }
}
}  // namespace

int DismissAnswerOf(unsigned type)
{
    for (int b : ButtonsOf(type))
        if (b == IDCANCEL)
            return IDCANCEL;
    switch (type & MB_TYPEMASK) {
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

int ShowMessageBox(CWnd*, const CString& text, const CString& caption, UINT type)
{
    ModalLoopScope modal;
    return messageBoxService().Show(text, caption.IsEmpty() ? GetMessageBoxCaption() : caption, type);
}

int QtMessageBoxService::Show(const CString& text, const CString& caption, unsigned type)
{
    EnsureUiApplication();
    // Idle work must not run inside the box's own loop.
    ModalLoopScope modal;
    QWidget* parent = QApplication::activeWindow();
    if (!parent)
        if (CWnd* main = AfxGetMainWnd())
            parent = main->GetWidget();
    QMessageBox box(parent);
    box.setWindowTitle(ToQt(caption.IsEmpty() ? GetMessageBoxCaption() : caption));
    box.setText(ToQt(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const int defaultAnswer = DefaultAnswer(type);
    const int escapeAnswer = DismissAnswerOf(type);
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (int answer : ButtonsOf(type)) {
        auto role = answer == escapeAnswer ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* b = box.addButton(LabelOf(answer), role);
        buttons.emplace_back(b, answer);
        if (answer == defaultAnswer)
            box.setDefaultButton(b);
        if (answer == escapeAnswer)
            box.setEscapeButton(b);
    }
    box.exec();
    for (auto& [b, answer] : buttons)
        if (box.clickedButton() == b)
            return answer;
    return escapeAnswer;
}

void InstallQtMessageBoxes()
{
    static QtMessageBoxService service;
    setMessageBoxService(&service);
}

}  // namespace vesk
