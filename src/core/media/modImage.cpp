#include "core/media/modImage.h"

#include "core/media/modSvg.h"

#include "core/model/modCommon.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modImage {
namespace {

constexpr size_t kHeaderSize = 256;
// Bytes fetched by each later read. One window usually holds every JPEG segment header up to
// the compressed data, so a JPEG costs one or two reads more than the header, however large.
constexpr size_t kWindow = 4096;

// Random access to a file through one window of bytes. Bytes beyond the end of the file read as 0.
class Reader {
public:
  explicit Reader(int fd) : fd_(fd) {}

  // Copies n (at most kWindow) bytes at pos into out; false when the system reports a read error
  // (a folder's among them).
  bool At(uint64_t pos, uint8_t* out, size_t n) {
    bool inside = filled_ && pos >= start_ && (pos + n <= start_ + len_ || len_ < want_);
    if (!inside && !Fill(pos, filled_ ? kWindow : kHeaderSize)) return false;
    for (size_t i = 0; i < n; ++i) {
      uint64_t at = pos + i - start_;
      out[i] = at < len_ ? buf_[at] : 0;
    }
    return true;
  }

  // The whole file when it holds at most limit bytes; otherwise limit + 1 of its bytes.
  bool All(size_t limit, std::string& out) {
    out.clear();
    uint8_t chunk[kWindow];
    for (;;) {
      ssize_t got = ::pread(fd_, chunk, sizeof chunk, static_cast<off_t>(out.size()));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error_ = errno;
        return false;
      }
      if (got == 0) return true;
      out.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
      if (out.size() > limit) return true;
    }
  }

  int Error() const { return error_; }

private:
  bool Fill(uint64_t pos, size_t want) {
    start_ = pos;
    len_ = 0;
    want_ = want;
    filled_ = false;
    while (len_ < want) {
      ssize_t got = ::pread(fd_, buf_ + len_, want - len_, static_cast<off_t>(pos + len_));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error_ = errno;
        return false;
      }
      if (got == 0) break; // the end of the file
      len_ += static_cast<size_t>(got);
    }
    filled_ = true;
    return true;
  }

  int fd_;
  uint8_t buf_[kWindow];
  uint64_t start_ = 0;
  size_t len_ = 0;
  size_t want_ = 0;
  bool filled_ = false;
  int error_ = 0;
};

uint32_t LE16(const uint8_t* b, size_t n) { return b[n] | (b[n + 1] << 8); }
uint32_t LE32(const uint8_t* b, size_t n) {
  return LE16(b, n) | (static_cast<uint32_t>(b[n + 2]) << 16) | (static_cast<uint32_t>(b[n + 3]) << 24);
}
uint32_t BE16(const uint8_t* b, size_t n) { return (b[n] << 8) | b[n + 1]; }

// Follows the segment headers behind the start-of-image marker. Only a baseline frame header
// (0xC0) gives a size, and a later one replaces it. Any problem just ends the walk: the file
// stays a JPEG with whatever size was found.
void WalkJpeg(Reader& reader, ImageInfo& info) {
  uint64_t pos = 2;
  for (;;) {
    uint8_t head[4];
    if (!reader.At(pos, head, 4) || head[0] != 0xFF) return;
    uint32_t length = BE16(head, 2); // counts its own two bytes
    if (length < 2) return;          // corrupt; it could not move the walk forward
    uint64_t payload = pos + 4;
    if (head[1] == 0xC0) {
      uint8_t frame[5]; // precision, height, width
      if (length - 2 < sizeof frame || !reader.At(payload, frame, sizeof frame)) return;
      info.Height = static_cast<int32_t>(BE16(frame, 1));
      info.Width = static_cast<int32_t>(BE16(frame, 3));
    }
    pos = payload + (length - 2); // skip the payload unread
  }
}

