#pragma once
// The library's one concept-choosing dialog: made on first use by the
// dialog exports, kept until the application's event loop ends or the
// application object goes, whichever comes first.

namespace vesk::glarvin {

class TDBManager;
class TDlgChooseConcept;

// Null without a manager; the dialog is made when it does not exist yet.
TDlgChooseConcept* ConceptDialog(TDBManager* manager);
bool HasConceptDialog();
// Destroys the dialog; only while the toolkit is whole.
void FreeConceptDialog();
// At the library's stop: a dialog still there gives its databases back and
// its widgets are left to the end of the process (see DialogInstance.cpp).
void LeaveConceptDialog();

}  // namespace vesk::glarvin
