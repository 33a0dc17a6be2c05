/*
 * Hashes a byte string in one pass through OpenSSL's EVP calls, with a smart pointer freeing the
 * context on every return.
 */
#include "platform/Sha1.h"

#include <openssl/evp.h>

#include <memory>

namespace quarn {

std::optional<Sha1::Digest> Sha1::digest(std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) {
        return std::nullopt;
    }
    Digest result{};
    unsigned int length = 0;
    // The length must match too, so a caller gets all 20 bytes or no digest.
    if (EVP_DigestFinal_ex(context.get(), result.data(), &length) != 1 || length != result.size()) {
        return std::nullopt;
    }
    return result;
}

} // namespace quarn
