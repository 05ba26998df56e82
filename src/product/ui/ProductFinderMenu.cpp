/*
 * Fills the menu with one entry per product finder and hides those not offered for a product
 * range. setProductRange matches entries to ProductFinders::all() by position, so the menu must
 * hold exactly those entries, in that order.
 */
#include "ProductFinderMenu.h"

#include "product/ProductFinders.h"
#include "session/Session.h"

ProductFinderMenu::ProductFinderMenu(const Session &session, QWidget *parent)
    : QMenu(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("PopupMenuProductFinder"));
    for (const ProductFinder &finder : ProductFinders::all()) {
        QAction *entry = addAction(QString(finder.caption));
        entry->setObjectName(QString(finder.name));
        connect(entry, &QAction::triggered, this, [this, &finder] {
            // The address is built at the moment the entry is chosen, from the session's current
            // link bases.
            emit openRequested(ProductFinders::address(finder, m_session.linkBases()));
        });
    }
}

void ProductFinderMenu::setProductRange(int productRange)
{
    const QList<QAction *> entries = actions();
    const std::span<const ProductFinder> finders = ProductFinders::all();
    for (size_t i = 0; i < finders.size(); ++i)
        entries[qsizetype(i)]->setVisible(ProductFinders::offeredFor(finders[i], productRange));
}
