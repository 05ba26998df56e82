/*
 * Turns clipboard change notifications into textCopied signals. changed drops changes that are the
 * program's own or arrive while monitoring is off, the window is disabled or a modal dialog is
 * open. Otherwise it restarts a 10 ms single-shot timer whose timeout calls read.
 */
#include "ClipboardMonitor.h"

#include "desktop/ClipboardMarks.h"
#include "desktop/ClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

ClipboardMonitor::ClipboardMonitor(ClipboardMarks &marks, std::function<bool()> monitoring, QWidget *window)
    : QObject(window)
    , m_marks(marks)
    , m_monitoring(std::move(monitoring))
    , m_window(window)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(10);
    connect(&m_settle, &QTimer::timeout, this, &ClipboardMonitor::read);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardMonitor::changed);
}

void ClipboardMonitor::changed()
{
    const bool own = m_marks.ignoring() || m_marks.ownCopyInProgress;
    if (own || !m_monitoring() || !m_window->isEnabled() || QApplication::activeModalWidget()) {
        // A skipped change uses up the one-shot ignore mark, so the next outside copy is searched.
        m_marks.ignoreNextChange = false;
        return;
    }
    // Fifty changes a second make one read, of the last.
    m_settle.start();
}

void ClipboardMonitor::read()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // An owner that went away leaves no data: nothing to search.
    if (!data || ClipboardText::concealed(*data))
        return;
    // Text that acceptedText rejects comes back empty and emits nothing.
    if (const QString text = ClipboardText::acceptedText(*data); !text.isEmpty())
        emit textCopied(text);
}
