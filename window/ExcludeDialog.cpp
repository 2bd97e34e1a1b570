/*
 * Lets the user edit the exclude patterns as plain text and checks them when OK is pressed. The
 * buttons lead to accept(), which closes the dialog only after the last line has passed; until
 * then the error label shows the first refusal. The caller should read patterns() after the dialog
 * was accepted, since that method checks nothing itself.
 */
#include "ExcludeDialog.h"

#include "ExcludePatternCheck.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ExcludeDialog::ExcludeDialog(const QStringList& patterns, QWidget* parent)
    : QDialog(parent), m_editor(new QPlainTextEdit(this)), m_error(new QLabel(this))
{
    setObjectName(QStringLiteral("ExcludeDialog"));
    setWindowTitle(tr("Exclude"));
    auto* explanation = new QLabel(
        tr("Entries to leave out of the run, one pattern per line. An entry that matches is neither "
           "counted nor entered.\n"
           "A pattern without a slash matches names at any depth (*.o, .git); one that begins with "
           "./ matches a path below the start folder (./build, ./Docs/Old).\n"
           "* matches any run of characters except a slash, ? one character, [abc] one of a set."),
        this);
    explanation->setWordWrap(true);
    m_editor->setPlainText(patterns.join(QLatin1Char('\n')));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setAccessibleName(tr("Exclude patterns"));
    explanation->setBuddy(m_editor);
    // Tab goes on to the buttons, as in every other field; a pattern never
    // needs a tab, but Ctrl+Tab types one all the same.
    m_editor->setTabChangesFocus(true);
    // The editor would handle its keys itself, so the dialog has to see them first to catch
    // Ctrl+Tab.
    m_editor->installEventFilter(this);
    m_error->setWordWrap(true);
    m_error->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExcludeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExcludeDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_editor);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
    resize(460, 320);
}

bool ExcludeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            m_editor->insertPlainText(QStringLiteral("\t"));
            // Ends the event here; passed on, the key would reach the editor as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList ExcludeDialog::patterns() const
{
    QStringList lines = m_editor->toPlainText().split(QLatin1Char('\n'));
    // Drops lines of white space only, but leaves spaces around a pattern as typed, since they can
    // be part of a name.
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}

void ExcludeDialog::accept()
{
    const QStringList lines = m_editor->toPlainText().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QString error = ExcludePatternCheck::errorFor(lines[i], int(i) + 1);
        if (!error.isEmpty()) {
            m_error->setText(error);
            m_error->show();
            return;
        }
    }
    QDialog::accept();
}
