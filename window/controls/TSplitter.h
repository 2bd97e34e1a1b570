#pragma once

#include <QWidget>

// A vertical bar between the pane docked on its left and the one that fills
// the rest. Dragging it sets the left pane's width; a drag that would leave
// that pane `kMinSize` pixels wide or less closes it, and the pane grows only
// until the pane on the right is `kMinSize` wide.
class TSplitter : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinSize = 30;

    explicit TSplitter(QWidget* parent = nullptr);

    // The pane on the splitter's left: the docked sibling that ends where it begins.
    QWidget* leftPane() const;
    // The width the left pane gets for a drag that puts the bar's left edge at `x`.
    int paneWidthFor(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_grabOffset = -1;
    QWidget* m_dragLine = nullptr;
};
