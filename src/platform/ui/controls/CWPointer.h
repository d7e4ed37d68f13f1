#pragma once
// One pointer of a CWSlide: a value on the slide's scale, drawn as a mark, and how the slide is
// filled beside it (FillMode):
//   0 no fill, 1 from the pointer up to the scale's maximum, 2 from the scale's minimum up to
//   the pointer, 3 from the previous pointer to this one, 4 from this pointer to the next one.
// Codes 3 and 4 pair pointers n and n + 1, so two pointers mark a range either way.
#include <QColor>
#include <functional>

class CWPointer {
public:
    enum class Style { Triangle, Line };

    explicit CWPointer(std::function<void()> changed) : m_changed(std::move(changed)) {}

    double Value() const { return m_value; }
    void setValue(double v);
    int FillMode() const { return m_fillMode; }
    void setFillMode(int mode);
    QColor Color() const { return m_color; }
    void setColor(const QColor& c);
    QColor FillColor() const { return m_fillColor; }
    void setFillColor(const QColor& c);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    Style PointerStyle() const { return m_style; }
    void setStyle(Style s);

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }
    std::function<void()> m_changed;
    double m_value = 0;
    int m_fillMode = 0;
    QColor m_color{30, 30, 30};
    QColor m_fillColor{70, 160, 240};
    bool m_visible = true;
    Style m_style = Style::Triangle;
};
