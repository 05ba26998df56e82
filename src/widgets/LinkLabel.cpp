/*
 * Draws the label as an underlined link with a pointing cursor and copies the address into its
 * status tip. A left release inside the label emits activated, and a context-menu request emits
 * menuRequested with its global position.
 */
#include "LinkLabel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &objectName, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QLabel { color: #0091DC; text-decoration: underline; }"));
}

void LinkLabel::setAddress(const QString &address)
{
    m_address = address;
    setStatusTip(address);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::contextMenuEvent(QContextMenuEvent *event)
{
    emit menuRequested(event->globalPos());
}
