#include <string>

#include "tests/pages/directory/directory_test.h"

namespace {

void Little(std::string& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

std::string MakeWave(unsigned rate, unsigned bits, unsigned channels, size_t samples) {
    const unsigned bytes = static_cast<unsigned>(samples) * bits / 8 * channels;
    std::string wave = "RIFF";
    Little(wave, 36 + bytes, 4);
    wave += "WAVEfmt ";
    Little(wave, 16, 4);
    Little(wave, 1, 2);
    Little(wave, channels, 2);
    Little(wave, rate, 4);
    Little(wave, rate * bits / 8 * channels, 4);
    Little(wave, bits / 8 * channels, 2);
    Little(wave, bits, 2);
    wave += "data";
    Little(wave, bytes, 4);
    for (size_t i = 0; i < bytes; ++i) wave += static_cast<char>(i * 37);
    return wave;
}
