#include "RunAnnouncer.h"

RunAnnouncer::RunAnnouncer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RunAnnouncer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void RunAnnouncer::announce(const QString& text)
{
    // A notification is spoken when it appears: hidden first, so that the
    // same text twice in a row is told twice.
    hide();
    setAccessibleName(text);
    show();
}
