#pragma once
// The level slide of the measurement screens: an indicator with a horizontal
// scale (Minimum..Maximum) and numbered pointers (Pointers(1) is the slide's Value) that mark
// levels and fill the scale beside them. The program only writes it; it raises no events.
// Pointer values are kept as set; a value beyond the scale is drawn at the scale's end.
#include "platform/ui/controls/CWPointer.h"
#include "platform/ui/controls/VbControl.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QPainter;

class CWSlide : public VbControl<QWidget> {
    Q_OBJECT
public:
    explicit CWSlide(QWidget* parent = nullptr);
    ~CWSlide() override;

    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    void setMinimum(double v);
    void setMaximum(double v);
    void SetMinMax(double min, double max);

    // The value of pointer 1.
    double Value() const;
    void setValue(double v);

    // Pointer n, counted from 1; asking for a pointer beyond the last adds it.
    CWPointer& Pointers(int n);
    int PointerCount() const { return int(m_pointers.size()); }

    bool ScaleVisible() const { return m_scaleVisible; }
    void setScaleVisible(bool on);
    QColor TrackColor() const { return m_trackColor; }
    void setTrackColor(const QColor& c);

    // Where a value lies across the widget, in pixels (clamped to the scale's ends).
    double pixelOf(double v) const;

    QSize sizeHint() const override { return {400, 56}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF trackRect() const;
    void paintFills(QPainter& p, const QRectF& t, const QColor& dim) const;
    void paintTrackFrame(QPainter& p, const QRectF& t) const;
    void paintMarks(QPainter& p, const QRectF& t, const QColor& dim) const;
    void paintScale(QPainter& p, const QRectF& t);
    void drawScalePicture(const QRectF& t, double lo, double hi, const QColor& text);
    std::vector<std::unique_ptr<CWPointer>> m_pointers;
    double m_min = 0;
    double m_max = 10;
    bool m_scaleVisible = true;
    QColor m_trackColor{60, 64, 72};
    // The scale's ticks and numbers, drawn once for what it depends on.
    QImage m_scale;
    QString m_scaleKey;
};
