#pragma once

#include "search/ResultList.h"

#include <QAbstractItemModel>
#include <QCache>
#include <QColor>
#include <QImage>

#include <array>
#include <functional>

// The result list as the view sees it: the visible rows in list order, their
// child rows under them, fifteen columns with the list's texts and colours.
class ProductListModel final : public QAbstractItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductListModel)

public:
    // Custom roles for the painting of column 1.
    enum Role { CoreRangeRole = Qt::UserRole + 1 };

    explicit ProductListModel(ResultList &list, QObject *parent = nullptr);

    // Call after the list was rebuilt or rows were shown or hidden.
    void reload();
    // Row id of a view index (of its parent row for a child), or -1.
    int rowId(const QModelIndex &index) const;
    bool isChild(const QModelIndex &index) const { return index.isValid() && index.internalId() != 0; }
    QModelIndex indexOfRow(int rowId, int column = 0) const;
    // Puts these rows under a row in place of its children, telling the view.
    void replaceChildren(int rowId, std::vector<ProductRecord> children);

    void setColumnTitle(int column, const QString &title);
    // The local picture package the photo column's thumbnails come from; empty for none.
    void setThumbnailPackage(const QString &packagePath);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // User product groups 1 ... 10: background and font colours and the name,
    // as their file sets them.
    struct GroupColours
    {
        QColor back;
        QColor font;
        QString description;
    };
    void setUserProductColours(const std::array<GroupColours, 10> &groups);

    // While the customer keys show: which rows a key colours, in which colours.
    struct CustomerKeyColours
    {
        QColor back;
        QColor marker;
        std::function<bool(const ProductRecord &)> colours;
    };
    void setCustomerKeyColours(CustomerKeyColours colours);

    // Information column k (0 ... 8) highlights its texts other than the file's
    // default text in a colour; white highlights nothing.
    struct InfoHighlight
    {
        QColor colour = Qt::white;
        QString defaultText;
    };
    void setInfoHighlights(const std::array<InfoHighlight, 9> &highlights);

    QColor rowBackground(const ProductRecord &record) const;
    QColor markerColour(const ProductRecord &record) const;
    // What the part-number column shows: a customer's number, a user group's name or the part number.
    QString partNoText(const ProductRecord &record) const;

private:
    const ProductRecord &recordAt(const QModelIndex &index) const;
    QImage thumbnail(const QString &pictureId) const;
    void rebuildVisible();
    int shownChildren(int rowId) const;

    ResultList &m_list;
    std::vector<int> m_visible;    // row ids in list order
    std::vector<int> m_modelRowOf; // row id -> model row, -1 when hidden
    QStringList m_titles;
    const GroupColours &groupOf(const ProductRecord &record) const;
    bool colouredByCustomerKey(const ProductRecord &record) const;

    std::array<GroupColours, 10> m_groups;
    CustomerKeyColours m_customerKeys;
    std::array<InfoHighlight, 9> m_infoHighlights;
    QString m_thumbnailPackage;
    // Only the rows in view ask for their thumbnail; keep the recent ones.
    mutable QCache<QString, QImage> m_thumbnails{2000};
};
