#pragma once
// The library's one concept-choosing dialog: made on first use by the
// dialog exports, kept until the library stops.

namespace vesk::glarvin {

class TDBManager;
class TDlgChooseConcept;

// Null without a manager; the dialog is made when it does not exist yet.
TDlgChooseConcept* ConceptDialog(TDBManager* manager);
bool HasConceptDialog();
void FreeConceptDialog();

}  // namespace vesk::glarvin
