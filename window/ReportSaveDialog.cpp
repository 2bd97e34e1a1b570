#include "ReportSaveDialog.h"

#include "ReportFileFormats.h"

#include <QFileInfo>

ReportSaveDialog::ReportSaveDialog(QWidget* parent, const QString& folder, QAbstractFileIconProvider* icons)
    : QFileDialog(parent, tr("Save Report As"))
{
    setIconProvider(icons);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(ReportFileFormats::filters());
    setDirectory(folder);
    selectFile(tr("TreeWeigh report", "the file name a report is first offered under") + QLatin1Char('.')
               + ReportFileFormats::all().front().suffix);
}

QString ReportSaveDialog::target() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

void ReportSaveDialog::accept()
{
    // A folder's name goes into that folder, as the dialog does it.
    const QString chosen = target();
    if (!chosen.isEmpty() && !QFileInfo(chosen).isDir()) {
        const QString settled = ReportFileFormats::targetPath(chosen, selectedNameFilter());
        if (settled != chosen) {
            // The dialog leaves the name field as it is while the field has
            // the focus, which it has whenever a name was typed: let go of
            // it so that the name with its extension is the one accepted.
            if (QWidget* focused = focusWidget())
                focused->clearFocus();
            selectFile(settled);
        }
    }
    QFileDialog::accept();
}
