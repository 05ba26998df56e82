/*
 * Builds a fixed-size dialog of absolutely placed widgets that edits a copy of the user options.
 * Widgets are created once. Each showing goes through prepare, which hides what the mode excludes
 * and calls layOut. There, place records designed rectangles and fitToCaptions turns them into
 * geometries widened to the captions and mirrored for right-to-left. setOptions fills the controls
 * and keeps the options it got, and options() starts from that copy, so fields without a control
 * pass through unchanged. editOptions runs this cycle against a Session and writes back whatever
 * the dialog's result; applyTexts relabels and lays out again with the last mode.
 */
#include "SettingsDialog.h"

#include "desktop/platform/BrowserChoice.h"
#include "widgets/BrowserIcons.h"
#include "desktop/ui/TextBinder.h"
#include "session/Session.h"
#include "widgets/AccessibleNames.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Heights of the parts the dialog is made of; positions count from its bottom edge.
constexpr int kHeightInternal = 471;
constexpr int kHeightOutside = 400;
// The internal shop group is 25 taller than the outside one because it holds the two shop radio
// buttons; layOut starts its credentials row at 42 there instead of 18.
constexpr int kShopLinkInternal = 88;
constexpr int kShopLinkOutside = 63;
// Holds the six placement buttons in three rows of two, at 18, 38 and 58 within the group, each 20
// high.
constexpr int kPlacementGroupHeight = 80;

// Indices into the text row given to applyTexts, for the two captions it sets itself after
// TextBinder has run.
constexpr int kRestartHintLine = 59;
constexpr int kSystemBrowserLine = 81;

// Creates a child of `parent` named `name`. Qt's parent ownership deletes it with the dialog, so
// none of the widgets built here is freed by hand.
template<typename T> T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *widget = named<QLabel>(parent, name);
    widget->setText(text);
    return widget;
}

// Serves every captioned type used here (QCheckBox, QRadioButton and QPushButton), as they all
// have setText.
template<typename T> T *button(QWidget *parent, const char *name, const QString &text)
{
    auto *widget = named<T>(parent, name);
    widget->setText(text);
    return widget;
}

// One to three digits and nothing else: "0" to "999" pass while "", "1000", " 5" and "-1" fail.
// The validator and secondsOrDefault share this one instance, so the field and the stored value
// keep the same rule.
const QRegularExpression &wholeSeconds()
{
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,3}")));
    return expression;
}

// Older versions took any text: what is no number of seconds gives the default.
QString secondsOrDefault(const QString &text)
{
    // "12" is shown as it stands; "abc" or "" give the key's default value.
    return wholeSeconds().match(text).hasMatch() ? text : Keys::WaitUntilReturn.defaultValue.toString();
}

} // namespace

// Order matters here: build creates every widget that prepare touches. prepare with a default Mode
// (outside, basket shown) gives the dialog a size and layout before any showing. browserStartable
// is a public field set here to a default that asks BrowserChoice; a caller may replace it before
// the next prepare, which reads it.
SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("Settings"));
    browserStartable = [](int browser) {
        return BrowserChoice::choosable(BrowserChoice::Browser(browser), BrowserChoice::pathFinder());
    };
    build();
    prepare({});
    AccessibleNames::follow(this);
}

