// The recording through FFmpeg: libavformat writes the container,
// libavcodec encodes (libx264, libvpx-vp9 or the GIF encoder), libswscale
// turns RGBA into the codec's YUV. GIF frames are mapped to a palette made
// from the first frame (gifpalette.h): one palette for the whole clip.
#include "record/videofile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "record/gifpalette.h"

namespace {

// The zero-filled buffer keeps the text terminated, and the message is copied into the returned
// string before the buffer goes away.
std::string averrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The muxer name, encoder name and pixel format used for one output format.
struct FormatInfo {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixels;
};

// mp4 and webm return their own triple; gif leaves the switch and takes the final return, which
// also covers any value outside the enum.
FormatInfo formatInfo(VideoFormat format) {
  switch (format) {
    case VideoFormat::mp4:
      return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
    case VideoFormat::webm:
      return {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P};
    case VideoFormat::gif:
      break;
  }
  return {"gif", "gif", AV_PIX_FMT_PAL8};
}

}  // namespace

// Everything one recording owns. Every early return in open and every failed step leaves the
// cleanup to the destructor. The three flags record how far open and finish got, so teardown
// undoes only what was done.
struct VideoFileState {
  VideoFileSettings settings;
  VideoFormat format = VideoFormat::mp4;
  std::string temporaryPath;
  AVFormatContext* container = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  std::optional<GifPalette> palette;
  // The given sides rounded down to even for mp4 and webm (65 × 49 becomes 64 × 48); for gif they
  // are the given sides unchanged.
  int width = 0, height = 0;  // as encoded
  // Frames the encoder has accepted; it also serves as the next frame's timestamp.
  int64_t frames = 0;
  bool fileOpen = false;
  bool headerWritten = false;
  bool finished = false;

  ~VideoFileState() {
    // Runs only for a header that went out without a completed finish; finish clears headerWritten
    // itself, so no trailer is written twice.
    if (headerWritten && !finished) av_write_trailer(container);
    if (fileOpen) avio_closep(&container->pb);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(container);
    // A recording that was abandoned or failed leaves no temporary file behind. The remove error
    // is ignored because open may have failed before the file existed.
    if (!finished && !temporaryPath.empty()) {
      std::error_code ignored;
      std::filesystem::remove(temporaryPath, ignored);
    }
  }

  // Every error message starts with the target path, for example "<path>: a frame of the wrong
  // size".
  std::string fail(const std::string& why) const { return settings.path + ": " + why; }

  // Sends frame (null: the end) and writes every packet the encoder has.
  bool encode(AVFrame* input, std::string& error) {
    // A null input switches the encoder to draining, so the loop below then collects all buffered
    // packets until AVERROR_EOF.
    int status = avcodec_send_frame(codec, input);
    if (status < 0) {
      error = fail("cannot encode a frame (" + averrorText(status) + ")");
      return false;
    }
    while (true) {
      status = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder needs more input; EOF means it is drained after the null frame.
      // Both end this call as a success.
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
      if (status < 0) {
        error = fail("cannot encode a frame (" + averrorText(status) + ")");
        return false;
      }
      // Packets are stamped in the codec's 1/fps time base, but writing the header may change the
      // stream's time base, so timestamps are converted first.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      status = av_interleaved_write_frame(container, packet);
      if (status < 0) {
        error = fail("cannot write the recording (" + averrorText(status) + ")");
        return false;
      }
    }
  }
};

// Only the extension counts, compared case-insensitively: "b.WebM" is webm, while a bare "mp4" has
// no extension and gives nullopt.
std::optional<VideoFormat> videoFormatFor(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp4") return VideoFormat::mp4;
  if (extension == ".webm") return VideoFormat::webm;
  if (extension == ".gif") return VideoFormat::gif;
  return std::nullopt;
}

VideoFile::VideoFile(std::unique_ptr<VideoFileState> state) : state_(std::move(state)) {}
VideoFile::~VideoFile() = default;

int64_t VideoFile::framesWritten() const { return state_->frames; }
const std::string& VideoFile::path() const { return state_->settings.path; }

