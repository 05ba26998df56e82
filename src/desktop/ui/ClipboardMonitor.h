#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

struct ClipboardMarks;

// Hands the main window what other programs copy: text of a sensible length,
// not a password manager's, not the program's own copy, and nothing while a
// modal dialog is open or monitoring is off. Pictures and file lists are left
// alone. It watches the clipboard, not the primary selection.
class ClipboardMonitor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClipboardMonitor)

public:
    ClipboardMonitor(ClipboardMarks &marks, std::function<bool()> monitoring, QWidget *window);

signals:
    // The copied text as it was, after the short wait the copying program may need to finish.
    void textCopied(const QString &text);

private:
    void changed();
    void read();

    ClipboardMarks &m_marks;
    std::function<bool()> m_monitoring;
    QWidget *m_window;
    QTimer m_settle;
};
