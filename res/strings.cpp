#include "res/strings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

// Marks the texts for Qt's translation tools; the table itself stays plain C++.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace orna {
namespace {

struct Entry {
  int id;
  std::string_view text;
};

constexpr Entry kTable[] = {
    {2000, QT_TRANSLATE_NOOP("StringTable", "Can't open port")},
    {2001, QT_TRANSLATE_NOOP("StringTable", "Communication Error")},
    {2005, QT_TRANSLATE_NOOP("StringTable", "Connection is completed")},
    {2006, QT_TRANSLATE_NOOP("StringTable", "Connect")},
    {2007, QT_TRANSLATE_NOOP("StringTable", "Time out error")},
    {2008, QT_TRANSLATE_NOOP("StringTable", "No Response")},
    {2009, QT_TRANSLATE_NOOP("StringTable", "'Y(y)': no response!!")},
    {2010, QT_TRANSLATE_NOOP("StringTable", "Response ACK")},
    {2011, QT_TRANSLATE_NOOP("StringTable", "BCC isn't coincident!!")},
    {2012, QT_TRANSLATE_NOOP("StringTable", "EOT: No response!!")},
    {2013, QT_TRANSLATE_NOOP("StringTable", "Error Message 0X01 occurred")},
    {2014, QT_TRANSLATE_NOOP("StringTable", "Error Message 0x02 occurred")},
    {2015, QT_TRANSLATE_NOOP("StringTable", "Error Message 0x03 occurred")},
    {2016, QT_TRANSLATE_NOOP("StringTable", "Response NAK")},
    {2017, QT_TRANSLATE_NOOP("StringTable", "NAK Occurred !!")},
    {2019, QT_TRANSLATE_NOOP("StringTable", "Response Error")},
    {2020, QT_TRANSLATE_NOOP("StringTable", "Disconnection is not completed")},
    {2022, QT_TRANSLATE_NOOP("StringTable", "Disconnect Success")},
    {2023, QT_TRANSLATE_NOOP("StringTable", "Disconnect Fail")},
    {2024, QT_TRANSLATE_NOOP("StringTable", "Write basic parameters?")},
    {2025, QT_TRANSLATE_NOOP("StringTable", "Write")},
    {2026, QT_TRANSLATE_NOOP("StringTable", "Write frame data?")},
    {2027, QT_TRANSLATE_NOOP("StringTable", "Write basic parameters and frame data?")},
    {2030, QT_TRANSLATE_NOOP("StringTable", "Completed.")},
    {2031, QT_TRANSLATE_NOOP("StringTable", "Transfer basic parameters")},
    {2032, QT_TRANSLATE_NOOP("StringTable", "'Z(z)': no response!!")},
    {2033, QT_TRANSLATE_NOOP("StringTable", "Completed.")},
    {2034, QT_TRANSLATE_NOOP("StringTable", "Read basic parameters?")},
    {2035, QT_TRANSLATE_NOOP("StringTable", "Read")},
    {2036, QT_TRANSLATE_NOOP("StringTable", "Read frame data?")},
    {2037, QT_TRANSLATE_NOOP("StringTable", "Read basic parameters and frame data?")},
    {2038, QT_TRANSLATE_NOOP("StringTable", "Insufficient memory")},
    {2039, QT_TRANSLATE_NOOP("StringTable", "System error")},
    {2040, QT_TRANSLATE_NOOP("StringTable", "Unknown response")},
    {2042, QT_TRANSLATE_NOOP("StringTable", "Completed.")},
    {2043, QT_TRANSLATE_NOOP("StringTable", "Receive basic parameters")},
    {2044, QT_TRANSLATE_NOOP("StringTable", "Completed.")},
    {2045, QT_TRANSLATE_NOOP("StringTable", "Receive frame data")},
    {2046, QT_TRANSLATE_NOOP("StringTable", "Can't open COM port")},
    {2047, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Self Station No [ 0 ~ 63 ]")},
    {2048, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Mother Station No [ 0 ~ 63 ]")},
    {2049, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Tx Scan Time")},
    {2050, QT_TRANSLATE_NOOP("StringTable", "Frame Editor")},
    {2051, QT_TRANSLATE_NOOP("StringTable", "Completed.")},
    {2052, QT_TRANSLATE_NOOP("StringTable", "Write Remote Parameters.")},
    {2053, QT_TRANSLATE_NOOP("StringTable", "BCC is incorrect")},
    {2054, QT_TRANSLATE_NOOP("StringTable", "Completed.")},
    {2055, QT_TRANSLATE_NOOP("StringTable", "Read Remote Parameters.")},
    {2056, QT_TRANSLATE_NOOP("StringTable", "No Response")},
    {2057, QT_TRANSLATE_NOOP("StringTable", "EOT : no response !!")},
    {2058, QT_TRANSLATE_NOOP("StringTable", "Unknown Response")},
    {2059, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Can't add group!")},
    {2060, QT_TRANSLATE_NOOP("StringTable", "Orna Editor")},
    {2061, QT_TRANSLATE_NOOP("StringTable", "There is no selected frame.")},
    {2062, QT_TRANSLATE_NOOP("StringTable", "This frame is for immediate response !")},
    {2063, QT_TRANSLATE_NOOP("StringTable", "Editig Error : IP Address is invalid!")},
    {2064, QT_TRANSLATE_NOOP("StringTable", "Editig Error : Subnet mask is invalid!")},
    {2065, QT_TRANSLATE_NOOP("StringTable", "Editig Error : Gateway is invalid!")},
    {2066, QT_TRANSLATE_NOOP("StringTable", "Editig Error : DNS Server is invalid!")},
    {2067, QT_TRANSLATE_NOOP("StringTable", "Send")},
    {2068, QT_TRANSLATE_NOOP("StringTable", "Receive")},
    {2069, QT_TRANSLATE_NOOP("StringTable", "Frame information")},
    {2070, QT_TRANSLATE_NOOP("StringTable", ", Immediate Response Sending")},
    {2071, QT_TRANSLATE_NOOP("StringTable", "Orna Editor")},
    {2072, QT_TRANSLATE_NOOP("StringTable", "ASCII Conversion : set")},
    {2073, QT_TRANSLATE_NOOP("StringTable", "ASCII Conversion : none")},
    {2074, QT_TRANSLATE_NOOP("StringTable", "HEX")},
    {2075, QT_TRANSLATE_NOOP("StringTable", "ASCII")},
    {2076, QT_TRANSLATE_NOOP("StringTable", "Open File")},
    {2077, QT_TRANSLATE_NOOP("StringTable", "File[Para] CheckSum Error!")},
    {2078, QT_TRANSLATE_NOOP("StringTable", "File CheckSum Error!")},
    {2079, QT_TRANSLATE_NOOP("StringTable", "This file is Modified. Save this file?")},
    {2080, QT_TRANSLATE_NOOP("StringTable", "This file is invalid!")},
    {2082, QT_TRANSLATE_NOOP("StringTable", "Different file version!")},
    {2083, QT_TRANSLATE_NOOP("StringTable", "Editing Error!")},
    {2084, QT_TRANSLATE_NOOP("StringTable", "Sending Area")},
    {2085, QT_TRANSLATE_NOOP("StringTable", "Receiving Area")},
    {2086,
     QT_TRANSLATE_NOOP("StringTable", "Editing Error : Can't add segment after the ARRAY/SKIP that size is FFFF!")},
    {2087, QT_TRANSLATE_NOOP("StringTable", "Editing Error : There is no segment!")},
    {2088, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Skip is invalid!")},
    {2089, QT_TRANSLATE_NOOP("StringTable", "Editing Error : You should select CONST!")},
    {2091, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Length should not be FFFF!")},
    {2092, QT_TRANSLATE_NOOP("StringTable", "Editing Error : You should select ARRAY!")},
    {2093, QT_TRANSLATE_NOOP("StringTable", "This frame is for immediate response!")},
    {2095, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid User Name")},
    {2096, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Mail Address!")},
    {2097, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid POP3 Server!")},
    {2098, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid SMTP Server!")},
    {2099, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid User ID!")},
    {2100, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Password!")},
    {2101, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Read Interval!")},
    {2102, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Scan Time")},
    {2103, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Event RUN=>STOP Address!")},
    {2104, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Event RUN=>STOP Message!")},
    {2105, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Event STOP=>RUN Address!")},
    {2106, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Event STOP=>RUN Message!")},
    {2107, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Event Error Addrress!")},
    {2108, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Event Error Message!")},
    {2109, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Data")},
    {2110, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Length")},
    {2111, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Group Name")},
    {2112, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Invalid Member")},
    {2113, QT_TRANSLATE_NOOP("StringTable", "Error Code 0x%02X Received.")},
    {2114, QT_TRANSLATE_NOOP("StringTable", "Error Code[0x%02X] Received.")},
    {2115, QT_TRANSLATE_NOOP("StringTable", "Write")},
    {2116, QT_TRANSLATE_NOOP("StringTable", "Sending")},
    {2117, QT_TRANSLATE_NOOP("StringTable", "Sending Data......")},
    {2118, QT_TRANSLATE_NOOP("StringTable", "Read")},
    {2119, QT_TRANSLATE_NOOP("StringTable", "Receiving")},
    {2120, QT_TRANSLATE_NOOP("StringTable", "Receiving Data......")},
    {2121, QT_TRANSLATE_NOOP("StringTable", "Delete selected group[%s]?")},
    {2122, QT_TRANSLATE_NOOP("StringTable", "Delete all immediate response [%s]?")},
    {2123, QT_TRANSLATE_NOOP("StringTable", "Editig Error : %s Name is invalid!")},
    {2124, QT_TRANSLATE_NOOP("StringTable", "Editig Error : This %s Name is already exist!")},
    {2125, QT_TRANSLATE_NOOP("StringTable", "[%s] Can't Open File!")},
    {2126, QT_TRANSLATE_NOOP("StringTable", "Editing Error : %s area is invalid!")},
    {2127, QT_TRANSLATE_NOOP("StringTable", "Change immediate response [%s] into [%s]?")},
    {2128, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Frame data maxium size is %ul.")},
    {2129, QT_TRANSLATE_NOOP("StringTable", "Group")},
    {2130, QT_TRANSLATE_NOOP("StringTable", "Frame")},
    {2131, QT_TRANSLATE_NOOP("StringTable",
                             "Editing Error : High Speed Station Number must be an integer between %d and %d.")},
    {2132, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Retry Limit must be an integer between %d and %d.")},
    {2133, QT_TRANSLATE_NOOP("StringTable",
                             "Editing Error : Connection Waiting Time-Out must be an integer between %d and %d.")},
    {2134, QT_TRANSLATE_NOOP("StringTable",
                             "Editing Error : Disconnection Waiting Time-Out must be an integer between %d and %d.")},
    {2135,
     QT_TRANSLATE_NOOP("StringTable", "Editing Error : Rx Waiting Time-Out must be an integer between %d and %d.")},
    {2136, QT_TRANSLATE_NOOP("StringTable", "Editing Error : TTL must be an integer between %d and %d.")},
    {2137, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Connection number must be an integer between %d and %d.")},
    {2138, QT_TRANSLATE_NOOP("StringTable", ", Sending Area:%s")},
    {2139, QT_TRANSLATE_NOOP("StringTable", " ,Immediate Response:%s")},
    {2140, QT_TRANSLATE_NOOP("StringTable", ", Receiving Area:%s")},
    {2141, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Frame [%s] is not exist!")},
    {2142, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Frame [%s] is receivig frame!")},
    {2143, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Frame [%s] is not frame for immediate response sending!")},
    {2144, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Data of Segment%d is invalid!")},
    {2145, QT_TRANSLATE_NOOP("StringTable", "Editing Error : Length of Segment%d is invalid!")},
    {2146, QT_TRANSLATE_NOOP("StringTable", "ARRAY")},
    {2147, QT_TRANSLATE_NOOP("StringTable", "SKIP")},
    {2148, QT_TRANSLATE_NOOP("StringTable", "            -  Add  -")},
    {2149, QT_TRANSLATE_NOOP("StringTable", "Extended Mode(200 WORD)")},
    {2150, QT_TRANSLATE_NOOP("StringTable", " ")},
    {2152, QT_TRANSLATE_NOOP("StringTable", "Unkown Response !!")},
    {2153, QT_TRANSLATE_NOOP("StringTable", "Disconnection is completed.")},
    {2155, QT_TRANSLATE_NOOP("StringTable", "Basic Mode(200 WORD)")},
};

constexpr bool SortedById() {
  for (size_t i = 1; i < std::size(kTable); ++i)
    if (kTable[i - 1].id >= kTable[i].id) return false;
  return true;
}
static_assert(SortedById(), "the string table is looked up by binary search");

const Entry* Find(int id) {
  auto it =
      std::lower_bound(std::begin(kTable), std::end(kTable), id, [](const Entry& e, int key) { return e.id < key; });
  return it != std::end(kTable) && it->id == id ? &*it : nullptr;
}

// The texts in the user's language, in table order, then the unnumbered text.
struct TranslatedTable {
  std::vector<std::string> texts;
  std::string invalidEventMessage;
};

// Readers on any thread take the current table without a lock. A replaced table
// stays alive, since a caller may still hold a view into it; tables are replaced
// only when the user's language changes.
std::atomic<const TranslatedTable*> gTranslated{nullptr};
std::mutex gTranslatedMutex;
std::vector<std::unique_ptr<TranslatedTable>> gAllTranslated;

}  // namespace

std::string_view LoadString(int id) {
  const Entry* e = Find(id);
  if (!e) return std::string_view();
  if (const TranslatedTable* t = gTranslated.load(std::memory_order_acquire)) return t->texts[size_t(e - kTable)];
  return e->text;
}

std::string_view SourceString(int id) {
  const Entry* e = Find(id);
  return e ? e->text : std::string_view();
}

std::string_view InvalidEventMessageFormat() {
  if (const TranslatedTable* t = gTranslated.load(std::memory_order_acquire)) return t->invalidEventMessage;
  return kInvalidEventMessage;
}

void TranslateStringTable(const TextTranslation& translate) {
  auto table = std::make_unique<TranslatedTable>();
  table->texts.reserve(std::size(kTable));
  for (const Entry& e : kTable) table->texts.push_back(translate(e.text));
  table->invalidEventMessage = translate(kInvalidEventMessage);
  std::lock_guard<std::mutex> lock(gTranslatedMutex);
  gTranslated.store(table.get(), std::memory_order_release);
  gAllTranslated.push_back(std::move(table));
}

bool HasString(int id) { return Find(id) != nullptr; }

}  // namespace orna
