#pragma once

#include "settings/UserOptions.h"

#include <QDialog>
#include <QRect>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class Session;

// The user's options that are not menu check marks, and who the user is.
// It edits a copy of the options and writes nothing: the main window hands
// them in before showing it and takes them back, however it was closed.
class SettingsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsDialog)

public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    // What shapes the dialog for one showing.
    struct Mode
    {
        bool internalMode = false;
        bool newShopLive = false;           // the maker's new online shop serves the current language row
        bool basketShown = true;            // the main window offers its online-basket button
        bool restrictedPartNumbers = false; // a list of visible part numbers replaces the product range
        int listProductRange = 0;           // the range the result list was built with
        bool rightToLeft = false;
    };

    static constexpr int kWidth = 560;
    static int shopLinkHeight(const Mode &mode);
    static int dialogHeight(const Mode &mode);

    void setLanguageNames(const QStringList &names);
    // "D-" and the domain id, the user id, and the locale's language abbreviation as it is to be shown.
    void setIdentity(int domainId, int userId, const QString &languageId);
    // Whether a browser of the list (0 ... 4) can be started here; the others are shown disabled.
    std::function<bool(int browser)> browserStartable;

    void prepare(const Mode &mode);
    // Shows the session's options in the session's mode and keeps what the user changed,
    // however the dialog was closed: its controls are the options.
    void editOptions(Session &session);
    void setOptions(const UserOptions &options);
    UserOptions options() const;
    // An open dialog hands its options over now, as its closing would: the program is ending under it.
    void commitEdits(Session &session) const;
    // Captions in the interface language: text(k) is line k of the row.
    void applyTexts(const std::function<QString(int)> &text);

private:
    void build();
    void layOut(const Mode &mode);
    // The designed place in its parent, as read left to right; `fitToCaptions` puts it there.
    void place(QWidget *widget, int x, int y, int width, int height);
    // Widens the captioned widgets to their texts, moves what stood right of them along and
    // widens their boxes and the dialog to match; then sets the geometries in the reading order.
    void fitToCaptions(int height);
    void showSapFields(bool shown);
    void markUnstartableBrowsers();

    struct Place
    {
        QWidget *widget = nullptr;
        QRect designed;
    };

    UserOptions m_options;
    Mode m_mode;
    QList<Place> m_places;
    bool m_internalMode = false;
    int m_listProductRange = 0;

    QLabel *m_labelLanguage = nullptr;
    QComboBox *m_languages = nullptr;
    QCheckBox *m_overwriteLanguage = nullptr;
    QGroupBox *m_rangeGroup = nullptr;
    QRadioButton *m_us = nullptr;
    QRadioButton *m_eu = nullptr;
    QRadioButton *m_ww = nullptr;
    QRadioButton *m_limited = nullptr;
    QLabel *m_hint = nullptr;
    QGroupBox *m_matchcodeGroup = nullptr;
    QCheckBox *m_matchcode = nullptr;
    QCheckBox *m_liveIdSearch = nullptr;
    QCheckBox *m_otrs = nullptr;
    QGroupBox *m_sapGroup = nullptr;
    QCheckBox *m_useSap = nullptr;
    QList<QWidget *> m_sapFields;
    QLineEdit *m_sapLanguage = nullptr;
    QComboBox *m_sapTransaction = nullptr;
    QLineEdit *m_waitUntilReturn = nullptr;
    QLineEdit *m_sapDescription = nullptr;
    QGroupBox *m_shopGroup = nullptr;
    QRadioButton *m_ols = nullptr;
    QRadioButton *m_osp = nullptr;
    QLabel *m_labelUser = nullptr;
    QLineEdit *m_user = nullptr;
    QLabel *m_labelPass = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_shopHint = nullptr;
    QGroupBox *m_placementGroup = nullptr;
    std::array<QRadioButton *, 6> m_placements{};
    QCheckBox *m_outdated = nullptr;
    QCheckBox *m_stayOnTop = nullptr;
    QSpinBox *m_maxHistory = nullptr;
    QComboBox *m_browser = nullptr;
    QCheckBox *m_https = nullptr;
    QCheckBox *m_buttonsWithText = nullptr;
    QPushButton *m_checkVersion = nullptr;
    QLabel *m_domainCaption = nullptr;
    QLabel *m_domain = nullptr;
    QLabel *m_userIdCaption = nullptr;
    QLabel *m_userId = nullptr;
    QLabel *m_languageIdCaption = nullptr;
    QLabel *m_languageId = nullptr;
    QPushButton *m_ok = nullptr;
};
