/*
 * Keeps named text, integer and binary values in memory and in a line-based file. open() resets
 * the state and parses the file; put() keeps one entry per case-insensitive name, m_index mapping
 * it to its place in m_values. Every write goes through put() and then save(), which Batch can
 * defer until its outermost instance ends. A damaged file is copied aside before it is rewritten.
 * A file that cannot be read, or whose damaged copy could not be made, clears m_writable so that
 * it is never overwritten.
 */
#include "SettingsStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstring>

Q_LOGGING_CATEGORY(lcSettings, "zelquist.settings")

namespace {

// Starts with ";", so parse skips it as a comment on reading.
const QByteArray kHeader = "; Zelquist settings: one value a line, Name=s:text, Name=i:integer or Name=b:base64\n";

// Backslash, newline and carriage return get their own escapes. Other control characters become
// "\x" plus two lower-case hex digits (a tab becomes "\x09"), so a written line never holds a raw
// control character.
QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// Returns false on a backslash at the end of the text, an unknown escape letter, or "\x" without
// two hex digits. Example: "a\x41" gives "aA".
bool unescapeText(QStringView text, QString *out)
{
    out->clear();
    out->reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\') {
            *out += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i].unicode()) {
        case u'\\': *out += u'\\'; break;
        case u'n': *out += u'\n'; break;
        case u'r': *out += u'\r'; break;
        case u'x': {
            // The index points at "x", so both digits must lie before the end.
            if (i + 2 >= text.size())
                return false;
            bool ok = false;
            const uint code = text.sliced(i + 1, 2).toUInt(&ok, 16);
            if (!ok)
                return false;
            *out += QChar(char16_t(code));
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The checks follow the parser: it splits at the first "=", skips lines starting with ";", and
// splits on line ends. It also rejects names with surrounding blanks, which could not be told
// apart from the trimmed name.
bool validName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'=') && !name.contains(u'\n') && !name.contains(u'\r')
        && !name.startsWith(u';') && name.trimmed() == name;
}

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
}

// Returns true when every value was read or there is no file yet. False means m_warning explains
// what went wrong.
bool SettingsStore::open()
{
    // Values from an earlier open() must not survive into this one.
    m_values.clear();
    m_index.clear();
    m_warning.clear();
    m_writable = true;

    QFile file(m_filePath);
    if (!file.exists())
        return true; // first start: every value has its default
    if (!file.open(QIODevice::ReadOnly)) {
        m_warning = tr("The settings file %1 could not be read (%2). The program starts with "
                       "default settings and will not change the file.")
                        .arg(QDir::toNativeSeparators(m_filePath), file.errorString());
        m_writable = false;
        qCWarning(lcSettings).noquote() << m_warning;
        // Nothing was read, and m_writable stays false so that save() never replaces a file it
        // could not read.
        return false;
    }
    QString damage;
    const bool whole = parse(file.readAll(), &damage);
    file.close();
    if (whole)
        return true;
    // The values from the good lines are already in the store; only the bad lines are lost.
    keepDamagedFileAside(damage);
    return false;
}

void SettingsStore::keepDamagedFileAside(const QString &reason)
{
    // The time in the name keeps copies from separate damaged starts apart.
    const QString aside = m_filePath + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A copy, not a rename: until the store is written again the original stays where it was.
    if (QFile::copy(m_filePath, aside)) {
        // This rewrites the file with the values that were read, so the next start finds it whole.
        save();
        m_warning = tr("The settings file was damaged: %1. Everything else was kept; the damaged "
                       "file was kept as %2.")
                        .arg(reason, QDir::toNativeSeparators(aside));
    } else {
        // Without a copy, writing would destroy the only one.
        m_writable = false;
        m_warning = tr("The settings file %1 was damaged: %2. Everything else was kept, but the file "
                       "could not be copied aside, so the program will not change it.")
                        .arg(QDir::toNativeSeparators(m_filePath), reason);
    }
    qCWarning(lcSettings).noquote() << m_warning;
}

