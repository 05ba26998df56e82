#include "SearchKeyEditor.h"

#include "FileEncryption.h"
#include "TextScrambler.h"

#include "settings/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace SearchKeyEditor {

namespace {

using FileEncryption::Encoding;

// A user data file line by line. Every line keeps its bytes and its own line
// end until it is changed, so writing the file back changes nothing but the
// edited lines: not the byte-order mark, not the line ends, not even bytes
// the encoding cannot decode.
class LineFile final
{
public:
    static std::optional<LineFile> read(const QString &path);

    qsizetype size() const { return qsizetype(m_lines.size()); }
    const QString &text(qsizetype i) const { return m_lines[size_t(i)].text; }
    void replace(qsizetype i, const QString &text);
    void append(const QString &text);
    void insert(qsizetype i, const QString &text);
    void remove(qsizetype i) { m_lines.erase(m_lines.begin() + i); }
    // A text as it reads back from the file: the 8-bit code turns what it cannot hold into "?".
    QString stored(const QString &text) const { return decode(encode(text)); }
    // Replaces the file whole; the old one stays when anything fails.
    bool write(const QString &path) const;

private:
    struct Line
    {
        QByteArray bytes;
        QByteArray end; // empty for a last line without one
        QString text;
    };

    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;

    Encoding m_encoding = Encoding::CodePage;
    QByteArray m_mark;
    QByteArray m_newLine; // for lines added: the file's first line end
    std::vector<Line> m_lines;
};

std::optional<LineFile> LineFile::read(const QString &path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return std::nullopt;

    LineFile file;
    // The encoding as the loader reads it.
    FileEncryption::decodeFile(bytes, &file.m_encoding);
    file.m_mark = FileEncryption::byteOrderMark(file.m_encoding);
    const qsizetype markSize = file.m_mark.size();

    // Line ends as the loader splits lines: LF, CR LF or a lone CR, in units of the encoding.
    const qsizetype width = markSize == 2 ? 2 : 1;
    const auto unitAt = [&](qsizetype at) -> char16_t {
        const auto byte = [&](qsizetype i) { return char16_t(quint8(bytes[i])); };
        if (width == 1)
            return byte(at);
        return file.m_encoding == Encoding::Utf16LE ? char16_t(byte(at) | byte(at + 1) << 8)
                                                    : char16_t(byte(at) << 8 | byte(at + 1));
    };
    qsizetype start = markSize;
    for (qsizetype at = markSize; at + width <= bytes.size(); at += width) {
        const char16_t unit = unitAt(at);
        if (unit != u'\n' && unit != u'\r')
            continue;
        qsizetype endSize = width;
        if (unit == u'\r' && at + 2 * width <= bytes.size() && unitAt(at + width) == u'\n')
            endSize += width;
        Line line{bytes.sliced(start, at - start), bytes.sliced(at, endSize), {}};
        line.text = file.decode(line.bytes);
        if (file.m_newLine.isEmpty())
            file.m_newLine = line.end;
        file.m_lines.push_back(std::move(line));
        at += endSize - width;
        start = at + width;
    }
    if (start < bytes.size()) {
        Line last{bytes.sliced(start), {}, {}};
        last.text = file.decode(last.bytes);
        file.m_lines.push_back(std::move(last));
    }
    // The files come from Windows; its line end suits a file that has none yet.
    if (file.m_newLine.isEmpty())
        file.m_newLine = file.encode(QStringLiteral("\r\n"));
    return file;
}

void LineFile::replace(qsizetype i, const QString &text)
{
    Line &line = m_lines[size_t(i)];
    line.bytes = encode(text);
    line.text = text;
}

void LineFile::append(const QString &text)
{
    if (!m_lines.empty() && m_lines.back().end.isEmpty())
        m_lines.back().end = m_newLine;
    m_lines.push_back({encode(text), m_newLine, text});
}

void LineFile::insert(qsizetype i, const QString &text)
{
    if (i == size())
        return append(text);
    m_lines.insert(m_lines.begin() + i, {encode(text), m_newLine, text});
}

bool LineFile::write(const QString &path) const
{
    QByteArray bytes = m_mark;
    for (const Line &line : m_lines)
        bytes += line.bytes + line.end;
    QSaveFile target(path);
    return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit();
}

QByteArray LineFile::encode(const QString &text) const
{
    return FileEncryption::encodeText(text, m_encoding);
}

QString LineFile::decode(const QByteArray &bytes) const
{
    return FileEncryption::decodeText(bytes, m_encoding);
}

// A line break typed or pasted into a field would split the entry in two.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The key, "=" and the ten fields; the reader takes "|" in the last field for ";".
QString keyLine(const Form &form)
{
    QString lastText = form.information[3].text;
    lastText.replace(u';', u'|');
    const QStringList fields{form.partNo,
                             form.id1,
                             form.id2,
                             form.documentationLink,
                             form.photo,
                             form.symbol,
                             form.information[0].text,
                             form.information[1].text,
                             form.information[2].text,
                             lastText};
    return oneLine(form.key + u'=' + fields.join(u';'));
}

// The name a section header opens, read as the loader reads headers; none for other lines.
std::optional<QStringView> headerName(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return std::nullopt;
    return trimmed.sliced(1, trimmed.size() - 2).trimmed();
}

// The lines of `section` that the loader takes as entries of `key`: their
// text before the first "=" is the key, compared exactly as the loader does.
std::vector<qsizetype> entryLines(const LineFile &file, QStringView section, QStringView key)
{
    std::vector<qsizetype> found;
    bool inSection = false;
    for (qsizetype at = 0; at < file.size(); ++at) {
        const QStringView line = file.text(at);
        if (const std::optional<QStringView> name = headerName(line)) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inSection && equals >= 0 && line.first(equals) == key)
            found.push_back(at);
    }
    return found;
}

