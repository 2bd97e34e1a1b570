/*
 * Builds the texts of the error boxes and closes their messages with a full stop.
 */
#include "ErrorText.h"

#include <QCoreApplication>

namespace ErrorText {

QString forMessageBox(const QString& message)
{
    // Compares character codes: "Failed" and "Failed?" gain a stop, "Failed!" does not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString forApplicationError(const QString& className, const QString& module, const void* address,
                            const QString& message)
{
    const QString stop = !message.isEmpty() && message.back() == QLatin1Char('.') ? QString() : QStringLiteral(".");
    // Padded to the pointer's width: 16 hexadecimal digits where pointers take 8 bytes.
    const QString where =
        QStringLiteral("%1").arg(reinterpret_cast<quintptr>(address), int(sizeof(void*) * 2), 16, QLatin1Char('0')).toUpper();
    return QCoreApplication::translate("ErrorText", "Exception %1 in module %2 at %3.").arg(className, module, where)
        + QStringLiteral("\r\n") + message + stop + QStringLiteral("\r\n");
}

} // namespace ErrorText
