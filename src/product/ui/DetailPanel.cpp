/*
 * Builds the main window's upper product panel and fills it from a ProductDetails value: identity
 * labels and banner on the left, then a picture with a preview button, a key-feature table and a
 * symbol. The constructor creates every child once and names it, so that show() and link() can
 * find them by object name later. show() rewrites texts, colours, add-info lines and link
 * addresses, and then either clears the pictures or lays them out again. Pictures arrive
 * separately through setProductPicture() and setSymbol(), and layoutPictures() sizes them again on
 * each resize so that they share the width the texts and table leave. The event filter turns mouse
 * releases on watched labels into signals, and holds a single click on the three identity labels
 * back until a double click can no longer follow.
 */
#include "DetailPanel.h"

#include "widgets/LinkLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holders whose addresses the actions set when they open them, not the view.
const QStringList kActionOwnedLinks = {QStringLiteral("LnkLabelCompareMulti"), QStringLiteral("LabelNewProducts"),
                                       QStringLiteral("Engineering"), QStringLiteral("LnkLabelLocalFile")};

// Creates a label under the given parent and names it from a Latin-1 C string, which is how
// show(), link() and the event filter later identify it.
QLabel *label(const char *name, QWidget *parent)
{
    auto *widget = new QLabel(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The default text colour is an invalid QColor, so colourStyle(c) sets only the background. For
// example, colourStyle(Qt::white, Qt::black) gives "background-color: #ffffff; color: #000000;".
QString colourStyle(const QColor &background, const QColor &text = QColor())
{
    QString style = QStringLiteral("background-color: %1;").arg(background.name());
    if (text.isValid())
        style += QStringLiteral(" color: %1;").arg(text.name());
    return style;
}

// Drawn instead of a picture when there is no product: a crossed-out plug.
QImage noConnectionImage()
{
    // The 96 by 96 size is the same 96 that showNoConnection() adds to the preview button's width
    // when it sizes the picture panel.
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x78, 0x82, 0x8B), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawRoundedRect(QRectF(28, 30, 40, 30), 6, 6);
    painter.drawLine(38, 18, 38, 30);
    painter.drawLine(58, 18, 58, 30);
    painter.drawLine(48, 60, 48, 80);
    // The red diagonal is drawn last, so it lies on top of the plug.
    painter.setPen(QPen(QColor(0xD0, 0x00, 0x19), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(14, 82, 82, 14);
    return image;
}

} // namespace

// Inserts at m_identityRows and then advances it, so rows added later keep the order they were
// added in. They always sit after the description and before the message and add-info lines. The
// cast relies on the identity widget's layout being the QVBoxLayout made in the constructor.
void DetailPanel::addIdentityRow(QWidget *row)
{
    auto *column = static_cast<QVBoxLayout *>(m_identity->layout());
    row->setParent(m_identity);
    column->insertWidget(m_identityRows++, row);
}

DetailPanel::DetailPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelSingleSelect"));
    setAutoFillBackground(true);
    // What the panel shows adapts to its width; it never widens the window or squeezes the tree.
    setMinimumWidth(kMinimumWidth);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(5);

    auto *identity = new QWidget(this);
    identity->setObjectName(QStringLiteral("PanelIdentity"));
    m_identity = identity;
    auto *column = new QVBoxLayout(identity);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // The banner stays hidden until show() sets its visibility from the view; its release emits
    // bannerClicked through the event filter.
    m_banner = label("PanelOutdatedProducts", identity);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setVisible(false);
    m_banner->installEventFilter(this);
    column->addWidget(m_banner);

    auto *typeRow = new QHBoxLayout;
    m_typeCode = label("LabelTypeCode", identity);
    QFont strong = m_typeCode->font();
    strong.setBold(true);
    strong.setPointSizeF(strong.pointSizeF() * 1.3);
    m_typeCode->setFont(strong);
    m_star = label("LabelStar", identity);
    m_star->setText(QStringLiteral("★"));
    m_star->setStyleSheet(QStringLiteral("color: #0091DC;"));
    m_star->setVisible(false);
    // These two star labels are only hidden, named children; nothing in this file shows them.
    auto *starFull = label("LabelStarVoll", identity);
    starFull->setVisible(false);
    auto *starShort = label("LabelStar3", identity);
    starShort->setVisible(false);
    // Filter list 9 may name its products here, linked to the list's page.
    auto *filter9 = new LinkLabel(QStringLiteral("LnkLabelFilter9"), identity);
    filter9->setVisible(false);
    typeRow->addWidget(m_typeCode);
    typeRow->addWidget(m_star);
    typeRow->addWidget(starFull);
    typeRow->addWidget(starShort);
    typeRow->addWidget(filter9);
    typeRow->addStretch();
    column->addLayout(typeRow);

    auto *partRow = new QHBoxLayout;
    partRow->addWidget(label("LabelNorixPartNo", identity));
    m_partNo = label("LabelPartNo", identity);
    partRow->addWidget(m_partNo);
    partRow->addSpacing(12);
    partRow->addWidget(label("LabelNo", identity));
    // show() replaces this field's text and style sheet on every fill.
    m_editNo = new QLineEdit(identity);
    m_editNo->setObjectName(QStringLiteral("EditNo"));
    m_editNo->setMaximumWidth(60);
    partRow->addWidget(m_editNo);
    partRow->addStretch();
    column->addLayout(partRow);

    m_description = label("LabelDESCRIPTION", identity);
    m_description->setWordWrap(true);
    column->addWidget(m_description);
    // The column's count after the description: banner, type row, part row and description make 4.
    // addIdentityRow() inserts at that index, ahead of the message and add-info lines added next.
    m_identityRows = column->count();
    m_message = label("Label_Add_Message", identity);
    m_message->setVisible(false);
    column->addWidget(m_message);

    // There are nine slots, named Label_Add_Info1 to Label_Add_Info9. Each helper label is
    // parented to the identity widget but never added to the column; show() only sets its text.
    for (size_t i = 0; i < m_addInfo.size(); ++i) {
        m_addInfo[i] = new QLabel(identity);
        m_addInfo[i]->setObjectName(QStringLiteral("Label_Add_Info%1").arg(i + 1));
        m_addInfo[i]->setAutoFillBackground(true);
        m_addInfo[i]->setVisible(false);
        m_addInfo[i]->installEventFilter(this);
        column->addWidget(m_addInfo[i]);
        m_addInfoHelper[i] = new QLabel(identity);
        m_addInfoHelper[i]->setObjectName(QStringLiteral("Label_Add_Info%1_Helper").arg(i + 1));
        m_addInfoHelper[i]->setVisible(false);
    }

    auto *links = new QHBoxLayout;
    // The visible link row; show() sets each link's address from the view's links.
    for (const char *name : {"LabelPhoto", "LabelDrawing", "LabelSymbol", "LabelSPIMS", "LabelSearchSP"})
        links->addWidget(new LinkLabel(QString::fromLatin1(name), identity));
    links->addStretch();
    column->addLayout(links);
    // Address holders of the actions: never shown, read by the buttons and menus.
    for (const char *name : {"LnkLabelDocumentation", "LnkLabelDatasheet", "LnkLabelRelDatasheet", "LnkLabelManual",
                             "LnkLabelAccessories", "LnkLabelRevAccessories", "LnkLabelSpareParts", "LnkLabelCAD",
                             "LnkLabelEPLAN", "LabelAdd2OnlineBasket", "LnkLabelCompareMulti", "LabelNewProducts",
                             "Engineering", "LnkLabelLocalFile"}) {
        // Each holder has a parent but no layout and stays hidden. findChildren() in show() still
        // reaches it, so it gets or loses an address like the visible links.
        auto *holder = new LinkLabel(QString::fromLatin1(name), identity);
        holder->setVisible(false);
    }
    column->addStretch();
    // Filtered so that a single click opens a copy menu after the double-click interval, and a
    // double click copies the label's text.
    for (QLabel *identityLabel : {m_typeCode, m_partNo, m_description})
        identityLabel->installEventFilter(this);
    // Stretch 0 here and on the picture and symbol; the feature table's stretch of 1 takes any
    // spare width.
    layout->addWidget(identity, 0);

    // Left to right: identity and additional lines, the picture, the key
    // features in the space up to the symbol, the symbol.
    m_picturePanel = new QWidget(this);
    m_picturePanel->setObjectName(QStringLiteral("PanelPicture"));
    auto *pictureLayout = new QHBoxLayout(m_picturePanel);
    pictureLayout->setContentsMargins(0, 0, 2, 0);
    pictureLayout->setSpacing(0);
    m_pictureLabel = label("Image_SI0", m_picturePanel);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->installEventFilter(this);
    m_cadPreview = new QToolButton(m_picturePanel);
    m_cadPreview->setObjectName(QStringLiteral("ButtonCADPreview"));
    m_cadPreview->setText(QStringLiteral("3D"));
    // The fixed width enters every picture-panel width computed in showNoConnection() and
    // layoutPictures().
    m_cadPreview->setFixedWidth(26);
    pictureLayout->addWidget(m_pictureLabel, 1);
    pictureLayout->addWidget(m_cadPreview, 0, Qt::AlignTop);
    layout->addWidget(m_picturePanel, 0);

    m_features = new QTableWidget(0, 2, this);
    m_features->setObjectName(QStringLiteral("QuickDatasheet"));
    m_features->setHorizontalHeaderLabels({QString(), QString()});
    m_features->horizontalHeader()->setStretchLastSection(true);
    m_features->verticalHeader()->setVisible(false);
    m_features->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_features->setWordWrap(true);
    // layoutPictures() subtracts this minimum from the picture room while the table is visible.
    m_features->setMinimumWidth(100);
    connect(m_features, &QTableWidget::cellDoubleClicked, this, &DetailPanel::featureListDoubleClicked);
    // Rows follow their wrapped text: measure again whenever the columns change width.
    connect(m_features->horizontalHeader(), &QHeaderView::sectionResized, m_features,
            [this] { m_features->resizeRowsToContents(); });
    layout->addWidget(m_features, 1);

    m_symbolLabel = label("Image_SYM", this);
    m_symbolLabel->setAlignment(Qt::AlignCenter);
    m_symbolLabel->setCursor(Qt::PointingHandCursor);
    m_symbolLabel->installEventFilter(this);
    layout->addWidget(m_symbolLabel, 0);

    // Single shot with the double-click interval set when it starts; on timeout it emits the
    // stored label name and position.
    m_singleClick.setSingleShot(true);
    connect(&m_singleClick, &QTimer::timeout, this, [this] { emit labelClicked(m_clickedLabel, m_clickedAt); });
}

LinkLabel *DetailPanel::link(const QString &objectName) const
{
    // Searches all descendants by object name and returns nullptr when no LinkLabel has it.
    return findChild<LinkLabel *>(objectName);
}

void DetailPanel::show(const ProductDetails &view)
{
    // With autoFillBackground set in the constructor, the palette's Window colour paints the whole
    // panel.
    m_panelColour = view.panelColour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, view.panelColour);
    setPalette(palette);

    m_partNo->setText(view.labelPartNo);
    m_typeCode->setText(view.labelTypeCode);
    m_description->setText(view.labelDescription);
    m_editNo->setText(view.editNo);
    // The quantity field takes the view's background and always black text.
    m_editNo->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(colourStyle(view.editNoBackground, Qt::black)));

    m_banner->setText(view.banner.text);
    m_banner->setStyleSheet(QStringLiteral("QLabel { %1 font-weight: bold; }")
                                .arg(colourStyle(view.banner.background, view.banner.foreground)));
    m_banner->setVisible(view.banner.visible);

    // Without a Label_Add_Message caption in the view, the label keeps the text it had; its
    // visibility follows that text.
    if (const auto message = view.captions.find(QStringLiteral("Label_Add_Message")); message != view.captions.end())
        m_message->setText(*message);
    m_message->setVisible(!m_message->text().isEmpty());

    // Slot i reads view.addInfo[i]. An invalid colour marks a slot as not loaded: it is hidden and
    // left as it was. A loaded slot shows only while there is a product. Underlined lines get
    // their colour as text colour on the panel's background; the others get black text on their
    // colour.
    for (size_t i = 0; i < m_addInfo.size(); ++i) {
        const AddInfoLabel &info = view.addInfo[i];
        QLabel *target = m_addInfo[i];
        const bool loaded = info.colour.isValid();
        target->setVisible(loaded && view.hasProduct);
        if (!loaded)
            continue;
        target->setText(info.text);
        QFont font = target->font();
        font.setUnderline(info.underline);
        target->setFont(font);
        QPalette labelPalette = target->palette();
        if (info.underline) {
            labelPalette.setColor(QPalette::WindowText, info.colour);
            labelPalette.setColor(QPalette::Window, view.panelColour);
        } else {
            labelPalette.setColor(QPalette::WindowText, Qt::black);
            labelPalette.setColor(QPalette::Window, info.colour);
        }
        target->setPalette(labelPalette);
        m_addInfoHelper[i]->setText(info.helper);
    }

    // Every product link takes the view's address; one the view does not set
    // (the cleared view sets none) must not keep the previous product's.
    for (LinkLabel *holder : findChildren<LinkLabel *>()) {
        if (const auto address = view.links.find(holder->objectName()); address != view.links.end())
            holder->setAddress(*address);
        else if (!kActionOwnedLinks.contains(holder->objectName()))
            holder->setAddress({});
    }
    // link() finds this label because the constructor created it under that name.
    if (const auto search = view.captions.find(QStringLiteral("LabelSearchSP")); search != view.captions.end())
        link(QStringLiteral("LabelSearchSP"))->setText(*search);

    // The table shows when the view makes QuickDatasheet visible, and also whenever there is no
    // product.
    m_features->setVisible(view.isVisible(QStringLiteral("QuickDatasheet")) || !view.hasProduct);
    // With no product both images are dropped, the drawn no-connection picture replaces the photo,
    // and setFeatures({}) empties the table and emits an empty list.
    if (!view.hasProduct) {
        m_picture = QImage();
        m_symbol = QImage();
        showNoConnection();
        m_symbolLabel->clear();
        setFeatures({});
    } else {
        layoutPictures(); // the texts beside the pictures changed
    }
}

