// The settings file is outside input: any text must parse, answer look-ups, and
// take a write without changing a byte of the lines that were not written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/editor_settings.h"
#include "settings/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orna::ProfileText profile(text);
  // Read and written back unchanged, any text gives its own bytes again.
  if (profile.Text() != text) std::abort();
  (void)profile.Get("File", "FileName");
  (void)profile.Get("port", "COMPORT");
  if (auto port = profile.Get("PORT", "ComPort")) (void)orna::PortIndexFromText(*port, 0);

  // Writing one key: reading the result back gives the new value, and the written
  // text, read again, gives the same bytes.
  profile.Set("PORT", "ComPort", "3");
  std::string written = profile.Text();
  orna::ProfileText again(written);
  auto value = again.Get("PORT", "ComPort");
  if (!value || *value != "3") std::abort();
  if (again.Text() != written) std::abort();
  return 0;
}