// Tests the header against the four signatures. False on an error that makes the file invalid;
// the size read so far stays in info.
bool Identify(Reader& reader, ImageInfo& info) {
  uint8_t b[kHeaderSize];
  if (!reader.At(0, b, kHeaderSize)) return false;
  if (b[0] == 0xFF && b[1] == 0xD8) {
    info.IsValid = true;
    info.Format = "JPG";
    WalkJpeg(reader, info);
  } else if (std::memcmp(b, "GIF8", 4) == 0) {
    info.IsValid = true;
    info.Format = "GIF";
    info.Width = static_cast<int32_t>(LE16(b, 6));
    info.Height = static_cast<int32_t>(LE16(b, 8));
  } else if (b[0] == 'B' && b[1] == 'M') {
    info.IsValid = true;
    info.Format = "BMP";
    if (b[14] == 40) {
      // A size that does not fit a signed 32-bit number (a top-down bitmap's negative height
      // among them) makes the file invalid.
      uint32_t width = LE32(b, 18);
      if (width > INT32_MAX) return false;
      info.Width = static_cast<int32_t>(width);
      uint32_t height = LE32(b, 22);
      if (height > INT32_MAX) return false;
      info.Height = static_cast<int32_t>(height);
    } else if (b[14] == 12) {
      info.Width = static_cast<int32_t>(LE16(b, 18));
      info.Height = static_cast<int32_t>(LE16(b, 20));
    }
  } else if (b[0] == 0x89 && std::memcmp(b + 1, "PNG", 3) == 0) {
    info.IsValid = true;
    info.Format = "PNG";
    // The low halves of the big-endian 32-bit width and height.
    info.Width = static_cast<int32_t>(BE16(b, 18));
    info.Height = static_cast<int32_t>(BE16(b, 22));
  } else if (info.Format == "SVG" ||
             modSvg::LooksLikeSvg(std::string_view(reinterpret_cast<const char*>(b), kHeaderSize))) {
    // Text that may be SVG is read whole: its size is in its svg element, wherever that starts.
    std::string text;
    if (!reader.All(modSvg::kMaxBytes, text)) return false;
    modSvg::SvgInfo svg = modSvg::ReadSvg(text);
    // Other text (a page, a list) that is not named .svg stays an unrecognized file.
    if (info.Format != "SVG" && !svg.IsSvg) return true;
    info.Format = "SVG";
    info.IsValid = svg.IsValid;
    info.Width = svg.Width;
    info.Height = svg.Height;
    info.Problem = svg.Problem;
  }
  return true;
}

int32_t DimensionPart(std::string_view text) {
  std::string part = modCommon::Trim(text);
  int32_t value = 0;
  const char* end = part.data() + part.size();
  auto [at, ec] = std::from_chars(part.data(), end, value);
  return ec == std::errc() && at == end ? value : 0;
}

} // namespace

std::string DimensionText(int32_t height, int32_t width) {
  return std::to_string(height) + "x" + std::to_string(width);
}

int32_t DimensionHeight(std::string_view text) {
  return DimensionPart(text.substr(0, text.find('x')));
}

int32_t DimensionWidth(std::string_view text) {
  size_t x = text.find('x');
  return x == std::string_view::npos ? 0 : DimensionPart(text.substr(x + 1));
}

namespace {
void Describe(ImageInfo& info) {
  info.Dimensions = DimensionText(info.Height, info.Width);
  if (info.IsValid) info.Description = "(" + info.Format + ", " + info.Dimensions + ")";
  else if (info.Exists) info.Description = "(Invalid Image File)";
  else info.Description = "(Image Not Found)";
}

// The parts taken from the path's text: the file name, the name and the extension as format.
ImageInfo Named(const std::string& path) {
  ImageInfo info;
  info.FileName = modCommon::FileNameOf(path);
  info.Name = info.FileName.substr(0, info.FileName.find('.'));
  size_t dot = path.rfind('.');
  if (dot != std::string::npos) info.Format = modCommon::UCase(modCommon::Trim(path.substr(dot + 1)));
  return info;
}
} // namespace

ImageInfo NotFoundInfo(const std::string& path) {
  ImageInfo info = Named(path);
  Describe(info);
  return info;
}

ImageInfo GetImageInfo(const std::string& path) {
  ImageInfo info = Named(path);

  // Opening straight away spares a separate look-up for the common case: a folder opens too,
  // but reading it fails with EISDIR. O_NONBLOCK keeps a named pipe from stalling the list; its
  // read then fails and it is invalid.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // An existing file that cannot be opened is reported as invalid, not as missing.
    struct stat st {};
    info.Exists = ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  } else {
    Reader reader(fd);
    info.Exists = true;
    if (!Identify(reader, info)) {
      info.IsValid = false;
      if (reader.Error() == EISDIR) info.Exists = false;
    }
    ::close(fd);
  }
  Describe(info);
  return info;
}

} // namespace modImage