constexpr QStringView kInformationSection = u"Additional_Information";

// Where a new entry of `section` goes: after the last line of its last
// occurrence that is not blank; none when the file lacks the section.
std::optional<qsizetype> sectionEnd(const LineFile &file, QStringView section)
{
    std::optional<qsizetype> end;
    bool inSection = false;
    for (qsizetype at = 0; at < file.size(); ++at) {
        if (const std::optional<QStringView> name = headerName(file.text(at))) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                end = at + 1;
        } else if (inSection && !file.text(at).trimmed().isEmpty()) {
            end = at + 1;
        }
    }
    return end;
}

enum class Step { GoOn, Stop };

// Writes where the user's files go, so that a site-wide file is edited in the user's copy.
bool writeBack(const LineFile &file, DataFolders &folders, const QString &name)
{
    const QString path = folders.pathForWriting(name);
    if (path.isEmpty() || !file.write(path))
        return false;
    folders.noteWritten(name);
    return true;
}

Step updateKey(DataFolders &folders, const Form &form, Written &written)
{
    // Only the exact name counts, also where the file system ignores case: the listing compares with case.
    const QString path = folders.pathOf(kSearchKeyFileName);
    if (form.key.isEmpty() || path.isEmpty())
        return Step::GoOn;
    std::optional<LineFile> file = LineFile::read(path);
    if (!file)
        return Step::Stop;
    const QString line = keyLine(form);
    if (!form.chosenKey) {
        file->append(line);
    } else {
        const std::vector<qsizetype> chosen = entryLines(*file, u"Additional_SearchKey", *form.chosenKey);
        if (chosen.empty())
            return Step::GoOn; // the entry is gone: nothing to change
        file->replace(chosen.front(), line);
    }
    if (!writeBack(*file, folders, kSearchKeyFileName))
        return Step::Stop;
    written.key = true;
    return Step::GoOn;
}

Step updateFilters(DataFolders &folders, const Form &form, Written &written)
{
    const QString &partNo = form.productPartNo;
    for (size_t i = 0; i < form.filters.size(); ++i) {
        const FilterField &filter = form.filters[i];
        if (filter.fileName.isEmpty() || filter.ticked == filter.wasTicked)
            continue;
        const QString path = folders.pathOf(filter.fileName);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        std::optional<LineFile> file = LineFile::read(path);
        if (!file)
            return Step::Stop;
        if (filter.ticked) {
            file->append(partNo);
        } else {
            for (qsizetype at = file->size() - 1; at >= 0; --at) {
                if (file->text(at) == partNo)
                    file->remove(at);
            }
        }
        if (!writeBack(*file, folders, filter.fileName))
            return Step::Stop;
        written.filters[i] = filter.ticked;
    }
    return Step::GoOn;
}

// An information file with the product's entry changed, ready to be written.
struct InformationEdit
{
    size_t field = 0;
    QString name;
    std::optional<LineFile> file; // none: it could not be read, which ends the writing there
    QString stored;               // the text as the loader will read it back
};

// Reads the information files whose text the user changed and edits their
// lines; none, and the reason in `refusal`, when a file cannot take its text
// the way its readers read it.
std::optional<std::vector<InformationEdit>> editInformation(const DataFolders &folders, const Form &form,
                                                            const FileEncryption::Reader &reader, QString &refusal)
{
    const QString &partNo = form.productPartNo;
    std::vector<InformationEdit> edits;
    for (size_t i = 0; i < form.information.size(); ++i) {
        const InformationField &field = form.information[i];
        if (!field.allowEdit || field.fileName.isEmpty() || field.text == field.wasText)
            continue;
        const QString path = folders.pathOf(field.fileName);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        InformationEdit &edit = edits.emplace_back(InformationEdit{i, field.fileName, LineFile::read(path), {}});
        if (!edit.file)
            break;
        LineFile &file = *edit.file;
        QList<QStringView> lines;
        for (qsizetype at = 0; at < file.size(); ++at)
            lines << file.text(at);
        const FileEncryption::Markers markers = FileEncryption::readMarkers(lines);
        const QString text = oneLine(field.text);
        QString why;
        const std::optional<QString> value = FileEncryption::encryptInformationValue(partNo, text, markers, reader, &why);
        if (!value) {
            refusal = QStringLiteral("The text for %1 cannot be saved in %2: %3. Nothing was saved.")
                          .arg(partNo, field.fileName, why);
            return std::nullopt;
        }
        const QString line = partNo + u'=' + *value;
        const std::vector<qsizetype> entries = entryLines(file, kInformationSection, partNo);
        for (const qsizetype at : entries)
            file.replace(at, line);
        if (entries.empty()) {
            if (const std::optional<qsizetype> end = sectionEnd(file, kInformationSection)) {
                file.insert(*end, line);
            } else {
                file.append(u'[' + kInformationSection.toString() + u']');
                file.append(line);
            }
        }
        edit.stored = FileEncryption::decryptInformationValue(partNo, file.stored(*value), markers, reader);
    }
    return edits;
}

