#pragma once

#include <QPixmap>
#include <QWidget>

#include <optional>

// A picture that serves as a button: a left click on it emits clicked().
// With `stretch` the picture is scaled to the largest size that fits the box
// with its proportions; without it the box takes the picture's size. Either
// way it is drawn from the box's top-left corner.
// A `command` picture is a button for the keyboard and for assistive tools
// too: Tab reaches it (a click does not move the focus, so the mouse user's
// window looks as it did), Space or Enter presses it, and it draws a focus
// frame while it has the focus. Other pictures take no focus.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(bool command READ isCommand WRITE setCommand)

public:
    explicit TImage(QWidget* parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    bool isCommand() const { return m_command; }
    void setCommand(bool command);
    // Presses the picture as a click does, for the keyboard and assistive
    // tools: emits clicked() without counting as a click of the pointer.
    void press();

    // The rectangle the picture is drawn in.
    QRect pictureRect() const;

    // When the button of the last click went down, in the input events' own
    // milliseconds; empty until the picture is first clicked.
    std::optional<quint64> lastClickTime() const { return m_lastClickTime; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void fitBox();

    QPixmap m_picture;
    bool m_stretch = true;
    bool m_command = false;
    bool m_pressed = false;
    quint64 m_pressTime = 0;
    std::optional<quint64> m_lastClickTime;
};
