// The baseline of the start-up benchmark: a program that links Qt Core only and
// reads a frame file the way `orna info` starts, then prints its size.
#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: bench_core_read FILE\n", stderr);
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  QByteArray bytes = file.readAll();
  std::printf("File: %s\nBytes: %lld\n", argv[1], static_cast<long long>(bytes.size()));
  return bytes.isEmpty() ? 1 : 0;
}
