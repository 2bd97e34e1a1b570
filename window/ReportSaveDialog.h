#pragma once

#include <QFileDialog>

class QAbstractFileIconProvider;

// The Save Report As dialog. The name's extension chooses the format where
// it is one of the formats' (html, htm, csv, json); otherwise the filter
// does, and its extension is added. The name is settled before the dialog
// accepts it, so that the question about replacing a file asks about the
// file that will be written.
class ReportSaveDialog : public QFileDialog {
    Q_OBJECT

public:
    // `icons` outlives the dialog (the dialog's folder reader uses it on a
    // thread of its own until the dialog is gone).
    ReportSaveDialog(QWidget* parent, const QString& folder, QAbstractFileIconProvider* icons);

    // The file the report is written to, once accepted.
    QString target() const;

public slots:
    void accept() override;
};
