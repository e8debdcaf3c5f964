#pragma once
// TCatView: the category tree of one category database, read-only, telling
// its owner which category the user selects. While Changing is held (it
// nests) selections made by code or by the user raise no category event and
// the tree is not redrawn.

#include <functional>

#include "platform/components/TreeView.h"
#include "symboldb/framework/Category.h"

namespace vesk::glarvin {

class TCatView : public TTreeView {
public:
    using TOnCategoryChange = std::function<void(TCatView& sender, TCategory* category)>;

    TCatView();
    ~TCatView() override;

    TCategoryDB* CategoryDB() const { return categoryDB_; }
    // Rebuilds the whole tree, also for the database it already shows.
    void SetCategoryDB(TCategoryDB* database);
    // Brings the tree into line with the database without rebuilding it.
    void UpdateFromDatabase();
    // Keys longer than 10 are cut; the root never matches.
    bool SelectCategoryByKey(const CString& key);
    TCategory* SelectedCategory() const;

    bool Changing() const { return changing_ > 0; }
    void SetChanging(bool changing);

    TOnCategoryChange OnCategoryChange;

protected:
    void Change(TTreeNode* node) override;

private:
    void addSubtree(TCategory& category, TTreeNode* node);
    void updateSubtree(TCategory& category, TTreeNode* node);
    void doCategoryChange();

    TCategoryDB* categoryDB_ = nullptr;
    int changing_ = 0;
};

}  // namespace vesk::glarvin
