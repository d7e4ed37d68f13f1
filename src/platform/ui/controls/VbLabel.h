#pragma once
// A label: Caption (plain text, never read as markup), fore and back colour,
// and the events Change, which runs at every write of the caption (also when the text stays
// the same: the read-outs' Change handlers recompute from values that may have moved), and
// Click.
#include "platform/ui/controls/LargeText.h"
#include "platform/ui/controls/VbControl.h"

#include <QLabel>
#include <functional>

class VbLabel : public VbControl<QLabel> {
    Q_OBJECT
public:
    explicit VbLabel(QWidget* parent = nullptr);
    explicit VbLabel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& c);

    std::function<void()> onChange;
    std::function<void()> onClick;
    // A click does something: onClick is set or Click is connected.
    bool actsOnClick() const;

signals:
    void Change();
    void Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_pressed = false;
    LargeText m_large;  // a read-out's text above Qt's glyph-picture size
};
