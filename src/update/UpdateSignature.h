// SPDX-License-Identifier: GPL-3.0-or-later
// The update's authenticity: an Ed25519 signature over the file's bytes,
// checked against the publisher's public key. The publisher signs with
//   openssl pkeyutl -sign -rawin -inkey private.pem -in FILE -out FILE.sig
// and the program checks the 64-byte FILE.sig it downloads beside FILE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// 32-byte raw Ed25519 public key from 64 hex digits; nullopt for anything else.
std::optional<TBytes> PublicKeyFromHex(std::string_view hex);

// True only for a well-formed 64-byte signature of `data` by `publicKey`.
bool VerifySignature(const TBytes& data, const TBytes& signature, const TBytes& publicKey);

// Reads a whole file of at most `maxBytes`; nullopt when it cannot be read or is larger.
std::optional<TBytes> ReadWholeFile(const std::string& path, std::uint64_t maxBytes);
