#pragma once

#include <QPlainTextEdit>

// Multi-line text that reads as static text: read-only, borderless, on the
// face colour.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);
};
