/*
 * Builds the dialog for choosing what an export holds: three group boxes of check boxes (data
 * columns, pictures, links), each stored in m_items at the index of its ExportChoices item, plus
 * toggles for line numbers, the star and colour codes. setChoices and choices copy between those
 * boxes and an ExportChoices value index by index. setCaptions replaces the placeholder captions
 * with interface texts, and limitForManyRows turns off the heavy items. Each push button ends the
 * dialog with its own Result code.
 */
#include "ExportChoicesDialog.h"

#include "desktop/TextLines.h"
#include "widgets/AccessibleNames.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Item = CopyFormats::ExportChoices::Item;
using E = CopyFormats::ExportChoices;

// Pairs an export item with the object name of its check box; the name is also the box's caption
// until setCaptions replaces it.
struct BoxSpec
{
    Item item;
    const char *name;
};

// The order of each table is the top-to-bottom order of the boxes in its group.
const BoxSpec kData[] = {{E::Type, "CB_Type"},
                         {E::PartNo, "CB_PartNo"},
                         {E::Description, "CB_Description"},
                         {E::PackingUnit, "CB_PackagingUnit"},
                         {E::AddInfo1, "CB_AddInfo1Mulit"},
                         {E::AddInfo2, "CB_AddInfo2Mulit"},
                         {E::AddInfo3, "CB_AddInfo3Mulit"},
                         {E::AddInfo4, "CB_AddInfo4Mulit"},
                         {E::AddInfo5, "CB_AddInfo5Mulit"},
                         {E::AddInfo6, "CB_AddInfo6Mulit"},
                         {E::AddInfo7, "CB_AddInfo7Mulit"},
                         {E::AddInfo8, "CB_AddInfo8Mulit"},
                         {E::AddInfo9, "CB_AddInfo9Mulit"},
                         {E::KeyFeatures, "CB_QuickData"}};
const BoxSpec kPictures[] = {{E::Drawing, "CB_Drawing"}, {E::Symbol, "CB_Symbol"}};
const BoxSpec kLinks[] = {{E::Documentation, "CB_Doku"}, {E::Manual, "CB_Manual"},     {E::DataSheet, "CB_DataSheet"},
                          {E::RelDataSheet, "CB_RelDataSheet"}, {E::Eplan, "CB_EPLAN"}, {E::Accessories, "CB_Acc"},
                          {E::Cad, "CB_CAD"},           {E::SpareParts, "CB_Spare"},   {E::Basket, "CB_Add2Basket"}};

// Clicking a legend label toggles its box.
class Toggler final : public QObject
{
public:
    // The toggler does not own the box; it is parented to the label, so it goes away with the
    // label.
    Toggler(QCheckBox *box, QObject *parent) : QObject(parent), m_box(box) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Any release over the label toggles, even when the press began elsewhere.
        if (event->type() == QEvent::MouseButtonRelease)
            m_box->toggle();
        // Returning false lets the label still handle the release; the filter only adds the
        // toggle.
        return false;
    }

private:
    QCheckBox *m_box;
};

} // namespace

ExportChoicesDialog::ExportChoicesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportFormMulit"));
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    // Builds one group box from a spec table and returns its layout. The stretch added last keeps
    // the boxes at the top, which is why later insertions go at count() - 1.
    const auto group = [&](const char *name, const auto &specs) {
        auto *box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(name));
        auto *boxLayout = new QVBoxLayout(box);
        for (const BoxSpec &spec : specs) {
            auto *check = new QCheckBox(QString::fromLatin1(spec.name), box);
            check->setObjectName(QString::fromLatin1(spec.name));
            boxLayout->addWidget(check);
            // Every item from 0 to ItemCount - 1 must get a box from these tables, because
            // setChoices, choices and box() use m_items without a null check.
            m_items[size_t(spec.item)] = check;
        }
        boxLayout->addStretch();
        groups->addWidget(box);
        return boxLayout;
    };
    group("GroupBox2", kData);
    // Only the pictures layout is kept, because the extra toggles and the colour legend are
    // inserted into it.
    QVBoxLayout *pictures = group("GroupBox3", kPictures);
    group("GroupBoxLinks", kLinks);
    // The EPLAN box is absent from setCaptions' list, so this caption stays after captions are
    // applied.
    box(E::Eplan)->setText(QStringLiteral("EPLAN Data Portal"));

    m_lineNumbers = new QCheckBox(this);
    m_lineNumbers->setObjectName(QStringLiteral("CBWithLineNumbers"));
    m_lineNumbers->setText(QStringLiteral("with line numbers"));
    m_star = new QCheckBox(QStringLiteral("★"), this);
    m_star->setObjectName(QStringLiteral("CB_Star"));
    m_colourCodes = new QCheckBox(this);
    m_colourCodes->setObjectName(QStringLiteral("CB_ColourCodes"));
    m_colourCodes->setText(QStringLiteral("Colour codes"));
    // Each insertion at count() - 1 lands just above the closing stretch, so the order below the
    // picture boxes is line numbers, star, colour codes, then the legend.
    pictures->insertWidget(pictures->count() - 1, m_lineNumbers);
    pictures->insertWidget(pictures->count() - 1, m_star);
    pictures->insertWidget(pictures->count() - 1, m_colourCodes);
    auto *legend = new QHBoxLayout;
    // The three coloured labels get no text here; a click on any of them toggles the colour-codes
    // box.
    for (const auto &[name, colour] : {std::pair{"LabelGreen", "#00963C"}, {"LabelOrange", "#FF9600"}, {"LabelRed", "#D00019"}}) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        label->installEventFilter(new Toggler(m_colourCodes, label));
        legend->addWidget(label);
    }
    auto *star = new QLabel(QStringLiteral("★"), this);
    star->setObjectName(QStringLiteral("LabelStar"));
    star->setStyleSheet(QStringLiteral("color: #0091DC;"));
    // The blue star label toggles the star box in the same way.
    star->installEventFilter(new Toggler(m_star, star));
    legend->addWidget(star);
    legend->addStretch();
    pictures->insertLayout(pictures->count() - 1, legend);
    layout->addLayout(groups);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [&](const char *name, const QString &caption, int result) {
        auto *push = new QPushButton(caption, this);
        push->setObjectName(QString::fromLatin1(name));
        // done(result) makes exec return the button's Result code (1, 4 or 12) instead of
        // Accepted; closing the window instead gives QDialog's Rejected, 0.
        connect(push, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(push);
        return push;
    };
    // As the default button, OK answers Enter, so Enter exports to the clipboard.
    button("ButtonOK", QStringLiteral("OK"), Clipboard)->setDefault(true);
    button("Button1", QStringLiteral("Outlook"), Mail);
    button("Button2", QStringLiteral("Word"), Document);
    layout->addLayout(buttons);
    AccessibleNames::follow(this);
}

