#pragma once
// A menu item of a main window chosen as a person does: a click on its menu's title in the menu
// bar, then a click on the item in the menu that opened.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

inline void chooseMenu(QMenuBar* bar, QAction* item)
{
    for (QAction* title : bar->actions()) {
        QMenu* m = title->menu();
        if (!m || !m->actions().contains(item))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        ASSERT_TRUE(m->isVisible()) << title->text().toStdString() << " did not open";
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(item).center());
        return;
    }
    FAIL() << item->text().toStdString() << " is in no menu of the bar";
}

} // namespace testsupport