// Each call replaces the stored image and lays out both pictures again, since the symbol's room
// depends on the picture's width.
void DetailPanel::setProductPicture(const QImage &image)
{
    m_picture = image;
    layoutPictures();
}

void DetailPanel::setSymbol(const QImage &image)
{
    m_symbol = image;
    layoutPictures();
}

// The panel's width is 96 for the drawing plus the button plus 2 for the picture layout's right
// margin.
void DetailPanel::showNoConnection()
{
    m_pictureLabel->setPixmap(QPixmap::fromImage(noConnectionImage()));
    m_picturePanel->setFixedWidth(96 + m_cadPreview->width() + 2);
}

void DetailPanel::layoutPictures()
{
    // The picture panel takes the picture's aspect ratio at the panel's height
    // plus the preview button, the symbol its own; both share what the texts
    // and the feature list leave (two thirds to the picture), so that they
    // never push the window wider or crowd out the texts.
    const int height = qMax(40, this->height() - 6);
    // Example: width 900, margins 4 and 2, spacing 5 times three gaps between four items, texts
    // 300, table minimum 100, button 26, and 2 more gives room = 900 - 6 - 15 - 300 - 100 - 26 - 2
    // = 451.
    const QMargins margins = layout()->contentsMargins();
    const int texts = qMin(m_identity->sizeHint().width(), width() / 2);
    const int room = qMax(0, width() - margins.left() - margins.right() - 3 * layout()->spacing() - texts
                                 - (m_features->isVisibleTo(this) ? m_features->minimumWidth() : 0)
                                 - m_cadPreview->width() - 2);
    int pictureWidth = 0;
    if (m_picture.isNull()) {
        m_pictureLabel->clear();
    } else {
        // Continuing the example at panel height 130 (so height 124): the box is min(372, 451*2/3
        // = 300) by 124, and a 400 by 300 picture becomes 165 by 124.
        const QSize size = m_picture.size().scaled(QSize(qMin(height * 3, room * 2 / 3), height), Qt::KeepAspectRatio);
        pictureWidth = size.width();
        m_pictureLabel->setPixmap(QPixmap::fromImage(m_picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // A null picture leaves the panel with only the button and the margin.
    m_picturePanel->setFixedWidth(pictureWidth + m_cadPreview->width() + 2);
    if (m_symbol.isNull()) {
        m_symbolLabel->clear();
        // A zero width gives the symbol's space to the feature table.
        m_symbolLabel->setFixedWidth(0);
    } else {
        // The symbol's box is at most square at the panel's height and at most what the picture
        // left. In the example that is min(124, 451 - 165) = 124, so a square symbol gets 124 by
        // 124. qMax keeps the box from going negative when the picture took all the room.
        const QSize size = m_symbol.size().scaled(QSize(qMin(height, qMax(0, room - pictureWidth)), height), Qt::KeepAspectRatio);
        m_symbolLabel->setPixmap(QPixmap::fromImage(m_symbol.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_symbolLabel->setFixedWidth(size.width());
    }
}

void DetailPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both the height and the room depend on the panel's size, so every resize scales the pictures
    // again.
    layoutPictures();
}

// The table is rebuilt from scratch. Only the first five pairs are used, and the signal carries
// those same five: seven pairs give five rows and a list of five.
void DetailPanel::setFeatures(const QList<std::pair<QString, QString>> &features)
{
    m_features->setRowCount(0);
    for (const auto &[name, value] : features.mid(0, 5)) {
        const int row = m_features->rowCount();
        m_features->insertRow(row);
        m_features->setItem(row, 0, new QTableWidgetItem(name));
        m_features->setItem(row, 1, new QTableWidgetItem(value));
    }
    m_features->resizeRowsToContents();
    emit featuresChanged(features.mid(0, 5));
}

// The header's fixed height and the minimum section size both take rowHeight, so after the resize
// no row is lower than that.
void DetailPanel::applyZoom(int fontSize, int rowHeight)
{
    QFont font = m_features->font();
    font.setPointSize(fontSize);
    m_features->setFont(font);
    m_features->horizontalHeader()->setFont(font);
    m_features->horizontalHeader()->setFixedHeight(rowHeight);
    m_features->verticalHeader()->setMinimumSectionSize(rowHeight);
    m_features->resizeRowsToContents();
}

// Only left releases act; other buttons pass through. Releases on the other filtered labels, such
// as the add-info lines, emit labelClicked at once.
bool DetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    const auto name = watched->objectName();
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (watched == m_banner)
            emit bannerClicked();
        else if (watched == m_symbolLabel)
            emit symbolClicked();
        else if (watched == m_pictureLabel)
            emit pictureClicked();
        else if (watched == m_typeCode || watched == m_partNo || watched == m_description) {
            // These labels copy on a double click: their menu waits to see whether a second click comes.
            if (m_sinceDoubleClick.isValid() && m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval())
                return false; // the release that ends a double click
            // While a click is pending, further releases do not restart it, so the first click's
            // label and position are the ones emitted.
            if (!m_singleClick.isActive()) {
                m_clickedLabel = name;
                m_clickedAt = mouse->globalPosition().toPoint();
                m_singleClick.start(QApplication::doubleClickInterval());
            }
        } else {
            emit labelClicked(name, mouse->globalPosition().toPoint());
        }
    } else if (event->type() == QEvent::MouseButtonDblClick
               && (watched == m_typeCode || watched == m_partNo || watched == m_description)) {
        // A double click cancels the pending single click, so no menu opens. It also starts the
        // window in which the next release is ignored, and it consumes the event.
        m_singleClick.stop();
        m_sinceDoubleClick.start();
        emit labelDoubleClicked(static_cast<QLabel *>(watched)->text());
        return true;
    }
    return false;
}
