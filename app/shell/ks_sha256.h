// SHA-256, HMAC-SHA256 and PBKDF2-HMAC-SHA256: the key derivation that keeps the stored
// developer-mode password unreadable.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using KsDigest = std::array<uint8_t, 32>;

KsDigest ksSha256(std::span<const uint8_t> data);
KsDigest ksHmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message);
std::vector<uint8_t> ksPbkdf2Sha256(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                    uint32_t iterations, size_t length);
