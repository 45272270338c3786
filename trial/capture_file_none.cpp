// Builds without libpcap read no captures, and say so.
#include "trial/capture_file.h"

namespace orna {

CaptureRead ReadCaptureFile(const std::string&, const CaptureFilter&) {
  return CaptureRead{{}, 0, 0, "this build reads no capture files", false};
}

CaptureRead ReadCaptureStream(std::FILE* stream, const CaptureFilter&) {
  std::fclose(stream);
  return CaptureRead{{}, 0, 0, "this build reads no capture files", false};
}

}  // namespace orna
