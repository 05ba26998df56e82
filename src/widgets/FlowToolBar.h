#pragma once

#include <QWidget>

class QToolButton;

// A tool bar whose buttons wrap onto further rows instead of hiding behind
// an overflow arrow: every action stays one click away at any window width.
// A button shows and hides with its action.
class FlowToolBar final : public QWidget
{
    Q_OBJECT

public:
    explicit FlowToolBar(QWidget *parent = nullptr);

    QToolButton *addAction(QAction *action);
    // Before `before`, or at the end when it is null.
    QToolButton *insertAction(QAction *before, QAction *action);
    // A widget of its own in the row, such as a nested group of buttons.
    void addWidget(QWidget *widget);
    QList<QAction *> buttonActions() const;
    QToolButton *buttonFor(QAction *action) const;
    // With captions the buttons show them under their pictures in rows 57 pixels
    // high; without, the picture alone in rows of 40. An action without a picture
    // gets the one of its name (`ToolIcons`); a button that still has none keeps its caption.
    void setCaptionsShown(bool shown);

private:
    void applyStyle(QToolButton *button) const;

    bool m_captionsShown = true;
};
