// Writes the device's built-in sounds as WAV files of 16-bit PCM, mono, at 16000 Hz: make-sounds FOLDER.
// Each sound is a few notes, so that they can be told apart by ear.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 16000;

struct Note {
    double hertz;  // 0 for silence
    double seconds;
};

void Little(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

std::string Wave(const std::vector<Note>& notes) {
    std::string samples;
    for (const Note& note : notes) {
        const int count = static_cast<int>(note.seconds * kRate);
        for (int i = 0; i < count; ++i) {
            // A short fade at both ends keeps the notes from clicking.
            const double fade = std::min({1.0, i / 160.0, (count - i) / 160.0});
            const double value = note.hertz == 0 ? 0 : std::sin(2 * std::numbers::pi * note.hertz * i / kRate);
            Little(samples, static_cast<uint16_t>(static_cast<int16_t>(value * fade * 12000)), 2);
        }
    }
    std::string file = "RIFF";
    Little(file, static_cast<uint32_t>(36 + samples.size()), 4);
    file += "WAVEfmt ";
    Little(file, 16, 4);
    Little(file, 1, 2);  // PCM
    Little(file, 1, 2);  // mono
    Little(file, kRate, 4);
    Little(file, kRate * 2, 4);
    Little(file, 2, 2);
    Little(file, 16, 2);
    file += "data";
    Little(file, static_cast<uint32_t>(samples.size()), 4);
    return file + samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    const std::vector<std::pair<std::string, std::vector<Note>>> sounds = {
        {"ringtones/Ring1.wav", {{660, 0.4}, {550, 0.4}, {0, 1.2}}},
        {"ringtones/Ring2.wav", {{523, 0.2}, {659, 0.2}, {784, 0.2}, {1047, 0.4}, {0, 1.0}}},
        {"ringtones/Ring3.wav", {{880, 0.1}, {0, 0.05}, {880, 0.1}, {0, 0.05}, {880, 0.1}, {0, 1.6}}},
        {"rings/ringback.wav", {{425, 1.0}, {0, 4.0}}},
        {"rings/openlocksuccess.wav", {{784, 0.15}, {1047, 0.3}}},
        {"rings/openlockfailure.wav", {{330, 0.25}, {0, 0.05}, {262, 0.45}}},
    };
    for (const auto& [name, notes] : sounds) {
        std::string path = folder;
        path.append("/").append(name);
        std::ofstream out(path, std::ios::binary);
        out << Wave(notes);
        if (!out) return 1;
    }
    return 0;
}
