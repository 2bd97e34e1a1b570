#include "TWebBrowser.h"

TWebBrowser::TWebBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Laying the report out twice, with and without the scroll bar, costs as
    // much as the layout itself: keep the bar.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setOpenLinks(false);
    setLineWrapMode(QTextEdit::NoWrap);
}

void TWebBrowser::clear()
{
    m_text.clear();
    m_closed = false;
}

void TWebBrowser::write(const QString& text)
{
    m_text += text;
}

void TWebBrowser::close()
{
    m_closed = true;
    showWritten();
}

void TWebBrowser::showWritten()
{
    setHtml(m_text);
}
