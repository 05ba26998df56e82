#pragma once

#include <QString>

#include <optional>

// Keeps stored credentials unreadable: AES-128-CBC with the first 16 bytes of
// the SHA-256 of the pass phrase (UTF-16LE) as key, a zero IV and PKCS#5
// padding over the text's UTF-16LE bytes, stored as base64 with padding.
// Empty text stays empty. A failing step gives no value, never an exception.
namespace CredentialCipher {

std::optional<QString> encrypt(const QString &text, const QString &passPhrase);
// No value for text that is no base64, has the wrong length or padding, or
// does not decode to whole UTF-16 characters.
std::optional<QString> decrypt(const QString &stored, const QString &passPhrase);

} // namespace CredentialCipher
