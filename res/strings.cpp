#include "res/strings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace orna {
namespace {

struct Entry {
  int id;
  std::string_view text;
};

constexpr Entry kTable[] = {
    {2000, "Can't open port"},
    {2001, "Communication Error"},
    {2005, "Connection is completed"},
    {2006, "Connect"},
    {2007, "Time out error"},
    {2008, "No Response"},
    {2009, "'Y(y)': no response!!"},
    {2010, "Response ACK"},
    {2011, "BCC isn't coincident!!"},
    {2012, "EOT: No response!!"},
    {2013, "Error Message 0X01 occurred"},
    {2014, "Error Message 0x02 occurred"},
    {2015, "Error Message 0x03 occurred"},
    {2016, "Response NAK"},
    {2017, "NAK Occurred !!"},
    {2019, "Response Error"},
    {2020, "Disconnection is not completed"},
    {2022, "Disconnect Success"},
    {2023, "Disconnect Fail"},
    {2024, "Write basic parameters?"},
    {2025, "Write"},
    {2026, "Write frame data?"},
    {2027, "Write basic parameters and frame data?"},
    {2030, "Completed."},
    {2031, "Transfer basic parameters"},
    {2032, "'Z(z)': no response!!"},
    {2033, "Completed."},
    {2034, "Read basic parameters?"},
    {2035, "Read"},
    {2036, "Read frame data?"},
    {2037, "Read basic parameters and frame data?"},
    {2038, "Insufficient memory"},
    {2039, "System error"},
    {2040, "Unknown response"},
    {2042, "Completed."},
    {2043, "Receive basic parameters"},
    {2044, "Completed."},
    {2045, "Receive frame data"},
    {2046, "Can't open COM port"},
    {2047, "Editing Error : Self Station No [ 0 ~ 63 ]"},
    {2048, "Editing Error : Mother Station No [ 0 ~ 63 ]"},
    {2049, "Editing Error : Invalid Tx Scan Time"},
    {2050, "Frame Editor"},
    {2051, "Completed."},
    {2052, "Write Remote Parameters."},
    {2053, "BCC is incorrect"},
    {2054, "Completed."},
    {2055, "Read Remote Parameters."},
    {2056, "No Response"},
    {2057, "EOT : no response !!"},
    {2058, "Unknown Response"},
    {2059, "Editing Error : Can't add group!"},
    {2060, "Orna Editor"},
    {2061, "There is no selected frame."},
    {2062, "This frame is for immediate response !"},
    {2063, "Editig Error : IP Address is invalid!"},
    {2064, "Editig Error : Subnet mask is invalid!"},
    {2065, "Editig Error : Gateway is invalid!"},
    {2066, "Editig Error : DNS Server is invalid!"},
    {2067, "Send"},
    {2068, "Receive"},
    {2069, "Frame information"},
    {2070, ", Immediate Response Sending"},
    {2071, "Orna Editor"},
    {2072, "ASCII Conversion : set"},
    {2073, "ASCII Conversion : none"},
    {2074, "HEX"},
    {2075, "ASCII"},
    {2076, "Open File"},
    {2077, "File[Para] CheckSum Error!"},
    {2078, "File CheckSum Error!"},
    {2079, "This file is Modified. Save this file?"},
    {2080, "This file is invalid!"},
    {2082, "Different file version!"},
    {2083, "Editing Error!"},
    {2084, "Sending Area"},
    {2085, "Receiving Area"},
    {2086, "Editing Error : Can't add segment after the ARRAY/SKIP that size is FFFF!"},
    {2087, "Editing Error : There is no segment!"},
    {2088, "Editing Error : Skip is invalid!"},
    {2089, "Editing Error : You should select CONST!"},
    {2091, "Editing Error : Length should not be FFFF!"},
    {2092, "Editing Error : You should select ARRAY!"},
    {2093, "This frame is for immediate response!"},
    {2095, "Editing Error : Invalid User Name"},
    {2096, "Editing Error : Invalid Mail Address!"},
    {2097, "Editing Error : Invalid POP3 Server!"},
    {2098, "Editing Error : Invalid SMTP Server!"},
    {2099, "Editing Error : Invalid User ID!"},
    {2100, "Editing Error : Invalid Password!"},
    {2101, "Editing Error : Invalid Read Interval!"},
    {2102, "Editing Error : Invalid Scan Time"},
    {2103, "Editing Error : Invalid Event RUN=>STOP Address!"},
    {2104, "Editing Error : Invalid Event RUN=>STOP Message!"},
    {2105, "Editing Error : Invalid Event STOP=>RUN Address!"},
    {2106, "Editing Error : Invalid Event STOP=>RUN Message!"},
    {2107, "Editing Error : Invalid Event Error Addrress!"},
    {2108, "Editing Error : Invalid Event Error Message!"},
    {2109, "Editing Error : Invalid Data"},
    {2110, "Editing Error : Invalid Length"},
    {2111, "Editing Error : Invalid Group Name"},
    {2112, "Editing Error : Invalid Member"},
    {2113, "Error Code 0x%02X Received."},
    {2114, "Error Code[0x%02X] Received."},
    {2115, "Write"},
    {2116, "Sending"},
    {2117, "Sending Data......"},
    {2118, "Read"},
    {2119, "Receiving"},
    {2120, "Receiving Data......"},
    {2121, "Delete selected group[%s]?"},
    {2122, "Delete all immediate response [%s]?"},
    {2123, "Editig Error : %s Name is invalid!"},
    {2124, "Editig Error : This %s Name is already exist!"},
    {2125, "[%s] Can't Open File!"},
    {2126, "Editing Error : %s area is invalid!"},
    {2127, "Change immediate response [%s] into [%s]?"},
    {2128, "Editing Error : Frame data maxium size is %ul."},
    {2129, "Group"},
    {2130, "Frame"},
    {2131, "Editing Error : High Speed Station Number must be an integer between %d and %d."},
    {2132, "Editing Error : Retry Limit must be an integer between %d and %d."},
    {2133, "Editing Error : Connection Waiting Time-Out must be an integer between %d and %d."},
    {2134, "Editing Error : Disconnection Waiting Time-Out must be an integer between %d and %d."},
    {2135, "Editing Error : Rx Waiting Time-Out must be an integer between %d and %d."},
    {2136, "Editing Error : TTL must be an integer between %d and %d."},
    {2137, "Editing Error : Connection number must be an integer between %d and %d."},
    {2138, ", Sending Area:%s"},
    {2139, " ,Immediate Response:%s"},
    {2140, ", Receiving Area:%s"},
    {2141, "Editing Error : Frame [%s] is not exist!"},
    {2142, "Editing Error : Frame [%s] is receivig frame!"},
    {2143, "Editing Error : Frame [%s] is not frame for immediate response sending!"},
    {2144, "Editing Error : Data of Segment%d is invalid!"},
    {2145, "Editing Error : Length of Segment%d is invalid!"},
    {2146, "ARRAY"},
    {2147, "SKIP"},
    {2148, "            -  Add  -"},
    {2149, "Extended Mode(200 WORD)"},
    {2150, " "},
    {2152, "Unkown Response !!"},
    {2153, "Disconnection is completed."},
    {2155, "Basic Mode(200 WORD)"},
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

}  // namespace

std::string_view LoadString(int id) {
  const Entry* e = Find(id);
  return e ? e->text : std::string_view();
}

bool HasString(int id) { return Find(id) != nullptr; }

}  // namespace orna
