#pragma once

#include <QMenu>

class Session;

// The product-filter menu: the maker's product-finder pages, those for inch
// sizes only with a product range that sells them.
class ProductFinderMenu final : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductFinderMenu)

public:
    ProductFinderMenu(const Session &session, QWidget *parent = nullptr);

    // 0 Europe, 1 USA, 2 worldwide, as the settings leave it.
    void setProductRange(int productRange);

signals:
    // An entry was chosen: its page in the language of this moment.
    void openRequested(const QString &address);

private:
    const Session &m_session;
};
