#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace quarmel {

// The RC4 stream cipher. Enciphering and deciphering are the same operation. The keystream
// runs on from one call of apply to the next, so a file may be handled in pieces and gives
// the same bytes as in one piece.
class Rc4 {
public:
    // Raises Error "RC4: Invalid key length" for keys shorter than 1 or longer than 256 bytes.
    explicit Rc4(QByteArrayView key);

    QByteArray apply(QByteArrayView input);

private:
    std::array<std::uint8_t, 256> fState{};
    std::uint8_t fI = 0;
    std::uint8_t fJ = 0;
};

} // namespace quarmel