// Each line is checked on its own, so one bad line costs only that value. put() lets a later line
// with the same name replace an earlier one. The return value is false when any line was skipped,
// and error then gives the count and the first fault.
bool SettingsStore::parse(const QByteArray &data, QString *error)
{
    int skipped = 0;
    QString firstFault;
    const auto skip = [&](qsizetype number, const QString &what) {
        // Only the first fault is described; the rest are counted. Line numbers are reported from
        // 1.
        if (skipped++ == 0)
            firstFault = tr("line %1: %2").arg(number + 1).arg(what);
    };
    // The reason a line cannot be read; empty when `value` holds it.
    const auto parseLine = [](QStringView line, Value *value) -> QString {
        const qsizetype equals = line.indexOf(u'=');
        // The shortest line that passes is "N=s:", whose body is empty. In "Zoom=i:12", "=" is at
        // 4, the kind at 5, ":" at 6, and the body is "12".
        if (equals <= 0 || line.size() < equals + 3 || line[equals + 2] != u':')
            return tr("not of the form Name=kind:value");
        value->name = line.left(equals).toString();
        const QStringView body = line.sliced(equals + 3);
        switch (line[equals + 1].unicode()) {
        case u's':
            value->kind = Kind::Text;
            return unescapeText(body, &value->text) ? QString() : tr("bad escape in text");
        case u'i': {
            bool ok = false;
            value->kind = Kind::Integer;
            value->integer = body.toInt(&ok);
            return ok ? QString() : tr("bad integer");
        }
        case u'b': {
            value->kind = Kind::Binary;
            auto decoded = QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // Decoding aborts at the first invalid character instead of skipping it, so corrupted
            // data is reported rather than half read.
            if (!decoded)
                return tr("bad base64 data");
            value->bytes = *decoded;
            return {};
        }
        default:
            return tr("unknown kind of value");
        }
    };

    // A file whose every line ends with "\n" splits into lines plus one empty last element.
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QByteArrayView bytes = lines[number];
        // Every line is written with its end: one without it was cut short.
        if (number == lines.size() - 1) {
            // A non-empty last element means the file was cut off mid-write, so that partial value
            // is not used.
            if (!bytes.isEmpty())
                skip(number, tr("the file ends inside this line"));
            break;
        }
        // Files with Windows line ends read the same.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // A stateless decoder per line keeps one bad line's bytes from affecting the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(bytes);
        if (decoder.hasError()) {
            skip(number, tr("not valid UTF-8 text"));
            continue;
        }
        const QStringView line = text;
        // Blank lines and ";" comments, including kHeader, are not values.
        if (line.trimmed().isEmpty() || line.startsWith(u';'))
            continue;
        // Text is written with its control characters escaped: raw ones, NULs above all, are damage.
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; })) {
            skip(number, tr("control characters"));
            continue;
        }
        Value value;
        if (const QString fault = parseLine(line, &value); fault.isEmpty())
            put(std::move(value));
        else
            skip(number, fault);
    }
    // Every line read cleanly.
    if (skipped == 0)
        return true;
    *error = (skipped == 1 ? tr("1 line could not be read and was left out")
                           : tr("%1 lines could not be read and were left out").arg(skipped))
        + QStringLiteral(" (%1)").arg(firstFault);
    return false;
}

// Writes kHeader and then one line per value, in the order of first insertion. Every line ends
// with "\n", which parse treats as proof that the line is whole.
QByteArray SettingsStore::serialize() const
{
    QByteArray out = kHeader;
    for (const Value &value : m_values) {
        out += value.name.toUtf8();
        switch (value.kind) {
        case Kind::Text:
            out += "=s:" + escapeText(value.text).toUtf8();
            break;
        case Kind::Integer:
            out += "=i:" + QByteArray::number(value.integer);
            break;
        case Kind::Binary:
            out += "=b:" + value.bytes.toBase64();
            break;
        }
        out += '\n';
    }
    return out;
}

void SettingsStore::save()
{
    // Inside a Batch, the write waits for the outermost Batch to end.
    if (m_batchDepth > 0) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    // A read-only store just drops the request, without writeFailed.
    if (!m_writable)
        return;

    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    // QSaveFile writes to a new file and replaces the old one only on commit, so a failed write
    // leaves the previous file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(serialize()) < 0 || !file.commit()) {
        m_writeError = tr("The settings could not be saved to %1: %2")
                           .arg(QDir::toNativeSeparators(m_filePath), file.errorString());
        qCWarning(lcSettings).noquote() << m_writeError;
        emit writeFailed(m_writeError);
        return;
    }
    // m_writeError is kept only until the next successful save.
    m_writeError.clear();
}

// Returns empty when a save should succeed, otherwise a message naming the first obstacle. It does
// not write the settings, though mkpath may create the folder.
QString SettingsStore::writeProblem() const
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    const auto problem = [this](const QString &why) {
        return tr("The settings cannot be saved to %1: %2").arg(QDir::toNativeSeparators(m_filePath), why);
    };
    if (!QDir().mkpath(folder))
        return problem(tr("its folder cannot be made."));
    // Opening for writing without truncating changes nothing.
    if (QFile existing(m_filePath); existing.exists() && !existing.open(QIODevice::ReadWrite))
        return problem(existing.errorString());
    // A write puts a new file beside the old one and renames it.
    QTemporaryFile probe(folder + QStringLiteral("/.Zelquor-XXXXXX"));
    // The probe file is removed again when probe goes out of scope.
    if (!probe.open())
        return problem(tr("no file can be made in its folder (%1).").arg(probe.errorString()));
    return {};
}

const SettingsStore::Value *SettingsStore::find(QStringView name) const
{
    const auto it = m_index.constFind(name.toString().toLower());
    // Names are matched without regard to case through the lower-cased index built by put().
    return it == m_index.cend() ? nullptr : &m_values[*it];
}

void SettingsStore::put(Value value)
{
    const QString key = value.name.toLower();
    const auto it = m_index.constFind(key);
    if (it != m_index.cend()) {
        // A replaced value keeps its place in m_values and its first spelling, so the written file
        // order stays stable.
        value.name = m_values[*it].name; // the first spelling stays
        m_values[*it] = std::move(value);
    } else {
        m_index.insert(key, m_values.size());
        m_values.append(std::move(value));
    }
}

