#pragma once

#include "product/CopyFormats.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;

// The choice of what a copy of one or several products holds, and where it
// goes: the clipboard (result 1), a document (4) or a mail (12).
class ExportChoicesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportChoicesDialog)

public:
    enum Result { Clipboard = 1, Document = 4, Mail = 12 };

    explicit ExportChoicesDialog(QWidget *parent = nullptr);

    void setChoices(const CopyFormats::ExportChoices &choices);
    CopyFormats::ExportChoices choices() const;
    // Captions from the interface texts and the loaded additional-information columns.
    void setCaptions(const std::function<QString(int)> &text, const std::array<AddInfoColumn, 9> &columns);
    // More than 100 rows: no pictures and no key features.
    void limitForManyRows(bool many);

private:
    QCheckBox *box(CopyFormats::ExportChoices::Item item) const { return m_items[size_t(item)]; }

    std::array<QCheckBox *, CopyFormats::ExportChoices::ItemCount> m_items{};
    QCheckBox *m_lineNumbers = nullptr;
    QCheckBox *m_star = nullptr;
    QCheckBox *m_colourCodes = nullptr;
};
