#pragma once
// One axis of a CWGraph: 1 = x (bottom), 2 = y (left), 3 = second y (right). Range, caption and
// tick colour, all plain data; the graph draws it.
#include <QColor>
#include <QString>
#include <functional>

class CWAxis {
public:
    explicit CWAxis(std::function<void()> changed) : m_changed(std::move(changed)) {}

    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    void setMinimum(double v);
    void setMaximum(double v);
    void SetMinMax(double min, double max);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& c);
    QColor TickColor() const { return m_tickColor; }
    void setTickColor(const QColor& c);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }
    std::function<void()> m_changed;
    double m_min = 0;
    double m_max = 10;
    QString m_caption;
    QColor m_tickColor{255, 255, 255};
    bool m_visible = true;
};
