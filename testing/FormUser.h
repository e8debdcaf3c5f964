#pragma once
// A user's hand on a form of the component library: its buttons found by
// their captions, a category picked in its tree, a text typed into its edit.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include "platform/components/Form.h"

namespace vesk::sim {

// The button with this caption, its mnemonic ignored; a failure when there is none.
inline QPushButton* FormButton(TForm& form, const char* caption)
{
    for (QPushButton* b : form.Dialog()->findChildren<QPushButton*>())
        if (b->text().remove('&') == QString::fromUtf8(caption).remove('&'))
            return b;
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
}

inline void ClickButton(TForm& form, const char* caption)
{
    if (QPushButton* b = FormButton(form, caption))
        b->click();
}

inline void ChooseCategory(TForm& form, const char* name)
{
    auto* tree = form.Dialog()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    const auto found = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << name;
    tree->setCurrentItem(found.front());
}

// The form's edit emptied, then the text typed key by key.
inline void TypeText(TForm& form, const char* text)
{
    auto* edit = form.Dialog()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

}  // namespace vesk::sim
