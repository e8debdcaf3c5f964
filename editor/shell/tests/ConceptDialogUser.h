#pragma once
// What a user does in the symbol-database library's concept dialog: choose a
// database and the whole category tree, type a word, press OK. The library
// stays loaded for the life of the process and its one dialog keeps the
// database, category and text of its last run; a test that types a word sets
// them itself rather than relying on what an earlier test left.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include "platform/components/Form.h"

// The sample databases' pictograms, the database the dialog offers first.
inline constexpr const char* kSamplePictograms = "Voorbeeld pictogrammen";

inline vesk::TFormRunner::Script TypeAndChoose(const char* word, const char* database = kSamplePictograms)
{
    return [word, database](vesk::TForm& form) {
        auto* combo = form.Dialog()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(QString::fromUtf8(database));
        ASSERT_GE(index, 0) << database << " is not listed";
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        auto* tree = form.Dialog()->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        ASSERT_GT(tree->topLevelItemCount(), 0);
        tree->setCurrentItem(tree->topLevelItem(0));
        auto* edit = form.Dialog()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromUtf8(word));
        for (QPushButton* b : form.Dialog()->findChildren<QPushButton*>())
            if (b->text() == "OK") {
                b->click();
                return;
            }
        ADD_FAILURE() << "no OK button";
    };
}
