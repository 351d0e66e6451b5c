/*
 * Implements the RC4 stream cipher. The constructor scrambles a 256-byte permutation with the key,
 * and apply draws one keystream byte per input byte and XORs them. fState, fI and fJ live on
 * between calls, so successive apply calls continue a single stream.
 */
#include "publish/Rc4.h"

#include "util/Error.h"

#include <numeric>
#include <utility>

namespace quarmel {

Rc4::Rc4(QByteArrayView key) {
    const auto length = key.size();
    if (length < 1 || length > 256)
        throw Error(QStringLiteral("RC4: Invalid key length"));
    std::iota(fState.begin(), fState.end(), std::uint8_t{0});
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < fState.size(); ++i) {
        // The uint8_t casts make each sum wrap modulo 256, and the key repeats by i % length: a
        // 5-byte key is read as key[0..4], key[0..4], and so on.
        j = static_cast<std::uint8_t>(j + fState[i] + static_cast<std::uint8_t>(key[i % length]));
        std::swap(fState[i], fState[j]);
    }
}

QByteArray Rc4::apply(QByteArrayView input) {
    QByteArray output(input.size(), Qt::Uninitialized);
    for (qsizetype n = 0; n < input.size(); ++n) {
        fI = static_cast<std::uint8_t>(fI + 1);
        fJ = static_cast<std::uint8_t>(fJ + fState[fI]);
        std::swap(fState[fI], fState[fJ]);
        const auto k = fState[static_cast<std::uint8_t>(fState[fI] + fState[fJ])];
        output[n] = static_cast<char>(static_cast<std::uint8_t>(input[n]) ^ k);
    }
    return output;
}

} // namespace quarmel
