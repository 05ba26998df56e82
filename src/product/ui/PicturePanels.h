#pragma once

#include "catalogue/ProductRecord.h"

#include <QObject>
#include <QPointer>

#include <functional>

class DetailPanel;
class PictureLoader;
class QLabel;
class QModelIndex;
class QPoint;
class QTreeView;
class QWidget;
class Session;
struct ProductDetails;

// The product's pictures beyond the detail view's own: the picture and symbol
// loaded for the product shown, the high-resolution symbol, the enlarged
// picture with the product's key features, and the photo of the result row
// under the mouse. The panels open over the window and close with a click.
class PicturePanels final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PicturePanels)

public:
    struct Places
    {
        QWidget *window = nullptr;    // the panels open over it
        QWidget *upperArea = nullptr; // the enlarged picture keeps within its width
        QWidget *topStrip = nullptr;  // the enlarged picture opens below it
        QTreeView *list = nullptr;    // the photo under the mouse belongs to its rows
    };

    // `view` is what the detail view shows; the panels read it as it changes.
    PicturePanels(Session &session, DetailPanel &detail, const ProductDetails &view, Places places,
                  QObject *parent = nullptr);

    // The record of a result-list row, null for child rows; set before the mouse moves over the list.
    std::function<const ProductRecord *(const QModelIndex &)> rowRecord;

    PictureLoader &loader() const { return *m_loader; }

    // Another product is about to be shown: what belonged to the last one goes.
    void productChanging();
    // Loads the picture and symbol of the product shown, unless they are those already shown.
    void loadPictures(const ProductDetails &view);
    void showSymbolPanel();
    // Opens the enlarged picture with the key features, or closes it.
    void togglePhotoPanel();
    // Asks for the key features of the product shown; with `wait` it returns once they are in.
    void refreshTopFeatures(bool wait);
    // The key features of any product that have a value; waits for them.
    QList<std::pair<QString, QString>> keyFeaturesOf(const QString &partNo) const;

signals:
    // The product picture arrived; the window may make room for it.
    void pictureShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *overlay(const char *name, const char *imageName, QLabel *&image, int bottomMargin);
    void hoverPhoto(const QPoint &viewportPosition);
    void showTopFeatures(const QString &partNo, bool wait);
    void fillPhotoPanelLabels(const QList<std::pair<QString, QString>> &pairs);

    Session &m_session;
    DetailPanel &m_detail;
    const ProductDetails &m_view;
    Places m_places;
    PictureLoader *m_loader = nullptr;
    QPointer<QWidget> m_listViewport;
    QWidget *m_panelSymHiRes = nullptr;
    QLabel *m_imageSymHiRes = nullptr;
    QWidget *m_panelPhotoHiRes = nullptr;
    QLabel *m_imagePicHiRes = nullptr;
    QLabel *m_hoverPhoto = nullptr; // PanelDetails
    quint64 m_featureRound = 0;     // answers for an earlier product are dropped
    QString m_pictureKey;           // the pictures shown belong to this product
};
