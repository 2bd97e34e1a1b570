#include "TreeWeighApplication.h"

#include "AccessibleControls.h"
#include "ControlStyle.h"
#include "ErrorText.h"
#include "FontTable.h"
#include "ProgramIdentity.h"
#include "SessionBusAddress.h"

#include <QMessageBox>

const QString TreeWeighApplication::kTitle = QString::fromLatin1(ProgramIdentity::kApplicationTitle);

void TreeWeighApplication::prepareEnvironment()
{
    // A scan processes pending events tens of thousands of times a second;
    // Qt's own event dispatcher does that several times faster than GLib's.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // The program starts no other program, a message bus among them.
    SessionBusAddress::keepFromLaunchingABus();
}

TreeWeighApplication::TreeWeighApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(kTitle);
    setStyle(new ControlStyle); // owned by the application
    // Menus, tooltips and message boxes draw with the table's faces too.
    setFont(FontTable::pinned(font()));
    AccessibleControls::install();
    m_reportError = [](const QString& text) {
        QMessageBox::critical(activeWindow(), kTitle, text);
    };
}

bool TreeWeighApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(error);
    }
    return false;
}

void TreeWeighApplication::reportError(const std::exception& error) const
{
    m_reportError(ErrorText::forMessageBox(QString::fromUtf8(error.what())));
}

void TreeWeighApplication::runHandler(const std::function<void()>& handler)
{
    auto* app = qobject_cast<TreeWeighApplication*>(QCoreApplication::instance());
    if (!app) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        app->reportError(error);
    }
}
