// The link's trace as Qt's logging category "orna.link.trace", for the serial
// port channels of every platform.
#include <QLoggingCategory>
#include <QString>

#include "link/serial_port_channel.h"

Q_LOGGING_CATEGORY(linkTrace, "orna.link.trace", QtWarningMsg)

namespace orna {
namespace {

void TraceToCategory(std::string_view piece) {
  if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
  qCDebug(linkTrace).noquote() << QString::fromUtf8(piece.data(), qsizetype(piece.size()));
}

}  // namespace

TraceSink LinkTraceSink(bool on) {
  if (on) const_cast<QLoggingCategory&>(linkTrace()).setEnabled(QtDebugMsg, true);
  return linkTrace().isDebugEnabled() ? TraceSink(TraceToCategory) : TraceSink();
}

}  // namespace orna
