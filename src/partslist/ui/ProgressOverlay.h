#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The panel over the parts lists while a run goes through a list's lines: what runs, how far
// it got, and its Cancel button.
class ProgressOverlay final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressOverlay)

public:
    explicit ProgressOverlay(QWidget *parent);

    // Shows itself centred over its parent with a header and "0/" + count.
    void start(const QString &header, int count);
    void setProgress(int done, int count);
    QString header() const;
    QString progress() const;

signals:
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centre();

    QLabel *m_header = nullptr;
    QLabel *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
};
