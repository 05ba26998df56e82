#pragma once

#include "product/DeliveryDates.h"

#include <QObject>
#include <QString>

#include <optional>

class DetailController;
class FlowToolBar;
class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;
class Session;

// The detail view's delivery-date button: asks the shipping date of the product shown in the
// quantity of the quantity box and shows it as the button's caption until the view is filled
// again. The parts lists ask through it for their lines, with a question of their own.
class DeliveryDateButton final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeliveryDateButton)

public:
    struct Widgets
    {
        FlowToolBar *toolBar = nullptr;
        QLineEdit *quantity = nullptr;
        QLineEdit *editId1 = nullptr;
        QLineEdit *editId2 = nullptr;
        QLineEdit *editX = nullptr;
        QComboBox *customers = nullptr;
        QLineEdit *country = nullptr;
    };

    DeliveryDateButton(Session &session, DetailController &detail, const Widgets &widgets, QObject *parent = nullptr);

    QAction *action() const { return m_action; }
    QToolButton *button() const;
    // What the button shows: its label, or the date it was given.
    QString caption() const;

    // The button's click: the date of the product shown.
    void queryShown();
    // The date of a parts-list line; none when the question was cancelled.
    std::optional<QString> queryLine(const QString &quantity, const QString &partNo, const QString &idCode1,
                                     const QString &idCode2, bool noSap);
    void cancelLineQuery() { m_lines.cancel(); }
    // Whether the country field and the customer box show in the main window.
    bool countryFieldShown() const;
    bool customersShown() const;
    // The language's country has no delivery-date service: no button.
    void setServiceAvailable(bool available);

private:
    DeliveryDateService::Config config() const;
    DeliveryDateRequest request(const QString &quantity, const QString &partNo, const QString &idCode1,
                                const QString &idCode2, bool noSap) const;
    void showLabel();
    void showDate(const QString &text);

    Session &m_session;
    DetailController &m_detail;
    Widgets m_widgets;
    QAction *m_action = nullptr;
    QWidget *m_panel = nullptr;
    QToolButton *m_button = nullptr;
    DeliveryDateService m_shown; // the product shown: a new product drops its answer
    DeliveryDateService m_lines; // the parts-list run
    bool m_serviceAvailable = true;
};
