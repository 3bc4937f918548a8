// Encodes interleaved float audio as Ogg Vorbis with libvorbisenc. The stream's serial number is
// fixed, so the same samples always give the same file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace songgen {

bool WriteOggVorbis(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels, int sampleRate,
                    float quality, const std::string& title, std::string& error);

}  // namespace songgen
