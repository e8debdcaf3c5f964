#include "symboldb/dialogs/DialogInstance.h"

#include <QCoreApplication>

#include <memory>

#include "symboldb/dialogs/DlgChooseConcept.h"

namespace vesk::glarvin {

namespace {
// Freed with the application (see ConceptDialog), never by static destruction.
std::unique_ptr<TDlgChooseConcept>& instance()
{
    static auto* dialog = new std::unique_ptr<TDlgChooseConcept>;
    return *dialog;
}

QMetaObject::Connection& quitConnection()
{
    static auto* connection = new QMetaObject::Connection;
    return *connection;
}

// A dialog the library stopped with, kept where a leak check still finds it.
TDlgChooseConcept*& leftDialog()
{
    static TDlgChooseConcept* dialog = nullptr;
    return dialog;
}

void forgetApplication()
{
    QObject::disconnect(quitConnection());
    quitConnection() = {};
    qRemovePostRoutine(&FreeConceptDialog);
}
}  // namespace

TDlgChooseConcept* ConceptDialog(TDBManager* manager)
{
    if (!instance() && manager) {
        instance() = std::make_unique<TDlgChooseConcept>(*manager);
        // Its widgets belong to the caller's application and can only be
        // destroyed while that is whole: when its event loop has ended, or at
        // the start of its destruction when it never ran one.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            quitConnection() = QObject::connect(app, &QCoreApplication::aboutToQuit, app, &FreeConceptDialog);
            qAddPostRoutine(&FreeConceptDialog);
        }
    }
    return instance().get();
}

bool HasConceptDialog() { return instance() != nullptr; }

void FreeConceptDialog()
{
    forgetApplication();
    instance().reset();
}

void LeaveConceptDialog()
{
    if (!instance())
        return;
    // The library stops at the process's exit (the run time keeps a loaded
    // library loaded), in an order its caller chose. By then the toolkit's
    // globals that were made after the library was loaded are gone, and
    // destroying a widget reaches them: the process's end takes the widgets.
    forgetApplication();
    instance()->HandBackDatabases();
    leftDialog() = instance().release();
}

}  // namespace vesk::glarvin
