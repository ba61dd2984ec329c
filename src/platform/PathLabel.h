#pragma once
#include <QLabel>

// A label for a path: one line, and a path too wide for it keeps its start
// and its end (the file's or folder's own name) and loses its middle to an
// ellipsis, whole in the tooltip. It asks no width for the path, so a long
// one never widens its window. With word wrap on it wraps as a plain label
// does, for a notice that stands where the path would.
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
