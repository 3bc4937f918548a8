/*
 * Opens the file, sets up libvorbis, writes the three header packets and then feeds the samples
 * through in chunks. Analysis blocks become packets, packets become Ogg pages, and WritePage puts
 * the pages on disk. A failed write clears ok, which stops the loops but still lets the encoder
 * state be freed at the end. Failure returns false with a message in error.
 */
#include "tools/songgen/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

namespace songgen {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// A short count means failure. An empty body still passes, since zero bytes written equals zero
// asked.
bool WritePage(std::FILE* file, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool WriteOggVorbis(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels, int sampleRate,
                    float quality, const std::string& title, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) {
    error = path.string() + ": cannot open for writing";
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
    // Nothing but info is initialised yet, so it alone needs clearing.
    vorbis_info_clear(&info);
    error = path.string() + ": the Vorbis encoder refused " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_comment_add_tag(&comment, "ENCODER", "velmora songgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x56454C4D);  // fixed serial: "VELM"

  bool ok = true;
  {
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flush, unlike pageout, also emits pages that are not full, so the first audio packet starts
    // on a fresh page as Ogg Vorbis requires.
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page)) ok = WritePage(file.get(), page);
  }

  const long frames = static_cast<long>(interleaved.size() / static_cast<size_t>(channels));
  long position = 0;
  bool finished = false;
  while (ok && !finished) {
    // For example, 10000 frames go in as 4096, 4096 and 1808, and the next chunk of 0 ends the
    // stream.
    const long chunk = std::min<long>(4096, frames - position);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (long i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[static_cast<size_t>((position + i) * channels + c)];
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      position += chunk;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    }
    while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
      // Null, because the bitrate manager hands out the packets below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ok && ogg_stream_pageout(&stream, &page)) {
          ok = WritePage(file.get(), page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
  }
  // The block and dsp state still refer to info, so it is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // FileCloser ignores the result of fclose, so buffered data is flushed here, where an error can
  // still be reported.
  if (!ok || std::fflush(file.get()) != 0) {
    error = path.string() + ": write failed (disk full?)";
    return false;
  }
  return true;
}

}  // namespace songgen
