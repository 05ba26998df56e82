#pragma once

#include "SettingsKeys.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

// The per-user store of named values: one flat list, names compared without
// regard to letter case, each value a text, a 32-bit integer or raw bytes.
// Booleans are the texts "1" and "0"; dates are 8-byte day numbers.
//
// Every write replaces the file at once and atomically (new file, then
// rename); inside a Batch the file is written once, when the batch ends.
// From a damaged file every readable line is kept and the original copied
// aside; one that cannot be read is left alone and the store does not write.
class SettingsStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsStore)

public:
    enum class Kind { Text, Integer, Binary };

    explicit SettingsStore(QString filePath, QObject *parent = nullptr);

    // Reads the file. False when it was damaged or unreadable; warning() says why.
    bool open();
    QString warning() const { return m_warning; }
    QString filePath() const { return m_filePath; }
    bool isWritable() const { return m_writable; }
    // The message of the last failed write; empty after a successful one.
    QString writeError() const { return m_writeError; }
    // Why the file could not be replaced now, found by trying what a write needs; empty when it could.
    QString writeProblem() const;

    bool contains(QStringView name) const;
    std::optional<Kind> kind(QStringView name) const;
    QStringList names() const;

    QString readText(QStringView name, const QString &defaultValue = {}) const;
    int readInteger(QStringView name, int defaultValue) const;
    bool readBool(QStringView name, bool defaultValue) const;
    double readDate(QStringView name, double defaultValue = 0) const;
    QByteArray readStream(QStringView name) const;

    void writeText(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);
    void writeBool(const QString &name, bool value);
    void writeDate(const QString &name, double dayNumber);
    void writeStream(const QString &name, const QByteArray &value);

    QString read(const TextKey &key) const { return readText(key.name, key.defaultValue.toString()); }
    int read(const IntKey &key) const { return readInteger(key.name, key.defaultValue); }
    bool read(const BoolKey &key) const { return readBool(key.name, key.defaultValue); }
    double read(const DateKey &key) const { return readDate(key.name, 0); }
    void write(const TextKey &key, const QString &value) { writeText(key.name.toString(), value); }
    void write(const IntKey &key, int value) { writeInteger(key.name.toString(), value); }
    void write(const BoolKey &key, bool value) { writeBool(key.name.toString(), value); }

    // Days since 30 December 1899, the fraction being the time of day.
    static double toDayNumber(const QDateTime &dateTime);
    static double toDayNumber(QDate date);
    static QDate dateFromDayNumber(double dayNumber);

    // Defers writing the file until the outermost batch ends.
    class Batch final
    {
        Q_DISABLE_COPY_MOVE(Batch)
    public:
        explicit Batch(SettingsStore &store);
        ~Batch();

    private:
        SettingsStore &m_store;
    };

signals:
    void valueChanged(const QString &name);
    // A write failed: the message names the file and the reason.
    void writeFailed(const QString &message);

private:
    struct Value
    {
        QString name;
        Kind kind = Kind::Text;
        QString text;
        qint32 integer = 0;
        QByteArray bytes;
    };

    const Value *find(QStringView name) const;
    void put(Value value);
    bool parse(const QByteArray &data, QString *error);
    QByteArray serialize() const;
    void save();
    void keepDamagedFileAside(const QString &reason);

    QString m_filePath;
    QList<Value> m_values;
    QHash<QString, qsizetype> m_index; // lower-cased name -> position in m_values
    QString m_warning;
    QString m_writeError;
    bool m_writable = true;
    int m_batchDepth = 0;
    bool m_dirty = false;
};
