#pragma once

#include "userdata/SearchKeyEditor.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds a customer search key for the shown product or changes the chosen one,
// with the product's membership in the editable filter lists and its texts in
// the editable information files. It only collects the edits; the caller
// writes them, and may refuse them while the dialog is still open. Made once
// with the main window and filled anew for every use.
class AddSearchKeyDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddSearchKeyDialog)

public:
    explicit AddSearchKeyDialog(QWidget *parent = nullptr);

    // Shows the form's texts; OK stays disabled until the user changes something.
    void fill(const SearchKeyEditor::Form &form);
    // The form as the user left it.
    SearchKeyEditor::Form edited() const;
    // Hands the edits over on OK; a refusal (a non-empty reason) is shown and keeps the dialog open.
    using Writer = std::function<QString(const SearchKeyEditor::Form &)>;
    // Fills, shows modally and returns the edits `write` took; none when cancelled.
    std::optional<SearchKeyEditor::Form> ask(const SearchKeyEditor::Form &form, const Writer &write = {});
    // Confirms as OK does when the user changed anything, so that ending the program keeps the edits.
    void commitEdits();

signals:
    // "Test" was pressed: the link as it stands in the field, for the program's link opener.
    void linkTestRequested(const QString &link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();
    void confirm();

    SearchKeyEditor::Form m_form;
    Writer m_write;
    bool m_filling = false;
    QLabel *m_keyLabel = nullptr;
    QLineEdit *m_key = nullptr;
    QLabel *m_partNoLabel = nullptr;
    QLineEdit *m_partNo = nullptr;
    QLabel *m_id1Label = nullptr;
    QLineEdit *m_id1 = nullptr;
    QLabel *m_id2Label = nullptr;
    QLineEdit *m_id2 = nullptr;
    QLabel *m_documentationLabel = nullptr;
    QLineEdit *m_documentation = nullptr;
    QPushButton *m_test = nullptr;
    QLabel *m_photoLabel = nullptr;
    QLineEdit *m_photo = nullptr;
    QLabel *m_symbolLabel = nullptr;
    QLineEdit *m_symbol = nullptr;
    std::array<QLabel *, 4> m_informationLabels{};
    std::array<QLineEdit *, 4> m_information{};
    std::array<QCheckBox *, 9> m_filters{};
    std::array<QLabel *, 9> m_filterLabels{};
    QLabel *m_pleaseNote = nullptr;
    QLabel *m_refusal = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
};
