#include "online/memory.h"

#include <algorithm>
#include <memory>
#include <new>

#include "common/c_format.h"
#include "common/c_number.h"
#include "online/link_report.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kNoResponse = str::kDumpNoResponse;

void Info(OnlineContext& ctx, int textId) {
  ShowMessageById(ctx.messages, ctx.owner, textId, kNoResponse, BoxStyle::INFORMATION_OK);
}

// The request has four hex digits for the address: a start beyond them would read
// some other place of the module, so it is refused.
void ReportAddressOutside(OnlineContext& ctx, uint32_t address) {
  ShowMessageText(ctx.messages, ctx.owner, FormatC(LoadString(str::kAddressOutsideMemory), {unsigned(address)}),
                  str::kOrnaEditor, BoxStyle::ERROR_OK);
}

}  // namespace

std::string MemoryReadBody(int32_t slot, uint32_t address) {
  std::string body = "4";
  AppendHexByte(body, uint8_t(slot));
  body += "77";
  // The cut keeps the leading four digits, so 12345 would go out as 1234. ReadMemoryPage therefore
  // passes an address already limited to FFD0.
  body += FormatC("%04lX", {unsigned(address)}).substr(0, 4);
  return body;
}

uint32_t MemoryRequestAddress(uint32_t address) {
  constexpr uint32_t kLastRequest = kMaxMemoryAddress + 1 - kMemoryRequestBytes;
  return address > kLastRequest ? kLastRequest : address;
}

uint32_t PageLength(uint32_t start) {
  // The first test keeps the unsigned subtraction from wrapping. A start of FFF0 gives 16 bytes,
  // and FE80 is the last start with a full 384.
  return start > kMaxMemoryAddress ? 0 : std::min(kPageBytes, kMaxMemoryAddress + 1 - start);
}

std::optional<MemoryPage> ReadMemoryPage(OnlineContext& ctx, int32_t slot, uint32_t start) {
  if (start > kMaxMemoryAddress) {
    ReportAddressOutside(ctx, start);
    return std::nullopt;
  }
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[kPageBytes]());
  if (!data) {
    ShowMessageById(ctx.messages, ctx.owner, str::kInsufficientMemory, str::kSystemError, BoxStyle::INFORMATION_OK);
    return std::nullopt;
  }
  const LoaderLine line = ctx.Line();
  MemoryPage page;
  page.start = start;
  const uint32_t length = PageLength(start);
  uint32_t received = 0;
  while (received < length) {
    if (ctx.CancelRequested()) return std::nullopt;
    const uint32_t address = start + received;
    const uint32_t asked = MemoryRequestAddress(address);
    SendLoaderFrame(line, 'z', MemoryReadBody(slot, asked));
    LoaderReply reply;
    if (const LinkResult replied = ReadReply(line, 'z', reply, kReplyBufferSize, kReplyTimeoutMs, kNoResponse);
        !replied) {
      ReportLinkFailure(ctx.messages, ctx.owner, replied);
      return std::nullopt;
    }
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
    if (HexPairToByte(char(reply[2]), char(reply[3])) != 0) {
      page.stoppedEarly = true;
      break;
    }
    // The check byte follows the 48 bytes: the sum of every character from the echo on.
    constexpr size_t kCheckAt = 8 + 2 * kMemoryRequestBytes;
    const bool checked = reply.count > kCheckAt + 1 &&
                         BCC(std::string_view(reinterpret_cast<const char*>(reply.bytes.data()) + 1, kCheckAt - 1)) ==
                             HexPairToByte(char(reply[kCheckAt]), char(reply[kCheckAt + 1]));
    // What the request gave beyond the bytes already there, up to the page's end.
    const uint32_t skip = address - asked;
    const uint32_t taken = std::min(kMemoryRequestBytes - skip, length - received);
    for (uint32_t i = 0; i < taken; ++i)
      data[received + i] = HexPairToByte(char(reply[8 + 2 * (skip + i)]), char(reply[9 + 2 * (skip + i)]));
    page.unsure.resize(received + taken, checked ? 0 : 1);
    received += taken;
  }
  page.bytes.assign(data.get(), data.get() + received);
  page.unsure.resize(received, 0);
  return page;
}

bool MemoryPage::Unsure(size_t offset, size_t count) const {
  for (size_t i = offset; i < offset + count && i < unsure.size(); ++i)
    if (unsure[i]) return true;
  return false;
}

std::string DumpLine(uint32_t address, const uint8_t* bytes, size_t count) {
  count = std::min<size_t>(count, 16);
  std::string hex, text;
  for (size_t i = 0; i < 16; ++i) {
    if (i > 0) hex += ' ';
    if (i < count) {
      AppendHexByte(hex, bytes[i]);
      text += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? char(bytes[i]) : '.';
    } else {
      hex += "  ";
    }
  }
  return FormatC("0x%08lX  |  %s  |  %s", {unsigned(address), hex, text});
}

std::string FormatDump(uint32_t start, size_t count, const uint8_t* bytes) {
  std::string dump;
  // The division leaves out a tail shorter than a line: 40 bytes give two lines.
  for (size_t line = 0; line < count / 16; ++line) {
    dump += DumpLine(start + uint32_t(16 * line), bytes + 16 * line, 16);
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
  // Unsigned arithmetic wraps: PREVIOUS from 100 gives FFFFFF80, which ReadMemoryPage refuses.
  // NEXT from 1001 gives 1181, made even as 1180.
  address = button == MemoryButton::PREVIOUS ? address - kPageBytes : address + kPageBytes;
  address &= ~1u;
  addressText = FormatC("%lX", {unsigned(address)});
  return address;
}

OperationResult ReadMemoryPageText(MemoryButton button, int slot, std::string& addressText, OnlineContext& ctx, std::string& dump) {
  std::optional<uint32_t> address = MemoryButtonAddress(button, slot, addressText);
  if (!address) return OperationResult::FAILED;
  std::optional<MemoryPage> page = ReadMemoryPage(ctx, slot, *address);
  if (!page) return OperationResult::FAILED;
  dump = FormatDump(page->start, page->bytes.size(), page->bytes.data());
  return OperationResult::DONE;
}

}  // namespace orna