void writeInformation(const std::vector<InformationEdit> &edits, DataFolders &folders, Written &written)
{
    for (const InformationEdit &edit : edits) {
        if (!edit.file || !writeBack(*edit.file, folders, edit.name))
            return;
        written.information[edit.field] = edit.stored;
    }
}

} // namespace

std::optional<Form> prepare(const Inputs &inputs)
{
    const UserData::SearchKey *chosen = nullptr;
    if (inputs.chosenEntry >= 0) {
        if (!inputs.keys || size_t(inputs.chosenEntry) >= inputs.keys->entries.size())
            return std::nullopt;
        chosen = &inputs.keys->entries[size_t(inputs.chosenEntry)];
    }
    const ProductRecord &product = inputs.product;
    const bool configurable = product.kind == u"F";
    const bool variableLength = product.isVariableLength();
    const auto field = [chosen](int n) { return chosen ? chosen->fields[size_t(n - 1)] : QString(); };

    Form form;
    form.addCaption = chosen ? inputs.okCaption : inputs.addCaption;
    form.keyLabel = inputs.keys ? inputs.keys->description : QString();
    form.caption = form.addCaption + u' ' + form.keyLabel;
    form.keyColour = inputs.keys ? inputs.keys->backColour : UserData::SearchKeyFile().backColour;
    form.key = chosen ? chosen->key : QString();
    form.partNoLabel = QStringLiteral("Norix ") + inputs.column2Title;
    form.partNo = product.partNo;
    if (inputs.lengthInputShown)
        form.id1Label = inputs.column1Title + QStringLiteral(" +") + inputs.lengthLabel;
    else if (configurable)
        form.id1Label = QStringLiteral("Norix ID1");
    else
        form.id1Label = inputs.column1Title;
    form.id1 = configurable ? inputs.searchText1 : product.typeCode;
    form.id2Shown = inputs.searchField2Shown;
    form.id2 = inputs.searchText2;
    form.documentationLabel = inputs.documentationHint;
    form.documentationLink = field(4);
    form.picturesShown = configurable || variableLength;
    form.photo = field(5);
    form.symbol = field(6);
    for (size_t i = 0; i < form.information.size(); ++i) {
        InformationField &info = form.information[i];
        info.text = info.wasText = chosen ? chosen->fields[6 + i] : product.addInfo[i];
        const UserData::InformationFile *file =
            inputs.information && (*inputs.information)[i] ? &*(*inputs.information)[i] : nullptr;
        if (!file)
            continue;
        info.label = file->description;
        info.fileName = file->fileName;
        info.allowEdit = file->allowEdit;
        info.shown = configurable || variableLength || file->allowEdit;
    }
    for (size_t i = 0; i < form.filters.size(); ++i) {
        FilterField &filter = form.filters[i];
        filter.ticked = filter.wasTicked = product.inFilter[i];
        const ProductFilterList *list =
            inputs.filters && (*inputs.filters)[i] ? &*(*inputs.filters)[i] : nullptr;
        if (!list)
            continue;
        filter.caption = list->shortDescription;
        filter.hint = list->hint;
        filter.colour = list->colour;
        filter.backColour = list->colourBack;
        filter.shown = list->allowEdit;
        filter.fileName = list->fileName;
    }
    form.pleaseNote = inputs.restartHint;
    form.productPartNo = product.partNo;
    if (chosen)
        form.chosenKey = chosen->key;
    return form;
}

Written apply(const QString &dataFolder, const Form &form, const FileEncryption::Reader &reader)
{
    DataFolders folders({Folders::withTrailingSlash(dataFolder)});
    return apply(folders, form, reader);
}

Written apply(DataFolders &folders, const Form &form, const FileEncryption::Reader &reader)
{
    Written written;
    // Without a part number the lines without one would be its entries.
    const bool product = !form.productPartNo.isEmpty();
    std::vector<InformationEdit> information;
    if (product) {
        std::optional<std::vector<InformationEdit>> edits = editInformation(folders, form, reader, written.refused);
        if (!edits)
            return written;
        information = std::move(*edits);
    }
    if (updateKey(folders, form, written) == Step::GoOn && product &&
        updateFilters(folders, form, written) == Step::GoOn)
        writeInformation(information, folders, written);
    return written;
}

} // namespace SearchKeyEditor
