#pragma once

#include <QWidget>

// A plain container on the face colour with a 1-pixel bevel inside its edge,
// raised or lowered. Docked children are laid out inside the bevel.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lowered READ lowered WRITE setLowered)

public:
    explicit TPanel(QWidget* parent = nullptr);

    bool lowered() const { return m_lowered; }
    void setLowered(bool lowered);

    static constexpr int kBevelWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lowered = false;
};
