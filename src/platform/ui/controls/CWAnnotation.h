#pragma once
// One annotation of a CWGraph: a caption text placed at a point given in data units (x on
// axis 1, y on its y axis). Alignment says which point of the text sits there (for example
// right|top puts the text's top right corner at the point).
#include <QColor>
#include <QString>
#include <functional>

class CWAnnotation {
public:
    explicit CWAnnotation(std::function<void()> changed) : m_changed(std::move(changed)) {}

    QString Caption() const { return m_caption; }
    void setCaption(const QString& text);
    double CaptionX() const { return m_x; }
    double CaptionY() const { return m_y; }
    void setCaptionX(double x);
    void setCaptionY(double y);
    void setCaptionPosition(double x, double y);

    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    QColor Color() const { return m_color; }
    void setColor(const QColor& c);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a);
    int YAxis() const { return m_yAxis; }
    void setYAxis(int axis);

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }
    std::function<void()> m_changed;
    QString m_caption;
    double m_x = 0;
    double m_y = 0;
    bool m_visible = true;
    QColor m_color{255, 255, 255};
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    int m_yAxis = 2;
};