bool SettingsStore::contains(QStringView name) const
{
    return find(name) != nullptr;
}

std::optional<SettingsStore::Kind> SettingsStore::kind(QStringView name) const
{
    const Value *value = find(name);
    return value ? std::optional(value->kind) : std::nullopt;
}

QStringList SettingsStore::names() const
{
    QStringList names;
    for (const Value &value : m_values)
        names.append(value.name);
    return names;
}

QString SettingsStore::readText(QStringView name, const QString &defaultValue) const
{
    const Value *value = find(name);
    if (!value)
        return defaultValue;
    switch (value->kind) {
    case Kind::Text: return value->text;
    // An integer reads as its decimal text; binary data has no text form and gives the default.
    case Kind::Integer: return QString::number(value->integer);
    case Kind::Binary: break;
    }
    return defaultValue;
}

int SettingsStore::readInteger(QStringView name, int defaultValue) const
{
    const Value *value = find(name);
    if (!value)
        return defaultValue;
    switch (value->kind) {
    case Kind::Integer:
        return value->integer;
    case Kind::Text: {
        bool ok = false;
        // Text such as " 42 " reads as 42; "abc" gives the default.
        const int parsed = value->text.trimmed().toInt(&ok, 10);
        return ok ? parsed : defaultValue;
    }
    case Kind::Binary:
        break;
    }
    return defaultValue;
}

bool SettingsStore::readBool(QStringView name, bool defaultValue) const
{
    // This pairs with writeBool, which stores "1" or "0" as text. Stored text such as "true" is no
    // integer and gives the default.
    return readInteger(name, defaultValue ? 1 : 0) != 0;
}

double SettingsStore::readDate(QStringView name, double defaultValue) const
{
    const Value *value = find(name);
    // Only a binary value of exactly the size of a double counts as a date; anything else gives
    // the default.
    if (!value || value->kind != Kind::Binary || value->bytes.size() != sizeof(double))
        return defaultValue;
    double day = 0;
    // The bytes are copied as stored, in this machine's byte order, matching writeDate.
    std::memcpy(&day, value->bytes.constData(), sizeof day);
    return day;
}

QByteArray SettingsStore::readStream(QStringView name) const
{
    const Value *value = find(name);
    return value && value->kind == Kind::Binary ? value->bytes : QByteArray();
}

void SettingsStore::writeText(const QString &name, const QString &value)
{
    Q_ASSERT(validName(name));
    if (!validName(name))
        return;
    // The fields follow Value's order: name, kind, text, integer, bytes.
    put({name, Kind::Text, value, 0, {}});
    save();
    // The signal is emitted even when the save was deferred by a Batch or failed.
    emit valueChanged(name);
}

void SettingsStore::writeInteger(const QString &name, int value)
{
    Q_ASSERT(validName(name));
    if (!validName(name))
        return;
    put({name, Kind::Integer, {}, value, {}});
    save();
    emit valueChanged(name);
}

void SettingsStore::writeBool(const QString &name, bool value)
{
    // Stored as text, so readInteger and readBool both parse it back.
    writeText(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::writeDate(const QString &name, double dayNumber)
{
    // The double's raw bytes in native byte order go into a binary value.
    QByteArray bytes(sizeof dayNumber, Qt::Uninitialized);
    std::memcpy(bytes.data(), &dayNumber, sizeof dayNumber);
    writeStream(name, bytes);
}

void SettingsStore::writeStream(const QString &name, const QByteArray &value)
{
    Q_ASSERT(validName(name));
    if (!validName(name))
        return;
    put({name, Kind::Binary, {}, 0, value});
    save();
    emit valueChanged(name);
}

namespace {
const QDate kDayZero(1899, 12, 30);
}

// Day numbers count from 1899-12-30, so 1900-01-01 is 2.
double SettingsStore::toDayNumber(QDate date)
{
    return static_cast<double>(kDayZero.daysTo(date));
}

double SettingsStore::toDayNumber(const QDateTime &dateTime)
{
    // The time of day is added as a fraction: noon adds 0.5, so noon on 1900-01-01 gives 2.5.
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86'400'000.0;
    return toDayNumber(dateTime.date()) + fraction;
}

QDate SettingsStore::dateFromDayNumber(double dayNumber)
{
    // Flooring keeps times before day zero on the right date: -0.5 becomes day -1, 1899-12-29.
    return kDayZero.addDays(static_cast<qint64>(std::floor(dayNumber)));
}

SettingsStore::Batch::Batch(SettingsStore &store)
    : m_store(store)
{
    // Batches nest through this counter; save() only defers while it is above zero.
    ++m_store.m_batchDepth;
}

SettingsStore::Batch::~Batch()
{
    // Only the outermost Batch writes, and only if a save was asked for while the batches were
    // open.
    if (--m_store.m_batchDepth == 0 && m_store.m_dirty)
        m_store.save();
}
