#pragma once
// A drop-down list (combo box): AddItem, RemoveItem, Clear, ListCount, List(i),
// ListIndex (-1 = nothing selected) and Text (the selected entry). Click runs whenever the
// selection changes, from code (setListIndex) or by the operator, at once and only when it
// really changes; Clear, AddItem and RemoveItem raise nothing. Change runs after Click when the
// operator chose the entry. KeyPress gets typed characters (KeyAscii by reference, 0 drops
// them); KeyDown gets every key (key code by reference, 0 drops it; shift state).
#include "platform/ui/controls/KeyAscii.h"
#include "platform/ui/controls/VbControl.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

class VbComboBox : public VbControl<QComboBox> {
    Q_OBJECT
public:
    explicit VbComboBox(QWidget* parent = nullptr);

    // Adds an entry at the end, or before entry `index`.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return m_listIndex; }
    // Selects entry `index` (-1 clears the selection). An index outside the list changes
    // nothing and returns false.
    bool setListIndex(int index);
    // Replaces the entries with `entries` and selects entry `index` (nothing when it is outside
    // them) without raising Click: a caller that rebuilds several lists raises each one's Click
    // with raiseClick once all are whole, so that what a Click runs finds none half built.
    void refill(const QStringList& entries, int index);
    void raiseClick();
    QString Text() const;
    void showPopup() override;

    std::function<void()> onClick;
    std::function<void()> onChange;
    keyascii::Handler onKeyPress;
    std::function<void(int& keyCode, int shift)> onKeyDown;

signals:
    void Click();
    void Change();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void select(int index, bool byOperator);
    void showIndex(int index);

    int m_listIndex = -1;
    bool m_updating = false;
    bool m_touchList = false;  // the list's own view is in place
};
