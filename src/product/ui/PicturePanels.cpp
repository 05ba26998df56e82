/*
 * Manages the detail view's picture overlays: a high-resolution symbol panel, an enlarged photo
 * panel with up to five key-feature name/value pairs, and a hover photo beside the photo cell of
 * the result row under the mouse. The panels are children of the window laid over its layout,
 * shown and hidden by clicks that DetailPanel reports or that eventFilter catches. loadPictures
 * fetches the product picture and symbol through a PictureLoader, and skips the reload when the
 * addresses are unchanged. Key features come from a web request; m_featureRound numbers the
 * requests, so only the answer to the latest one is applied.
 */
#include "PicturePanels.h"

#include "DetailPanel.h"
#include "packages/Packages.h"
#include "product/PictureLoader.h"
#include "product/ProductDetails.h"
#include "product/TopFeatures.h"
#include "session/Session.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

PicturePanels::PicturePanels(Session &session, DetailPanel &detail, const ProductDetails &view, Places places,
                             QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detail(detail)
    , m_view(view)
    , m_places(places)
    , m_loader(new PictureLoader(this))
{
    // The high-resolution symbol, beside the tree.
    m_panelSymHiRes = overlay("PanelSymHiRes", "ImageSymHiRes", m_imageSymHiRes, 15);
    // The product picture enlarged, with the key features below it.
    m_panelPhotoHiRes = overlay("PanelPhotoHiRes", "ImagePICHiRes", m_imagePicHiRes, 5);
    // overlay gave the panel a QVBoxLayout, so this cast holds; the labels are added below the
    // image.
    auto *photoLayout = static_cast<QVBoxLayout *>(m_panelPhotoHiRes->layout());
    // Ten labels form five name/value pairs: odd numbers are the bold names and even numbers their
    // values. fillPhotoPanelLabels finds them by these object names.
    for (int n = 1; n <= 10; ++n) {
        auto *label = new QLabel(m_panelPhotoHiRes);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setWordWrap(true);
        if (n % 2 == 1) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        label->hide();
        photoLayout->addWidget(label);
    }

    // The photo of the row under the mouse, from the local picture package.
    m_hoverPhoto = new QLabel(m_places.window);
    m_hoverPhoto->setObjectName(QStringLiteral("PanelDetails"));
    m_hoverPhoto->setStyleSheet(
        QStringLiteral("#PanelDetails { background: white; border: 1px solid #78828B; padding: 4px; }"));
    // The photo lets mouse events through, so the list below keeps getting the moves that place or
    // hide it.
    m_hoverPhoto->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hoverPhoto->hide();
    // Filtering the viewport with mouse tracking on delivers moves without a pressed button, which
    // drive hoverPhoto.
    m_listViewport = m_places.list->viewport();
    m_listViewport->installEventFilter(this);
    m_listViewport->setMouseTracking(true);

    connect(&m_detail, &DetailPanel::symbolClicked, this, &PicturePanels::showSymbolPanel);
    connect(&m_detail, &DetailPanel::pictureClicked, this, &PicturePanels::togglePhotoPanel);
}

// Makes a hidden white panel with a border and one centred image label, returning the label
// through image. Both the panel and the label are filtered, so a release on either is handled in
// eventFilter.
QWidget *PicturePanels::overlay(const char *name, const char *imageName, QLabel *&image, int bottomMargin)
{
    auto *panel = new QWidget(m_places.window);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(u'#' + panel->objectName() + QStringLiteral(" { background: white; border: 1px solid #78828B; }"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(15, 15, 15, bottomMargin);
    image = new QLabel(panel);
    image->setObjectName(QString::fromLatin1(imageName));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    panel->installEventFilter(this);
    image->installEventFilter(this);
    panel->hide();
    return panel;
}

void PicturePanels::productChanging()
{
    // The features belong to the product they were asked for.
    ++m_featureRound;
    // Clearing the shown features and hiding the photo panel means nothing from the old product
    // stays visible.
    m_detail.setFeatures({});
    m_panelPhotoHiRes->hide();
}

void PicturePanels::loadPictures(const ProductDetails &view)
{
    // Typing a length refills the view; the pictures stay those of the product.
    const QString key = view.picture.webAddress + view.picture.localFile + u'|' + view.symbol.webAddress
        + view.symbol.localFile;
    // The key joins both address/file pairs; while the product's addresses stay the same the loads
    // are skipped. Without a product the key is cleared, so the next product always loads.
    if (view.hasProduct && key == m_pictureKey)
        return;
    m_pictureKey = view.hasProduct ? key : QString();
    // The loader starts a new product round even when there is no product, before the early
    // return.
    m_loader->beginProduct();
    if (!view.hasProduct)
        return;
    // The old images are cleared first, so the previous product's pictures do not stay up until
    // the callbacks deliver the new ones.
    m_detail.setProductPicture({});
    m_detail.setSymbol({});
    m_loader->load(view.picture, [this](const QImage &image) {
        m_detail.setProductPicture(image);
        // Only the product picture announces itself with pictureShown; the symbol does not.
        emit pictureShown();
    });
    m_loader->load(view.symbol, [this](const QImage &image) { m_detail.setSymbol(image); });
}

void PicturePanels::showSymbolPanel()
{
    const ResultList &list = m_session.resultList();
    // The panel needs a focused row that is not a group row; otherwise nothing is shown.
    if (list.focused() < 0)
        return;
    const ProductRecord &record = list.record(list.focused());
    if (record.isGroupRow)
        return;
    QImage image;
    const QWidget *window = m_places.window;
    const QWidget *customerKeys = window->findChild<QWidget *>(QStringLiteral("PanelAddSearchKey"));
    // Rows of kind F always use the high-resolution symbol, even beside the customer keys.
    const bool stretched = customerKeys && customerKeys->isVisible() && record.kind != u"F";
    if (stretched) {
        // Beside the customer keys the normal symbol is shown three times its size.
        image = m_detail.symbolPicture();
        if (!image.isNull())
            image = image.scaled(image.size() * 3);
    } else {
        image = m_loader->loadNow(m_view.symbolHiRes);
    }
    if (image.isNull())
        return;
    m_imageSymHiRes->setPixmap(QPixmap::fromImage(image));
    // The 30 covers the panel's 15-pixel margins on each side.
    const QSize size = image.size() + QSize(30, 30);
    m_panelSymHiRes->resize(size);
    const QWidget *tree = window->findChild<QWidget *>(QStringLiteral("PanelTree"));
    const QWidget *upper = m_places.upperArea;
    const QPoint topRight = upper->mapTo(window, QPoint(0, 0));
    // The tree width cancels out: x = upper area's x + its width - panel width - 10. For an upper
    // area at 200 that is 800 wide and a 130-wide panel, x = 860, leaving 10 pixels to its right
    // edge.
    const int left = (tree ? tree->width() : 0) + topRight.x() - size.width() - 10;
    m_panelSymHiRes->move(qMax(0, left + upper->width() - (tree ? tree->width() : 0)), topRight.y());
    m_panelSymHiRes->raise();
    m_panelSymHiRes->show();
}

void PicturePanels::togglePhotoPanel()
{
    // A click while the panel shows hides it and clears its labels.
    if (m_panelPhotoHiRes->isVisible()) {
        m_panelPhotoHiRes->hide();
        fillPhotoPanelLabels({});
        return;
    }
    const ResultList &list = m_session.resultList();
    if (list.focused() < 0 || list.record(list.focused()).isGroupRow || m_detail.productPicture().isNull())
        return;
    QImage picture = m_detail.productPicture();
    // For kind A the stored picture is replaced by the reloaded one, so the detail view shows it
    // too.
    if (m_view.kind == u"A") {
        // A user product's picture is read from its file again.
        picture = m_loader->loadNow(m_view.picture);
        m_detail.setProductPicture(picture);
    }
    m_imagePicHiRes->setPixmap(QPixmap::fromImage(picture));
    fillPhotoPanelLabels({});
    m_panelPhotoHiRes->show();
    m_panelPhotoHiRes->raise();
    // The features are requested without waiting; the answer fills the labels when it arrives.
    showTopFeatures(m_view.partNo, false);
}

void PicturePanels::hoverPhoto(const QPoint &viewportPosition)
{
    const Session::LocalPackages &packages = m_session.localPackages();
    const QModelIndex index = m_places.list->indexAt(viewportPosition);
    const ProductRecord *record = index.isValid() && rowRecord ? rowRecord(index) : nullptr;
    // Rows from source 8500 on are not catalogue products: the package has no photo of them.
    constexpr int kLastCatalogueSource = 8499;
    // The photo is hidden when the package has no local pictures, the cell is not the photo
    // column, there is no record or photo id, or the source number is past the catalogue range.
    if (!packages.localPictures || index.column() != ResultList::ColumnPhoto || !record || record->photoId.isEmpty()
        || record->sourceNo() > kLastCatalogueSource) {
        m_hoverPhoto->hide();
        return;
    }
    // The photo is only reloaded when the row's photo id differs from the one last shown, which is
    // kept as a property of the label.
    if (m_hoverPhoto->property("photoId").toString() != record->photoId) {
        QImage photo;
        Packages::loadPackagePicture(packages.picturePackage, picturePackageEntry(PictureKind::Photo, record->photoId),
                                     photo, Packages::Source::Packages);
        if (photo.isNull()) {
            m_hoverPhoto->hide();
            return;
        }
        m_hoverPhoto->setPixmap(QPixmap::fromImage(
            photo.scaled(photo.size().boundedTo(QSize(320, 320)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_hoverPhoto->setProperty("photoId", record->photoId);
        m_hoverPhoto->adjustSize();
    }
    // Beside the row, above it when it would not fit below.
    QWidget *window = m_places.window;
    const QRect cell = m_places.list->visualRect(index);
    QPoint at = m_listViewport->mapTo(window, QPoint(cell.right() + 4, cell.top()));
    // When the photo would pass the window's bottom, its bottom is aligned with the cell's top;
    // qMax keeps it from going above the window.
    if (at.y() + m_hoverPhoto->height() > window->height())
        at.setY(m_listViewport->mapTo(window, cell.topLeft()).y() - m_hoverPhoto->height());
    m_hoverPhoto->move(at.x(), qMax(0, at.y()));
    m_hoverPhoto->raise();
    m_hoverPhoto->show();
}

void PicturePanels::fillPhotoPanelLabels(const QList<std::pair<QString, QString>> &pairs)
{
    // pairs.value(k) gives an empty pair past the end, so fewer than five pairs hide the remaining
    // labels; a pair with an empty value is hidden as well.
    for (int k = 0; k < 5; ++k) {
        auto *name = m_panelPhotoHiRes->findChild<QLabel *>(QStringLiteral("Label%1").arg(2 * k + 1));
        auto *value = m_panelPhotoHiRes->findChild<QLabel *>(QStringLiteral("Label%1").arg(2 * k + 2));
        const auto pair = pairs.value(k);
        const bool shown = !pair.second.isEmpty();
        name->setText(shown ? u' ' + pair.first : QString());
        value->setText(shown ? pair.second : QString());
        // Both labels share a tooltip with the name and the value on two lines.
        name->setToolTip(shown ? pair.first + QStringLiteral("\r\n") + pair.second : QString());
        value->setToolTip(name->toolTip());
        name->setVisible(shown);
        value->setVisible(shown);
    }
    // The panel takes the picture's width plus 30 and the height of what it shows,
    // and sits 5 pixels from the right edge of the upper area.
    const QSize picture = m_imagePicHiRes->pixmap().size();
    // A 400-wide picture in a 350-wide upper area gives min(430, 345) = 345; the width is never
    // set below 60.
    const int width = qMin(picture.width() + 30, m_places.upperArea->width() - 5);
    m_panelPhotoHiRes->setFixedWidth(qMax(60, width));
    m_panelPhotoHiRes->adjustSize();
    const QWidget *top = m_places.topStrip;
    const QPoint bottomRight = top->mapTo(m_places.window, QPoint(top->width(), top->height()));
    m_panelPhotoHiRes->move(qMax(0, bottomRight.x() - m_panelPhotoHiRes->width() - 5), bottomRight.y());
}

void PicturePanels::refreshTopFeatures(bool wait)
{
    if (m_view.hasProduct)
        showTopFeatures(m_view.partNo, wait);
}

// A blocking request whose failure gives an empty list. Unlike showTopFeatures, it does not change
// the round or the panels.
QList<std::pair<QString, QString>> PicturePanels::keyFeaturesOf(const QString &partNo) const
{
    WebRequest request;
    request.url = QUrl(TopFeatures::requestAddress(m_session.linkBases(), partNo));
    const WebResponse response = m_session.webClient().send(request);
    return response.ok() ? TopFeatures::shown(TopFeatures::parse(response.text())) : QList<TopFeatures::Pair>();
}

void PicturePanels::showTopFeatures(const QString &partNo, bool wait)
{
    // Each call takes a new round number. An answer is applied only if no later call or
    // productChanging has moved the round on, and only while this object still exists, which the
    // QPointer checks when the answer arrives asynchronously.
    const quint64 round = ++m_featureRound;
    QPointer<PicturePanels> self(this);
    const auto apply = [self, round](const WebResponse &response) {
        if (!self || self->m_featureRound != round)
            return;
        const QList<TopFeatures::Pair> pairs =
            response.ok() ? TopFeatures::parse(response.text()) : QList<TopFeatures::Pair>(5);
        self->m_detail.setFeatures(TopFeatures::shown(pairs));
        self->fillPhotoPanelLabels(pairs);
    };
    WebRequest request;
    request.url = QUrl(TopFeatures::requestAddress(m_session.linkBases(), partNo));
    // With wait the request blocks and its answer is applied before this returns.
    if (wait)
        apply(m_session.webClient().send(request));
    else
        m_session.webClient().sendAsync(request, apply);
}

bool PicturePanels::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listViewport && event->type() == QEvent::MouseMove) {
        hoverPhoto(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (watched == m_listViewport && event->type() == QEvent::Leave) {
        m_hoverPhoto->hide();
    } else if ((watched == m_panelPhotoHiRes || watched == m_imagePicHiRes)
               && event->type() == QEvent::MouseButtonRelease) {
        togglePhotoPanel();
        // Returning true consumes the release, so the click closes or toggles the panel and goes
        // no further.
        return true;
    } else if ((watched == m_panelSymHiRes || watched == m_imageSymHiRes)
               && event->type() == QEvent::MouseButtonRelease) {
        m_panelSymHiRes->hide();
        return true;
    }
    // Everything else, including the list's moves and leaves, goes on to the base handling.
    return QObject::eventFilter(watched, event);
}
