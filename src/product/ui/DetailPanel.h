#pragma once

#include "product/ProductDetails.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class LinkLabel;

// The upper panel of the main window: shows a ProductDetails object. It holds
// no product state of its own; every fill replaces what it shows.
class DetailPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailPanel)

public:
    static constexpr int kMinimumWidth = 200;

    explicit DetailPanel(QWidget *parent = nullptr);

    void show(const ProductDetails &view);

    // Pictures arrive after the texts, the web ones possibly much later.
    void setProductPicture(const QImage &image);
    void setSymbol(const QImage &image);
    void showNoConnection();
    QImage productPicture() const { return m_picture; }
    QImage symbolPicture() const { return m_symbol; }

    // Up to five name/value pairs of the product's key features.
    void setFeatures(const QList<std::pair<QString, QString>> &features);
    // Font size of the feature list and its row height at a zoom position.
    void applyZoom(int fontSize, int rowHeight);

    LinkLabel *link(const QString &objectName) const;
    QTableWidget *featureList() const { return m_features; }
    QLineEdit *quantityEdit() const { return m_editNo; }
    // A row of buttons under the product's description.
    void addIdentityRow(QWidget *row);

signals:
    // A click on an identity or add-info label: its copy menu opens at the position.
    // It is told once no second click follows, so that a double click is not swallowed by the menu.
    void labelClicked(const QString &objectName, const QPoint &globalPosition);
    // A double click on the part number, type code or description: its text is copied.
    void labelDoubleClicked(const QString &text);
    void bannerClicked();
    void symbolClicked();
    void pictureClicked();
    void featureListDoubleClicked();
    void featuresChanged(const QList<std::pair<QString, QString>> &features);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPictures();

    QWidget *m_identity = nullptr;
    int m_identityRows = 0; // where rows added later go: after the description
    QLabel *m_banner = nullptr;
    QLabel *m_partNo = nullptr;
    QLabel *m_typeCode = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_star = nullptr;
    QLabel *m_message = nullptr;
    QLineEdit *m_editNo = nullptr;
    std::array<QLabel *, 9> m_addInfo{};
    std::array<QLabel *, 9> m_addInfoHelper{};
    QTableWidget *m_features = nullptr;
    QWidget *m_picturePanel = nullptr;
    QLabel *m_pictureLabel = nullptr;
    QToolButton *m_cadPreview = nullptr;
    QLabel *m_symbolLabel = nullptr;
    QImage m_picture;
    QImage m_symbol;
    QColor m_panelColour;
    QTimer m_singleClick; // a label click waits this long for a second one
    QString m_clickedLabel;
    QPoint m_clickedAt;
    QElapsedTimer m_sinceDoubleClick;
};