void SettingsDialog::build()
{
    m_labelLanguage = label(this, "LabelLanguage", QStringLiteral("Language"));
    m_languages = named<QComboBox>(this, "LanguageCB_Settings");
    m_labelLanguage->setBuddy(m_languages); // a screen reader names a field by its buddy
    m_overwriteLanguage = button<QCheckBox>(this, "OverwriteLanguage", QStringLiteral("ignore"));
    // Checking the box enables the language list. setOptions also sets the enabled state itself,
    // because toggled is not emitted when the state does not change.
    connect(m_overwriteLanguage, &QCheckBox::toggled, m_languages, &QWidget::setEnabled);

    m_rangeGroup = named<QGroupBox>(this, "GroupBoxProductRange");
    m_rangeGroup->setTitle(QStringLiteral("Product range"));
    m_us = button<QRadioButton>(m_rangeGroup, "US", QStringLiteral("America [12345]"));
    m_eu = button<QRadioButton>(m_rangeGroup, "EU", QStringLiteral("Europe/Asia [12345]"));
    m_ww = button<QRadioButton>(m_rangeGroup, "WW", QStringLiteral("World [12345]"));
    m_limited = button<QRadioButton>(m_rangeGroup, "RBLimited", QStringLiteral("Limited"));
    // Never shown. prepare checks it when a part-number list is in force, and as a radio button in
    // the same group it then unchecks the three visible ranges, which is why setOptions leaves
    // them alone in that case.
    m_limited->hide();
    // Shown on a press of a range; pressed, unlike toggled, is not emitted by setChecked, so
    // setOptions decides the hint's visibility by comparing ranges instead.
    m_hint = label(this, "LabelHint", QStringLiteral("Restart application to apply changes"));
    m_hint->setStyleSheet(QStringLiteral("QLabel { color: #D00019; }"));
    // The list is built once per run: a new range only says when it will count.
    for (QRadioButton *range : {m_us, m_eu, m_ww})
        connect(range, &QRadioButton::pressed, m_hint, &QWidget::show);

    m_matchcodeGroup = named<QGroupBox>(this, "GroupBoxMatchcode");
    m_matchcodeGroup->setTitle(QStringLiteral(" Additional Type Code Search "));
    m_matchcode = button<QCheckBox>(m_matchcodeGroup, "CheckBoxMatchcode",
                                    QStringLiteral("Matchcode (KGTZ-GF-10-10-P-A  ->  KGTZGF1010PA)"));
    m_liveIdSearch = button<QCheckBox>(m_matchcodeGroup, "CBLiveIDCodeSearch",
                                       QStringLiteral("Identification code search while typing"));
    m_otrs =
        button<QCheckBox>(this, "TRS_Copy", QStringLiteral("Ticket-system friendly copy (links as text)"));

    m_sapGroup = named<QGroupBox>(this, "GroupBoxSAPConnection");
    m_useSap = button<QCheckBox>(m_sapGroup, "UseSAPConnection", QStringLiteral("SAP Link"));
    // The widgets in m_sapFields are hidden while this box is unchecked; setOptions calls
    // showSapFields itself for the same reason as with the language box.
    connect(m_useSap, &QCheckBox::toggled, this, &SettingsDialog::showSapFields);
    QLabel *sapLanguage = label(m_sapGroup, "LabelSAPLanguage", QStringLiteral("SAP language"));
    m_sapLanguage = named<QLineEdit>(m_sapGroup, "EditSAPLanguage");
    QLabel *transaction = label(m_sapGroup, "LabelSAPTransaction", QStringLiteral("SAP transaction"));
    m_sapTransaction = named<QComboBox>(m_sapGroup, "ComboBoxSAPTransaction");
    m_sapTransaction->addItem(QStringLiteral("VED90"));
    QLabel *wait = label(m_sapGroup, "LabelWaitUntilReturn", QStringLiteral("RETURN after"));
    m_waitUntilReturn = named<QLineEdit>(m_sapGroup, "EditWaitUntilReturn");
    // While the field is empty the validator lets typing go on but hasAcceptableInput stays false,
    // which options() uses to fall back to the stored value.
    m_waitUntilReturn->setValidator(new QRegularExpressionValidator(wholeSeconds(), m_waitUntilReturn));
    QLabel *seconds = label(m_sapGroup, "LabelWaitUntilReturnUnit", QStringLiteral("sec."));
    QLabel *description = label(m_sapGroup, "LabelSAPDescription", QStringLiteral("SAP window title"));
    m_sapDescription = named<QLineEdit>(m_sapGroup, "EditSAPDescription");
    // The hand-over finds the SAP window by its title through the Windows window list.
    const QString windowsOnly =
        QStringLiteral("Only used on Windows: SAP's window is found by its title there.");
    m_sapDescription->setEnabled(false);
    m_sapDescription->setToolTip(windowsOnly);
    description->setToolTip(windowsOnly);
    sapLanguage->setBuddy(m_sapLanguage);
    transaction->setBuddy(m_sapTransaction);
    wait->setBuddy(m_waitUntilReturn);
    description->setBuddy(m_sapDescription);
    // The order is part of layOut, which places the labels as m_sapFields[0], [2], [4], [6] and
    // [7]; inserting or moving a widget in this list shifts those places. fitToCaptions also
    // reserves room for every one of them while hidden.
    m_sapFields = {sapLanguage,       m_sapLanguage, transaction, m_sapTransaction, wait,
                   m_waitUntilReturn, seconds,       description, m_sapDescription};

    m_shopGroup = named<QGroupBox>(this, "GroupBox_ShopLink");
    m_shopGroup->setTitle(QStringLiteral("Shop link"));
    m_ols = button<QRadioButton>(m_shopGroup, "RB_OLS", QStringLiteral("Online Shop (OLS)"));
    m_osp = button<QRadioButton>(m_shopGroup, "RB_OSP", QStringLiteral("Online Sales Platform OSP"));
    m_labelUser = label(m_shopGroup, "LabelUser", QStringLiteral("User name"));
    m_user = named<QLineEdit>(m_shopGroup, "EditUser");
    m_labelPass = label(m_shopGroup, "LabelPass", QStringLiteral("Password"));
    m_password = named<QLineEdit>(m_shopGroup, "EditPass");
    m_password->setEchoMode(QLineEdit::Password);
    m_labelUser->setBuddy(m_user);
    m_labelPass->setBuddy(m_password);
    m_shopHint = label(m_shopGroup, "LabelShopLinkHint",
                       QStringLiteral("Hint: Click on Norix logo for automated login"));

    m_placementGroup = named<QGroupBox>(this, "GroupBox_PL_Alignment");
    m_placementGroup->setTitle(QStringLiteral("Parts list placement"));
    const QString placementTexts[] = {
        QStringLiteral("Integrated in main window"), QStringLiteral("Above the main window"),
        QStringLiteral("Left of the main window"),   QStringLiteral("Right of the main window"),
        QStringLiteral("Below the main window"),     QStringLiteral("Free window")};
    // m_placements, placementTexts and UserOptions::placementKeys are indexed alike, and options()
    // turns the checked index back into PartsListPlacement(i), so all three keep one order.
    for (size_t i = 0; i < m_placements.size(); ++i) {
        m_placements[i] = new QRadioButton(placementTexts[i], m_placementGroup);
        m_placements[i]->setObjectName(UserOptions::placementKeys()[i]->name.toString());
    }

    m_outdated =
        button<QCheckBox>(this, "CheckBoxOutdatedProducts", QStringLiteral("Show discontinued products"));
    m_stayOnTop = button<QCheckBox>(this, "CheckBoxStayOnTop", QStringLiteral("Stay on top"));
    m_maxHistory = named<QSpinBox>(this, "SpinEditMaxHistoryItems");
    // QSpinBox clamps setValue to this range, so a stored count above the limit shows as the limit
    // and is saved that way.
    m_maxHistory->setRange(0, UserOptions::kMaxHistoryItemsLimit);
    m_maxHistory->setToolTip(QStringLiteral("Max. no. of history items saved"));
    m_browser = named<QComboBox>(this, "CBBrowser");
    // The item index is the browser number: options.browser stores it, and markUnstartableBrowsers
    // and browserStartable use the same index.
    for (int browser = 0; browser < BrowserIcons::kCount; ++browser)
        m_browser->addItem(BrowserIcons::icon(browser), BrowserIcons::name(browser));
    m_https = button<QCheckBox>(this, "CBHTTPS", QStringLiteral("Use https for web links"));
    m_buttonsWithText =
        button<QCheckBox>(this, "CheckBoxButtonsWithText", QStringLiteral("Buttons with text"));
    m_checkVersion =
        button<QPushButton>(this, "ButtonCheckforNewVersion", QStringLiteral("Check for new version"));
    m_checkVersion->setEnabled(false);
    m_checkVersion->setToolTip(QStringLiteral("The manual version check comes with a later version."));

    m_domainCaption = label(this, "LabelUserDomainCaption", QStringLiteral("User domain"));
    m_domain = label(this, "LabelUserDomain", QStringLiteral("D-"));
    m_userIdCaption = label(this, "LabelUserIDCaption", QStringLiteral("User ID"));
    m_userId = label(this, "LabelUserID", QString());
    m_languageIdCaption = label(this, "LabelWindowsLanguageIDCaption", QStringLiteral("Windows language"));
    m_languageId = label(this, "LabelWindowsLanguageID", QStringLiteral("[ENU]"));
    // The identity labels are drawn at 85 % of their font size, so 10 pt becomes 8.5 pt.
    for (QLabel *small :
         {m_domainCaption, m_domain, m_userIdCaption, m_userId, m_languageIdCaption, m_languageId}) {
        QFont font = small->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        small->setFont(font);
    }

    m_ok = button<QPushButton>(this, "ButtonOK", QStringLiteral("OK"));
    // As the default button, OK takes Enter. Other ways of closing keep the edits too, since
    // editOptions reads the controls whatever exec returns.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Basket hidden gives 0, internal gives 88, outside with the new shop live gives 0, any other
// outside case gives 63; layOut hides the shop group whenever this is 0.
int SettingsDialog::shopLinkHeight(const Mode &mode)
{
    if (!mode.basketShown)
        return 0;
    if (mode.internalMode)
        return kShopLinkInternal;
    return mode.newShopLive ? 0 : kShopLinkOutside;
}

// Internal with the basket shown: 88 + 471 = 559. Outside with the new shop live: 0 + 400 = 400.
// Outside otherwise: 63 + 400 = 463.
int SettingsDialog::dialogHeight(const Mode &mode)
{
    return shopLinkHeight(mode) + (mode.internalMode ? kHeightInternal : kHeightOutside);
}

// layOut clears m_places before placing, so each layout starts from designed values again. A group
// must be placed before its contents, because fitToCaptions sets geometries in this order and
// mirroring reads the parent's width already set.
void SettingsDialog::place(QWidget *widget, int x, int y, int width, int height)
{
    m_places.append({widget, QRect(x, y, width, height)});
}

void SettingsDialog::fitToCaptions(int height)
{
    // kGap separates a pushed widget from the one that pushed it; kMargin pads a parent's right
    // edge and sets the zone near it whose widgets follow that edge.
    constexpr int kGap = 6;
    constexpr int kMargin = 10;
    // A widget hidden for this showing takes no room; the restart hint and the SAP fields come and
    // go while the dialog shows.
    const auto counts = [this](const QWidget *widget) {
        // m_hint and the m_sapFields widgets can appear while the dialog is open without another
        // layout, so they keep their room even when hidden. Other hidden widgets neither push nor
        // widen anything.
        return !widget->isHidden() || widget == m_hint || m_sapFields.contains(widget);
    };
    QHash<QWidget *, QRect> rects;
    for (const Place &place : std::as_const(m_places)) {
        QRect rect = place.designed;
        // Only labels and buttons carry captions. Their width grows to the size hint and never
        // shrinks, so a label designed at 80 whose text needs 95 becomes 95.
        if (qobject_cast<QAbstractButton *>(place.widget) || qobject_cast<QLabel *>(place.widget))
            rect.setWidth(qMax(rect.width(), place.widget->sizeHint().width()));
        rects.insert(place.widget, rect);
    }
    // The dialog itself is not in m_places, so its designed width falls back to kWidth, 560.
    const auto designedWidth = [this](const QWidget *parent) {
        for (const Place &place : std::as_const(m_places)) {
            if (place.widget == parent)
                return place.designed.width();
        }
        return int(kWidth);
    };
    // Parents before their children's boxes are known: the groups first, the dialog last.
    QList<QWidget *> parents;
    for (const Place &place : std::as_const(m_places)) {
        // Each placed widget's parent is the dialog or a group on it. This collects the groups in
        // order of first appearance, so every group is measured before the dialog that contains
        // it.
        if (QWidget *parent = place.widget->parentWidget(); parent != this && !parents.contains(parent))
            parents.append(parent);
    }
    parents.append(this);
    QHash<QWidget *, int> widths;
    for (QWidget *parent : std::as_const(parents)) {
        QList<const Place *> children;
        for (const Place &place : std::as_const(m_places)) {
            if (place.widget->parentWidget() == parent && counts(place.widget))
                children.append(&place);
        }
        // Sorting by designed x lets most pushes settle in one sweep; the stable sort keeps place
        // order among equal x, and the outer loop repeats until nothing moves.
        std::stable_sort(children.begin(), children.end(),
                         [](const Place *a, const Place *b) { return a->designed.x() < b->designed.x(); });
        for (const Place *child : std::as_const(children)) {
            // A group measured in an earlier pass takes its grown width here, before it pushes its
            // neighbours.
            if (widths.contains(child->widget))
                rects[child->widget].setWidth(widths.value(child->widget));
        }
        // What stood right of a widget on the same rows starts after it; a column stays a column.
        for (bool moved = true; moved;) {
            moved = false;
            for (const Place *right : std::as_const(children)) {
                QRect &rect = rects[right->widget];
                for (const Place *left : std::as_const(children)) {
                    const QRect &a = left->designed;
                    const QRect &b = right->designed;
                    // Take the language label widened from 80 to 95 (right edge 104). The list
                    // designed at 95 starts right of it on overlapping rows, so it moves to 104 +
                    // 1 + 6 = 111, and the check box beside both follows.
                    const bool beside =
                        a.right() < b.left() && a.top() <= b.bottom() && b.top() <= a.bottom();
                    int wanted = beside ? rects.value(left->widget).right() + 1 + kGap : 0;
                    // Widgets designed at the same x stay aligned, so m_domain, m_userId and
                    // m_languageId move together. A widget is only ever moved right.
                    if (left->designed.x() == b.x() && left != right)
                        wanted = rects.value(left->widget).x();
                    if (wanted > rect.x()) {
                        rect.moveLeft(wanted);
                        moved = true;
                    }
                }
            }
        }
        // A parent keeps at least its designed width and grows to its rightmost child plus
        // kMargin: a child ending at x 544 makes a 540 group 544 + 1 + 10 = 555 wide.
        int width = designedWidth(parent);
        for (const Place *child : std::as_const(children))
            width = qMax(width, rects.value(child->widget).right() + 1 + kMargin);
        widths.insert(parent, width);
    }
    // The boxes as wide as the widest; what ended at the right edge keeps its distance to it.
    const int dialogWidth = widths.value(this);
    std::reverse(parents.begin(), parents.end()); // the boxes get their widths before their contents
    for (QWidget *parent : std::as_const(parents)) {
        const int designed = designedWidth(parent);
        const int width = parent == this ? dialogWidth : rects.value(parent).width();
        for (const Place &place : std::as_const(m_places)) {
            // Only children whose designed right edge came within 2 × kMargin of the parent's
            // designed width follow the edge. In a 540 group, m_ww ending at 530 does; m_us ending
            // at 180 does not.
            if (place.widget->parentWidget() != parent || place.designed.right() + 1 < designed - 2 * kMargin)
                continue;
            QRect &rect = rects[place.widget];
            // The new right edge keeps the designed distance to the parent's edge. The OK button
            // ends at 549 in a 560 dialog, 11 short of it, so in a dialog grown to 600 it ends at
            // 589. Push buttons move keeping their width; other widgets stretch; qMax never pulls
            // one back left.
            const int right = width - (designed - place.designed.right());
            if (qobject_cast<QPushButton *>(place.widget))
                rect.moveRight(qMax(rect.right(), right));
            else
                rect.setRight(qMax(rect.right(), right));
        }
    }
    // The dialog can't be resized: its width comes from the widest row, its height from
    // dialogHeight.
    setFixedSize(dialogWidth, height);
    // Absolute places do not follow the reading order by themselves.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    for (const Place &place : std::as_const(m_places)) {
        QRect rect = rects.value(place.widget);
        // x is mirrored within the parent's current width, which is why setFixedSize comes first.
        // A widget at 10 with width 80 in a 560 dialog lands at 560 − 10 − 80 = 470.
        if (mirrored)
            rect.moveLeft(place.widget->parentWidget()->width() - rect.x() - rect.width());
        place.widget->setGeometry(rect);
    }
}

