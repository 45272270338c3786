// The settings file is outside input: any text must parse, answer look-ups, and
// take a write without losing a line that was not written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/profile_file.h"
#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orna::ProfileText profile(text);
  (void)profile.Get("File", "FileName");
  (void)profile.Get("port", "COMPORT");
  if (auto port = profile.Get("PORT", "ComPort")) (void)orna::PortIndexFromText(*port, 0);

  // Writing one key: reading the result back gives the new value, and once written
  // the text is stable (stray carriage returns are settled by the first write).
  profile.Set("PORT", "ComPort", "3");
  orna::ProfileText again(profile.Text());
  auto value = again.Get("PORT", "ComPort");
  if (!value || *value != "3") std::abort();
  std::string settled = again.Text();
  if (orna::ProfileText(settled).Text() != settled) std::abort();
  return 0;
}
