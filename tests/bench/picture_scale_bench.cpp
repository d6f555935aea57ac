// Speed and memory of scaling a block picture: a 4000 x 3000 photo-sized JPEG scaled to the
// usual 150 pixels and to 1200 pixels (decode, resample, smooth, encode, write back), the
// stages on their own, and a 100-megapixel picture scaled to 150 pixels. The fixtures are
// encoded row by row, so the benchmark process itself never holds a whole large bitmap and
// the reported peak memory is that of the scaling.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/JpegImage.h"
#include "picture/PictureScaler.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// A photo-like picture: soft gradients, a few hard edges and a little grain, at quality 90.
std::string GeneratedJpeg(int width, int height) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  unsigned seed = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int grain = static_cast<int>((seed >> 16) & 15) - 8;
      const bool stripe = ((x / 97) + (y / 131)) % 5 == 0;
      row[3 * x] = static_cast<std::uint8_t>(std::clamp(x * 200 / width + grain + (stripe ? 40 : 0), 0, 255));
      row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(y * 220 / height + grain, 0, 255));
      row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(128 + (x - y) * 100 / width + grain, 0, 255));
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

struct Scratch {
  fs::path folder;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "brevora-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~Scratch() { fs::remove_all(folder); }
};

const std::string& PhotoJpeg() {
  static const std::string jpeg = GeneratedJpeg(4000, 3000);
  return jpeg;
}

double PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

void ScaleFile(benchmark::State& state, const std::string& jpeg) {
  Scratch scratch;
  const fs::path file = scratch.folder / "k3Tq9ZbA.jpg";
  const int width = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    WriteFile(file, jpeg);
    state.ResumeTiming();
    const ScaleResult result = ScalePicture(file, width, 80, 2);
    if (!result.scaled) state.SkipWithError(result.status.reason.c_str());
  }
  state.counters["input_MB"] = static_cast<double>(jpeg.size()) / (1024.0 * 1024.0);
  state.counters["output_KB"] = static_cast<double>(fs::file_size(file)) / 1024.0;
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

void BM_ScalePicture4000x3000(benchmark::State& state) { ScaleFile(state, PhotoJpeg()); }
BENCHMARK(BM_ScalePicture4000x3000)->Arg(150)->Arg(1200)->Unit(benchmark::kMillisecond);

// The stages: decoding every row (what the import check costs), resampling from a bitmap
// already in memory, smoothing and encoding the 1200-pixel result.
void BM_DecodeRows4000x3000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CheckJpeg(PhotoJpeg()).ok());
}
BENCHMARK(BM_DecodeRows4000x3000)->Unit(benchmark::kMillisecond);

void BM_Resample4000x3000(benchmark::State& state) {
  Bitmap24 source;
  DecodeJpeg(PhotoJpeg(), source);
  const int width = static_cast<int>(state.range(0));
  Bitmap24 target(width, TargetHeight(width, source.width, source.height));
  for (auto _ : state) {
    Resample(source, target);
    benchmark::DoNotOptimize(target.pixels.data());
  }
}
BENCHMARK(BM_Resample4000x3000)->Arg(150)->Arg(1200)->Unit(benchmark::kMillisecond);

void BM_Smooth1200x900(benchmark::State& state) {
  Bitmap24 source;
  DecodeJpeg(PhotoJpeg(), source);
  Bitmap24 target(1200, 900);
  Resample(source, target);
  for (auto _ : state) {
    state.PauseTiming();
    Bitmap24 picture = target;
    state.ResumeTiming();
    Smooth(picture, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}
BENCHMARK(BM_Smooth1200x900)->Arg(2)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_Encode1200x900(benchmark::State& state) {
  Bitmap24 source;
  DecodeJpeg(PhotoJpeg(), source);
  Bitmap24 target(1200, 900);
  Resample(source, target);
  std::string jpeg;
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(target, 80, jpeg).ok());
}
BENCHMARK(BM_Encode1200x900)->Unit(benchmark::kMillisecond);

// 10000 x 10000: read row by row, so memory stays near the file's size plus two rows.
void BM_ScalePicture100Megapixels(benchmark::State& state) {
  static const std::string jpeg = GeneratedJpeg(10000, 10000);
  ScaleFile(state, jpeg);
}
BENCHMARK(BM_ScalePicture100Megapixels)->Arg(150)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevora

BENCHMARK_MAIN();
