#pragma once

#include <QComboBox>

// The language choice: items of a fixed height drawn plainly, and a drop-down
// list that widens to the longest row name when the mouse enters the box.
class LanguageComboBox final : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int kItemHeight = 22;
    static constexpr int kExtraPopupWidth = 68;

    explicit LanguageComboBox(QWidget *parent = nullptr);

    // The width the drop-down list takes: the widest name plus room, or the box's own width.
    int popupWidth() const;

protected:
    void enterEvent(QEnterEvent *event) override;
};
