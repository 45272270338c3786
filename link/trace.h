// The channel's debugger trace ("SendData:", "ReceiveData:", "CloseCom out2"). Off
// unless the caller hands a sink to the link: the bytes carry the module image,
// e-mail password too.
#pragma once

#include <functional>
#include <string_view>

namespace orna {

using TraceSink = std::function<void(std::string_view piece)>;

}  // namespace orna
