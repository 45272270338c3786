#include "online/memory.h"

#include <memory>
#include <new>

#include "common/c_format.h"
#include "common/c_number.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kNoResponse = str::kDumpNoResponse;
constexpr int kPageRequests = int(kPageBytes / kMemoryRequestBytes);

void Info(OnlineContext& ctx, int textId) {
  ShowMessageById(ctx.messages, ctx.owner, textId, kNoResponse, BoxStyle::INFORMATION_OK);
}

// The request has four hex digits for the address: a start beyond them would read
// some other place of the module, so it is refused.
void ReportAddressOutside(OnlineContext& ctx, uint32_t address) {
  ShowMessageText(ctx.messages, ctx.owner,
                  FormatC("Address %lX is outside the module memory (0 ~ FFFF).", {unsigned(address)}),
                  str::kOrnaEditor, BoxStyle::ERROR_OK);
}

}  // namespace

std::string MemoryReadBody(int32_t slot, uint32_t address) {
  std::string body = "4";
  AppendHexByte(body, uint8_t(slot));
  body += "77";
  body += FormatC("%04lX", {unsigned(address)}).substr(0, 4);
  return body;
}

std::optional<std::string> ReadMemoryPage(OnlineContext& ctx, int32_t slot, uint32_t start) {
  std::optional<std::vector<uint8_t>> bytes = ReadMemoryBytes(ctx, slot, start);
  if (!bytes) return std::nullopt;
  return FormatDump(start, bytes->size(), bytes->data());
}

std::optional<std::vector<uint8_t>> ReadMemoryBytes(OnlineContext& ctx, int32_t slot, uint32_t start) {
  if (start > kMaxMemoryAddress) {
    ReportAddressOutside(ctx, start);
    return std::nullopt;
  }
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[kPageBytes]());
  if (!data) {
    ShowMessageById(ctx.messages, ctx.owner, str::kInsufficientMemory, str::kSystemError, BoxStyle::INFORMATION_OK);
    return std::nullopt;
  }
  LinkContext link = ctx.Line();
  uint32_t address = start, received = 0;
  for (int requests = 0; requests < kPageRequests && address <= kMaxMemoryAddress;) {
    ctx.events.ProcessPending();
    if (ctx.CancelRequested()) return std::nullopt;
    SendLoaderFrame(link, 'z', MemoryReadBody(slot, address));
    ++requests;
    address += kMemoryRequestBytes;
    LoaderReply reply;
    if (!ReadReply(link, reply, kReplyBufferSize, kReplyTimeoutMs, kNoResponse)) return std::nullopt;
    if (reply[0] == NAK) {
      if (reply[5] == EOT) {
        unsigned code = HexPairToByte(char(reply[1]), char(reply[2]));
        ShowMessageText(ctx.messages, ctx.owner, FormatC(LoadString(str::kDumpErrorCode), {code}), kNoResponse,
                        BoxStyle::INFORMATION_OK);
      } else {
        Info(ctx, str::kDumpEotNoResponse);
      }
      return std::nullopt;
    }
    if (reply[0] != ACK) {
      Info(ctx, str::kDumpUnknownResponse);
      return std::nullopt;
    }
    if (HexPairToByte(char(reply[2]), char(reply[3])) != 0) break;
    for (uint32_t i = 0; i < kMemoryRequestBytes; ++i)
      data[received + i] = HexPairToByte(char(reply[8 + 2 * i]), char(reply[9 + 2 * i]));
    received += kMemoryRequestBytes;
  }
  return std::vector<uint8_t>(data.get(), data.get() + received);
}

std::string FormatDump(uint32_t start, size_t count, const uint8_t* bytes) {
  std::string dump;
  for (size_t line = 0; line < count / 16; ++line) {
    const uint8_t* b = bytes + 16 * line;
    char text[17];
    for (int i = 0; i < 16; ++i) text[i] = b[i] >= 0x20 && b[i] <= 0x7E ? char(b[i]) : '.';
    text[16] = 0;
    dump +=
        FormatC("0x%08lX  |  %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X  |  %s",
                {unsigned(start + uint32_t(16 * line)), unsigned(b[0]), unsigned(b[1]), unsigned(b[2]), unsigned(b[3]),
                 unsigned(b[4]), unsigned(b[5]), unsigned(b[6]), unsigned(b[7]), unsigned(b[8]), unsigned(b[9]),
                 unsigned(b[10]), unsigned(b[11]), unsigned(b[12]), unsigned(b[13]), unsigned(b[14]), unsigned(b[15]),
                 static_cast<const char*>(text)});
    dump += "\r\n";
  }
  return dump;
}

std::optional<uint32_t> MemoryButtonAddress(MemoryButton button, int slot, std::string& addressText) {
  if (slot < 0 || slot >= kSlotCount) return std::nullopt;
  std::string_view text = std::string_view(addressText).substr(0, 8);
  if (text.empty()) return std::nullopt;
  CConversion c = StrToUl(text, 16);
  if (!c.anyDigits || c.end != text.size()) return std::nullopt;
  uint32_t address = c.value;
  if (button == MemoryButton::READ) return address & ~1u;
  address = button == MemoryButton::PREVIOUS ? address - kPageBytes : address + kPageBytes;
  address &= ~1u;
  addressText = FormatC("%lX", {unsigned(address)});
  return address;
}

int PressMemoryButton(MemoryButton button, int slot, std::string& addressText, OnlineContext& ctx, std::string& dump) {
  std::optional<uint32_t> address = MemoryButtonAddress(button, slot, addressText);
  if (!address) return -1;
  std::optional<std::string> page = ReadMemoryPage(ctx, slot, *address);
  if (!page) return -1;
  dump = std::move(*page);
  return 0;
}

}  // namespace orna
