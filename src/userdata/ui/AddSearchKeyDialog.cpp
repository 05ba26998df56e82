/*
 * A modal form for one customer search key. fill copies a SearchKeyEditor::Form into labels,
 * fields, filter boxes and colours, edited reads the values back into a copy of that form, and ask
 * wraps both around exec. Every field edit or box toggle enables Add through changed, except while
 * fill itself sets the widgets, which m_filling guards. On Add, confirm hands the edits to the
 * caller's writer: a non-empty reason is shown in red and the dialog stays open, otherwise it
 * accepts. eventFilter catches clicks on a filter's coloured label and toggles its box.
 */
#include "AddSearchKeyDialog.h"

#include "widgets/AccessibleNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows or hides a label together with its field, so no label stands beside a hidden field.
void setShown(bool shown, std::initializer_list<QWidget *> widgets)
{
    for (QWidget *widget : widgets)
        widget->setVisible(shown);
}

} // namespace

AddSearchKeyDialog::AddSearchKeyDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TAdd2AdditionalSearchKeyForm"));
    setModal(true);

    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    fields->setColumnStretch(1, 1);
    // Each call appends one row at the grid's current row count, so the rows appear in call order:
    // key, part number, ID1, ID2, documentation, photo, symbol, then the four information fields.
    const auto addRow = [&](QLabel *&label, QLineEdit *&edit, const QString &labelName,
                            const QString &editName, QWidget *extra = nullptr) {
        label = new QLabel(this);
        label->setObjectName(labelName);
        edit = new QLineEdit(this);
        edit->setObjectName(editName);
        // With the field as its buddy, a mnemonic in the label text moves focus to that field.
        label->setBuddy(edit);
        const int row = fields->rowCount();
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        if (extra)
            fields->addWidget(extra, row, 2);
        // Every field edit reaches changed, which enables Add unless fill is running.
        connect(edit, &QLineEdit::textChanged, this, &AddSearchKeyDialog::changed);
    };
    // Created before the rows because the documentation row places it in a third column.
    m_test = new QPushButton(QStringLiteral("Test"), this);
    m_test->setObjectName(QStringLiteral("ButtonTestURL"));
    // Not auto-default, so Enter in a field goes to Add, the default button, rather than to the
    // link test.
    m_test->setAutoDefault(false);
    addRow(m_keyLabel, m_key, QStringLiteral("LabelCustPartNo"), QStringLiteral("EditCustPartNo"));
    m_key->setAutoFillBackground(true);
    addRow(m_partNoLabel, m_partNo, QStringLiteral("LabelNorixPartNo"), QStringLiteral("EditNorixPartNo"));
    addRow(m_id1Label, m_id1, QStringLiteral("LabelCustID1"), QStringLiteral("EditCustID1"));
    addRow(m_id2Label, m_id2, QStringLiteral("LabelCustID2"), QStringLiteral("EditCustID2"));
    m_id2Label->setText(QStringLiteral("Norix ID2"));
    addRow(m_documentationLabel, m_documentation, QStringLiteral("LabelLinkToDocumentation"),
           QStringLiteral("EditCustDocURL"), m_test);
    addRow(m_photoLabel, m_photo, QStringLiteral("LabelPathToPhoto"), QStringLiteral("EditPathToPhoto"));
    m_photoLabel->setText(QStringLiteral("Photo"));
    addRow(m_symbolLabel, m_symbol, QStringLiteral("LabelPathToSymbol"), QStringLiteral("EditPathToSymbol"));
    m_symbolLabel->setText(QStringLiteral("Symbol"));
    for (size_t i = 0; i < m_information.size(); ++i) {
        addRow(m_informationLabels[i], m_information[i], QStringLiteral("LabelAddInfo%1").arg(i + 1),
               QStringLiteral("EditAddInfo%1").arg(i + 1));
    }

    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(12);
    for (size_t i = 0; i < m_filters.size(); ++i) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("Filter%1").arg(i + 1));
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("LabelFilter%1").arg(i + 1));
        label->setAutoFillBackground(true);
        label->setMargin(2);
        // The label stands for the box: a click on it toggles the box.
        label->installEventFilter(this);
        auto *pair = new QHBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(box);
        pair->addWidget(label);
        pair->addStretch();
        // Three boxes go on each row: the fifth filter (i = 4) lands in row 1, column 1, and the
        // ninth (i = 8) in row 2, column 2.
        filters->addLayout(pair, int(i) / 3, int(i) % 3);
        connect(box, &QCheckBox::toggled, this, &AddSearchKeyDialog::changed);
        m_filters[i] = box;
        m_filterLabels[i] = label;
    }

    m_pleaseNote = new QLabel(this);
    m_pleaseNote->setObjectName(QStringLiteral("LabelPleaseNote"));
    m_pleaseNote->setWordWrap(true);

    m_refusal = new QLabel(this);
    m_refusal->setObjectName(QStringLiteral("LabelRefusal"));
    m_refusal->setWordWrap(true);
    QPalette refusalPalette = m_refusal->palette();
    refusalPalette.setColor(QPalette::WindowText, Qt::red);
    m_refusal->setPalette(refusalPalette);
    // Stays hidden until the writer refuses an edit; fill hides it again.
    m_refusal->hide();

    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("ButtonAdd"));
    m_add->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonCancel"));
    m_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pleaseNote, 1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(filters);
    layout->addStretch();
    layout->addWidget(m_refusal);
    layout->addLayout(buttons);

    connect(m_documentation, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_test->setEnabled(!text.isEmpty()); });
    connect(m_test, &QPushButton::clicked, this, [this] { emit linkTestRequested(m_documentation->text()); });
    connect(m_add, &QPushButton::clicked, this, &AddSearchKeyDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_test->setEnabled(false);
    // Add starts disabled, and fill disables it again for each use.
    m_add->setEnabled(false);
    AccessibleNames::follow(this);
}

