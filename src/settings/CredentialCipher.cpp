/*
 * Encrypts and decrypts short texts with OpenSSL's EVP interface: both directions share run, which
 * sets up AES-128-CBC with a key from keyOf, and texts pass through their UTF-16LE bytes so
 * decrypt can rebuild the same QChars. Any failing OpenSSL call or malformed input yields
 * std::nullopt.
 */
#include "CredentialCipher.h"

#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <memory>

namespace CredentialCipher {

namespace {

QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // Each UTF-16 code unit gives its low byte, then its high byte; surrogate pairs pass as two
    // units, so "A" becomes 41 00.
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

std::array<unsigned char, 16> keyOf(const QString &passPhrase)
{
    const QByteArray phrase = utf16le(passPhrase);
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char *>(phrase.constData()), static_cast<size_t>(phrase.size()),
           digest.data());
    std::array<unsigned char, 16> key{};
    // Only the first 16 of the 32 digest bytes are kept, the key size of AES-128.
    std::copy_n(digest.begin(), key.size(), key.begin());
    return key;
}

std::optional<QByteArray> run(const QByteArray &input, const QString &passPhrase, bool encrypting)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    if (!context)
        return std::nullopt;
    const std::array<unsigned char, 16> key = keyOf(passPhrase);
    const std::array<unsigned char, 16> iv{};
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypting ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds at most one 16-byte block, so the input size plus 16 holds any result; it is
    // cut to the bytes written.
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    // When decrypting, EVP_CipherFinal_ex rejects bad padding, which a wrong pass phrase typically
    // produces.
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(input.constData()),
                         static_cast<int>(input.size()))
            != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return std::nullopt;
    output.truncate(written + last);
    return output;
}

} // namespace

std::optional<QString> encrypt(const QString &text, const QString &passPhrase)
{
    if (text.isEmpty())
        return QString();
    const std::optional<QByteArray> cipher = run(utf16le(text), passPhrase, true);
    if (!cipher)
        return std::nullopt;
    // Two characters give 4 bytes, padded to one 16-byte block and stored as 24 base64 characters.
    return QString::fromLatin1(cipher->toBase64());
}

std::optional<QString> decrypt(const QString &stored, const QString &passPhrase)
{
    if (stored.isEmpty())
        return QString();
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Ciphertext is whole 16-byte blocks, so other lengths are rejected before OpenSSL sees them.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0)
        return std::nullopt;
    const std::optional<QByteArray> plain = run(decoded.decoded, passPhrase, false);
    if (!plain || plain->size() % 2 != 0)
        return std::nullopt;
    QString text(plain->size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(static_cast<quint8>(plain->at(2 * i))
                                              | (static_cast<quint8>(plain->at(2 * i + 1)) << 8)));
    return text;
}

} // namespace CredentialCipher
