#pragma once

#include <QObject>

class DetailPanel;
class QAbstractButton;
class QLabel;
class QSlider;
class QTreeView;

// The zoom of the result list, the catalogue tree and the detail view's
// lists: the slider with its buttons and percentage, and Ctrl with the mouse
// wheel over the list.
class ListZoom final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListZoom)

public:
    struct Widgets
    {
        QSlider *slider = nullptr;
        QAbstractButton *smaller = nullptr;
        QAbstractButton *larger = nullptr;
        QLabel *percentage = nullptr;
        QTreeView *list = nullptr;
        QTreeView *tree = nullptr;
        DetailPanel *detail = nullptr;
    };

    explicit ListZoom(const Widgets &widgets, QObject *parent = nullptr);

    int position() const;
    // Moves the zoom to a position, kept within 6 ... 18.
    void setPosition(int position);
    // Applies the position again, also when the slider already stands there.
    void reapply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(int position);

    Widgets m_widgets;
    int m_appliedPosition = -1; // the position the columns were last widened for
};
