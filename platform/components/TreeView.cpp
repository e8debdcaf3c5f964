/*
 * Wraps a QTreeWidget whose items are all TTreeNode objects, which is what makes the downcasts
 * from Qt's item pointers valid. Nodes are made by AddTop and AddChild, and the widget then owns
 * them. Qt's current item serves as the selection: a click, a right click or Select changes it,
 * the signal reaches Change, and that runs OnChange. The clearing_ flag holds this path shut while
 * the tree is emptied or destroyed.
 */
#include "platform/components/TreeView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/components/ListBox.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

class TTreeNode : public QTreeWidgetItem {
public:
    explicit TTreeNode(void* data) : data_(data) {}
    // Handed back by Data and never freed here; its owner must keep it alive as long as it is
    // used.
    void* data_;

    // Qt calls this when sorting, so AlphaSort orders nodes by the same rule as the list box.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return TListBox::CompareItems(FromQt(text(0)), FromQt(other.text(0))) < 0;
    }
};

namespace {
QTreeWidget* newTree()
{
    // Comes first because Qt allows no widget before its application object exists.
    EnsureComponentToolkit();
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}
QTreeWidget* tree(QWidget* w) { return static_cast<QTreeWidget*>(w); }
}  // namespace

// A right click takes the focus and selects the node under the pointer, as a left click would.
class TRightClickFilter : public QObject {
public:
    // Being the filter's parent, the tree deletes it.
    explicit TRightClickFilter(QTreeWidget* tree) : QObject(tree), tree_(tree) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                tree_->setFocus(Qt::MouseFocusReason);
                // Over empty space there is no item, so the click takes the focus but leaves the
                // selection alone.
                if (QTreeWidgetItem* item = tree_->itemAt(mouse->position().toPoint()))
                    tree_->setCurrentItem(item);
            }
        }
        // The base answers false, so the press still goes on to the tree's own handling.
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* tree_;
};

TTreeView::TTreeView() : TControl(newTree())
{
    // Item views receive mouse events on their viewport, not on the outer widget, and itemAt
    // expects viewport coordinates too.
    tree(Widget())->viewport()->installEventFilter(new TRightClickFilter(tree(Widget())));
    QObject::connect(tree(Widget()), &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (!clearing_)
            Change(static_cast<TTreeNode*>(current));
    });
}

// The connected lambda holds this, and the widget outlives this body, so the signal is cut before
// the members go. The disconnect covers everything connected to the tree's signals, not just that
// lambda.
TTreeView::~TTreeView()
{
    OnChange = nullptr;
    clearing_ = true;
    QObject::disconnect(tree(Widget()), nullptr, nullptr, nullptr);
}

void TTreeView::Clear()
{
    // Removing nodes can move the current item; the flag keeps OnChange from running on a
    // half-emptied tree. Node pointers held by callers are invalid afterwards.
    clearing_ = true;
    tree(Widget())->clear();
    clearing_ = false;
}

TTreeNode* TTreeView::AddTop(const CString& text, void* data)
{
    auto* node = new TTreeNode(data);
    node->setText(0, ToQt(text));
    tree(Widget())->addTopLevelItem(node);
    return node;
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const CString& text, void* data)
{
    if (!parent)
        return AddTop(text, data);
    auto* node = new TTreeNode(data);
    node->setText(0, ToQt(text));
    parent->addChild(node);
    return node;
}

// Unlike Clear, this leaves clearing_ alone, so OnChange runs if the deletion moves the current
// item.
void TTreeView::Delete(TTreeNode* node)
{
    if (!node)
        return;
    delete node;  // the toolkit takes it out of its parent
}

void TTreeView::AlphaSort() { tree(Widget())->sortItems(0, Qt::AscendingOrder); }

CString TTreeView::Text(const TTreeNode* node) { return node ? FromQt(node->text(0)) : CString(); }
void TTreeView::SetText(TTreeNode* node, const CString& text)
{
    if (node)
        node->setText(0, ToQt(text));
}
void* TTreeView::Data(const TTreeNode* node) { return node ? node->data_ : nullptr; }
// Null for a top node as well as for a null argument.
TTreeNode* TTreeView::Parent(const TTreeNode* node) { return node ? static_cast<TTreeNode*>(node->parent()) : nullptr; }
int TTreeView::ChildCount(const TTreeNode* node) { return node ? node->childCount() : 0; }
TTreeNode* TTreeView::Child(const TTreeNode* node, int index)
{
    return node ? static_cast<TTreeNode*>(node->child(index)) : nullptr;
}
int TTreeView::IndexOf(const TTreeNode* node) const
{
    if (!node)
        return -1;
    // Top nodes have no parent item, so the tree itself must be asked for their place.
    if (QTreeWidgetItem* p = node->parent())
        return p->indexOfChild(const_cast<TTreeNode*>(node));
    return tree(Widget())->indexOfTopLevelItem(const_cast<TTreeNode*>(node));
}

int TTreeView::AbsoluteCount() const
{
    int n = 0;
    for (QTreeWidgetItemIterator it(tree(Widget())); *it; ++it)
        ++n;
    return n;
}

// Counts each parent before its children, collapsed ones included: top A with child B, then top C,
// are 0, 1 and 2. Each call walks from the start, so looping over indices is quadratic. An index
// out of range gives null.
TTreeNode* TTreeView::AbsoluteItem(int index) const
{
    int n = 0;
    for (QTreeWidgetItemIterator it(tree(Widget())); *it; ++it, ++n)
        if (n == index)
            return static_cast<TTreeNode*>(*it);
    return nullptr;
}

TTreeNode* TTreeView::Selected() const { return static_cast<TTreeNode*>(tree(Widget())->currentItem()); }

void TTreeView::Select(TTreeNode* node)
{
    if (node == Selected())
        return;
    tree(Widget())->setCurrentItem(node);
}

void TTreeView::Expand(TTreeNode* node)
{
    if (node)
        node->setExpanded(true);
}

void TTreeView::MakeVisible(TTreeNode* node)
{
    if (node)
        tree(Widget())->scrollToItem(node);
}

TTreeNode* TTreeView::NodeAt(int x, int y) const
{
    return static_cast<TTreeNode*>(tree(Widget())->itemAt(x, y));
}

void TTreeView::SetTopItem(TTreeNode* node)
{
    if (node)
        tree(Widget())->scrollToItem(node, QAbstractItemView::PositionAtTop);
}

// A plain switch, not a counter: after nested calls the first EndUpdate turns painting on again.
void TTreeView::BeginUpdate() { Widget()->setUpdatesEnabled(false); }
void TTreeView::EndUpdate() { Widget()->setUpdatesEnabled(true); }

// The node is null when nothing is current; it is passed for the sake of overrides.
void TTreeView::Change(TTreeNode*)
{
    if (OnChange)
        OnChange();
}

}  // namespace vesk
