/*
 * Keeps what is done to a view and its document for tests to read.
 */
#include "RecordingView.h"

void StringDocument::clear()
{
    m_text.clear();
    m_closed = false;
    ++m_clears;
}

void RecordingView::setCurDirCaption(const QString& text)
{
    curDir = text;
    curDirHistory << text;
}

void RecordingView::processPendingEvents()
{
    // Counted first, so that `onEvents` finds its own event point included.
    ++eventPoints;
    if (onEvents)
        onEvents(*this);
}