void SettingsDialog::prepare(const Mode &mode)
{
    // Kept so applyTexts can lay out again with the same mode; the direction below must be set
    // before layOut, as fitToCaptions reads it.
    m_mode = mode;
    m_internalMode = mode.internalMode;
    m_listProductRange = mode.listProductRange;
    setLayoutDirection(mode.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    m_sapGroup->setVisible(mode.internalMode);
    // With a part-number list in force the hidden limited button is checked, which unchecks the
    // visible ranges and makes setOptions skip them.
    m_limited->setChecked(mode.restrictedPartNumbers);
    // Outside users always shop in the public online shop; only the credentials are theirs to give.
    m_ols->setVisible(mode.internalMode);
    m_osp->setVisible(mode.internalMode);
    // Run on every showing, so a replaced browserStartable or a browser installed since then takes
    // effect.
    markUnstartableBrowsers();
    layOut(mode);
}

void SettingsDialog::layOut(const Mode &mode)
{
    // Coordinates are designed ones in the parent's frame. Rows near the bottom count from this
    // height, so the lower part moves as a block when the shop group grows or vanishes.
    const int height = dialogHeight(mode);
    const int shop = shopLinkHeight(mode);
    m_places.clear();

    place(m_labelLanguage, 10, 12, 80, 20);
    place(m_languages, 95, 10, 300, 24);
    place(m_overwriteLanguage, 405, 12, 145, 20);
    place(m_rangeGroup, 10, 38, 540, 48);
    place(m_us, 10, 22, 170, 20);
    place(m_eu, 180, 22, 180, 20);
    place(m_ww, 365, 22, 165, 20);
    place(m_hint, 12, 87, 536, 16);
    place(m_matchcodeGroup, 10, 102, 540, 60);
    place(m_matchcode, 10, 20, 520, 18);
    place(m_liveIdSearch, 10, 38, 520, 18);
    place(m_otrs, 20, 164, 520, 18);

    place(m_sapGroup, 10, 185, 540, 66);
    place(m_useSap, 10, 18, 90, 20);
    place(m_sapFields[0], 105, 18, 100, 20);
    place(m_sapLanguage, 205, 16, 40, 22);
    place(m_sapFields[2], 260, 18, 110, 20);
    place(m_sapTransaction, 370, 16, 90, 22);
    place(m_sapFields[4], 10, 42, 90, 20);
    place(m_waitUntilReturn, 100, 40, 30, 22);
    place(m_sapFields[6], 133, 42, 30, 20);
    place(m_sapFields[7], 170, 42, 110, 20);
    place(m_sapDescription, 280, 40, 250, 22);

    // The shop group ends 215 above the bottom with the placement group just under it. Internal
    // with the basket: 559 − 88 − 215 = 256, placements from 344. Outside without a shop group:
    // 400 − 0 − 215 = 185, the spot of the hidden m_sapGroup.
    const int shopTop = height - shop - 215;
    m_shopGroup->setVisible(shop > 0);
    place(m_shopGroup, 10, shopTop, 540, shop);
    place(m_ols, 10, 18, 250, 20);
    place(m_osp, 270, 18, 260, 20);
    // Outside, the radio row is hidden and the credentials take its row at 18; internal, they go
    // below it at 42.
    const int credentials = mode.internalMode ? 42 : 18;
    place(m_labelUser, 10, credentials + 2, 70, 20);
    place(m_user, 80, credentials, 170, 22);
    place(m_labelPass, 270, credentials + 2, 70, 20);
    place(m_password, 340, credentials, 190, 22);
    place(m_shopHint, 10, credentials + 24, 520, 16);

    place(m_placementGroup, 10, shopTop + shop, 540, kPlacementGroupHeight);
    for (size_t i = 0; i < m_placements.size(); ++i)
        place(m_placements[i], 10 + int(i % 2) * 265, 18 + int(i / 2) * 20, 260, 20);

    place(m_outdated, 20, height - 130, 280, 18);
    place(m_stayOnTop, 20, height - 110, 280, 18);
    place(m_maxHistory, 310, height - 112, 50, 22);
    place(m_browser, 370, height - 112, 180, 22);
    place(m_https, 20, height - 90, 200, 18);
    place(m_buttonsWithText, 20, height - 70, 200, 18);
    place(m_checkVersion, 20, height - 45, 200, 26);
    place(m_domainCaption, 225, height - 80, 105, 15);
    place(m_domain, 332, height - 80, 120, 15);
    place(m_userIdCaption, 225, height - 65, 105, 15);
    place(m_userId, 332, height - 65, 120, 15);
    place(m_languageIdCaption, 225, height - 50, 105, 15);
    place(m_languageId, 332, height - 50, 120, 15);
    place(m_ok, 460, height - 80, 90, 28);
    fitToCaptions(height);
}

void SettingsDialog::markUnstartableBrowsers()
{
    // QComboBox's default model is a QStandardItemModel, whose items can be disabled one by one; a
    // disabled item can't be chosen from the list.
    auto *model = qobject_cast<QStandardItemModel *>(m_browser->model());
    const QString reasons[] = {QString(), QString(), QString(),
                               QStringLiteral("Internet Explorer exists only on Windows."),
                               QStringLiteral("Edge is not installed on this computer.")};
    for (int browser = 0; browser < m_browser->count(); ++browser) {
        // An empty browserStartable counts every browser as startable.
        const bool startable = !browserStartable || browserStartable(browser);
        model->item(browser)->setEnabled(startable);
        // The tooltip gives the reason for a disabled item and is cleared for an enabled one, so a
        // browser that became startable loses its old reason.
        m_browser->setItemData(browser, startable ? QVariant() : QVariant(reasons[browser]), Qt::ToolTipRole);
    }
}

void SettingsDialog::setLanguageNames(const QStringList &names)
{
    // clear resets the current index, so it is read first and set again; the same row stays chosen
    // when the names are replaced in another language.
    const int current = m_languages->currentIndex();
    m_languages->clear();
    m_languages->addItems(names);
    m_languages->setCurrentIndex(current);
}

void SettingsDialog::setIdentity(int domainId, int userId, const QString &languageId)
{
    m_domain->setText(QStringLiteral("D-") + QString::number(domainId));
    m_userId->setText(QString::number(userId));
    m_languageId->setText(languageId);
}

void SettingsDialog::showSapFields(bool shown)
{
    for (QWidget *field : std::as_const(m_sapFields))
        field->setVisible(shown);
}

void SettingsDialog::setOptions(const UserOptions &options)
{
    // The kept copy is what options() starts from.
    m_options = options;
    m_overwriteLanguage->setChecked(options.overwriteLanguage);
    m_languages->setCurrentIndex(options.overwriteLanguageIndex);
    m_languages->setEnabled(options.overwriteLanguage);
    if (!m_limited->isChecked()) {
        // The array order maps 0 to m_eu, 1 to m_us and 2 to m_ww, as options() maps back; qBound
        // sends 5 to m_ww and −1 to m_eu.
        QRadioButton *ranges[] = {m_eu, m_us, m_ww};
        ranges[qBound(0, options.productRange, 2)]->setChecked(true);
    }
    // A range chosen since the start still waits for the next one.
    m_hint->setVisible(options.productRange != m_listProductRange);
    m_matchcode->setChecked(options.matchcode);
    m_liveIdSearch->setChecked(options.liveIdSearch);
    m_https->setChecked(options.forceHttps);
    m_outdated->setChecked(options.outdatedProducts);
    m_otrs->setChecked(options.otrs);
    m_buttonsWithText->setChecked(options.buttonsWithText);
    m_stayOnTop->setChecked(options.stayOnTop);
    (options.useOls || !m_internalMode ? m_ols : m_osp)->setChecked(true);
    m_user->setText(options.shopUser);
    m_password->setText(options.shopPassword);
    m_useSap->setChecked(options.showSap);
    showSapFields(options.showSap);
    m_sapLanguage->setText(options.sapLanguage);
    m_sapTransaction->setCurrentText(options.sapTransaction);
    // A stored value that is no whole number of seconds is shown as the default, so the validator
    // never starts from text it refuses.
    m_waitUntilReturn->setText(secondsOrDefault(options.waitUntilReturn));
    m_sapDescription->setText(options.sapDescription);
    m_placements[size_t(options.partsListPlacement)]->setChecked(true);
    m_maxHistory->setValue(options.maxHistoryItems);
    // A stored browser outside the list is clamped into it, so 9 becomes the last item.
    m_browser->setCurrentIndex(qBound(0, options.browser, m_browser->count() - 1));
}

UserOptions SettingsDialog::options() const
{
    // Starting from the copy kept by setOptions carries every field without a control through
    // unchanged.
    UserOptions o = m_options;
    o.overwriteLanguage = m_overwriteLanguage->isChecked();
    // currentIndex is −1 only for an empty or unselected list; then the stored index stays.
    o.overwriteLanguageIndex =
        m_languages->currentIndex() >= 0 ? m_languages->currentIndex() : o.overwriteLanguageIndex;
    // With the hidden limited range chosen, the stored range is kept until the user picks one.
    if (m_eu->isChecked())
        o.productRange = 0;
    else if (m_us->isChecked())
        o.productRange = 1;
    else if (m_ww->isChecked())
        o.productRange = 2;
    o.matchcode = m_matchcode->isChecked();
    o.liveIdSearch = m_liveIdSearch->isChecked();
    o.forceHttps = m_https->isChecked();
    o.outdatedProducts = m_outdated->isChecked();
    o.otrs = m_otrs->isChecked();
    o.buttonsWithText = m_buttonsWithText->isChecked();
    o.stayOnTop = m_stayOnTop->isChecked();
    // Outside users have no choice to make; what an internal user chose on this computer stays.
    if (m_internalMode)
        o.useOls = m_ols->isChecked();
    o.shopUser = m_user->text();
    o.shopPassword = m_password->text();
    o.showSap = m_useSap->isChecked();
    o.sapLanguage = m_sapLanguage->text();
    o.sapTransaction = m_sapTransaction->currentText();
    // An emptied field keeps what was there before.
    o.waitUntilReturn = m_waitUntilReturn->hasAcceptableInput() ? m_waitUntilReturn->text()
                                                               : secondsOrDefault(m_options.waitUntilReturn);
    o.sapDescription = m_sapDescription->text();
    // If no placement button is checked, the stored placement stays.
    for (size_t i = 0; i < m_placements.size(); ++i) {
        if (m_placements[i]->isChecked())
            o.partsListPlacement = PartsListPlacement(i);
    }
    o.maxHistoryItems = m_maxHistory->value();
    o.browser = m_browser->currentIndex();
    return o;
}

void SettingsDialog::applyTexts(const std::function<QString(int)> &text)
{
    // TextBinder sets the captions first, so the two set by hand must come after it. layOut then
    // runs with the last prepared mode, because caption widths change with the language.
    TextBinder::apply(this, text);
    // The quick-add dialog's prompt shares the hint's name and comes later in the bindings.
    m_hint->setText(text(kRestartHintLine));
    // Only the first browser item takes a translated name; the others keep BrowserIcons::name.
    m_browser->setItemText(0, text(kSystemBrowserLine));
    layOut(m_mode);
}

void SettingsDialog::commitEdits(Session &session) const
{
    // Only an open dialog has edits to hand over; a closed one has already written them in
    // editOptions.
    if (isVisible())
        session.options() = options();
}

void SettingsDialog::editOptions(Session &session)
{
    // Reads go through a const view of the session; only the final write uses the mutable
    // options().
    const Session &s = session;
    Mode mode;
    mode.internalMode = s.internalMode();
    mode.newShopLive = s.newShopLive();
    mode.basketShown = s.basketShown();
    mode.restrictedPartNumbers = s.userData().visiblePartNumbers.has_value();
    mode.listProductRange = s.productRange();
    mode.rightToLeft = s.rightToLeft();
    prepare(mode);
    QString languageId = s.environment().localeAbbreviation;
    // Internal users see the locale abbreviation followed by "-" and their user name in capitals.
    if (s.internalMode())
        languageId += u'-' + s.environment().userName.toUpper();
    setIdentity(s.domainId(), s.userId(), languageId);
    setOptions(s.options());
    // The result of exec is not used.
    exec();
    // Written back whether the dialog was accepted or closed otherwise.
    session.options() = options();
}
