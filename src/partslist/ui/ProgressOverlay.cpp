/*
 * A framed panel that floats centred over its parent widget, showing a header, a done/count
 * counter and a Cancel button whose click is passed on as the cancelled signal. start sets the
 * header, resets the counter to zero, then shows, raises and centres the panel, while setProgress
 * only rewrites the counter text. The panel watches its parent's events so that it centres itself
 * again whenever the parent is resized while the panel is visible.
 */
#include "ProgressOverlay.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProgressOverlay::ProgressOverlay(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelQuickAddInProgress"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("QuickAddInProgessHeader"));
    m_header->setAlignment(Qt::AlignCenter);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("QuickAddinProgressNoOfItemsProcessed"));
    m_progress->setAlignment(Qt::AlignCenter);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonCancel"));
    layout->addWidget(m_header);
    layout->addWidget(m_progress);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressOverlay::cancelled);
    // The parent must not be null: it is dereferenced here and in centre, and its resize events
    // drive the recentring in eventFilter.
    parent->installEventFilter(this);
    hide();
}

void ProgressOverlay::start(const QString &header, int count)
{
    m_header->setText(header);
    setProgress(0, count);
    show();
    // Raised above the sibling widgets it covers; focus on Cancel lets the keyboard stop the run
    // at once.
    raise();
    centre();
    m_cancel->setFocus();
}

void ProgressOverlay::setProgress(int done, int count)
{
    // For example done 3 of count 10 reads "3/10".
    m_progress->setText(QString::number(done) + u'/' + QString::number(count));
}

QString ProgressOverlay::header() const
{
    return m_header->text();
}

QString ProgressOverlay::progress() const
{
    return m_progress->text();
}

bool ProgressOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        centre();
    return QFrame::eventFilter(watched, event);
}

void ProgressOverlay::centre()
{
    adjustSize();
    const QWidget *over = parentWidget();
    // At least 240 pixels wide; a 500×300 parent and a 240×120 panel put the panel at (130, 90).
    resize(qMax(width(), 240), height());
    move((over->width() - width()) / 2, (over->height() - height()) / 2);
}
