/*
 * Builds the detail view's delivery-date button and runs its date queries. The constructor puts a
 * text-only tool button inside a panel on the tool bar and keeps the panel's visibility tied to
 * the action's. Two DeliveryDateService objects share one config and request builder: m_shown
 * answers the button's click for the focused product and is cancelled whenever the detail view
 * shows a product; m_lines answers parts-list lines. A returned date becomes the action's caption
 * in a bold style, and each productShown goes back to the plain label style.
 */
#include "DeliveryDateButton.h"

#include "desktop/TextLines.h"
#include "product/ui/DetailController.h"
#include "search/QueryText.h"
#include "search/ResultList.h"
#include "session/Session.h"
#include "settings/Deployment.h"
#include "widgets/BusyCursor.h"
#include "widgets/FlowToolBar.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kLabelStyle = QStringLiteral("QToolButton { font-weight: normal; color: rgb(55, 55, 55); }");
const QString kDateStyle = QStringLiteral("QToolButton { font-weight: bold; color: #0091DC; }");

} // namespace

DeliveryDateButton::DeliveryDateButton(Session &session, DetailController &detail, const Widgets &widgets,
                                       QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detail(detail)
    , m_widgets(widgets)
    , m_shown(session.webClient())
    , m_lines(session.webClient())
{
    m_action = new QAction(QStringLiteral("Shipping date"), widgets.toolBar);
    m_action->setObjectName(QStringLiteral("BtnDeliveryDate"));
    // The date is the point: the button shows its caption whether or not the others show theirs.
    m_panel = new QWidget(widgets.toolBar);
    m_panel->setObjectName(QStringLiteral("PanelDeliveryDate"));
    auto *layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(m_panel);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setAutoRaise(true);
    m_button->setDefaultAction(m_action);
    layout->addWidget(m_button);
    widgets.toolBar->addWidget(m_panel);
    // The button lives inside a panel added to the tool bar, so hiding the action alone would
    // leave the panel's space; the panel follows every change of the action's visibility.
    connect(m_action, &QAction::changed, m_panel, [this] { m_panel->setVisible(m_action->isVisible()); });
    m_action->setVisible(false);
    m_panel->setVisible(false);
    connect(m_action, &QAction::triggered, this, &DeliveryDateButton::queryShown);
    // Filling the view again puts the label back: a date on its way belongs to the product before.
    connect(&detail, &DetailController::productShown, this, [this] {
        // A query still running for the previous product is dropped, so its answer never lands on
        // the new one.
        m_shown.cancel();
        showLabel();
        // Showing a product may make the action visible again; a country without the service keeps
        // it hidden.
        if (!m_serviceAvailable)
            m_action->setVisible(false);
    });
    showLabel();
}

QToolButton *DeliveryDateButton::button() const
{
    return m_button;
}

QString DeliveryDateButton::caption() const
{
    return m_action->text();
}

void DeliveryDateButton::setServiceAvailable(bool available)
{
    m_serviceAvailable = available;
    if (!available)
        m_action->setVisible(false);
}

DeliveryDateService::Config DeliveryDateButton::config() const
{
    const Session &s = m_session;
    const LinkBases &bases = s.linkBases();
    DeliveryDateService::Config c;
    c.online = s.onlineAtStart();
    c.siteBase = bases.siteBase;
    c.linkLanguage = bases.linkLanguage;
    c.salesCountryCode = bases.salesCountryCode;
    c.guestPrefix = s.deployment().deliveryGuestPrefix();
    c.sapHost = s.deployment().host(u"SapService", s.deployment().server(Deployment::Server::Sap));
    c.wait = s.deployment().waitTimeout();
    c.onRequest = s.text(TextLine::OnRequest);
    // An empty text line falls back to the English wording.
    if (c.onRequest.isEmpty())
        c.onRequest = QStringLiteral("On request");
    c.locale = QLocale();
    return c;
}

DeliveryDateRequest DeliveryDateButton::request(const QString &quantity, const QString &partNo, const QString &idCode1,
                                                const QString &idCode2, bool noSap) const
{
    // The customer box stays empty unless the box shows in the window; the country comes from the
    // country field whether or not it shows.
    DeliveryDateRequest r{quantity, partNo, idCode1, idCode2, noSap, {}, m_widgets.country->text()};
    if (customersShown())
        r.customerBox = m_widgets.customers->currentText();
    return r;
}

void DeliveryDateButton::queryShown()
{
    const ResultList &list = m_session.resultList();
    // A negative index means no row is focused; group headings have no part to date either.
    if (list.focused() < 0)
        return;
    const ProductRecord &record = list.record(list.focused());
    if (record.isGroupRow)
        return;
    QString idCode1;
    QString idCode2;
    // Kind "F" records take both search fields as they stand. Variable-length records take the
    // type code with the length field's value put into it.
    if (record.kind == u"F") {
        idCode1 = m_widgets.editId1->text();
        idCode2 = m_widgets.editId2->text();
    } else if (record.isVariableLength()) {
        idCode1 = QueryText::insertLength(record.typeCode, m_widgets.editX->text());
    }
    // The busy cursor lives only inside this lambda, so the normal cursor returns before the date
    // is drawn.
    const std::optional<QString> date = [&] {
        const BusyCursor busy;
        return m_shown.query(request(m_widgets.quantity->text(), record.partNo, idCode1, idCode2, false), config());
    }();
    // No value means the query was cancelled, and the caption is left alone.
    if (date)
        showDate(*date);
}

std::optional<QString> DeliveryDateButton::queryLine(const QString &quantity, const QString &partNo,
                                                     const QString &idCode1, const QString &idCode2, bool noSap)
{
    return m_lines.query(request(quantity, partNo, idCode1, idCode2, noSap), config());
}

void DeliveryDateButton::showLabel()
{
    if (QToolButton *shown = button()) {
        shown->setStyleSheet(kLabelStyle);
        // The width is measured from the action's current text plus 50 pixels of room.
        shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(m_action->text()) + 50);
    }
}

void DeliveryDateButton::showDate(const QString &text)
{
    m_action->setText(text);
    if (QToolButton *shown = button()) {
        shown->setStyleSheet(kDateStyle);
        QFont bold = shown->font();
        bold.setBold(true);
        // Measured with the bold font the date style uses, so a bold date is not cut off.
        shown->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(text) + 50);
    }
}

bool DeliveryDateButton::countryFieldShown() const
{
    // isVisibleTo checks visibility relative to the window, so the answer holds while the window
    // itself is hidden.
    return m_widgets.country && m_widgets.country->isVisibleTo(m_widgets.country->window());
}

bool DeliveryDateButton::customersShown() const
{
    return m_widgets.customers && m_widgets.customers->isVisibleTo(m_widgets.customers->window());
}
