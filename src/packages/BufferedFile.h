#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A read-only file read through a buffer of 4096 bytes, as the package
// volumes are. Misuse is answered with the error texts the program has
// always used, never with a read outside the file.
class BufferedFile final
{
    Q_DISABLE_COPY_MOVE(BufferedFile)

public:
    static constexpr qint64 kBufferSize = 4096;

    explicit BufferedFile(const QString &path);

    bool open();
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    qint64 size() const { return m_file.size(); }
    qint64 position() const { return m_position; }

    // False with error() set when the position is before the start.
    bool seek(qint64 position);
    // Up to count bytes from the position; fewer at the end of the file.
    qint64 read(char *data, qint64 count);
    bool readExactly(char *data, qint64 count) { return read(data, count) == count; }
    // Always refused: the packages are read only.
    bool write(const char *data, qint64 count);

    QString error() const { return m_error; }

private:
    QFile m_file;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0; // file position of m_buffer[0]
    qint64 m_position = 0;
    QString m_error;
};
