#pragma once

#include <QApplication>

// The application object. An exception that leaves an event handler is
// caught here, at the top of the event loop, and shown in an error box
// captioned with the application's title; the loop goes on.
class TreeWeighApplication : public QApplication {
    Q_OBJECT

public:
    static const QString kTitle;

    // Settings that must be made before the application object exists.
    static void prepareEnvironment();

    TreeWeighApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs an event handler. An error that ends it is shown as the event
    // loop shows errors, and goes no further: Qt's own event delivery is not
    // built to be unwound by exceptions (notify() stays the last resort).
    static void runHandler(const std::function<void()>& handler);

    void reportError(const std::exception& error) const;

    // How an error is shown; tests record it instead of opening a box.
    using ErrorReporter = std::function<void(const QString& text)>;
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

private:
    ErrorReporter m_reportError;
};
