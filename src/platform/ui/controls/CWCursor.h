#pragma once
// One cursor of a CWGraph, held in data units: a point marker, a crosshair, or a horizontal or
// vertical line (a reference level). A cursor that sits on a plot (SnapPlot n) takes the point
// of plot n nearest to its x position: XPosition and YPosition then read that point, and
// follow the plot's data when it changes.
#include <QColor>
#include <functional>

class CWPlot;

class CWCursor {
public:
    enum class Style { Point, Crosshair, HorizontalLine, VerticalLine };
    using PlotLookup = std::function<const CWPlot*(int plot)>;

    CWCursor(std::function<void()> changed, PlotLookup plots)
        : m_changed(std::move(changed)), m_plots(std::move(plots))
    {
    }

    double XPosition() const;
    double YPosition() const;
    void SetPosition(double x, double y);
    void setXPosition(double x);
    void setYPosition(double y);

    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    Style CursorStyle() const { return m_style; }
    void setStyle(Style s);
    QColor Color() const { return m_color; }
    void setColor(const QColor& c);
    // 0 = free; n = the cursor sits on plot n.
    int SnapPlot() const { return m_snapPlot; }
    void setSnapPlot(int plot);
    // The y axis of the cursor (2 or 3); a snapped cursor uses its plot's.
    int YAxis() const;
    void setYAxis(int axis);
    // Whether the operator may drag it.
    bool Draggable() const { return m_draggable; }
    void setDraggable(bool on) { m_draggable = on; }

private:
    // Index of the snapped point, or -1 when the cursor is free or its plot has no points.
    long snappedIndex() const;
    void changed()
    {
        if (m_changed)
            m_changed();
    }
    std::function<void()> m_changed;
    PlotLookup m_plots;
    double m_x = 0;
    double m_y = 0;
    bool m_visible = true;
    Style m_style = Style::Point;
    QColor m_color{255, 255, 0};
    int m_snapPlot = 0;
    int m_yAxis = 2;
    bool m_draggable = true;
};
