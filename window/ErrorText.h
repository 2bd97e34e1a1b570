#pragma once

#include <QString>

// The texts of the program's error boxes.
namespace ErrorText {

// An error of a handler, as the event loop shows it: its message, with a full
// stop added when the last character sorts after the full stop.
QString forMessageBox(const QString& message);

// An error that escaped start-up or shut-down ("Application Error").
QString forApplicationError(const QString& className, const QString& module, const void* address,
                            const QString& message);

} // namespace ErrorText