void ExportChoicesDialog::setChoices(const CopyFormats::ExportChoices &choices)
{
    // Item n of the choices goes to box n, relying on every slot having been filled by the
    // constructor.
    for (int item = 0; item < E::ItemCount; ++item)
        m_items[size_t(item)]->setChecked(choices.items[size_t(item)]);
    m_lineNumbers->setChecked(choices.lineNumbers);
    m_star->setChecked(choices.star);
    m_colourCodes->setChecked(choices.colourCodes);
}

CopyFormats::ExportChoices ExportChoicesDialog::choices() const
{
    CopyFormats::ExportChoices choices;
    for (int item = 0; item < E::ItemCount; ++item)
        choices.items[size_t(item)] = m_items[size_t(item)]->isChecked();
    choices.lineNumbers = m_lineNumbers->isChecked();
    choices.star = m_star->isChecked();
    choices.colourCodes = m_colourCodes->isChecked();
    return choices;
}

// text maps a TextLine number to its interface text. The nine additional-information boxes take
// their titles from columns and are hidden when their column is not loaded. A hidden box keeps its
// checked state: if the seventh column is not loaded, AddInfo7 disappears, but choices() still
// reports it as set if it was.
void ExportChoicesDialog::setCaptions(const std::function<QString(int)> &text, const std::array<AddInfoColumn, 9> &columns)
{
    namespace L = TextLine;
    // Column boxes are handled by the loop below instead of this list, and the EPLAN box keeps its
    // constructor caption.
    const std::pair<Item, int> lines[] = {
        {E::Type, L::TypeColumn},   {E::PartNo, L::PartNoColumn},           {E::Description, L::DescriptionColumn},
        {E::PackingUnit, L::PackingUnitColumn}, {E::KeyFeatures, L::KeyFeatures}, {E::Drawing, L::Photo},
        {E::Symbol, L::Symbol},     {E::Documentation, L::Documentation},   {E::Manual, L::Manual},
        {E::DataSheet, L::DataSheet}, {E::RelDataSheet, L::RelDataSheet},   {E::Accessories, L::Accessories},
        {E::Cad, L::Cad},           {E::SpareParts, L::SpareParts},         {E::Basket, L::Basket}};
    for (const auto &[item, line] : lines)
        box(item)->setText(text(line));
    for (int column = 0; column < 9; ++column) {
        QCheckBox *check = box(E::addInfoItem(column));
        check->setText(columns[size_t(column)].title);
        check->setVisible(columns[size_t(column)].loaded);
    }
    m_lineNumbers->setText(text(TextLine::WithLineNumbers));
    m_colourCodes->setText(text(TextLine::ColourCodes));
    setWindowTitle(text(TextLine::CopyToClipboard));
}

// With many true, the drawing, symbol and key-features boxes are unchecked and disabled. With
// false they are only enabled again; their earlier checks are not restored.
void ExportChoicesDialog::limitForManyRows(bool many)
{
    for (const Item item : {E::Drawing, E::Symbol, E::KeyFeatures}) {
        if (many)
            box(item)->setChecked(false);
        box(item)->setEnabled(!many);
    }
}
