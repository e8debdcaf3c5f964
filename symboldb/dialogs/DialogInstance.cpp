#include "symboldb/dialogs/DialogInstance.h"

#include <memory>

#include "symboldb/dialogs/DlgChooseConcept.h"

namespace vesk::glarvin {

namespace {
// Freed by the library's shut-down, not by static destruction (see Library.cpp).
std::unique_ptr<TDlgChooseConcept>& instance()
{
    static auto* dialog = new std::unique_ptr<TDlgChooseConcept>;
    return *dialog;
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
