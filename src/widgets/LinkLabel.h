#pragma once

#include <QLabel>

// A label that holds a web address: a click opens it, the context menu
// offers what can be done with it. Hidden ones only keep their address.
class LinkLabel final : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString address READ address WRITE setAddress)

public:
    explicit LinkLabel(const QString &objectName, QWidget *parent = nullptr);

    QString address() const { return m_address; }
    void setAddress(const QString &address);

signals:
    void activated();
    void menuRequested(const QPoint &globalPosition);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_address;
};
