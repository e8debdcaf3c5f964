#pragma once
// TTreeView: a read-only tree of texts, each node with a data pointer. Nodes
// are reached through the view (their type is the view's own); absolute
// indices count nodes in display order from the first top node.

#include <vector>

#include "platform/components/Control.h"

namespace vesk {

class TTreeNode;

class TTreeView : public TControl {
public:
    TTreeView();
    ~TTreeView() override;

    void Clear();
    TTreeNode* AddTop(const CString& text, void* data);
    TTreeNode* AddChild(TTreeNode* parent, const CString& text, void* data);
    // Removes the node with its subtree.
    void Delete(TTreeNode* node);
    // Every level, by text without regard to case.
    void AlphaSort();

    static CString Text(const TTreeNode* node);
    static void SetText(TTreeNode* node, const CString& text);
    static void* Data(const TTreeNode* node);
    static TTreeNode* Parent(const TTreeNode* node);
    static int ChildCount(const TTreeNode* node);
    static TTreeNode* Child(const TTreeNode* node, int index);
    // The position among its siblings.
    int IndexOf(const TTreeNode* node) const;

    int AbsoluteCount() const;
    TTreeNode* AbsoluteItem(int index) const;
    TTreeNode* FirstVisible() const { return AbsoluteCount() > 0 ? AbsoluteItem(0) : nullptr; }

    TTreeNode* Selected() const;
    // Selects (null clears); Change runs as for the user's choice.
    void Select(TTreeNode* node);
    void Expand(TTreeNode* node);
    void MakeVisible(TTreeNode* node);
    TTreeNode* NodeAt(int x, int y) const;
    void SetTopItem(TTreeNode* node);
    void BeginUpdate();
    void EndUpdate();

    // The selection changed (by the user or by code).
    TNotifyEvent OnChange;

protected:
    // Runs OnChange; views that add to it call this first.
    virtual void Change(TTreeNode* node);

private:
    bool clearing_ = false;
};

}  // namespace vesk
