#include "symboldb/dialogs/DialogInstance.h"

#include <memory>

#include "symboldb/dialogs/DlgChooseConcept.h"

namespace vesk::glarvin {

namespace {
std::unique_ptr<TDlgChooseConcept>& instance()
{
    static std::unique_ptr<TDlgChooseConcept> dialog;
    return dialog;
}
}  // namespace

TDlgChooseConcept* ConceptDialog(TDBManager* manager)
{
    if (!instance() && manager)
        instance() = std::make_unique<TDlgChooseConcept>(*manager);
    return instance().get();
}

bool HasConceptDialog() { return instance() != nullptr; }

void FreeConceptDialog() { instance().reset(); }

}  // namespace vesk::glarvin
