// Writes the program icon as PNG files for the desktop's icon theme:
//   icon_png OUT_DIR   ->   OUT_DIR/SIZExSIZE.png for every icon size
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "icon.h"

namespace {

// Highest byte first, as PNG requires: 32 is written as 00 00 00 20 in hex.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// That is why start is taken after the length is written.
void chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// Each row takes 1 + 4 * size bytes, so a 16-pixel image gives 16 * 65 = 1040 bytes before
// compression.
std::vector<unsigned char> encode(const wendra::IconImage& image) {
  std::vector<unsigned char> rows;  // filter byte 0, then RGBA
  for (int y = 0; y < image.size; ++y) {
    rows.push_back(0);
    for (int x = 0; x < image.size; ++x) {
      const std::uint32_t p = image.argb[static_cast<std::size_t>(y) * image.size + x];
      // Alpha sits in the top byte but goes last in the file: 0x80112233 is written as 11 22 33
      // 80.
      for (int shift : {16, 8, 0, 24}) rows.push_back(static_cast<unsigned char>(p >> shift));
    }
  }
  // PNG image data is a zlib stream, which is what compress2 produces.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<unsigned char> idat(size);
  compress2(idat.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
  idat.resize(size);

  std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(image.size));
  put32(ihdr, static_cast<std::uint32_t>(image.size));
  // The three zeros select the standard compression and filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", idat);
  chunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: icon_png OUT_DIR\n";
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  for (const wendra::IconImage& image : wendra::programIcon()) {
    const std::string name = std::to_string(image.size) + "x" + std::to_string(image.size) + ".png";
    const auto png = encode(image);
    // The temporary stream closes at the end of the statement, so each file is flushed before the
    // next begins.
    std::ofstream(std::filesystem::path(argv[1]) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return 0;
}
