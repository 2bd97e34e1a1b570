#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

// Asks for the exclude patterns, one per line. OK takes them only when each
// can be used; otherwise the first that cannot is named and the dialog stays.
// Tab leaves the patterns for the buttons; Ctrl+Tab types a tab.
class ExcludeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExcludeDialog(const QStringList& patterns, QWidget* parent = nullptr);

    // The patterns as given, blank lines left out.
    QStringList patterns() const;

    QPlainTextEdit* editor() const { return m_editor; }
    QLabel* errorLabel() const { return m_error; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_editor;
    QLabel* m_error;
};