void AddSearchKeyDialog::fill(const SearchKeyEditor::Form &form)
{
    m_form = form;
    // setText and setChecked below fire textChanged and toggled; the flag keeps changed from
    // enabling Add for values the user did not type.
    m_filling = true;
    setWindowTitle(form.caption);
    m_add->setText(form.addCaption);
    m_keyLabel->setText(form.keyLabel);
    m_key->setText(form.key);
    m_key->setToolTip(form.keyLabel);
    QPalette keyPalette = m_key->palette();
    keyPalette.setColor(QPalette::Base, form.keyColour);
    m_key->setPalette(keyPalette);
    m_partNoLabel->setText(form.partNoLabel);
    m_partNo->setText(form.partNo);
    m_id1Label->setText(form.id1Label);
    m_id1->setText(form.id1);
    m_id2->setText(form.id2);
    setShown(form.id2Shown, {m_id2Label, m_id2});
    m_documentationLabel->setText(form.documentationLabel);
    m_documentation->setText(form.documentationLink);
    m_photo->setText(form.photo);
    m_symbol->setText(form.symbol);
    setShown(form.picturesShown, {m_photoLabel, m_photo, m_symbolLabel, m_symbol});
    for (size_t i = 0; i < m_information.size(); ++i) {
        const SearchKeyEditor::InformationField &field = form.information[i];
        m_informationLabels[i]->setText(field.label);
        m_information[i]->setText(field.text);
        setShown(field.shown, {m_informationLabels[i], m_information[i]});
    }
    for (size_t i = 0; i < m_filters.size(); ++i) {
        const SearchKeyEditor::FilterField &filter = form.filters[i];
        m_filters[i]->setChecked(filter.ticked);
        m_filters[i]->setToolTip(filter.hint);
        // The label beside is the box's caption; as its buddy it would take an "&" for a mnemonic.
        m_filters[i]->setAccessibleName(filter.caption);
        QLabel *label = m_filterLabels[i];
        label->setText(filter.caption);
        label->setToolTip(filter.hint);
        // In the filter button's colours, so the user knows the list at a glance.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, filter.colour);
        palette.setColor(QPalette::Window, filter.backColour);
        label->setPalette(palette);
        setShown(filter.shown, {m_filters[i], label});
    }
    m_pleaseNote->setText(form.pleaseNote);
    // Otherwise a refusal from a previous use would still show.
    m_refusal->clear();
    m_refusal->hide();
    m_test->setEnabled(!form.documentationLink.isEmpty());
    // From here on, only the user's own edits enable Add; undoing them does not disable it again.
    m_add->setEnabled(false);
    m_filling = false;
    m_key->setFocus();
}

SearchKeyEditor::Form AddSearchKeyDialog::edited() const
{
    // Starting from the filled form keeps the labels, captions, colours and shown flags; only the
    // values the user can change are overwritten.
    SearchKeyEditor::Form form = m_form;
    form.key = m_key->text();
    form.partNo = m_partNo->text();
    form.id1 = m_id1->text();
    form.id2 = m_id2->text();
    form.documentationLink = m_documentation->text();
    form.photo = m_photo->text();
    form.symbol = m_symbol->text();
    for (size_t i = 0; i < m_information.size(); ++i)
        form.information[i].text = m_information[i]->text();
    for (size_t i = 0; i < m_filters.size(); ++i)
        form.filters[i].ticked = m_filters[i]->isChecked();
    return form;
}

std::optional<SearchKeyEditor::Form> AddSearchKeyDialog::ask(const SearchKeyEditor::Form &form, const Writer &write)
{
    fill(form);
    // Set before exec because confirm calls it while the dialog runs. It is cleared afterwards, so
    // a confirm outside ask accepts without writing.
    m_write = write;
    const int answer = exec();
    m_write = {};
    if (answer != QDialog::Accepted)
        return std::nullopt;
    // After exec returns, the fields still hold the accepted values, so they are read here.
    return edited();
}

void AddSearchKeyDialog::confirm()
{
    // Refused edits stay in the fields, for the user to change or to cancel.
    if (m_write) {
        // The writer receives the same form that ask would return; an empty string means it took
        // the edits.
        const QString refusal = m_write(edited());
        if (!refusal.isEmpty()) {
            m_refusal->setText(refusal);
            m_refusal->show();
            return;
        }
    }
    accept();
}

void AddSearchKeyDialog::commitEdits()
{
    // Nothing is confirmed when the dialog is hidden or unchanged since fill. Going through
    // confirm, the writer may still refuse, which leaves the dialog open.
    if (isVisible() && m_add->isEnabled())
        confirm();
}

bool AddSearchKeyDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the left button, as a button's click does.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (size_t i = 0; i < m_filterLabels.size(); ++i) {
            // Returning true consumes the click; a disabled box leaves the event to QDialog.
            if (watched == m_filterLabels[i] && m_filters[i]->isEnabled()) {
                m_filters[i]->toggle();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddSearchKeyDialog::changed()
{
    // Once enabled, Add stays enabled until the next fill.
    if (!m_filling)
        m_add->setEnabled(true);
}
