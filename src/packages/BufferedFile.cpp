/*
 * Serves reads from a 4096-byte buffer over a read-only QFile. seek only moves m_position, and
 * read refills the buffer from the file at that position whenever the position falls outside the
 * buffered range.
 */
#include "BufferedFile.h"

#include <cstring>

BufferedFile::BufferedFile(const QString &path)
    : m_file(path)
{
}

bool BufferedFile::open()
{
    m_buffer.clear();
    m_position = 0;
    // A file already open is reused; clearing the buffer forces the next read to refill.
    return m_file.isOpen() || m_file.open(QIODevice::ReadOnly);
}

void BufferedFile::close()
{
    m_file.close();
    m_buffer.clear();
}

bool BufferedFile::seek(qint64 position)
{
    if (position < 0) {
        m_error = QStringLiteral("Reading before beginning of stream not supported");
        return false;
    }
    // A position past the end is accepted; a read there returns 0.
    m_position = position;
    return true;
}

qint64 BufferedFile::read(char *data, qint64 count)
{
    if (count < 0) {
        m_error = QStringLiteral("Reading negative amout of data not supported");
        return -1;
    }
    qint64 done = 0;
    while (done < count) {
        const qint64 inBuffer = m_position - m_bufferStart;
        // Example: a buffer starting at 4096 holds 4096 bytes; position 9000 gives 4904, outside
        // it, so the buffer reloads from 9000.
        if (m_buffer.isEmpty() || inBuffer < 0 || inBuffer >= m_buffer.size()) {
            if (!m_file.isOpen() || !m_file.seek(m_position))
                break;
            m_buffer = m_file.read(kBufferSize);
            m_bufferStart = m_position;
            if (m_buffer.isEmpty())
                break;
            continue;
        }
        const qint64 take = std::min<qint64>(count - done, m_buffer.size() - inBuffer);
        std::memcpy(data + done, m_buffer.constData() + inBuffer, size_t(take));
        done += take;
        m_position += take;
    }
    return done;
}

bool BufferedFile::write(const char *, qint64)
{
    m_error = QStringLiteral("Writing not supported");
    return false;
}
