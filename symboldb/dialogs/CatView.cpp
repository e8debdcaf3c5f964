/*
 * Shows the categories of one database as a tree and tells the owner which one is selected. Each
 * category node carries a plain pointer to its TCategory. SetCategoryDB builds the tree from
 * nothing, while UpdateFromDatabase patches it by comparing those pointers with the database. Both
 * hold the Changing counter while they work, so that Change stays silent, and let it go before the
 * owner is told.
 */
#include "symboldb/dialogs/CatView.h"

#include <exception>

namespace vesk::glarvin {

TCatView::TCatView() = default;

// The handler is dropped first, so the owner is not called while the tree is being taken down.
TCatView::~TCatView() { OnCategoryChange = nullptr; }

void TCatView::SetChanging(bool changing)
{
    // Nested holds share one BeginUpdate and EndUpdate pair: the counter goes 0, 1, 2, 1, 0, and
    // just the outer steps reach the tree.
    if (changing) {
        if (changing_ == 0)
            BeginUpdate();
        ++changing_;
    } else {
        --changing_;
        if (changing_ <= 0) {
            changing_ = 0;
            EndUpdate();
        }
    }
}

void TCatView::addSubtree(TCategory& category, TTreeNode* node)
{
    for (int i = 0; i < category.SubCategoryCount(); ++i) {
        TCategory* sub = category.GetSubCategory(i);
        addSubtree(*sub, AddChild(node, sub->GetDisplayName(), sub));
    }
}

void TCatView::SetCategoryDB(TCategoryDB* database)
{
    categoryDB_ = database;
    SetChanging(true);
    try {
        Clear();
        if (categoryDB_) {
            TCategory& root = categoryDB_->Root();
            TTreeNode* node = AddTop(root.GetDisplayName(), &root);
            addSubtree(root, node);
            Expand(node);
        } else {
            // This node has no category behind it, so selecting it raises no event in
            // doCategoryChange.
            AddTop("Empty", nullptr);
        }
    } catch (const std::exception&) {
    }
    SetChanging(false);
    AlphaSort();
    // The hold has ended by now, so a Change raised by this selection reaches the owner.
    Select(FirstVisible());
}

void TCatView::updateSubtree(TCategory& category, TTreeNode* node)
{
    if (Text(node) != category.GetDisplayName())
        SetText(node, category.GetDisplayName());
    std::vector<TCategory*> shown;
    // The index moves on just for a child that stays, because deleting one shifts the next into
    // its place. With nodes A, B, C and subcategories A, C, D, B goes at index 1, C is then met at
    // index 1, and D is added by the last loop.
    for (int i = 0; i < ChildCount(node);) {
        TTreeNode* child = Child(node, i);
        // Until it is found among the subcategories this pointer is compared but not followed,
        // since its category may be gone.
        auto* data = static_cast<TCategory*>(Data(child));
        TCategory* found = nullptr;
        for (int k = 0; k < category.SubCategoryCount(); ++k)
            if (category.GetSubCategory(k) == data)
                found = data;
        if (!found) {
            // The selection must not stay on a node that goes, nor below it.
            for (TTreeNode* s = Selected(); s; s = Parent(s))
                if (s == child) {
                    Select(node);
                    break;
                }
            Delete(child);
            continue;
        }
        shown.push_back(found);
        updateSubtree(*found, child);
        ++i;
    }
    for (int k = 0; k < category.SubCategoryCount(); ++k) {
        TCategory* sub = category.GetSubCategory(k);
        if (std::find(shown.begin(), shown.end(), sub) == shown.end())
            addSubtree(*sub, AddChild(node, sub->GetDisplayName(), sub));
    }
}

void TCatView::UpdateFromDatabase()
{
    if (!categoryDB_)
        return;
    SetChanging(true);
    try {
        if (TTreeNode* root = AbsoluteItem(0))
            updateSubtree(categoryDB_->Root(), root);
    } catch (const std::exception&) {
    }
    SetChanging(false);
    // Changes made under the hold were silent, so the owner is told once here, even if the
    // selection is the same.
    doCategoryChange();
}

bool TCatView::SelectCategoryByKey(const CString& key)
{
    const CString wanted = key.Left(kMaxKeyLength);
    const int count = AbsoluteCount();
    for (int i = 1; i < count; ++i) {
        TTreeNode* node = AbsoluteItem(i);
        auto* category = static_cast<TCategory*>(Data(node));
        if (!category || category->GetKey() != wanted)
            continue;
        // Select may call Change; the hold keeps that silent, and the direct call below tells the
        // owner once, also when the node was selected already.
        SetChanging(true);
        Select(node);
        MakeVisible(node);
        SetChanging(false);
        if (OnCategoryChange)
            OnCategoryChange(*this, category);
        return true;
    }
    return false;
}

TCategory* TCatView::SelectedCategory() const { return static_cast<TCategory*>(Data(Selected())); }

void TCatView::Change(TTreeNode* node)
{
    TTreeView::Change(node);
    if (!Changing())
        doCategoryChange();
}

void TCatView::doCategoryChange()
{
    if (!OnCategoryChange)
        return;
    TCategory* category = SelectedCategory();
    // No selection counts as the root.
    if (!Selected() && categoryDB_)
        category = &categoryDB_->Root();
    if (category)
        OnCategoryChange(*this, category);
}

}  // namespace vesk::glarvin