std::unique_ptr<VideoFile> VideoFile::open(const VideoFileSettings& settings, std::string& error) {
  // The encoders' own chatter (settings, statistics) is not the viewer's.
  av_log_set_level(AV_LOG_ERROR);
  // From here on, each failure just sets the error and returns null; the state's destructor frees
  // whatever was made so far.
  auto state = std::make_unique<VideoFileState>();
  state->settings = settings;
  const std::optional<VideoFormat> format = videoFormatFor(settings.path);
  if (!format) {
    error = settings.path + ": not a recording's name (.mp4, .webm or .gif)";
    return nullptr;
  }
  state->format = *format;
  const FormatInfo info = formatInfo(*format);
  // YUV 4:2:0 has one colour sample per 2 x 2 pixels: even sides only.
  const bool evenSides = *format != VideoFormat::gif;
  // `& ~1` clears the lowest bit. The frames given keep the original size, and addFrame simply
  // leaves out the extra last column and bottom row.
  state->width = evenSides ? settings.width & ~1 : settings.width;
  state->height = evenSides ? settings.height & ~1 : settings.height;
  // A side below 2 after rounding (a side of 1 or 0) or a rate below 1 is refused before anything
  // is allocated.
  if (state->width < 2 || state->height < 2 || settings.fps < 1) {
    error = state->fail("the frames are too small to record");
    return nullptr;
  }
  // Beside the target, so the rename at the end stays on one file system.
  const std::filesystem::path target(settings.path);
  // For example, clips/run.mp4 is written as clips/.run.mp4.unfinished; the target name appears
  // only through the rename in finish.
  state->temporaryPath =
      (target.parent_path() / ("." + target.filename().string() + ".unfinished")).string();

  // The muxer is named explicitly because the temporary name ends in .unfinished, which could not
  // select one.
  int status = avformat_alloc_output_context2(&state->container, nullptr, info.muxer, state->temporaryPath.c_str());
  const AVCodec* encoder = avcodec_find_encoder_by_name(info.encoder);
  if (status < 0 || encoder == nullptr) {
    error = state->fail(std::string("this FFmpeg cannot write ") + info.muxer + " with " + info.encoder);
    return nullptr;
  }
  state->codec = avcodec_alloc_context3(encoder);
  state->stream = avformat_new_stream(state->container, nullptr);
  state->frame = av_frame_alloc();
  state->packet = av_packet_alloc();
  // One check covers all four allocations; whichever of them did succeed is freed by the
  // destructor.
  if (state->codec == nullptr || state->stream == nullptr || state->frame == nullptr || state->packet == nullptr) {
    error = state->fail("out of memory for the encoder");
    return nullptr;
  }
  AVCodecContext* codec = state->codec;
  codec->width = state->width;
  codec->height = state->height;
  codec->pix_fmt = info.pixels;
  // With a 1/fps time base and timestamps that count frames, frame n is shown at n/fps seconds.
  codec->time_base = AVRational{1, settings.fps};
  codec->framerate = AVRational{settings.fps, 1};
  // A fixed thread count: the same frames give the same file on any machine.
  codec->thread_count = 2;
  if (*format == VideoFormat::mp4) {
    // A keyframe every two seconds, which is every 60 frames at 30 fps.
    codec->gop_size = settings.fps * 2;
    av_opt_set(codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(codec->priv_data, "crf", "20", 0);
  } else if (*format == VideoFormat::webm) {
    codec->gop_size = settings.fps * 2;
    av_opt_set(codec->priv_data, "deadline", "realtime", 0);
    av_opt_set(codec->priv_data, "cpu-used", "8", 0);
    av_opt_set(codec->priv_data, "crf", "32", 0);
    // Bit rate 0 together with crf makes libvpx-vp9 encode at constant quality, with no bit rate
    // target.
    codec->bit_rate = 0;
    codec->thread_count = 1;  // VP9's row threads would make the output depend on timing
  }
  // Containers such as mp4 want the codec headers in extradata instead of the stream, and the flag
  // only takes effect if set before avcodec_open2.
  if (state->container->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  status = avcodec_open2(codec, encoder, nullptr);
  if (status < 0) {
    error = state->fail(std::string("cannot start the ") + info.encoder + " encoder (" + averrorText(status) + ")");
    return nullptr;
  }
  // Copied only after the encoder is opened, once it has filled in extradata and its final
  // parameters.
  avcodec_parameters_from_context(state->stream->codecpar, codec);
  state->stream->time_base = codec->time_base;
  state->stream->avg_frame_rate = codec->framerate;
  state->stream->r_frame_rate = codec->framerate;

  // The file is opened only after the encoder has started, so a failed encoder setup creates no
  // file; fileOpen then lets the destructor close it.
  status = avio_open(&state->container->pb, state->temporaryPath.c_str(), AVIO_FLAG_WRITE);
  if (status < 0) {
    error = state->fail("cannot write the recording (" + averrorText(status) + ")");
    return nullptr;
  }
  state->fileOpen = true;
  status = avformat_write_header(state->container, nullptr);
  if (status < 0) {
    error = state->fail("cannot write the recording (" + averrorText(status) + ")");
    return nullptr;
  }
  // From now on an abandoned recording gets its trailer written in the destructor before the file
  // is closed and removed.
  state->headerWritten = true;

  AVFrame* frame = state->frame;
  frame->format = info.pixels;
  frame->width = state->width;
  frame->height = state->height;
  // A single frame buffer is reused for every picture; for PAL8, data[1] holds the 256-entry
  // palette that addFrame fills in.
  if (av_frame_get_buffer(frame, 0) < 0) {
    error = state->fail("out of memory for the frames");
    return nullptr;
  }
  if (*format != VideoFormat::gif) {
    // Converts RGBA to YUV 4:2:0 at the encoded size; gif needs no scaler because its indices come
    // from the palette table.
    state->scaler = sws_getContext(state->width, state->height, AV_PIX_FMT_RGBA, state->width, state->height,
                                   info.pixels, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (state->scaler == nullptr) {
      error = state->fail("cannot convert the frames' colours");
      return nullptr;
    }
  }
  return std::unique_ptr<VideoFile>(new VideoFile(std::move(state)));
}

// Takes one frame at the given (not the encoded) size, converts it and encodes it; the frame is
// counted only once the encoder has accepted it.
bool VideoFile::addFrame(std::span<const uint8_t> rgba, bool bottomUp, std::string& error) {
  VideoFileState& s = *state_;
  const int sourceWidth = s.settings.width;
  const size_t rowBytes = static_cast<size_t>(sourceWidth) * 4;
  // Frames after a successful finish are refused with the same message. The size must be exactly
  // the given width × height × 4, for example 65 × 49 × 4 = 12740 bytes.
  if (s.finished || rgba.size() != rowBytes * static_cast<size_t>(s.settings.height)) {
    error = s.fail("a frame of the wrong size");
    return false;
  }
  // The encoder may still hold the previous frame's buffers; making the frame writable gives it a
  // fresh buffer in that case, so data still in use is not overwritten.
  if (av_frame_make_writable(s.frame) < 0) {
    error = s.fail("out of memory for the frames");
    return false;
  }
  // The top row of the picture, and the step to the next one down.
  const uint8_t* top = bottomUp ? rgba.data() + rowBytes * static_cast<size_t>(s.settings.height - 1) : rgba.data();
  const std::ptrdiff_t step = bottomUp ? -static_cast<std::ptrdiff_t>(rowBytes) : static_cast<std::ptrdiff_t>(rowBytes);
  if (s.format == VideoFormat::gif) {
    // The palette is made from the first frame only and kept for the whole clip; new colours in
    // later frames map to the nearest of its entries.
    if (!s.palette) s.palette = makeGifPalette(rgba);
    // The palette plane is filled on every frame because make_writable may have handed over a new
    // buffer.
    std::copy(s.palette->colours.begin(), s.palette->colours.end(), reinterpret_cast<uint32_t*>(s.frame->data[1]));
    for (int y = 0; y < s.height; ++y) {
      const uint8_t* row = top + step * y;
      // Output rows advance by the frame's linesize, which may be larger than the width.
      uint8_t* out = s.frame->data[0] + static_cast<std::ptrdiff_t>(s.frame->linesize[0]) * y;
      for (int x = 0; x < s.width; ++x) out[x] = gifIndex(*s.palette, row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }
  } else {
    // swscale reads rows with a negative stride as well: no copy to flip.
    const uint8_t* planes[1] = {top};
    const int strides[1] = {static_cast<int>(step)};
    sws_scale(s.scaler, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
  }
  // Timestamps count the frames accepted so far, so the nth frame added gets timestamp n even
  // while earlier packets are still inside the encoder.
  s.frame->pts = s.frames;
  if (!s.encode(s.frame, error)) return false;
  s.frames += 1;
  return true;
}

// Drains the encoder, writes the trailer, closes the file and renames it to the target; a call
// after a successful finish returns true at once.
bool VideoFile::finish(std::string& error) {
  VideoFileState& s = *state_;
  if (s.finished) return true;
  bool ok = s.encode(nullptr, error);
  if (ok) {
    const int status = av_write_trailer(s.container);
    if (status < 0) {
      error = s.fail("cannot write the recording (" + averrorText(status) + ")");
      ok = false;
    }
  }
  // Cleared even when the trailer failed, so the destructor does not try the trailer again on a
  // failed finish.
  s.headerWritten = false;
  avio_closep(&s.container->pb);
  s.fileOpen = false;
  if (!ok) return false;  // the destructor removes the temporary file
  std::error_code renameError;
  // Runs only after the file is closed; the temporary file sits in the target's folder, so the
  // rename never crosses file systems.
  std::filesystem::rename(s.temporaryPath, s.settings.path, renameError);
  if (renameError) {
    error = s.fail("cannot write the recording (" + renameError.message() + ")");
    return false;
  }
  // If the rename failed, finished stays false and the destructor deletes the temporary file
  // instead.
  s.finished = true;
  return true;
}
