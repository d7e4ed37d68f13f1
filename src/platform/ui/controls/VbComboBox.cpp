/*
 * Keeps the selection in m_listIndex beside Qt's own current index, so that events come only when
 * the selection really changes. The operator's choice arrives through currentIndexChanged and the
 * program's through setListIndex(); both end in select(). m_updating is set while this class
 * itself moves Qt's index, so that the signal is not taken for a choice.
 */
#include "platform/ui/controls/VbComboBox.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QListView>
#include <QPointer>

VbComboBox::VbComboBox(QWidget* parent) : VbControl<QComboBox>(parent)
{
    setFont(controlstyle::controlFont(14));
    setMaxVisibleItems(8);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_updating)
            select(i, true);
    });
}

// The list opens with rows a finger can hit. Its view is made when it first opens: a form builds
// many boxes whose lists nobody opens, and a styled view costs more than the box itself.
void VbComboBox::showPopup()
{
    if (!m_touchList) {
        m_touchList = true;
        auto* v = new QListView(this);
        v->setStyleSheet(QString("QListView::item { min-height: %1px; }").arg(controlstyle::kTouchRowPx));
        // Set before the base class opens the list, so that this first opening already shows the
        // new view.
        setView(v);
    }
    VbControl<QComboBox>::showPopup();
}

void VbComboBox::showIndex(int index)
{
    m_updating = true;
    setCurrentIndex(index);
    m_updating = false;
}

void VbComboBox::AddItem(const QString& text, int index)
{
    m_updating = true;
    if (index < 0 || index >= count()) {
        addItem(text);
    } else {
        insertItem(index, text);
        // The selected entry moves down with the insertion: with 2 selected, inserting at 1 makes
        // it 3. No event is raised, as the entry is still the same.
        if (m_listIndex >= index)
            ++m_listIndex;
    }
    m_updating = false;
    // Adding never selects anything by itself.
    showIndex(m_listIndex);
}

void VbComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    m_updating = true;
    removeItem(index);
    m_updating = false;
    // Removing the selected entry leaves none selected, without a Click; removing 1 while 3 is
    // selected makes it 2.
    if (index == m_listIndex)
        m_listIndex = -1;
    else if (index < m_listIndex)
        --m_listIndex;
    showIndex(m_listIndex);
}

void VbComboBox::Clear()
{
    m_updating = true;
    clear();
    m_updating = false;
    m_listIndex = -1;
}

QString VbComboBox::List(int index) const
{
    return (index >= 0 && index < count()) ? itemText(index) : QString();
}

QString VbComboBox::Text() const { return List(m_listIndex); }

void VbComboBox::refill(const QStringList& entries, int index)
{
    Clear();
    m_updating = true;
    addItems(entries);
    m_updating = false;
    // An index outside the new list selects nothing. Refilling raises no event either way.
    m_listIndex = (index >= 0 && index < count()) ? index : -1;
    showIndex(m_listIndex);
}

void VbComboBox::raiseClick()
{
    // The handler may delete this box, for instance by closing its form, so the signal is sent
    // only if the box still exists.
    QPointer<VbComboBox> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}

bool VbComboBox::setListIndex(int index)
{
    // -1 is allowed and clears the selection.
    if (index < -1 || index >= count())
        return false;
    select(index, false);
    return true;
}

void VbComboBox::select(int index, bool byOperator)
{
    // After a touch Qt's index is already right; a change from code must move it here, before the
    // handlers run.
    if (currentIndex() != index)
        showIndex(index);
    if (index == m_listIndex)
        return;
    // Stored before the handlers run, so they read the new selection, and setting the same index
    // again from inside one ends at the test above.
    m_listIndex = index;
    QPointer<VbComboBox> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
    // Change follows Click and is kept for the operator's choices; code raises Click alone.
    if (!self || !byOperator)
        return;
    if (onChange)
        onChange();
    if (self)
        emit Change();
}

void VbComboBox::keyPressEvent(QKeyEvent* e)
{
    if (onKeyDown) {
        int key = e->key();
        // The modifiers are added up as bits: Shift with Alt gives 1 + 4 = 5.
        onKeyDown(key, (e->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                           (e->modifiers() & Qt::ControlModifier ? 2 : 0) |
                           (e->modifiers() & Qt::AltModifier ? 4 : 0));
        // A handler that sets the key to 0 drops it here, before onKeyPress or the box sees it.
        if (key == 0) {
            e->accept();
            return;
        }
    }
    keyascii::forward(e, keyascii::filter(e, onKeyPress),
                      [this](QKeyEvent* k) { VbControl<QComboBox>::keyPressEvent(k); });
}
